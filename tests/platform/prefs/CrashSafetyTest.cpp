// A writer killed at random moments: every set it acknowledged is there afterwards, with its value,
// and the file stays sound.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <thread>

#include "platform/engine/Log.hpp"
#include "platform/prefs/Store.hpp"
#include "tests/platform/prefs/PrefsTestSupport.hpp"

namespace prefs {
namespace {

constexpr int kRounds = 24;
constexpr int kMostWrites = 200'000;

// Each round writes new values over the same keys, so a lost write shows as an old value.
int ValueFor(int round, int i) {
    return (round + 1) * 1'000'000 + i;
}

// The child: only the store and raw syscalls, then _exit (no test framework after fork).
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& dir, int round, int ackFd) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    auto store = Store::Open(dir, nullptr);
    if (!store) _exit(2);
    for (int32_t i = 0; i < kMostWrites; ++i) {
        if (!store->SetInt("k" + std::to_string(i), ValueFor(round, i))) _exit(3);
        if (write(ackFd, &i, sizeof i) != sizeof i) _exit(4);
    }
    _exit(0);
}

bool WaitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, timeoutMs) == 1;
}

TEST(PrefsCrashSafety, KilledWriterNeverLosesAnAcknowledgedWrite) {
    test::TempDir dir;
    const auto seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 6000);
    std::map<int, int> expected;  // what each key must hold now
    int totalAcks = 0;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriteUntilKilled(dir.path(), round, fds[1]);
        }
        close(fds[1]);
        // Acks arrive in order; everything the child wrote before dying is still in the pipe.
        int last = -1;
        auto readAck = [&] {
            int32_t ack = 0;
            if (read(fds[0], &ack, sizeof ack) != sizeof ack) return false;
            EXPECT_EQ(ack, last + 1);
            last = ack;
            return true;
        };
        // Most rounds kill in the middle of the writes, after a few acknowledged ones, so the kills
        // land mid-write even when a loaded machine makes every commit slow; every fourth round may
        // catch the open itself.
        if (round % 4 != 3) {
            const int atLeast = 2 + static_cast<int>(rng() % 7);
            while (last + 1 < atLeast) {
                ASSERT_TRUE(WaitReadable(fds[0], 30000)) << "child stopped acknowledging writes";
                ASSERT_TRUE(readAck());
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child ended by itself, status " << status;
        while (readAck()) {
        }
        close(fds[0]);
        totalAcks += last + 1;

        const auto file = dir.path() / Store::kFileName;
        ASSERT_EQ(test::RawQuery(file, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
        std::string error;
        auto store = Store::Open(dir.path(), &error);
        ASSERT_TRUE(store) << error;
        for (int i = 0; i <= last; ++i) {
            ASSERT_EQ(store->GetInt("k" + std::to_string(i), -1), ValueFor(round, i)) << "k" << i;
            expected[i] = ValueFor(round, i);
        }
        // The set cut off by the kill is either all there or not at all.
        const int cut = last + 1;
        const int old = expected.count(cut) ? expected[cut] : -1;
        const int got = store->GetInt("k" + std::to_string(cut), -1);
        ASSERT_TRUE(got == old || got == ValueFor(round, cut)) << "k" << cut << " holds " << got;
        if (got != -1) expected[cut] = got;
        // Nothing past it changed.
        for (auto it = expected.upper_bound(cut); it != expected.end(); ++it)
            ASSERT_EQ(store->GetInt("k" + std::to_string(it->first), -1), it->second) << "k" << it->first;
        ASSERT_FALSE(
            store->HasKey("k" + std::to_string(std::max(cut + 1, static_cast<int>(expected.size())))));
    }
    // Nothing was taken for damage along the way.
    EXPECT_TRUE(test::FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt-").empty());
    // Sanity: the kills did land in the middle of writing.
    EXPECT_GT(totalAcks, kRounds);
}

}  // namespace
}  // namespace prefs
