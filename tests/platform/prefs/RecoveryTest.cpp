// Bad files and bad folders: a damaged database is moved aside and replaced, a folder we cannot
// write is reported, and neither takes the game down.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <random>

#include "platform/engine/Log.hpp"
#include "platform/prefs/Store.hpp"
#include "tests/platform/prefs/PrefsTestSupport.hpp"

namespace prefs {
namespace {

namespace fs = std::filesystem;
using test::FilesStartingWith;
using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// Puts damaged, foreign and unwritable files where Store::Open expects its database, then checks
// the returned store, the folder's contents and the log. Damage that cannot be repaired must end
// in a moved copy and a fresh store, single bad rows are dropped in place, and an unusable folder
// gives null with a reason. The noise comes from a fixed seed that restarts on each call, so every
// run sees the same bytes and a shorter result is the start of a longer one.
std::string RandomBytes(size_t n) {
    std::mt19937 rng(1234);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
}

// RawQuery returns a row starting with "!" on failure, so an empty result means the statement ran.
// The sql must therefore yield no rows itself. A failed ASSERT leaves only this function; the
// caller carries on.
void RawExec(const fs::path& file, const char* sql) {
    ASSERT_EQ(test::RawQuery(file, sql).size(), 0u) << sql;
}

struct DamageCase {
    const char* name;
    // Gets the database path inside an existing, empty folder. An ASSERT that fails in it ends the
    // lambda, not the test.
    std::function<void(const fs::path& file)> make;
    bool leavesLogs;  // writes -wal/-shm next to it, which must move along
};

TEST(PrefsRecovery, DamagedDatabaseIsMovedAsideAndAFreshOneStarts) {
    const std::vector<DamageCase> cases = {
        {"random bytes",
         [](const fs::path& file) {
             WriteAll(file, RandomBytes(8192));
             WriteAll(file.string() + "-wal", RandomBytes(1000));
             WriteAll(file.string() + "-shm", RandomBytes(500));
         },
         true},
        {"a database that is not ours",
         [](const fs::path& file) {
             // RawQuery opens without the create flag, so the file has to exist first. SQLite
             // takes a zero-length file as an empty database.
             WriteAll(file, "");
             RawExec(file, "CREATE TABLE prefs(name TEXT, amount INTEGER)");
         },
         false},
        {"good header, ruined pages",
         [](const fs::path& file) {
             {
                 // The inner block closes the store before the file is read and rewritten as plain
                 // bytes.
                 auto store = Store::Open(file.parent_path(), nullptr);
                 ASSERT_TRUE(store);
                 // 300 values of 200 bytes come to 60,000 bytes, well past the 8192 required
                 // below, so there are many pages to ruin.
                 for (int i = 0; i < 300; ++i)
                     ASSERT_TRUE(store->SetString("key" + std::to_string(i), std::string(200, 'v')));
             }
             std::string bytes = ReadAll(file);
             ASSERT_GT(bytes.size(), 8192u);
             // The noise is exactly as long as everything after byte 4096, so the file keeps its
             // size: 61,440 bytes would get 57,344 of noise. The size check above also keeps this
             // unsigned subtraction from wrapping.
             const std::string noise = RandomBytes(bytes.size() - 4096);
             bytes.replace(4096, noise.size(), noise);  // keep page 1 (header and schema) intact
             WriteAll(file, bytes);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / Store::kFileName;
        c.make(file);
        // Read before Open, which moves the file away.
        const std::string original = ReadAll(file);

        // Created after make, since the last case opens a store of its own and only the recovery's
        // output should be counted.
        engine::LogCapture log;
        std::string error;
        auto store = Store::Open(dir.path(), &error);
        ASSERT_TRUE(store) << error;

        const auto moved = FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt-");
        ASSERT_EQ(moved.size(), c.leavesLogs ? 3u : 1u) << log.Text();
        // The plain name is a prefix of the -wal and -shm names, and a prefix sorts before
        // anything longer.
        const fs::path aside = *std::min_element(moved.begin(), moved.end());  // the one without -wal/-shm
        EXPECT_TRUE(ReadAll(aside) == original) << "moved copy differs from the damaged file";
        if (c.leavesLogs) {
            EXPECT_TRUE(fs::exists(aside.string() + "-wal"));
            EXPECT_TRUE(fs::exists(aside.string() + "-shm"));
        }
        // One warning line, naming the moved file.
        EXPECT_EQ(log.Count("\n"), 1) << log.Text();
        // The -wal and -shm names contain this one, so listing them as well would raise the count
        // above one.
        EXPECT_EQ(log.Count(aside.string()), 1) << log.Text();

        ASSERT_TRUE(store->SetInt("fresh", 1));
        // The ruined-pages case had written key0; finding it here would mean old content was
        // carried over.
        EXPECT_FALSE(store->HasKey("key0"));
        store.reset();
        // The fresh file is sound: reopening keeps it and moves nothing else.
        store = Store::Open(dir.path(), &error);
        ASSERT_TRUE(store) << error;
        EXPECT_EQ(store->GetInt("fresh"), 1);
        EXPECT_EQ(FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt-").size(), moved.size());
    }
}

// Rows another program wrote past the table's rules (its type check switched off): only they go.
TEST(PrefsRecovery, RowsThatBreakTheTablesRulesAreDroppedAndEveryGoodRowKept) {
    TempDir dir;
    const fs::path file = dir.path() / Store::kFileName;
    {
        auto store = Store::Open(dir.path(), nullptr);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetInt("Currency", 45000));
        ASSERT_TRUE(store->SetInt("SedanOwned", 1));
        ASSERT_TRUE(store->SetString("first_open_time", "638000000000000000"));
    }
    {
        // Goes through SQLite directly, because the rows must get in without the store's own
        // calls.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db,
                               "PRAGMA ignore_check_constraints=1;"
                               "INSERT INTO prefs VALUES('odd', 'blob', x'00');"
                               "INSERT INTO prefs VALUES('odder', 'INT', 3);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // Confirms the setup: quick_check also tests CHECK constraints, so it must complain about the
    // two rows before the store is opened.
    ASSERT_NE(test::RawQuery(file, "PRAGMA quick_check"), std::vector<std::string>{"ok"});

    engine::LogCapture log;
    std::string error;
    auto store = Store::Open(dir.path(), &error);
    ASSERT_TRUE(store) << error;
    // Broken rows are repaired in place; the file as a whole must not be treated as damaged.
    EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt-").empty()) << log.Text();
    EXPECT_EQ(store->GetInt("Currency"), 45000);
    EXPECT_TRUE(store->HasKey("SedanOwned"));
    EXPECT_EQ(store->GetString("first_open_time"), "638000000000000000");
    EXPECT_FALSE(store->HasKey("odd"));
    EXPECT_FALSE(store->HasKey("odder"));
    EXPECT_TRUE(log.Contains("'odd'") && log.Contains("'odder'")) << log.Text();
    store.reset();
    // Asked on a separate connection after the store has closed, so it judges what was left in the
    // file.
    EXPECT_EQ(test::RawQuery(file, "PRAGMA quick_check"), std::vector<std::string>{"ok"});
}

TEST(PrefsRecovery, EarlierMovedCopiesAreNeverOverwritten) {
    TempDir dir;
    const fs::path file = dir.path() / Store::kFileName;
    // The files are 4096, 4097 and 4098 bytes long and are opened without a pause. If a copy's
    // name were reused, fewer than three would remain.
    for (int n = 0; n < 3; ++n) {
        WriteAll(file, RandomBytes(4096 + n));
        // The returned store is a temporary that closes at the end of this statement, before the
        // next round overwrites the file.
        ASSERT_TRUE(Store::Open(dir.path(), nullptr));
    }
    EXPECT_EQ(FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt-").size(), 3u);
}

TEST(PrefsRecovery, FolderThatCannotBeWrittenGivesAnError) {
    TempDir dir;
    const fs::path blocker = dir.path() / "blocker";
    WriteAll(blocker, "a regular file");
    const fs::path readOnly = dir.path() / "read-only";
    struct BadFolder {
        const char* name;
        fs::path path;
    };
    std::vector<BadFolder> cases = {
        {"under a regular file", blocker / "data"},
        {"deeper under a regular file", blocker / "a" / "b"},
        {"a regular file itself", blocker},
    };
    // Root writes anywhere, so a read-only folder only means something to other users.
    if (geteuid() != 0) {
        fs::create_directory(readOnly);
        // Mode 0500 lets the owner list and enter the folder but not create files in it. It stays
        // empty, so TempDir can still remove it.
        chmod(readOnly.c_str(), 0500);
        cases.push_back({"read-only folder", readOnly});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(Store::Open(c.path, &error), nullptr);
        EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
        // The path alone must not pass as a message: at least 21 more characters are required
        // around it.
        EXPECT_GT(error.size(), c.path.string().size() + 20) << "no reason given: " << error;
        // The error pointer is optional on the failure path too.
        EXPECT_EQ(Store::Open(c.path, nullptr), nullptr);
    }
    // One case passes this file as the folder itself, and it must be neither moved nor replaced.
    EXPECT_EQ(ReadAll(blocker), "a regular file");
    std::string error;
    // An empty path is an error of its own and must not fall back to the working folder.
    EXPECT_EQ(Store::Open("", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace prefs
