#pragma once
// The player's settings: typed key-value pairs in one SQLite file, prefs.sqlite3 in the data folder.
// A set outside a transaction is committed and synced before it returns, so a crash or kill right
// after it never loses it. Between Begin and End every set goes into one transaction that reaches
// the disk whole at End or not at all. A damaged database is moved aside and a fresh one started
// instead of failing the game; rows that merely break the table's rules are dropped and logged.
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace prefs {

class Store {
  public:
    // File name of the database inside the data folder.
    static constexpr const char* kFileName = "prefs.sqlite3";

    // Opens (or creates) dataDir/prefs.sqlite3, creating the folder if needed. On failure returns
    // nullptr and, when error is given, a text naming the path and the reason.
    static std::unique_ptr<Store> Open(const std::filesystem::path& dataDir, std::string* error);
    // A store that lives only as long as the object: for headless runs and tests.
    static std::unique_ptr<Store> OpenInMemory();

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Absent keys, and keys saved with another type than asked, give the default.
    int GetInt(std::string_view key, int defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0);
    std::string GetString(std::string_view key, std::string_view defaultValue = "");
    // Presence, whatever the type: the keys the game defines by presence (bought, owned).
    bool HasKey(std::string_view key);
    // Presence with that type: a key read with a type holds nothing while it holds another.
    bool HasInt(std::string_view key);
    bool HasString(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Each set replaces the key whatever its old type was. False (and an error line) on failure.
    bool SetInt(std::string_view key, int value);
    // NaN and infinities are kept as they are; callers clamp.
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    // Opens a transaction, or joins the one already open (counted, so each Begin needs its End).
    void Begin();
    // Closes one Begin. The last one commits; false when that failed (or a write inside it did),
    // and then everything since the first Begin is rolled back. why says what went wrong.
    bool End(std::string* why = nullptr);
    bool InTransaction() const { return depth_ > 0; }

    // The database file; empty for an in-memory store.
    const std::filesystem::path& Path() const { return path_; }

    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using Db = std::unique_ptr<sqlite3, DbCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

  private:
    Store() = default;
    // One try at opening file; on failure says why and whether the file itself looks damaged.
    static std::unique_ptr<Store> TryOpen(const std::filesystem::path& file, std::string& why, bool& damaged);
    // Steps the bound lookup stmt; true when key holds a value of type (logging, once per key,
    // one that holds another type).
    bool Find(sqlite3_stmt* stmt, std::string_view key, const char* type);
    // Prepares the cached statements; false leaves the reason in db's error message.
    bool Prepare();
    // Writes one row; bindValue binds the value as parameter 3 and returns SQLite's code.
    template <class BindValue>
    bool Upsert(std::string_view key, const char* type, BindValue bindValue);

    // Marks the open transaction failed with the connection's error; its later writes are refused.
    void Doom(int code);
    // A write may go ahead: false inside a transaction that already failed.
    bool MayWrite(std::string_view key);

    std::filesystem::path path_;
    std::mutex mutex_;
    int depth_ = 0;
    // The first failure inside the open transaction (0 while none).
    int failure_ = 0;
    std::string failureText_;
    std::set<std::string, std::less<>> typeMismatches_;
    // Declared after db_ so they are finalized before it closes.
    Db db_;
    Statement get_;
    Statement has_;
    Statement set_;
    Statement delete_;
    Statement deleteAll_;
};

}  // namespace prefs
