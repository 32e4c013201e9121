// The loading scene through the real runtime: its choice of the first scene, the bar and label
// frame by frame, the services it starts and what survives the switch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/ads/KL_AdHandler.hpp"
#include "game/content/Content.hpp"
#include "game/data/KL_Consts.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/data/KL_Time.hpp"
#include "game/menu/KL_Loading.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/services/AdMediation.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UI.hpp"

using engine::Runtime;
using engine::SceneManager;
using prefs::PlayerPrefs;

namespace {

class LoadingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        PlayerPrefs::UseInMemory();
        PlayerPrefs::DeleteAll();
        services::AdMediation::Reset();
        services::ClearRecordedEvents();
        SceneManager::ClearRegistry();
        content::RegisterLoadingScene();
        // Stand-ins for the menu and the tutorial race: they note how many times the ad service had
        // been started when they were built.
        for (int index : {1, 2})
            SceneManager::Register(index, index == 1 ? "Main Menu" : "Tutorial", [this] {
                adStartsAtFirstLoad.push_back(AdStarts());
                engine::CreateGameObject("Scene Marker");
            });
    }
    void TearDown() override {
        services::Analytics::JoinWorkers();
        Runtime::Reset();
        SceneManager::ClearRegistry();
        services::AdMediation::Reset();
        services::CrashReporter::Reset();
    }
    // Init records the first, blanket consent record once per start of the ad service.
    static int AdStarts() {
        int n = 0;
        for (auto& e : services::RecordedEvents())
            if (e.value("event", "") == "third_party_sharing" && e.contains("enabled")) ++n;
        return n;
    }
    // Runs until the loading scene has been replaced (or gives up).
    static int RunUntilLoaded(int maxFrames = 60) {
        for (int f = 1; f <= maxFrames; ++f) {
            Runtime::Frame(1.0 / 60);
            if (SceneManager::activeBuildIndex() != 0) return f;
        }
        return -1;
    }
    std::vector<int> adStartsAtFirstLoad;
};

struct StartCase {
    const char* label;
    bool stored;        // whether "is.tutorial.level" is in the store at all
    int tutorialLevel;  // its value
    int scene;          // where the loading scene goes
    int selectedCar;    // "SelectedPlayerCarIndex" after the start (5 before it)
};

class LoadingStartTest : public LoadingTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LoadingStartTest, ChoosesTheTutorialUntilItHasBegunThenTheMenu) {
    const StartCase& c = GetParam();
    if (c.stored) PlayerPrefs::SetInt(KL_Consts::IS_TUTORIAL_LEVEL, c.tutorialLevel);
    PlayerPrefs::SetInt(KL_Consts::SELECTED_CAR, 5);
    SceneManager::LoadScene(0);
    ASSERT_GT(RunUntilLoaded(), 0);
    EXPECT_EQ(SceneManager::activeBuildIndex(), c.scene);
    EXPECT_EQ(PlayerPrefs::GetInt(KL_Consts::SELECTED_CAR, -1), c.selectedCar);
    EXPECT_NE(Runtime::Find("Scene Marker"), nullptr);
    EXPECT_EQ(Runtime::Find("Loading"), nullptr) << "the loading scene's objects end with it";
}

