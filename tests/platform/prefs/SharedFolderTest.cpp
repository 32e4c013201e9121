// Other processes on the same data folder, and files we may not touch: copies that start together
// never take each other's store for damaged, a database someone else holds is never moved aside,
// a second game on one folder is refused, and a file we lack the rights to is reported, not moved.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/prefs/Store.hpp"
#include "tests/platform/prefs/PrefsTestSupport.hpp"

namespace prefs {
namespace {

namespace fs = std::filesystem;
using test::FilesStartingWith;
using test::ReadAll;
using test::TempDir;

// Waits for a child, killing it when it runs past the deadline. Gives its exit code (-1 if killed).
int WaitChild(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child is still running, so the loop can check the
    // deadline every 2 ms or so instead of blocking.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so this blocking wait ends soon. It reaps the child, which
            // is then gone before the caller removes the folder.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A child that died from a signal also gives -1, which no exit code (0 to 255) can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs body in a child process (no test framework there) and gives its exit code.
int InChild(const std::function<int()>& body, int seconds = 30) {
    const pid_t pid = fork();
    if (pid == 0) {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        // _exit skips the exit handlers and destructors copied from the parent. A normal exit
        // could run cleanup that belongs to the test process.
        _exit(body());
    }
    return WaitChild(pid, std::chrono::steady_clock::now() + std::chrono::seconds(seconds));
}

TEST(PrefsSharedFolder, CopiesOpeningOneNewFolderAtOnceAllGetTheSameStore) {
    constexpr int kRounds = 40;
    constexpr int kCopies = 4;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir dir;
        // Serves as a starting gate: nothing is ever written, and the children block in read until
        // the last write end is closed.
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> pids;
        for (int c = 0; c < kCopies; ++c) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                // Each child inherits a write end as well; if one stayed open, read would never
                // report end of file and no copy would start.
                close(go[1]);
                char byte;
                // Every copy leaves its starting line when the pipe closes.
                if (read(go[0], &byte, 1) != 0) _exit(9);
                engine::Log::SetMinimumLevel(engine::LogLevel::Error);
                auto store = Store::Open(dir.path(), nullptr);
                if (!store) _exit(2);
                if (!store->SetInt("copy" + std::to_string(c), c)) _exit(3);
                _exit(0);
            }
            pids.push_back(pid);
        }
        close(go[0]);
        close(go[1]);
        // One deadline for all the copies, so a stuck round costs about 30 seconds, not 30 for
        // each child.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int c = 0; c < kCopies; ++c)
            EXPECT_EQ(WaitChild(pids[static_cast<size_t>(c)], deadline), 0) << c;
        EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt-").empty());
        auto store = Store::Open(dir.path(), nullptr);
        ASSERT_TRUE(store);
        // Every copy wrote its own key, copy0 to copy3. Had one been working on a file that was
        // then replaced, its key would be missing and read as -1.
        for (int c = 0; c < kCopies; ++c) EXPECT_EQ(store->GetInt("copy" + std::to_string(c), -1), c) << c;
        // The EXPECT checks above do not end the test, so this stops it from repeating the same
        // failure for up to 40 rounds.
        if (HasFailure()) break;
    }
}

TEST(PrefsSharedFolder, ADatabaseAnotherProcessHoldsIsNeverMovedAside) {
    TempDir dir;
    const fs::path file = dir.path() / Store::kFileName;
    // ready tells the parent that the child has the database open; release keeps the child waiting
    // until the parent closes its end.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    // Some other program's database under our name, open in that program.
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // Without this the child would hold a write end of the pipe it reads from, and would wait
        // forever.
        close(release[1]);
        sqlite3* db = nullptr;
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) _exit(2);
        // The table has the foreign layout that gets a file moved aside when nobody holds it, so
        // only the open connection can make the outcome differ.
        if (sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE prefs(name TEXT, amount INTEGER);",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            _exit(3);
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(4);
        // The parent writes nothing: closing its end makes read return 0, so only a negative
        // result is a failure.
        if (read(release[0], &byte, 1) < 0) _exit(5);
        sqlite3_close(db);
        _exit(0);
    }
    // With the parent's write end closed, a child that exits early makes the read below return 0
    // and fail the ASSERT instead of hanging.
    close(ready[1]);
    close(release[0]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    // Read while the holder is idle in its read call, so any later difference comes from the Open
    // under test.
    const std::string before = ReadAll(file);

    std::string error;
    EXPECT_EQ(Store::Open(dir.path(), &error), nullptr);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find("another program"), std::string::npos) << error;
    EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt-").empty());
    EXPECT_TRUE(ReadAll(file) == before) << "the held file was changed";

    // This is the release signal. The child must have closed the database and exited before the
    // next Open, which expects a file nobody holds.
    close(release[1]);
    EXPECT_EQ(WaitChild(holder, std::chrono::steady_clock::now() + std::chrono::seconds(30)), 0);
    // Once it is let go, it is a foreign file like any other.
    EXPECT_TRUE(Store::Open(dir.path(), &error)) << error;
    EXPECT_EQ(FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt-").size(), 1u);
    close(ready[0]);
}

