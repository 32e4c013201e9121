#include "platform/prefs/Store.hpp"

#include <sqlite3.h>

#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/engine/Log.hpp"
#include "platform/prefs/StoreParts.hpp"

namespace prefs {
using namespace store_parts;

namespace {

// Resets a cached statement when a call is done with it, so no read stays open.
class InUse {
  public:
    explicit InUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~InUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;

  private:
    sqlite3_stmt* stmt_;
};

// Keys come from outside, so they only ever go in as bound parameters.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // An empty view may have no data pointer, and SQLite would bind that as NULL.
    return sqlite3_bind_text64(stmt, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

// A failed commit as the player reads it.
std::string SaveFailure(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "the save file can no longer be written";
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
            return "the disk could not be written";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "the save file is busy";
        default:
            return sqlite3_errstr(code);
    }
}

}  // namespace

void Store::DbCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void Store::StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

Store::~Store() = default;

namespace {
// Steps a bound lookup; true when the key exists with the wanted type, leaving the row on stmt.
// A row of another type leaves its type in *other.
bool FindTyped(sqlite3* db, sqlite3_stmt* stmt, std::string_view key, const char* type, std::string* other) {
    int rc = BindText(stmt, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const auto* stored = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (stored && std::strcmp(stored, type) == 0) return true;
        *other = stored ? stored : "?";
        return false;
    }
    if (rc != SQLITE_DONE)
        engine::Log::Error(Cat({"prefs: cannot read ", Quoted(key), ": ", sqlite3_errmsg(db)}));
    return false;
}
}  // namespace

bool Store::Find(sqlite3_stmt* stmt, std::string_view key, const char* type) {
    std::string other;
    if (FindTyped(db_.get(), stmt, key, type, &other)) return true;
    // Said once per key: the menu reads some keys every frame.
    if (!other.empty() && typeMismatches_.emplace(key).second)
        engine::Log::Warning(Cat(
            {"prefs: ", Quoted(key), " is stored as ", other, " but read as ", type, "; using the default"}));
    return false;
}

int Store::GetInt(std::string_view key, int defaultValue) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = get_.get();
    InUse use(stmt);
    if (!Find(stmt, key, "int") || sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) return defaultValue;
    const sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
    return v < INT_MIN || v > INT_MAX ? defaultValue : static_cast<int>(v);
}

float Store::GetFloat(std::string_view key, float defaultValue) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = get_.get();
    InUse use(stmt);
    if (!Find(stmt, key, "float")) return defaultValue;
    switch (sqlite3_column_type(stmt, 1)) {
        case SQLITE_FLOAT:
            return static_cast<float>(sqlite3_column_double(stmt, 1));
        case SQLITE_BLOB: {
            // A NaN, kept as its four bytes (see SetFloat).
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, 1));
            if (sqlite3_column_bytes(stmt, 1) != 4 || !bytes) return defaultValue;
            const uint32_t bits = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                  uint32_t(bytes[3]) << 24;
            return std::bit_cast<float>(bits);
        }
        default:
            return defaultValue;
    }
}

std::string Store::GetString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = get_.get();
    InUse use(stmt);
    if (!Find(stmt, key, "text") || sqlite3_column_type(stmt, 1) != SQLITE_TEXT)
        return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 1))) : std::string();
}

bool Store::HasKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = has_.get();
    InUse use(stmt);
    int rc = BindText(stmt, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        engine::Log::Error(Cat({"prefs: cannot look up ", Quoted(key), ": ", sqlite3_errmsg(db_.get())}));
    return rc == SQLITE_ROW;
}

bool Store::HasInt(std::string_view key) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = get_.get();
    InUse use(stmt);
    return Find(stmt, key, "int") && sqlite3_column_type(stmt, 1) == SQLITE_INTEGER;
}

bool Store::HasString(std::string_view key) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = get_.get();
    InUse use(stmt);
    return Find(stmt, key, "text") && sqlite3_column_type(stmt, 1) == SQLITE_TEXT;
}