INSTANTIATE_TEST_SUITE_P(Starts, LoadingStartTest,
                         ::testing::Values(StartCase{"first", false, 0, 2, 13},
                                           // a first run cut short before the tutorial race began
                                           StartCase{"interrupted", true, 0, 2, 13},
                                           StartCase{"later", true, 1, 1, 5},
                                           StartCase{"odd_value", true, -4, 1, 5}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(LoadingTest, BarAndLabelFollowTheLoadFrameByFrameThenTheSceneActivates) {
    SceneManager::LoadScene(0);
    Runtime::Frame(1.0 / 60);  // the scene is built and its start step runs
    auto* loading = engine::FindObjectOfType<KL_Loading>();
    ASSERT_NE(loading, nullptr);
    ui::Image* bar = loading->LoadingBarFill.Get();
    ui::Text* label = loading->progressText.Get();
    ASSERT_TRUE(bar && label);
    // The first check is in the frame the load starts, before any progress.
    std::vector<std::string> texts{label->text};
    std::vector<float> fills{bar->fillAmount()};
    while (SceneManager::activeBuildIndex() == 0 && texts.size() < 40) {
        Runtime::Frame(1.0 / 60);
        if (SceneManager::activeBuildIndex() != 0) break;
        texts.push_back(label->text);
        fills.push_back(bar->fillAmount());
    }
    // The engine's held load climbs in eighths of 0.9; halves round away from zero.
    std::vector<std::string> expected{"0%", "13%", "25%", "38%", "50%", "63%", "75%", "88%", "100%"};
    EXPECT_EQ(texts, expected);
    ASSERT_EQ(fills.size(), expected.size());
    for (size_t i = 0; i + 1 < fills.size(); ++i) EXPECT_NEAR(fills[i], i / 8.0f, 1e-4f) << "frame " << i;
    EXPECT_FLOAT_EQ(fills.back(), 1.0f);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 2) << "the scene switches the frame after 100%";
}

struct ProgressCase {
    float progress;
    float fill;
    const char* text;
    bool ready;
};

TEST_F(LoadingTest, ProgressShowsAsFillAndWholePercent) {
    auto* go = engine::CreateGameObject("Bar");
    auto* bar = go->AddComponent<ui::Image>();
    auto* label = engine::CreateGameObject("Label")->AddComponent<ui::Text>();
    auto* loading = engine::CreateGameObject("Loading")->AddComponent<KL_Loading>();
    loading->LoadingBarFill = bar;
    loading->progressText = label;
    const ProgressCase cases[] = {
        {0.45f, 0.5f, "50%", false}, {0.8f, 0.8889f, "89%", false}, {0.889f, 0.9878f, "99%", false},
        {0.89f, 1.0f, "100%", true}, {0.9f, 1.0f, "100%", true},    {1.0f, 1.0f, "100%", true},
        {0.0f, 0.0f, "0%", false},   {-0.2f, 0.0f, "0%", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(loading->ShowProgress(c.progress), c.ready) << c.progress;
        EXPECT_NEAR(bar->fillAmount(), c.fill, 1e-3f) << c.progress;
        EXPECT_EQ(label->text, c.text) << c.progress;
    }
}

TEST_F(LoadingTest, WithoutBarOrLabelTheSceneStillLoads) {
    SceneManager::Register(0, "Bare Loading",
                           [] { engine::CreateGameObject("Loading")->AddComponent<KL_Loading>(); });
    PlayerPrefs::SetInt(KL_Consts::IS_TUTORIAL_LEVEL, 1);
    SceneManager::LoadScene(0);
    EXPECT_GT(RunUntilLoaded(), 0);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 1);
}

TEST_F(LoadingTest, StartsTheAdServiceOnceBeforeTheFirstLoadAndKeepsItAndTheClock) {
    SceneManager::LoadScene(0);
    ASSERT_GT(RunUntilLoaded(), 0);
    ASSERT_EQ(adStartsAtFirstLoad.size(), 1u);
    EXPECT_EQ(adStartsAtFirstLoad[0], 1) << "started before the chosen scene was built";
    // Both services outlive the loading scene; the clock has stamped this start.
    EXPECT_NE(Runtime::Find("KL_AdHandler"), nullptr);
    EXPECT_NE(Runtime::Find("KL_Time"), nullptr);
    EXPECT_TRUE(KL_Time::Instance()->HasTimeSignature(KL_Time::FIRST_OPEN_TIME));
    EXPECT_TRUE(KL_Time::Instance()->HasTimeSignature(KL_Time::LAST_OPEN_TIME));
    // Coming back through the loading scene in the same run does not start the service again.
    SceneManager::LoadScene(0);
    ASSERT_GT(RunUntilLoaded(), 0);
    EXPECT_EQ(AdStarts(), 1);
    EXPECT_EQ(Runtime::FindObjectsOfType<KL_AdHandler>().size(), 1u);
}

TEST_F(LoadingTest, TheRealGameStartsAtTheLoadingSceneAndTheTutorialCarExists) {
    SceneManager::ClearRegistry();
    content::RegisterAll();
    const auto* first = SceneManager::Find(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Loading");
    ASSERT_NE(SceneManager::Find(1), nullptr);
    ASSERT_NE(SceneManager::Find(2), nullptr);
    KL_PlayerCars* cars = KL_PlayerCars::Instance();
    ASSERT_NE(cars, nullptr);
    EXPECT_GT(cars->cars.size(), static_cast<size_t>(KL_Loading::kTutorialCarIndex));
}

TEST_F(LoadingTest, SecondStartReachesTheMenuWhoseRaceButtonsStartARace) {
    SceneManager::ClearRegistry();
    content::RegisterAll();
    input::Input::Initialize();
    PlayerPrefs::SetInt(KL_Consts::IS_TUTORIAL_LEVEL, 1);
    SceneManager::LoadScene(0);
    ASSERT_GT(RunUntilLoaded(), 0);
    EXPECT_EQ(SceneManager::activeName(), "Main Menu");
    // A new player's menu opens on the first car's unlock popup, then car selection.
    ASSERT_TRUE(ui::UI::ClickObject("UnlockContinueButton"));
    ASSERT_TRUE(ui::UI::ClickObject("RaceButton"));
    ASSERT_TRUE(ui::UI::ClickObject("LevelRaceButton"));
    for (int i = 0; i < 30 && SceneManager::activeName() == "Main Menu"; ++i) Runtime::RunFrames(1);
    EXPECT_NE(SceneManager::activeName().find("Race "), std::string::npos) << SceneManager::activeName();
    Runtime::Reset();
    input::Input::Shutdown();
}

}  // namespace
