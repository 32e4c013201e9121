#pragma once
// Starts Xvfb on a free display when there is no display to draw on, and stops it again.
// Window tests and the drawing benchmarks share it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace testsupport {

class VirtualDisplay {
  public:
    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay() { Stop(); }

    // True when DISPLAY already names a display or a fresh Xvfb came up on one.
    bool Start() {
        const char* d = std::getenv("DISPLAY");
        if (d && *d) return true;
        for (int n = 90 + getpid() % 400; n < 900; ++n) {
            if (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0) continue;
            std::string name = ":" + std::to_string(n);
            pid_ = fork();
            if (pid_ == 0) {
                int null = open("/dev/null", O_WRONLY);
                dup2(null, 1);
                dup2(null, 2);
                execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                       static_cast<char*>(nullptr));
                _exit(127);
            }
            if (pid_ < 0) return false;
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            for (int i = 0; i < 100; ++i) {
                if (access(socket.c_str(), F_OK) == 0) {
                    setenv("DISPLAY", name.c_str(), 1);
                    return true;
                }
                if (waitpid(pid_, nullptr, WNOHANG) == pid_) {  // that display was taken, or no Xvfb
                    pid_ = -1;
                    break;
                }
                usleep(50000);
            }
            Stop();
        }
        return false;
    }

    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        unsetenv("DISPLAY");
    }

    bool started() const { return pid_ > 0; }

  private:
    pid_t pid_ = -1;
};

}  // namespace testsupport
