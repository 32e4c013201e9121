#include "game/menu/KL_Loading.hpp"

#include <algorithm>
#include <cmath>

#include "game/ads/KL_AdHandler.hpp"
#include "game/data/KL_Consts.hpp"
#include "game/data/KL_Time.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

void KL_Loading::Start() {
    KL_Time::Instance();
    int buildIndex = kMainMenuScene;
    // Still 0 until the tutorial race has begun, so a first run cut short sees the tutorial again.
    if (prefs::PlayerPrefs::GetInt(KL_Consts::IS_TUTORIAL_LEVEL, 0) == 0) {
        prefs::PlayerPrefs::SetInt(KL_Consts::SELECTED_CAR, kTutorialCarIndex);
        buildIndex = kTutorialScene;
    }
    StartCoroutine(LoadSceneAsync(buildIndex));
}

engine::Coroutine KL_Loading::LoadSceneAsync(int buildIndex) {
    KL_AdHandler* ads = KL_AdHandler::Instance();
    if (startedAds_ != ads) {
        startedAds_ = ads;
        ads->Init();
    }
    auto load = engine::SceneManager::LoadSceneAsync(buildIndex);
    if (!load) co_return;  // not in the build: the scene manager has said so
    load->allowSceneActivation = false;
    while (!ShowProgress(load->progress())) co_await engine::NextFrame{};
    load->allowSceneActivation = true;
}

bool KL_Loading::ShowProgress(float progress) {
    // A held load stops at 0.9; from 0.89 on it is as good as done.
    bool ready = !(progress < 0.89f);
    double fill = ready ? 1.0 : std::clamp(static_cast<double>(progress) / 0.9, 0.0, 1.0);
    if (auto* bar = LoadingBarFill.Get()) bar->SetFillAmount(static_cast<float>(fill));
    // The engine's progress is a float: snap away its last-digit noise so 12.4999997% reads as the
    // 12.5% it stands for and rounds up like every other half.
    double percent = std::round(fill * 100.0 * 1e4) / 1e4;
    if (auto* label = progressText.Get()) label->text = engine::FormatFixed(percent, 0) + "%";
    return ready;
}