// The refusal comes from PlayerPrefs::Open. Processes that go through Store::Open directly are
// expected to share a folder, as the first test here checks.
TEST(PrefsSharedFolder, ASecondGameOnOneFolderIsToldSo) {
    TempDir dir;
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        close(release[1]);
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        if (!PlayerPrefs::Open(dir.path(), nullptr)) _exit(2);
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(4);
        if (read(release[0], &byte, 1) < 0) _exit(5);
        PlayerPrefs::Close();
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);

    // Drops any store an earlier test left in this process, so that the only holder is the child.
    PlayerPrefs::Close();
    std::string error;
    EXPECT_FALSE(PlayerPrefs::Open(dir.path(), &error));
    EXPECT_NE(error.find("another copy of the game"), std::string::npos) << error;
    EXPECT_NE(error.find(dir.path().string()), std::string::npos) << error;

    close(release[1]);
    // The folder becomes free once the child has closed and exited, so waiting comes before the
    // Open that must succeed.
    EXPECT_EQ(WaitChild(first, std::chrono::steady_clock::now() + std::chrono::seconds(30)), 0);
    EXPECT_TRUE(PlayerPrefs::Open(dir.path(), &error)) << error;
    // Opening the folder we already hold again is no conflict.
    EXPECT_TRUE(PlayerPrefs::Open(dir.path(), &error)) << error;
    // Lets go of the folder before TempDir removes it.
    PlayerPrefs::Close();
    close(ready[0]);
}

// Root reads and writes whatever the modes say, so the opening runs as nobody in a child.
constexpr uid_t kNobody = 65534;

TEST(PrefsSharedFolder, AFileWeMayNotReadOrWriteStopsTheStartAndIsKept) {
    struct Case {
        const char* name;
        // The error must name this file, so the log case has to report the -wal path and not the
        // main one.
        const char* file;  // which file gets the mode
        mode_t mode;
    };
    const Case cases[] = {
        {"unreadable store", "prefs.sqlite3", 0000},
        {"read-only store", "prefs.sqlite3", 0444},
        {"unreadable log beside it", "prefs.sqlite3-wal", 0000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path store = dir.path() / Store::kFileName;
        {
            auto s = Store::Open(dir.path(), nullptr);
            ASSERT_TRUE(s);
            ASSERT_TRUE(s->SetInt("coins", 1234));
        }
        const fs::path target = dir.path() / c.file;
        // The log may not exist once the store has closed, so an empty one is created to carry the
        // mode.
        if (!fs::exists(target)) test::WriteAll(target, "");
        // Has to come before the chmod, after which mode 0000 would stop an ordinary user from
        // reading it.
        const std::string before = ReadAll(store);
        const bool asRoot = geteuid() == 0;
        if (asRoot) {
            // The child runs as kNobody, so the files and the folder must belong to that user.
            // Otherwise Open could fail over ownership instead of the mode being tested.
            for (const auto& entry : fs::directory_iterator(dir.path()))
                ASSERT_EQ(chown(entry.path().c_str(), kNobody, kNobody), 0);
            ASSERT_EQ(chown(dir.path().c_str(), kNobody, kNobody), 0);
        }
        ASSERT_EQ(chmod(target.c_str(), c.mode), 0);

        // The child has its own copy of memory, so its error text can only come back through a
        // pipe.
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        const int code = InChild([&] {
            close(out[0]);
            // The group must change first: after setuid the process is no longer root and may not
            // call setgid.
            if (asRoot && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return 7;
            std::string error;
            auto s = Store::Open(dir.path(), &error);
            // InChild waits for the exit before the parent reads, so the message must fit in the
            // pipe's buffer. A longer one would block here until the deadline killed the child.
            if (write(out[1], error.data(), error.size()) < 0) return 8;
            // Success is a refused open: 0 means Open gave null, 1 means it returned a store.
            return s ? 1 : 0;
        });
        // The read loop ends only when no write end is left open, and the parent holds one too.
        close(out[1]);
        std::string error;
        char buf[512];
        for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) error.append(buf, static_cast<size_t>(n));
        close(out[0]);

        EXPECT_EQ(code, 0) << "the store opened anyway: " << error;
        EXPECT_NE(error.find(target.string()), std::string::npos) << error;
        // Leaves out the first letter to match both "Permission" and "permission".
        EXPECT_NE(error.find("ermission"), std::string::npos) << error;
        EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt-").empty());
        // Makes the file readable again for the comparison and for the reopening that follows.
        chmod(target.c_str(), 0600);
        EXPECT_TRUE(ReadAll(store) == before) << "the store was changed";
        // With the mode restored, the same store must open and still hold 1234, so the refusal
        // cost no data.
        auto s = Store::Open(dir.path(), nullptr);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->GetInt("coins"), 1234);
    }
}

}  // namespace
}  // namespace prefs
