// The race HUD panel: labels and bars from the player's record, the sliding popups, the endless,
// bonus and bomb variants, the end of the race and the revive, and the dial.
#include <cmath>

#include "game/data/KL_Consts.hpp"
#include "tests/game/race_ui/hud_scene.hpp"
#include "tests/support/RaceCarFixture.hpp"

using engine::Runtime;
using engine::Vector2;
using prefs::PlayerPrefs;

namespace hud_test {
namespace {

Vector2 PosOf(const engine::Ref<ui::Image>& img) {
    return img->GetComponent<ui::RectTransform>()->anchoredPosition();
}

// The level index counts from zero, so 2 reads "Level 3". The content stays hidden until a car
// spawns.
TEST_F(HudTest, SpawnShowsTheContentAndTheLabelsFollowTheRecord) {
    PlayerPrefs::SetInt("Level.Index", 2);
    Build();
    EXPECT_FALSE(hud->content->activeSelf());
    Spawn();
    EXPECT_TRUE(hud->content->activeSelf());
    EXPECT_EQ(hud->levelInfo->text, "Level 3");

    auto* p = player();
    // Several values sit on a rounding tie and must go up: 1234.5 reads 1235, 2.25 reads 2.3 and
    // 12.25 reads 12.3. Rounding ties to the even digit would give 1234, 2.2 and 12.2 instead.
    p->score = 1234.5f;
    race_car::SetSpeed(*p, 99.5f);
    p->distance = 1.235f;
    p->targetDistance = 2.5f;
    p->highSpeedCurrent = 2.25f;
    p->opposideDirectionCurrent = 0.04f;
    p->timeLeft = 12.25f;
    p->combo = 7;
    p->damage = 42;
    Runtime::Frame(race_test::kFrame);
    EXPECT_EQ(hud->score->text, "1235");
    EXPECT_EQ(hud->speed->text, "100");
    EXPECT_EQ(hud->distance->text, "1.24");
    EXPECT_EQ(hud->highSpeed->text, "2.3");
    EXPECT_EQ(hud->oppositeDirection->text, "0.0");
    EXPECT_EQ(hud->timeLeft->text, "12.3");
    EXPECT_EQ(hud->combo->text, "7");
    // The progress bar takes a fraction, here 1.235 / 2.5 = 0.494, while the damage bar takes the
    // plain value.
    EXPECT_FLOAT_EQ(hud->distancePercentage->value(), 1.235f / 2.5f);
    EXPECT_FLOAT_EQ(hud->damageSlider->value(), 42);
    EXPECT_TRUE(hud->finishLine->activeSelf());
    EXPECT_FALSE(hud->bonusLevel->activeSelf());
    EXPECT_FALSE(hud->isBonusLevel);
}

// Each popup's threshold, straight to its target with a frame of 0.2 s.
struct PopupCase {
    // Used as the test's name suffix, so it has to be unique and made of letters and digits.
    const char* label;
    int combo;
    float highSpeed;
    float oncoming;
    // Whether each popup should stand at its own place after the frame, or be shifted out to the
    // left by the hidden offset.
    bool comboShown, highSpeedShown, oncomingShown;
};

class HudPopups : public HudTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(HudPopups, SlideToTheirShownOrHiddenPlace) {
    const PopupCase& c = GetParam();
    Build();
    Spawn();
    auto* p = player();
    p->combo = c.combo;
    p->highSpeedCurrent = c.highSpeed;
    p->opposideDirectionCurrent = c.oncoming;
    // The popups cover five times the frame's seconds as a share of the remaining way. A frame of
    // 0.2 s gives a share of 1, which puts them exactly on their target and allows an exact
    // comparison.
    Runtime::Frame(0.2);
    const Vector2 hidden{KL_UIGameplayPanel::kHiddenOffset, 0};
    EXPECT_EQ(PosOf(hud->comboMImage), c.comboShown ? hud->comboDefPos : hud->comboDefPos - hidden);
    EXPECT_EQ(PosOf(hud->highSpeedImage),
              c.highSpeedShown ? hud->highSpeedDefPos : hud->highSpeedDefPos - hidden);
    EXPECT_EQ(PosOf(hud->oppositeDirectionImage),
              c.oncomingShown ? hud->oppositeDirectionDefPos : hud->oppositeDirectionDefPos - hidden);
}

// The combo shows from 2 on. The two distances must be above 0.1: a value of exactly 0.1 stays
// hidden and 0.11 shows.
INSTANTIATE_TEST_SUITE_P(Thresholds, HudPopups,
                         ::testing::Values(PopupCase{"combo2", 2, 0, 0, true, false, false},
                                           PopupCase{"combo1", 1, 0.1f, 0.1f, false, false, false},
                                           PopupCase{"justAbove", 0, 0.11f, 0.11f, false, true, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// The first frame of 0.2 s puts the popup fully in its hidden place. A frame of 0.05 s then covers
// 0.05 * 5 = 0.25 of the way back.
TEST_F(HudTest, PopupsEaseByTheScaledFrameTime) {
    Build();
    Spawn();
    player()->combo = 0;
    Runtime::Frame(0.2);  // hidden
    player()->combo = 3;
    const Vector2 from = PosOf(hud->comboMImage);
    Runtime::Frame(0.05);  // a quarter of the way
    const Vector2 expect = from + (hud->comboDefPos - from) * 0.25f;
    EXPECT_NEAR(PosOf(hud->comboMImage).x, expect.x, 1e-3f);
    // Paused: nothing moves.
    engine::Time::SetTimeScale(0);
    // At normal speed this frame of 0.1 s would cover half of the remaining way, so an unmoved
    // popup shows that the scaled time is used.
    const Vector2 held = PosOf(hud->comboMImage);
    Runtime::Frame(0.1);
    EXPECT_EQ(PosOf(hud->comboMImage), held);
    engine::Time::SetTimeScale(1);
}

// Losing makes the panel drop its player and hide its content. The new score of 20 must not reach
// the label until the spawn event hands the car back.
TEST_F(HudTest, EndOfTheRaceHidesTheHudAndAReviveBringsItBack) {
    Build();
    Spawn();
    auto* p = player();
    p->score = 10;
    Runtime::Frame(race_test::kFrame);
    EXPECT_EQ(hud->score->text, "10");
    p->Lose();
    EXPECT_EQ(hud->player.Get(), nullptr);
    EXPECT_FALSE(hud->content->activeSelf());
    p->score = 20;
    Runtime::Frame(race_test::kFrame);
    EXPECT_EQ(hud->score->text, "10") << "no per-frame work without a player";

    // The revive: the controller raises the spawn again with the same car.
    p->maxSpeed = 200;
    // The top speed was changed before this call because the dial takes it over when the spawn is
    // raised.
    KL_GamePlayHandler::OnPlayerSpawned.Raise(p);
    EXPECT_TRUE(hud->content->activeSelf());
    EXPECT_FLOAT_EQ(hud->speedometer->maxSpeed, 200);
    Runtime::Frame(race_test::kFrame);
    EXPECT_EQ(hud->score->text, "20");
}

TEST_F(HudTest, EndlessRaceCountsTimePassedAndLeavesTheBarAlone) {
    // Stored before the panel is built, since the title and the finish line are already checked
    // before any car spawns.
    PlayerPrefs::SetInt(KL_Consts::IS_LEVEL_NODE, 1);
    Build();
    EXPECT_EQ(hud->timeLeftTitle->text, "Time Passed");
    EXPECT_FALSE(hud->finishLine->activeSelf());
    EXPECT_FALSE(hud->bonusLevel->activeSelf());
    EXPECT_FALSE(hud->isBonusLevel);
    Spawn();
    auto* p = player();
    p->targetDistance = 0;  // endless races have no target
    // With a target of 0, a plain division would give NaN for distance 0 and infinity for 0.5.
    // Both distances are tried, and the bar must stay at 0.
    for (float d : {0.0f, 0.5f}) {
        p->distance = d;
        Runtime::Frame(race_test::kFrame);
        EXPECT_FALSE(std::isnan(hud->distancePercentage->value()));
        EXPECT_FLOAT_EQ(hud->distancePercentage->value(), 0);
    }
}

// The level table has to be in place before the panel is built, as the panel decides on the bonus
// layout before the spawn. Its single entry is the bonus level.
TEST_F(HudTest, BonusLevelShowsItsTimerAndNotTheProgress) {
    auto table = std::make_shared<KL_LevelDef>();
    table->OrderedLevels.resize(1);
    table->OrderedLevels[0].IsBonusLevel = true;
    KL_LevelDef::instance = table;
    KL_LevelDef::isSet = true;
    Build();
    EXPECT_TRUE(hud->isBonusLevel);
    EXPECT_FALSE(hud->finishLine->activeSelf());
    EXPECT_TRUE(hud->bonusLevel->activeSelf());
    Spawn();
    auto* p = player();
    p->timeLeft = 33.25f;
    p->distance = 0.4f;
    p->targetDistance = 1;
    Runtime::Frame(race_test::kFrame);
    EXPECT_EQ(hud->timeLeft->text, "33.3");
    EXPECT_EQ(hud->bonusLevelTimer->text, "33.3");
    // The distance is 0.4 of the target, so a bar still at 0 shows that progress is not tracked
    // here.
    EXPECT_FLOAT_EQ(hud->distancePercentage->value(), 0);
}

TEST_F(HudTest, BombBarOnlyInBombRaces) {
    Build();
    Spawn();
    auto* bar = hud->bombSlider.Get();
    auto* p = player();
    p->bombHealth = 64;
    // Switched on by hand, so that finding it off after the frame proves the panel does the hiding
    // itself.
    bar->gameObject()->SetActive(true);
    Runtime::Frame(race_test::kFrame);
    EXPECT_FALSE(bar->gameObject()->activeSelf()) << "switched off outside bomb races";

    // The mode is changed during the race and takes effect on the next frame, so the panel looks
    // at it per frame and not just at the spawn. The bar shows health out of 100: 64 becomes 0.64.
    scene.gph->mode = KL_GamePlayHandler::Mode::Bomb;
    Runtime::Frame(race_test::kFrame);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(bar->value(), 0.64f);

    // The bomb popup slides in once the bomb is armed.
    p->bombTriggered = true;
    Runtime::Frame(0.2);
    EXPECT_EQ(hud->bombRect->anchoredPosition(), hud->bombDefPos);
    p->bombTriggered = false;
    Runtime::Frame(0.2);
    EXPECT_EQ(hud->bombRect->anchoredPosition(),
              hud->bombDefPos - Vector2(KL_UIGameplayPanel::kHiddenOffset, 0));
}

// A panel with only its required references and labels that sit on no image.
TEST_F(HudTest, MissingReferencesAndImagelessPopupsAreSkipped) {
    scene = race_test::Build();
    KL_UIGameplayPanel* panel = nullptr;
    ui::Text *comboLabel = nullptr, *timeLabel = nullptr;
    {
        engine::ConstructionScope scope;
        auto* canvas = ui::CreateUIObject("Canvas")->gameObject();
        canvas->AddComponent<ui::Canvas>();
        auto* content = ui::CreateUIObject("Content", canvas)->gameObject();
        auto* finish = ui::CreateUIObject("Finish", canvas)->gameObject();
        auto* bonus = ui::CreateUIObject("Bonus", canvas)->gameObject();
        // This label sits directly under the content with no image above it. The panel then finds
        // no popup to slide, but must still write the text.
        comboLabel = ui::CreateUIObject("Combo", content)->gameObject()->AddComponent<ui::Text>();
        timeLabel = ui::CreateUIObject("Time", content)->gameObject()->AddComponent<ui::Text>();
        auto* hudGo = ui::CreateUIObject("HUD", canvas)->gameObject();
        panel = hudGo->AddComponent<KL_UIGameplayPanel>();
        panel->content = content;
        panel->finishLine = finish;
        panel->bonusLevel = bonus;
        panel->combo = comboLabel;
        panel->timeLeft = timeLabel;
        // An inactive label is written to all the same, as the check on its text below shows.
        timeLabel->gameObject()->SetActive(false);
    }
    Runtime::Frame(race_test::kFrame);
    ASSERT_NE(player(), nullptr);
    player()->combo = 5;
    player()->timeLeft = 5;
    Runtime::RunFrames(3);
    EXPECT_FALSE(panel->comboMImage);
    EXPECT_EQ(comboLabel->text, "5");
    EXPECT_EQ(timeLabel->text, "5.0");
}

// ---- the dial ----

class DialTest : public HudTest {
  protected:
    // The dial is fetched after the spawn, when the car's top speed has reached it. If it is
    // missing, the fatal check here keeps the test body from running.
    void SetUp() override {
        HudTest::SetUp();
        Build();
        Spawn();
        dial = hud->speedometer.Get();
        ASSERT_NE(dial, nullptr);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (auto& t : dial->speedometerNumbers) out.push_back(t->text);
        return out;
    }
    KL_UISpeedometer* dial = nullptr;
};

// The eleven labels stand at tenths of the top speed, and one that is not a multiple of ten is
// left blank. For 360 the step is 36, so just 0, 180 and 360 remain; for 250 the step is 25 and
// every second label stays; for 200 all of them do.
TEST_F(DialTest, LabelsRoundTensOnly) {
    using V = std::vector<std::string>;
    dial->setMaxSpeed(360);
    EXPECT_EQ(Texts(), (V{"0", "", "", "", "", "180", "", "", "", "", "360"}));
    dial->setMaxSpeed(250);
    EXPECT_EQ(Texts(), (V{"0", "", "50", "", "100", "", "150", "", "200", "", "250"}));
    dial->setMaxSpeed(200);
    EXPECT_EQ(Texts(), (V{"0", "20", "40", "60", "80", "100", "120", "140", "160", "180", "200"}));
}

TEST_F(DialTest, NeedleTurnsWithSpeedUnclamped) {
    dial->setMaxSpeed(360);
    EXPECT_FLOAT_EQ(dial->startRotation, 90);
    // Euler angles come back in the range from 0 to 360, so values over 180 are folded to negative
    // ones: 250 becomes -110.
    auto needleZ = [&] {
        float z = dial->arrow->transform().eulerAngles().z;
        return z > 180 ? z - 360 : z;
    };
    // The needle starts at 90 degrees and sweeps 180 over the full scale. Half of the top speed
    // gives 90 - 0.5 * 180 = 0, and 400 of 360 gives -110, past the end mark at -90.
    race_car::SetSpeed(*player(), 180);
    Runtime::Frame(race_test::kFrame);
    EXPECT_NEAR(needleZ(), 0, 1e-3);
    race_car::SetSpeed(*player(), 400);  // past the end of the scale
    Runtime::Frame(race_test::kFrame);
    EXPECT_NEAR(needleZ(), 90 - 400.0f / 360 * 180, 1e-3);
    // A car without a top speed leaves the needle at rest instead of NaN.
    dial->setMaxSpeed(0);
    Runtime::Frame(race_test::kFrame);
    EXPECT_FALSE(std::isnan(dial->arrow->transform().eulerAngles().z));
    EXPECT_NEAR(needleZ(), 90, 1e-3);
}

}  // namespace
}  // namespace hud_test
