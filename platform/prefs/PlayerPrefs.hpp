#pragma once
// The one settings store the whole game shares. Open it at start-up with the data folder;
// code that runs before that (or headless, in tests and tools) gets an in-memory store instead,
// so a get or set always works.
#include <filesystem>
#include <string>
#include <string_view>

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
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
};

}  // namespace prefs
