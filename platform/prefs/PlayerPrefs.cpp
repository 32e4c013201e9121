#include "platform/prefs/PlayerPrefs.hpp"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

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

// The player action in progress: the store it began on, how many scopes are open, and what to do
// once it is saved or when it is undone.
struct Action {
    Store* store = nullptr;
    int depth = 0;
    std::vector<std::function<void()>> undo;
    std::vector<std::function<void()>> saved;
};

Action& OpenAction() {
    static Action action;
    return action;
}

// Caller holds StoreMutex(). A store changed under an open action takes the action with it: it
// then counts as not saved.
void DropAction() {
    auto& a = OpenAction();
    if (a.depth == 0 || !a.store) return;
    engine::Log::Error("prefs: the store changed while an action was being saved; it is not saved");
    a.store->End(nullptr);
    a.store = nullptr;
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
    DropAction();
    CurrentStore() = std::move(opened);
    CurrentLock() = std::move(folderLock);
    return true;
}

void PlayerPrefs::UseInMemory() {
    auto fresh = Store::OpenInMemory();
    std::lock_guard lock(StoreMutex());
    DropAction();
    CurrentStore() = std::move(fresh);
    CurrentLock().reset();
}

void PlayerPrefs::Close() {
    std::lock_guard lock(StoreMutex());
    DropAction();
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

bool PlayerPrefs::HasInt(std::string_view key) {
    return WithStore([&](Store& s) { return s.HasInt(key); }, false);
}

bool PlayerPrefs::HasString(std::string_view key) {
    return WithStore([&](Store& s) { return s.HasString(key); }, false);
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

Transaction::Transaction() {
    std::lock_guard lock(StoreMutex());
    auto& a = OpenAction();
    if (a.depth == 0) {
        a.store = EnsureStore();
        a.undo.clear();
        a.saved.clear();
        outermost_ = true;
    }
    ++a.depth;
    if (a.store) a.store->Begin();
}

Transaction::~Transaction() {
    if (!done_) Commit();
}

bool Transaction::Commit() {
    if (done_) return ok_;
    done_ = true;
    auto& a = OpenAction();
    std::string why = "no store is open";
    std::vector<std::function<void()>> undo, saved;
    {
        std::lock_guard lock(StoreMutex());
        ok_ = a.store && a.store->End(&why);
        --a.depth;
        if (!outermost_) return ok_;
        a.store = nullptr;
        undo.swap(a.undo);
        saved.swap(a.saved);
    }
    // Outside the lock: the steps read the store again.
    if (ok_) {
        for (auto& step : saved) step();
        return true;
    }
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) (*it)();
    if (!OnFailed.Empty()) OnFailed.Raise(why);
    return false;
}

bool Transaction::Open() {
    std::lock_guard lock(StoreMutex());
    return OpenAction().depth > 0;
}

void Transaction::OnUndo(std::function<void()> step) {
    std::lock_guard lock(StoreMutex());
    if (OpenAction().depth > 0) OpenAction().undo.push_back(std::move(step));
}

void Transaction::OnSaved(std::function<void()> step) {
    {
        std::lock_guard lock(StoreMutex());
        if (OpenAction().depth > 0) {
            OpenAction().saved.push_back(std::move(step));
            return;
        }
    }
    step();
}

}  // namespace prefs
