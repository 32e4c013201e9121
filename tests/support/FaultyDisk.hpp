#pragma once
// A disk that fails on cue, for the store's tests: a SQLite file system over the default one that
// counts every write and sync to the store's files and, once armed, kills the process (as a
// crash or a kill would) or fails with a full disk or an I/O error at the Nth of them from then.
// It installs itself as the default file system while it lives, so the game's own store code
// runs over it unchanged.
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>

namespace testsupport {

class FaultyDisk {
  public:
    enum class Fault { None, Kill, Full, IoError };
    static constexpr int kKilledStatus = 99;

    FaultyDisk() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "faulty-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File) + static_cast<size_t>(base_->szOsFile));
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // From now on, counts writes and syncs from 1 and gives fault at number `at`.
    void Arm(Fault fault, int at) {
        fault_ = fault;
        at_ = at;
        count_ = 0;
    }
    void Disarm() { fault_ = Fault::None; }
    // Writes and syncs since the last Arm.
    int Count() const { return count_; }
    // Whether the fault was given.
    bool Fired() const { return fired_; }

  private:
    struct File {
        sqlite3_file base;  // the methods SQLite calls: ours
        FaultyDisk* disk;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    // Counts one write or sync; the error to give instead of doing it, or SQLITE_OK.
    int Step(int ioError) {
        ++count_;
        if (fault_ == Fault::None || count_ != at_) return SQLITE_OK;
        fired_ = true;
        switch (fault_) {
            case Fault::Kill:
                _exit(kKilledStatus);
            case Fault::Full:
                return SQLITE_FULL;
            case Fault::IoError:
                return ioError;
            case Fault::None:
                break;
        }
        return SQLITE_OK;
    }

    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* Real(sqlite3_file* f) { return Of(f)->real(); }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        auto* disk = static_cast<FaultyDisk*>(vfs->pAppData);
        File* file = Of(f);
        std::memset(file, 0, sizeof(File));
        file->disk = disk;
        const int rc = disk->base_->xOpen(disk->base_, name, file->real(), flags, outFlags);
        file->base.pMethods = rc == SQLITE_OK && file->real()->pMethods ? &kMethods : nullptr;
        return rc;
    }

    static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
    static int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
        return Real(f)->pMethods->xRead(Real(f), buf, n, at);
    }
    static int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
        if (int rc = Of(f)->disk->Step(SQLITE_IOERR_WRITE); rc != SQLITE_OK) return rc;
        return Real(f)->pMethods->xWrite(Real(f), buf, n, at);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        return Real(f)->pMethods->xTruncate(Real(f), size);
    }
    static int Sync(sqlite3_file* f, int flags) {
        if (int rc = Of(f)->disk->Step(SQLITE_IOERR_FSYNC); rc != SQLITE_OK) return rc;
        return Real(f)->pMethods->xSync(Real(f), flags);
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    }
    static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
    static int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    }
    static int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
        return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
    }
    // Version 2 only: no memory-mapped reads, so every page SQLite reads goes through Read.
    static constexpr sqlite3_io_methods kMethods = {2,
                                                    &Close,
                                                    &Read,
                                                    &Write,
                                                    &Truncate,
                                                    &Sync,
                                                    &FileSize,
                                                    &Lock,
                                                    &Unlock,
                                                    &CheckReservedLock,
                                                    &FileControl,
                                                    &SectorSize,
                                                    &DeviceCharacteristics,
                                                    &ShmMap,
                                                    &ShmLock,
                                                    &ShmBarrier,
                                                    &ShmUnmap,
                                                    nullptr,
                                                    nullptr};

    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
    Fault fault_ = Fault::None;
    int at_ = 0;
    int count_ = 0;
    bool fired_ = false;
};

}  // namespace testsupport
