#include "platform/prefs/PlayerPrefs.hpp"

#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/engine/Log.hpp"
#include "platform/prefs/FolderLock.hpp"

namespace prefs {
namespace {

std::mutex& StoreMutex() {
    static std::mutex m;
    return m;
}

std::unique_ptr<Store>& CurrentStore() {
    static std::unique_ptr<Store> store;
    return store;
}

// The lock on the folder of the current store; none for an in-memory one.
std::unique_ptr<FolderLock>& CurrentLock() {
    static std::unique_ptr<FolderLock> lock;
    return lock;
}

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

// Caller holds StoreMutex(). Null only if even an in-memory store cannot start.
Store* EnsureStore() {
    auto& store = CurrentStore();
    if (!store) {
        engine::Log::Info("prefs: no data folder opened, using an in-memory store (settings are not kept)");
        store = Store::OpenInMemory();
    }
    return store.get();
}

// Runs call on the current store, or gives fallback when there is none at all.
template <class Call, class Result>
Result WithStore(Call call, Result fallback) {
    std::lock_guard lock(StoreMutex());
    Store* store = EnsureStore();
    return store ? call(*store) : fallback;
}

const char* NonEmptyEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

}  // namespace

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) return std::filesystem::path(xdg) / "traffic-racer";
    if (const char* home = NonEmptyEnv("HOME"))
        return std::filesystem::path(home) / ".local/share/traffic-racer";
    return "./traffic-racer-data";
}

bool PlayerPrefs::Open(const std::filesystem::path& dataDir, std::string* error) {
    // The folder is ours before the store is touched, so a second copy of the game never opens,
    // checks or moves aside the store the first one is using.
    std::unique_ptr<FolderLock> folderLock;
    {
        std::lock_guard lock(StoreMutex());
        auto& held = CurrentLock();
        if (held && !dataDir.empty() && SameFolder(held->Folder(), dataDir)) folderLock = std::move(held);
    }
    if (!folderLock && !dataDir.empty()) {
        std::string why;
        switch (FolderLock::Acquire(dataDir, &folderLock, &why)) {
            case FolderLock::Outcome::Locked:
                break;
            case FolderLock::Outcome::HeldElsewhere:
                engine::Log::Error("prefs: " + why);
                if (error) *error = why;
                return false;
            case FolderLock::Outcome::Unavailable:
                // The store reports a folder it cannot use; one that works without locks is
                // used unguarded.
                engine::Log::Warning("prefs: no lock on the data folder (" + why + ")");
                break;
        }
    }
    // Open outside the mutex: it touches the disk and may move a damaged file aside.
    auto opened = Store::Open(dataDir, error);
    std::lock_guard lock(StoreMutex());
    if (!opened) {
        // Keep holding the current folder if that is the one we tried again.
        if (folderLock && CurrentStore() &&
            SameFolder(folderLock->Folder(), CurrentStore()->Path().parent_path()))
            CurrentLock() = std::move(folderLock);
        return false;
    }
    CurrentStore() = std::move(opened);
    CurrentLock() = std::move(folderLock);
    return true;
}

void PlayerPrefs::UseInMemory() {
    auto fresh = Store::OpenInMemory();
    std::lock_guard lock(StoreMutex());
    CurrentStore() = std::move(fresh);
    CurrentLock().reset();
}

void PlayerPrefs::Close() {
    std::lock_guard lock(StoreMutex());
    CurrentStore().reset();
    CurrentLock().reset();
}

Store* PlayerPrefs::Current() {
    std::lock_guard lock(StoreMutex());
    return EnsureStore();
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return WithStore([&](Store& s) { return s.GetInt(key, defaultValue); }, defaultValue);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return WithStore([&](Store& s) { return s.GetFloat(key, defaultValue); }, defaultValue);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return WithStore([&](Store& s) { return s.GetString(key, defaultValue); }, std::string(defaultValue));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return WithStore([&](Store& s) { return s.HasKey(key); }, false);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    WithStore([&](Store& s) { return (s.DeleteKey(key), true); }, false);
}

void PlayerPrefs::DeleteAll() {
    WithStore([](Store& s) { return (s.DeleteAll(), true); }, false);
}

bool PlayerPrefs::SetInt(std::string_view key, int value) {
    return WithStore([&](Store& s) { return s.SetInt(key, value); }, false);
}

bool PlayerPrefs::SetFloat(std::string_view key, float value) {
    return WithStore([&](Store& s) { return s.SetFloat(key, value); }, false);
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    return WithStore([&](Store& s) { return s.SetString(key, value); }, false);
}

}  // namespace prefs
