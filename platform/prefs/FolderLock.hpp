#pragma once
// A lock on the data folder, held for as long as the game runs, so a second copy started on the
// same folder is turned away instead of racing the first for its progress.
#include <filesystem>
#include <memory>
#include <string>

namespace prefs {

class FolderLock {
  public:
    // File name of the lock inside the data folder; it stays there, only the lock comes and goes.
    static constexpr const char* kFileName = "traffic-racer.lock";

    enum class Outcome { Locked, HeldElsewhere, Unavailable };
    // Locks dir (creating it if needed). HeldElsewhere: another process holds it, and error says
    // so. Unavailable: the folder cannot take a lock file at all (left for the store to report,
    // or a file system without locks), with the reason in error.
    static Outcome Acquire(const std::filesystem::path& dir, std::unique_ptr<FolderLock>* lock,
                           std::string* error);

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    const std::filesystem::path& Folder() const { return dir_; }

  private:
    FolderLock(std::filesystem::path dir, int fd) : dir_(std::move(dir)), fd_(fd) {}
    std::filesystem::path dir_;
    int fd_;
};

}  // namespace prefs
