#include "platform/prefs/FolderLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace prefs {

FolderLock::Outcome FolderLock::Acquire(const std::filesystem::path& dir, std::unique_ptr<FolderLock>* lock,
                                        std::string* error) {
    auto say = [error](std::string text) {
        if (error) *error = std::move(text);
    };
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = dir / kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        say("cannot open '" + file.string() +
            "': " + std::error_code(errno, std::generic_category()).message());
        return Outcome::Unavailable;
    }
    // flock, not fcntl: the lock belongs to this open file, so nothing else this process opens
    // or closes can drop it, and it goes when the process ends, however it ends.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            say("another copy of the game is already using the data folder '" + dir.string() +
                "'; close it first, or give this one another --data-dir");
            return Outcome::HeldElsewhere;
        }
        say("cannot lock '" + file.string() +
            "': " + std::error_code(err, std::generic_category()).message());
        return Outcome::Unavailable;
    }
    lock->reset(new FolderLock(dir, fd));
    return Outcome::Locked;
}

FolderLock::~FolderLock() {
    ::close(fd_);
}

}  // namespace prefs
