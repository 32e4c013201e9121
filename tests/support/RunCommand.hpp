#pragma once
// Runs a shell command and keeps what it printed and how it ended, for tests that start the game.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace test {

struct CommandResult {
    int code = -1;  // the exit code, or -1 when the command did not exit normally
    std::string out;
};

inline CommandResult RunCommand(const std::string& cmd) {
    CommandResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace test