void Store::Begin() {
    std::lock_guard lock(mutex_);
    if (depth_++ > 0) return;
    failure_ = 0;
    failureText_.clear();
    const int rc = Exec(db_.get(), "BEGIN");
    if (rc != SQLITE_OK) Doom(rc);
}

bool Store::End(std::string* why) {
    std::lock_guard lock(mutex_);
    if (depth_ == 0) return true;
    if (depth_ > 1) {
        --depth_;
        return failure_ == 0;
    }
    if (failure_ == 0) {
        // The one commit of the action: its sync is where it reaches the disk.
        const int rc = Exec(db_.get(), "COMMIT");
        if (rc != SQLITE_OK) Doom(rc);
    }
    depth_ = 0;
    if (failure_ == 0) return true;
    // Some errors end the transaction by themselves; whatever is left of it goes.
    if (!sqlite3_get_autocommit(db_.get())) Exec(db_.get(), "ROLLBACK");
    engine::Log::Error(Cat({"prefs: could not save (", failureText_, "); the action was rolled back"}));
    if (why) *why = SaveFailure(failure_);
    failure_ = 0;
    return false;
}

void Store::Doom(int code) {
    if (depth_ == 0 || failure_ != 0) return;
    failure_ = code;
    failureText_ = sqlite3_errmsg(db_.get());
    if (failureText_.empty() || failureText_ == "not an error") failureText_ = sqlite3_errstr(code);
}

bool Store::MayWrite(std::string_view key) {
    if (depth_ == 0 || failure_ == 0) return true;
    // The action is lost already; writing on would commit part of it by itself.
    engine::Log::Warning(Cat({"prefs: not saving ", Quoted(key), ": this action could not be saved"}));
    return false;
}

void Store::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (!MayWrite(key)) return;
    sqlite3_stmt* stmt = delete_.get();
    InUse use(stmt);
    int rc = BindText(stmt, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
        engine::Log::Error(Cat({"prefs: cannot delete ", Quoted(key), ": ", sqlite3_errmsg(db_.get())}));
        Doom(rc);
    }
}

void Store::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (!MayWrite("*")) return;
    sqlite3_stmt* stmt = deleteAll_.get();
    InUse use(stmt);
    if (const int rc = sqlite3_step(stmt); rc != SQLITE_DONE) {
        engine::Log::Error(Cat({"prefs: cannot delete all keys: ", sqlite3_errmsg(db_.get())}));
        Doom(rc);
    }
}

template <class BindValue>
bool Store::Upsert(std::string_view key, const char* type, BindValue bindValue) {
    std::lock_guard lock(mutex_);
    if (!MayWrite(key)) return false;
    sqlite3_stmt* stmt = set_.get();
    InUse use(stmt);
    int rc = BindText(stmt, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(stmt, 2, type, -1, SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = bindValue(stmt);
    // Outside a transaction DONE means the row is committed and synced; inside one, that it is
    // part of the action's commit.
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
        engine::Log::Error(Cat({"prefs: cannot save ", Quoted(key), ": ", sqlite3_errmsg(db_.get())}));
        Doom(rc);
        return false;
    }
    return true;
}

bool Store::SetInt(std::string_view key, int value) {
    return Upsert(key, "int", [value](sqlite3_stmt* stmt) { return sqlite3_bind_int64(stmt, 3, value); });
}

bool Store::SetFloat(std::string_view key, float value) {
    return Upsert(key, "float", [value](sqlite3_stmt* stmt) {
        if (!std::isnan(value)) return sqlite3_bind_double(stmt, 3, value);
        // SQLite turns a NaN into NULL, so a NaN goes in as its four bytes, low byte first.
        const auto bits = std::bit_cast<uint32_t>(value);
        const std::array<unsigned char, 4> bytes = {
            static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
            static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
        return sqlite3_bind_blob(stmt, 3, bytes.data(), 4, SQLITE_TRANSIENT);
    });
}

bool Store::SetString(std::string_view key, std::string_view value) {
    return Upsert(key, "text", [value](sqlite3_stmt* stmt) { return BindText(stmt, 3, value); });
}

}  // namespace prefs
