// Whole races through the real content: the race scene, the catalogue's car on the car package,
// the endless road, driven by the default controls with the throttle held.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/content/Content.hpp"
#include "game/content/RaceScenes.hpp"
#include "game/data/KL_API.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "game/traffic/KL_TrafficPooling.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/vehicle/CarController.hpp"
#include "tests/support/ContentFixture.hpp"

using engine::Runtime;
using prefs::PlayerPrefs;

namespace {

struct RaceCase {
    const char* label;
    const char* scene;
    int tutorialDone;  // "is.tutorial.level"
    int levelIndex;
    bool endless;
    bool throttle;
    double maxSeconds;
    const char* state;  // at the end
};

class HeadlessRace : public testsupport::ContentFixture<::testing::TestWithParam<RaceCase>> {
  protected:
    void SetUp() override {
        ContentFixture::SetUp();
        engine::Random::InitState(7);
    }
    // Runs frames until the race has ended (plus the best-score second) or time is up.
    nlohmann::json Drive(const RaceCase& c) {
        PlayerPrefs::SetInt("is.tutorial.level", c.tutorialDone);
        PlayerPrefs::SetInt("Level.Index", c.levelIndex);
        KL_API::SetEndlessMode(c.endless);
        engine::SceneManager::LoadScene(c.scene);
        Runtime::Frame(1.0 / 60);
        // These runs are about the race's course; the crash and near-miss runs through traffic
        // come with the crash rules. An empty road lets the held throttle decide the race.
        if (auto* pool = KL_TrafficPooling::Instance()) engine::Destroy(pool->gameObject());
        // The tutorial race waits for its overlay: five presses step through it.
        if (auto* gph = KL_GamePlayHandler::Instance();
            gph && gph->gameplayTutorial && gph->gameplayTutorial->activeSelf())
            for (int i = 0; i < 5; ++i) {
                input::Input::InjectKey("Return", true);
                Runtime::Frame(1.0 / 60);
                input::Input::InjectKey("Return", false);
                Runtime::Frame(1.0 / 60);
            }
        if (c.throttle) input::Input::InjectKey("Up", true);
        int after = -1;
        for (int f = 0; f < c.maxSeconds * 60 && after != 0; ++f) {
            Runtime::Frame(1.0 / 60);
            if (after > 0) --after;
            if (after < 0 && content::RaceState() != "racing" && content::RaceState() != "waiting")
                after = 90;
        }
        nlohmann::json j;
        content::AddRaceRecord(j);
        return j["race"];
    }
};

TEST_P(HeadlessRace, DrivesAWholeRace) {
    const RaceCase& c = GetParam();
    const int coins = KL_API::GetCurrency();
    auto r = Drive(c);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["state"], c.state);
    auto* gph = KL_GamePlayHandler::Instance();
    ASSERT_NE(gph, nullptr);
    auto* p = gph->player.Get();
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->CarController(), nullptr);
    std::printf("[ race ] %-9s %s\n", c.label, r.dump().c_str());
    if (std::string(c.state) == "won") {
        auto rewards = p->Rewards();
        EXPECT_EQ(KL_API::GetCurrency(), coins + rewards[0] + rewards[1] + rewards[2] + rewards[3]);
        EXPECT_GT(rewards[0], 0);
        const bool advances = !c.endless && c.tutorialDone != 0;
        EXPECT_EQ(KL_LevelDef::GetCurrentLevelIndex(), c.levelIndex + (advances ? 1 : 0));
        const char* keys[] = {"bestScoreOneWay", "bestScoreTwoWay", "bestScoreBomb"};
        EXPECT_EQ(PlayerPrefs::GetInt(keys[static_cast<int>(gph->mode)], -1), static_cast<int>(p->score));
        EXPECT_GT(p->score, 0.0f);
    }
    if (std::string(c.state) == "lost") {
        EXPECT_EQ(p->timeLeft, 0.0f);
        EXPECT_EQ(KL_API::GetCurrency(), coins);
    }
    if (c.endless) {
        EXPECT_GT(p->timeLeft, c.maxSeconds - 6);
        EXPECT_GT(p->distance, 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Races, HeadlessRace,
                         ::testing::Values(RaceCase{"tutorial", "Tutorial", 0, 0, false, true, 120, "won"},
                                           RaceCase{"one-way", "Race Day", 1, 0, false, true, 120, "won"},
                                           RaceCase{"bonus", "Race Night", 1, 4, false, true, 120, "won"},
                                           RaceCase{"endless", "Race Dusk", 1, 0, true, true, 40, "racing"},
                                           RaceCase{"no-gas", "Race Day", 1, 0, false, false, 120, "lost"}),
                         [](const auto& info) {
                             std::string s = info.param.label;
                             for (auto& ch : s)
                                 if (ch == '-') ch = '_';
                             return s;
                         });

}  // namespace
