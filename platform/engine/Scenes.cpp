/*
 * Keeps a registry of scene builders and turns load requests into scene changes. A request is
 * checked and queued when made; ProcessPending later takes it from the queue and carries out at
 * most one load per call, clearing the old objects before the builder makes new ones. Registry,
 * queue and active index all live in the shared runtime state, and a scene has to be registered
 * before it can be requested.
 */
#include "platform/engine/Scenes.hpp"

#include <algorithm>

#include "platform/engine/Format.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/RuntimeState.hpp"

namespace engine {
using namespace internal;

void SceneManager::Register(int buildIndex, std::string name, std::function<void()> builder) {
    S().scenes[buildIndex] = SceneInfo{buildIndex, std::move(name), std::move(builder)};
}

void SceneManager::ClearRegistry() {
    S().scenes.clear();
}

const SceneInfo* SceneManager::Find(int buildIndex) {
    auto it = S().scenes.find(buildIndex);
    return it == S().scenes.end() ? nullptr : &it->second;
}

const SceneInfo* SceneManager::Find(std::string_view name) {
    // Names may repeat under different indices: the first match in the map's own order answers.
    for (auto& [i, info] : S().scenes)
        if (info.name == name) return &info;
    return nullptr;
}

std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> out;
    for (auto& [i, info] : S().scenes) out.push_back(info.name);
    return out;
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(S().scenes.size());
}

bool SceneManager::LoadScene(int buildIndex) {
    if (!Find(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return false;
    }
    // A null operation is what marks this request as synchronous for ProcessPending.
    S().pendingLoads.push_back({buildIndex, nullptr});
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    const SceneInfo* info = Find(name);
    if (!info) {
        Log::Error("Scene '" + Printable(name) + "' couldn't be loaded: it is not registered");
        return false;
    }
    return LoadScene(info->buildIndex);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (!Find(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->target_ = buildIndex;
    S().pendingLoads.push_back({buildIndex, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    const SceneInfo* info = Find(name);
    if (!info) {
        Log::Error("Scene '" + Printable(name) + "' couldn't be loaded: it is not registered");
        return nullptr;
    }
    return LoadSceneAsync(info->buildIndex);
}

int SceneManager::activeBuildIndex() {
    return S().activeScene;
}
std::string SceneManager::activeName() {
    const SceneInfo* info = Find(S().activeScene);
    return info ? info->name : std::string();
}
int SceneManager::loadCount() {
    return S().loadCount;
}

static void DoLoad(int buildIndex) {
    auto& s = S();
    const SceneInfo* info = SceneManager::Find(buildIndex);
    // The scene may have left the registry since the request was queued; the current scene then
    // stays as it is.
    if (!info) return;
    auto build = info->build;  // the registry may change while building
    for (size_t i = 0; i < s.systems.size(); ++i) s.systems[i]->SceneUnloading();
    DestroyAllObjects(false);
    SweepRoutines();
    for (size_t i = 0; i < s.systems.size(); ++i) s.systems[i]->SceneUnloaded();
    // Index, count and load time are set before the builder runs, so code called from it already
    // sees the new scene.
    s.activeScene = buildIndex;
    ++s.loadCount;
    s.levelLoadTime = s.time;
    {
        // The inner block ends this scope before the systems hear that the scene is loaded.
        ConstructionScope scope;
        if (build) build();
    }
    for (size_t i = 0; i < s.systems.size(); ++i) s.systems[i]->SceneLoaded();
}

void SceneManager::ProcessPending() {
    auto& s = S();
    if (s.pendingLoads.empty()) return;
    // A synchronous load wins over everything queued before it.
    for (size_t i = s.pendingLoads.size(); i-- > 0;) {
        if (!s.pendingLoads[i].op) {
            int target = s.pendingLoads[i].buildIndex;
            // Drops this request and all before it: with async A, sync B and async C queued, B
            // loads and C alone stays.
            s.pendingLoads.erase(s.pendingLoads.begin(), s.pendingLoads.begin() + static_cast<long>(i) + 1);
            DoLoad(target);
            return;
        }
    }
    // Asynchronous loads advance one at a time, in request order.
    auto& front = s.pendingLoads.front();
    // Holds its own reference, because the erase below destroys the queue entry.
    auto op = front.op;
    // Each call adds 0.9 / 8 = 0.1125, so the eighth reaches 0.9; the small tolerance below
    // absorbs float rounding.
    op->progress_ = std::min(0.9f, op->progress_ + 0.9f / kAsyncFrames);
    if (op->progress_ >= 0.9f - 1e-6f && op->allowSceneActivation) {
        int target = front.buildIndex;
        // Erased before loading, since the builder may queue loads of its own; the target was
        // copied out first for the same reason.
        s.pendingLoads.erase(s.pendingLoads.begin());
        DoLoad(target);
        op->progress_ = 1.0f;
        op->done_ = true;
    }
}

}  // namespace engine
