#include "game/content/Content.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace content {
namespace {
// Until the loading scene is built, the first scene sends the player straight into a race:
// the tutorial race on the very first run, a day race after that.
class StartFirstRace : public engine::Component {
public:
    void Start() override {
        bool firstRun = prefs::PlayerPrefs::GetInt("is.tutorial.level", 0) == 0;
        int target = firstRun ? 2 : 3;
        if (!engine::SceneManager::Find(target)) return;
        engine::SceneManager::LoadScene(target);
    }
};
}  // namespace

void RegisterAll() {
    RegisterLayers();
    RegisterTrafficContent();
    RegisterRaceContent();
    if (!engine::SceneManager::Find(0))
        engine::SceneManager::Register(0, "Start", [] { engine::CreateGameObject("Start")->AddComponent<StartFirstRace>(); });
}
}  // namespace content
