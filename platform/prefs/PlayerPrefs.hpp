#pragma once
// The one settings store the whole game shares. Open it at start-up with the data folder;
// code that runs before that (or headless, in tests and tools) gets an in-memory store instead,
// so a get or set always works.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Event.hpp"
#include "platform/prefs/Store.hpp"

namespace prefs {

// $XDG_DATA_HOME/traffic-racer, else $HOME/.local/share/traffic-racer, else ./traffic-racer-data.
std::filesystem::path DefaultDataDir();

class PlayerPrefs {
  public:
    PlayerPrefs() = delete;

    // Switches to the store in dataDir. On failure keeps the current one and returns false.
    static bool Open(const std::filesystem::path& dataDir, std::string* error);
    // Switches to a fresh in-memory store.
    static void UseInMemory();
    // Closes the current store; the next call starts an in-memory one.
    static void Close();
    // The store in use, opening the in-memory one if nothing is open yet.
    static Store* Current();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);
    static bool HasInt(std::string_view key);
    static bool HasString(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
};

// One player action's writes, saved whole: begun around the action, its sets reach the disk in
// one commit when the outermost scope ends (or Commit is called), or not at all. Scopes inside
// it join it. Reads inside it see its own writes. Outside any scope each set commits by itself.
// When the commit fails everything since the scope began is rolled back, the undo steps run so
// that what the player sees matches the store again, and OnFailed tells the game why, once.
class Transaction {
  public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits now when this is the outermost scope: false when the action was not saved (it is
    // then rolled back). An inner scope, or a second call, answers for the outer one: true
    // until the action is known to have failed.
    bool Commit();

    // Whether a scope is open now.
    static bool Open();
    // Runs step after the open action's save failed and was rolled back (the last added first);
    // outside a scope there is nothing to undo and the step is dropped.
    static void OnUndo(std::function<void()> step);
    // Runs step once the open action is saved (at once outside a scope): for effects that must
    // not happen to an action that is then undone, such as leaving the scene.
    static void OnSaved(std::function<void()> step);

    // Raised once per failed action, after its undo steps, with a short reason for the player
    // ("the disk is full").
    static inline engine::Event<const std::string&> OnFailed;

  private:
    bool outermost_ = false;
    bool done_ = false;
    bool ok_ = true;
};

}  // namespace prefs
