// Opening the store: checking the file is ours and sound, repairing or moving aside what is not,
// and preparing the statements.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/engine/Format.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/Store.hpp"
#include "platform/prefs/StoreParts.hpp"

namespace prefs {
using namespace store_parts;

namespace {
namespace fs = std::filesystem;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK(type IN ('int','float','text')), value NOT NULL)";

// Codes that mean the file itself is unusable, as opposed to busy, full or not ours to write.
bool MeansDamaged(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_CANTOPEN:
            return true;
        default:
            return false;
    }
}

// Another connection, maybe in another copy of the game, holds a lock for a moment.
bool MeansBusy(int code) {
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

// Runs step again while the database is busy, for up to ten seconds. SQLite's own busy wait
// does not cover every step: switching the journal, for one, gives up at once.
template <class Step>
int UntilNotBusy(Step step) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int rc;
    while (MeansBusy(rc = step()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return rc;
}

// Creates the table in a write transaction of its own, so two copies starting on one new file
// take turns and the second finds the first one's table.
int CreateTable(sqlite3* db) {
    int rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    rc = Exec(db, kSchema);
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
    if (rc != SQLITE_OK) Exec(db, "ROLLBACK");
    return rc;
}

// Runs sql and gives the first column of its first row (empty if none).
int QueryText(sqlite3* db, const char* sql, std::string* out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Store::Statement stmt(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    out->clear();
    if (rc == SQLITE_ROW) {
        if (auto* text = sqlite3_column_text(raw, 0)) out->assign(reinterpret_cast<const char*>(text));
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// True when file exists with something other than SQLite's header in it. Checked before SQLite
// opens it: SQLite would throw away a -wal beside such a file on close, and we want it kept.
bool HasForeignHeader(const fs::path& file) {
    static constexpr char kMagic[] = "SQLite format 3";  // sixteen bytes with its terminator
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;  // absent or unreadable: SQLite reports that itself
    char head[sizeof kMagic] = {};
    const ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    // An empty file is a new database; a folder fails the read and is left to SQLite too.
    if (n <= 0) return false;
    return n != static_cast<ssize_t>(sizeof head) || std::memcmp(head, kMagic, sizeof head) != 0;
}

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// The store, its log and its index must be ours to read and write. A file we lack the rights to
// is reported by name: it is someone's progress, not damage, and must never be moved aside.
bool CheckAccess(const fs::path& file, std::string* error) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path p = file.native() + suffix;
        // Asked without opening: closing a file of the store would drop this process's locks on it.
        if (::faccessat(AT_FDCWD, p.c_str(), R_OK | W_OK, AT_EACCESS) == 0) continue;
        const int err = errno;
        if (err == EACCES || err == EPERM || err == EROFS) {
            *error = Cat({"cannot read and write ", Quoted(p), ": ", ErrnoText(err),
                          " (give the game's user access to it, or start with another --data-dir)"});
            return false;
        }
    }
    return true;
}

// True when a process other than this one has a lock on file or its log or index. Every open
// connection of ours keeps a lock on the index while in WAL mode, so a live store shows here.
bool HeldByAnotherProcess(const fs::path& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path p = file.native() + suffix;
        const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        const bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
        ::close(fd);
        if (held) return true;
    }
    return false;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
    return buf;
}

// Moves file and its -wal/-shm to file.corrupt-<stamp>, keeping any earlier copies.
bool MoveAside(const fs::path& file, fs::path* moved, std::string* why) {
    const std::string base = Cat({file.native(), ".corrupt-", UtcStamp()});
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n)
        target = Cat({base, "-", std::to_string(n)});
    fs::rename(file, target, ec);
    if (ec) {
        *why = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = file.string() + suffix;
        if (!fs::exists(fs::symlink_status(side, ec))) continue;
        fs::rename(side, target + suffix, ec);
        // A stale log left next to the fresh file would be replayed into it, so it must go.
        if (ec && !fs::remove(side, ec)) {
            *why = Cat({"cannot move ", Quoted(side), ": ", ec.message()});
            return false;
        }
    }
    *moved = target;
    return true;
}

// Every line of the check's report, up to its limit of lines.
int QueryLines(sqlite3* db, const char* sql, std::vector<std::string>* out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Store::Statement stmt(raw);
    if (rc != SQLITE_OK) return rc;
    out->clear();
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(raw, 0);
        out->emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// True when the check finds nothing wrong but rows of our table that break its rules (a type
// outside the three, a missing value): the file itself is sound.
bool OnlyBrokenRules(sqlite3* db) {
    std::vector<std::string> lines;
    if (QueryLines(db, "PRAGMA quick_check(1000)", &lines) != SQLITE_OK || lines.empty() ||
        lines.size() >= 1000)
        return false;
    for (const auto& line : lines)
        if (line != "CHECK constraint failed in prefs" && line.rfind("NULL value in prefs.", 0) != 0)
            return false;
    return true;
}

constexpr const char* kBadRows =
    "key IS NULL OR type IS NULL OR value IS NULL OR type NOT IN ('int','float','text')";

// Logs and deletes the rows that break the table's rules, in one transaction.
int DropBadRows(sqlite3* db) {
    int rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(
        db, Cat({"SELECT key, quote(type), quote(value) FROM prefs WHERE ", kBadRows}).c_str(), -1, &raw,
        nullptr);
    Store::Statement stmt(raw);
    int count = 0;
    if (rc == SQLITE_OK) rc = SQLITE_ROW;
    while (rc == SQLITE_ROW && (rc = sqlite3_step(raw)) == SQLITE_ROW) {
        auto text = [&](int i) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(raw, i));
            return std::string(t ? t : "NULL");
        };
        // The first few name themselves; the count says the rest.
        if (++count <= 20)
            engine::Log::Warning(
                Cat({"prefs: dropping row ", Quoted(std::string_view(text(0))), " of type ", text(1),
                     " holding ", Quoted(std::string_view(text(2))), ": it breaks the table's rules"}));
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    stmt.reset();
    if (rc == SQLITE_OK) rc = Exec(db, Cat({"DELETE FROM prefs WHERE ", kBadRows}).c_str());
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
    if (rc != SQLITE_OK) {
        Exec(db, "ROLLBACK");
        return rc;
    }
    engine::Log::Warning(Cat({"prefs: dropped ", std::to_string(count),
                              " row(s) that broke the table's rules and kept the rest"}));
    return SQLITE_OK;
}
}  // namespace
bool Store::Prepare() {
    struct Entry {
        Statement* stmt;
        const char* sql;
    };
    const Entry entries[] = {
        {&get_, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&has_, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&set_,
         "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (const auto& e : entries) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(db_.get(), e.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK)
            return false;
        e.stmt->reset(raw);
    }
    return true;
}

std::unique_ptr<Store> Store::TryOpen(const fs::path& file, std::string& why, bool& damaged) {
    damaged = false;
    std::unique_ptr<Store> store(new Store());
    store->path_ = file;
    sqlite3* raw = nullptr;
    // Our own mutex guards the connection, so SQLite's can go.
    int rc = sqlite3_open_v2(file.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    store->db_.reset(raw);
    auto fail = [&](int code, const char* step) -> std::unique_ptr<Store> {
        why = Cat({step, ": ", raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code)});
        damaged = MeansDamaged(code);
        return nullptr;
    };
    if (rc != SQLITE_OK) return fail(rc, "cannot open");
    // A second copy of the game may hold the file for a moment.
    sqlite3_busy_timeout(raw, 2000);
    sqlite3_extended_result_codes(raw, 1);
    if (sqlite3_db_readonly(raw, "main") == 1) {
        why = "it is read-only, so no progress could be saved";
        return nullptr;
    }

    // Look before writing anything, so a file that is not ours is moved aside as it was found.
    std::string answer;
    if ((rc = UntilNotBusy([&] { return QueryText(raw, "PRAGMA quick_check", &answer); })) != SQLITE_OK)
        return fail(rc, "cannot check");
    if (answer != "ok" && OnlyBrokenRules(raw)) {
        // Rows that break the table's rules are unreadable, but the rest is the player's progress.
        if ((rc = UntilNotBusy([&] { return DropBadRows(raw); })) != SQLITE_OK)
            return fail(rc, "cannot drop bad rows");
        if ((rc = UntilNotBusy([&] { return QueryText(raw, "PRAGMA quick_check", &answer); })) != SQLITE_OK)
            return fail(rc, "cannot check");
    }
    if (answer != "ok") {
        // Its report runs over several lines; the log gets one.
        std::replace(answer.begin(), answer.end(), '\n', ' ');
        if (answer.size() > 200) answer.resize(200);
        why = Cat({"quick_check says: ", answer});
        damaged = true;
        return nullptr;
    }
    bool prepared = store->Prepare();
    if (!prepared) {
        const std::string reason = sqlite3_errmsg(raw);
        if ((rc = UntilNotBusy([&] {
                 return QueryText(raw, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", &answer);
             })) != SQLITE_OK)
            return fail(rc, "cannot read schema");
        // Another copy may have made the table since we looked: only one that still does not
        // fit is someone else's.
        if (answer != "0" && !(prepared = store->Prepare())) {
            why = Cat({"its prefs table does not fit: ", reason});
            damaged = true;
            return nullptr;
        }
    }

    if ((rc = UntilNotBusy([&] { return QueryText(raw, "PRAGMA journal_mode=WAL", &answer); })) != SQLITE_OK)
        return fail(rc, "cannot set journal");
    if (answer != "wal") {
        why = Cat({"cannot switch to WAL journal (got '", answer, "')"});
        return nullptr;
    }
    // FULL syncs the log on every commit: an acknowledged set survives a kill and a power cut too.
    if ((rc = UntilNotBusy([&] { return Exec(raw, "PRAGMA synchronous=FULL"); })) != SQLITE_OK)
        return fail(rc, "cannot set synchronous");
    if (!prepared) {
        if ((rc = UntilNotBusy([&] { return CreateTable(raw); })) != SQLITE_OK)
            return fail(rc, "cannot create table");
        if (!store->Prepare()) return fail(sqlite3_errcode(raw), "cannot prepare");
    }
    return store;
}

std::unique_ptr<Store> Store::Open(const fs::path& dataDir, std::string* error) {
    auto fail = [error](const std::string& text) -> std::unique_ptr<Store> {
        engine::Log::Error(text);
        if (error) *error = text;
        return nullptr;
    };
    if (dataDir.empty()) return fail("prefs: no data folder given");

    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) return fail(Cat({"prefs: cannot create data folder ", Quoted(dataDir), ": ", ec.message()}));
    if (!fs::is_directory(dataDir, ec))
        return fail(Cat({"prefs: data folder ", Quoted(dataDir), " is not a folder"}));
    // Try a real write first, so a read-only folder is reported as such and never taken for damage.
    const fs::path probe = dataDir / Cat({".prefs-write-test-", std::to_string(::getpid())});
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        const std::string reason = ErrnoText(errno);
        return fail(Cat({"prefs: cannot write to data folder ", Quoted(dataDir), ": ", reason}));
    }
    ::close(fd);
    ::unlink(probe.c_str());

    const fs::path file = dataDir / kFileName;
    // Only regular files are opened (through a link as well): SQLite would wait for ever on a
    // named pipe. Anything else there is someone's, and is left alone.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path p = file.native() + suffix;
        const auto type = fs::status(p, ec).type();
        if (type != fs::file_type::regular && type != fs::file_type::not_found && type != fs::file_type::none)
            return fail(Cat({"prefs: ", Quoted(p), " is ", std::string(engine::FileTypeName(type)),
                             ", not a regular file; it is left as it is (remove it, or start with another "
                             "--data-dir)"}));
    }
    std::string why;
    if (!CheckAccess(file, &why)) return fail(Cat({"prefs: ", why}));
    why = "not a SQLite database";
    bool damaged = HasForeignHeader(file);
    if (!damaged) {
        if (auto store = TryOpen(file, why, damaged)) {
            engine::Log::Info(Cat({"prefs: opened ", Quoted(file)}));
            return store;
        }
    }
    if (!damaged || !fs::exists(fs::symlink_status(file, ec)))
        return fail(Cat({"prefs: cannot open ", Quoted(file), ": ", why}));

    // Whatever it holds, a file in use is someone's: moving it would pull it from under them.
    if (HeldByAnotherProcess(file))
        return fail(Cat({"prefs: ", Quoted(file), " does not look like our settings (", why,
                         ") and another program has it open; it is left as it is"}));

    fs::path moved;
    std::string moveWhy;
    if (!MoveAside(file, &moved, &moveWhy))
        return fail(
            Cat({"prefs: ", Quoted(file), " is damaged (", why, ") and cannot be moved aside: ", moveWhy}));
    engine::Log::Warning(Cat({"prefs: ", Quoted(file), " was damaged (", why, "); moved it to ",
                              Quoted(moved), " and started a fresh one"}));
    if (auto store = TryOpen(file, why, damaged)) return store;
    return fail(Cat({"prefs: cannot start a fresh ", Quoted(file), ": ", why}));
}

std::unique_ptr<Store> Store::OpenInMemory() {
    std::unique_ptr<Store> store(new Store());
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    store->db_.reset(raw);
    if (rc != SQLITE_OK || sqlite3_exec(raw, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
        !store->Prepare()) {
        engine::Log::Error(Cat(
            {"prefs: cannot start an in-memory store: ", raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)}));
        return nullptr;
    }
    return store;
}

}  // namespace prefs
