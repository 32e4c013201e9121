#pragma once
// The scene registry: build index and name map to a builder that creates the scene's objects.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AsyncOperation {
  public:
    // 0 to 0.9 while loading, held at 0.9 until activation is allowed, then 1.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

  private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    int target_ = -1;
};

struct SceneInfo {
    int buildIndex = -1;
    std::string name;
    std::function<void()> build;
};

class SceneManager {
  public:
    static void Register(int buildIndex, std::string name, std::function<void()> builder);
    static void ClearRegistry();
    static const SceneInfo* Find(int buildIndex);
    static const SceneInfo* Find(std::string_view name);
    static std::vector<std::string> RegisteredNames();
    static int sceneCountInBuildSettings();

    // Takes effect at the start of the next frame. Unknown scenes are an error line, nothing else.
    static bool LoadScene(int buildIndex);
    static bool LoadScene(std::string_view name);
    // Loads over several frames; see AsyncOperation. Null for an unknown scene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    static int activeBuildIndex();
    static std::string activeName();
    // The number of scene loads so far (a scene's identity for stale callbacks).
    static int loadCount();

    // Runs the pending change now (the runtime calls this in its frame).
    static void ProcessPending();
    // How many frames an asynchronous load takes to reach 0.9.
    static constexpr int kAsyncFrames = 8;
};

}  // namespace engine
