// Two copies of the game on one data folder: started together, neither ever takes the other's
// store for damaged; while one runs, the next is turned away with a clear message.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// One started game and the file that receives its output. Finish reaps the process, so call it
// once per copy; Output reads the file and is complete only after the game has ended.
struct Copy {
    pid_t pid = -1;
    fs::path output;
};

// Starts the game with its output in a file; no shell, so the pid is the game's.
Copy Start(const std::vector<std::string>& args, const fs::path& output) {
    Copy c;
    c.output = output;
    c.pid = fork();
    if (c.pid == 0) {
        // The descriptor closes itself at exec, while the duplicates made by dup2 on 1 and 2 stay
        // open for the game.
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // _exit leaves without running the exit handlers or flushing the buffers inherited from
        // the test program. The codes 120 and 121 tell a failed setup from the game's own exit
        // codes.
        if (fd < 0) _exit(120);
        dup2(fd, 1);
        dup2(fd, 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(TR_APP_PATH));
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(TR_APP_PATH, argv.data());
        // Reached only when execv fails, since a successful call never returns.
        _exit(121);
    }
    return c;
}

// The exit code, or -1 when the copy had to be killed at the deadline.
int Finish(const Copy& c, std::chrono::steady_clock::time_point deadline) {
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the game is still running, so the loop polls every 5
    // ms and can watch the deadline.
    while (waitpid(c.pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(c.pid, SIGKILL);
            // Collects the killed process, so that it does not stay behind as a zombie.
            waitpid(c.pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A game ended by a signal has no exit code and also reports -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Output(const Copy& c) {
    std::ifstream in(c.output);
    return {std::istreambuf_iterator<char>(in), {}};
}

fs::path Scratch(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("tr-copies-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

int CountCorrupt(const fs::path& dir) {
    int n = 0;
    // A directory_iterator on a missing folder throws, so a data folder that was never made counts
    // as zero.
    if (!fs::exists(dir)) return 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) ++n;
    return n;
}

// Tries to take the game's lock without waiting. An flock lock belongs to one opening of the file,
// so this separate opening conflicts with the game's. If the attempt succeeds, close gives the
// lock back. There is no O_CREAT, so a lock file that does not exist yet means not held, and the
// test never makes one itself.
bool FolderLockIsHeld(const fs::path& dataDir) {
    const int fd = ::open((dataDir / "traffic-racer.lock").c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

const char* kRefused = "another copy of the game is already using the data folder";

}  // namespace

TEST(AppCopiesTest, TwoCopiesStartedTogetherOnANewFolderNeverDamageEachOther) {
    const fs::path root = Scratch("together");
    constexpr int kRounds = 30;
    // Start-up timing differs from run to run, so the race is repeated. Each round uses a new
    // folder, because the store is created only on the first start.
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path data = root / ("data" + std::to_string(round));
        const std::vector<std::string> args = {"--headless", "--frames", "5", "--data-dir", data.string()};
        Copy a = Start(args, root / "a.txt");
        Copy b = Start(args, root / "b.txt");
        // Both copies share this deadline, so a round waits about 90 s at most, not 90 s for each
        // copy.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        const int codeA = Finish(a, deadline);
        const int codeB = Finish(b, deadline);
        const std::string outA = Output(a), outB = Output(b);
        // Either both ran one after the other, or one was turned away; never both failing.
        for (auto [code, out] : {std::pair{codeA, outA}, std::pair{codeB, outB}}) {
            if (code != 0) {
                EXPECT_EQ(code, 1) << out;
                EXPECT_NE(out.find(kRefused), std::string::npos) << out;
            }
        }
        EXPECT_TRUE(codeA == 0 || codeB == 0) << outA << "\n---\n" << outB;
        EXPECT_EQ(CountCorrupt(data), 0) << outA << "\n---\n" << outB;
        // Stops at the first bad round, which keeps its output from being buried under later ones.
        if (HasFailure()) break;
    }
    fs::remove_all(root);
}

TEST(AppCopiesTest, ASecondCopyOnAFolderInUseIsTurnedAway) {
    const fs::path root = Scratch("second");
    const fs::path data = root / "data";
    // The first copy runs until it is stopped.
    Copy first =
        Start({"--headless", "--frames", "100000000", "--data-dir", data.string()}, root / "first.txt");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The second copy may start only once the first holds the lock; otherwise the second could win
    // the folder and the first be turned away.
    while (!FolderLockIsHeld(data) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait also ends at its deadline, so the lock has to be checked once more.
    ASSERT_TRUE(FolderLockIsHeld(data)) << Output(first);

    Copy second = Start({"--headless", "--frames", "5", "--data-dir", data.string()}, root / "second.txt");
    const int code = Finish(second, std::chrono::steady_clock::now() + std::chrono::seconds(60));
    const std::string out = Output(second);
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find(kRefused), std::string::npos) << out;
    EXPECT_NE(out.find(data.string()), std::string::npos) << out;

    kill(first.pid, SIGTERM);
    // The exit code is ignored, since ending by SIGTERM is expected here. What matters is that the
    // process is gone, because its locks go with it and the third copy needs them.
    Finish(first, std::chrono::steady_clock::now() + std::chrono::seconds(30));
    EXPECT_EQ(CountCorrupt(data), 0);
    // Once the first is gone, the folder is free again.
    Copy third = Start({"--headless", "--frames", "5", "--data-dir", data.string()}, root / "third.txt");
    EXPECT_EQ(Finish(third, std::chrono::steady_clock::now() + std::chrono::seconds(60)), 0) << Output(third);
    fs::remove_all(root);
}
