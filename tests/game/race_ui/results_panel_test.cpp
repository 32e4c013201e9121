// The results panel: the loss reason and the play-again choice, the win view's labels after one
// real second, the reward buttons per race kind, and the coin multiplier paid once.
#include "game/data/KL_API.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/race_ui/KL_UIGameOverPanel.hpp"
#include "game/widgets/KL_UICountAnimation.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/ui/Text.hpp"
#include "tests/game/race_ui/controls_support.hpp"
#include "tests/platform/prefs/PrefsTestSupport.hpp"
#include "tests/support/FaultyDisk.hpp"

using engine::GameObject;
using prefs::PlayerPrefs;

namespace {

// Handles to one built panel, used by the tests to drive it and read it back. The pointers are
// raw, so nothing here may be read through once the panel's game object has been destroyed.
struct Panel {
    KL_UIGameOverPanel* panel = nullptr;
    KL_PlayerHandler* player = nullptr;
    ui::Text* money = nullptr;
    // The pointer to member lets one helper reach whichever text field of the panel a caller
    // names.
    ui::Text* Label(engine::Ref<ui::Text> KL_UIGameOverPanel::*field) const { return (panel->*field).Get(); }
};

GameObject* Child(GameObject* parent, const char* name, bool active = true) {
    auto* go = engine::CreateGameObject(name, &parent->transform());
    go->SetActive(active);
    return go;
}
ui::Text* TextChild(GameObject* parent, const char* name, const char* text = "") {
    auto* t = Child(parent, name)->AddComponent<ui::Text>();
    t->text = text;
    return t;
}

// Builds the panel by hand, with one child object per field, so each label and icon can be checked
// separately. The construction scope stays open until the return, so every field is assigned
// before it closes.
Panel Build() {
    Panel s;
    engine::ConstructionScope scope;
    auto* root = engine::CreateGameObject("Game Over Panel");
    auto* p = s.panel = root->AddComponent<KL_UIGameOverPanel>();
    // Both views start inactive, so finding one active later proves that the panel opened it.
    auto* lose = Child(root, "Lose", false);
    p->loseContent = lose;
    p->LoseText = TextChild(lose, "LoseText");
    p->crashIcon = Child(lose, "Crash");
    p->timeIcon = Child(lose, "Time");
    // The preset text matters: an owned car must leave it alone, while a rented car with no drives
    // left must replace it with "Menu".
    p->playAgainText = TextChild(lose, "PlayAgain", "PLAY AGAIN");
    auto* win = Child(root, "Win", false);
    p->winContent = win;
    // This preset is also the title expected for three of the four race kinds, so only the endless
    // case shows the panel rewriting it.
    p->winOrLoseText = TextChild(win, "Title", "RACE COMPLETE!");
    p->totalScore = TextChild(win, "Score");
    p->totalDistance = TextChild(win, "Distance");
    p->totalNearMiss = TextChild(win, "NearMiss");
    p->totalOverspeed = TextChild(win, "Overspeed");
    p->totalOppositeDirection = TextChild(win, "Opposite");
    p->totalDistanceMoney = TextChild(win, "DistanceMoney");
    p->totalNearMissMoney = TextChild(win, "NearMissMoney");
    p->totalOverspeedMoney = TextChild(win, "OverspeedMoney");
    p->totalOppositeDirectionMoney = TextChild(win, "OppositeMoney");
    s.money = TextChild(win, "Money");
    p->totalMoney = s.money;
    // The counter sits on the same object as the total's text, which is why the tests read s.money
    // to follow the count.
    p->moneyAnim = s.money->gameObject()->AddComponent<KL_UICountAnimation>();
    p->rewardButton = Child(win, "Reward");
    p->rewardBonusButton = Child(win, "RewardBonus");
    // Starts hidden, unlike the reward buttons, so the win test can see the panel switch it on.
    p->nextButton = Child(win, "Next", false);
    s.player = engine::CreateGameObject("Player")->AddComponent<KL_PlayerHandler>();
    return s;
}

class Results : public race_ui_test::Fixture {
  protected:
    // Raises the win event directly, with no race behind it. The four amounts are money for
    // distance, near misses, overspeed and opposite direction, in that order; the defaults add up
    // to 920, the base of every total below.
    void Win(Panel& s, std::array<int, 4> scores = {500, 300, 120, 0}) {
        KL_GamePlayHandler::OnPlayerWon.Raise(s.player, scores);
    }
};

// Only a timer of exactly 0 counts as running out of time. With 0.05 s left the loss is still a
// crash, so rounding the timer or comparing it with a tolerance would fail the second case.
TEST_F(Results, LossReasonFollowsAnExactlyZeroTimer) {
    struct Case {
        float timeLeft;
        const char* text;
        bool timeIcon;
    };
    for (const Case& c : {Case{0.0f, "OUT OF TIME!", true}, Case{0.05f, "YOU CRASHED!", false},
                          Case{30.0f, "YOU CRASHED!", false}}) {
        SCOPED_TRACE(c.timeLeft);
        auto s = Build();
        s.player->timeLeft = c.timeLeft;
        KL_GamePlayHandler::OnPlayerDied.Raise(s.player);
        EXPECT_TRUE(s.panel->loseContent->activeSelf());
        EXPECT_EQ(s.panel->LoseText->text, c.text);
        EXPECT_EQ(s.panel->timeIcon->activeSelf(), c.timeIcon);
        EXPECT_EQ(s.panel->crashIcon->activeSelf(), !c.timeIcon);
        // The event is static and shared by all cases, so the old panel is destroyed and given a
        // frame to go before the next one is built.
        engine::Destroy(s.panel->gameObject());
        Frames(1);
    }
}

// One drive is rented and then used, so none is left for a second race and the play-again button
// has to lead to the menu instead.
TEST_F(Results, ARentedCarWithItsLastDriveUsedLeadsToTheMenu) {
    auto* cars = KL_PlayerCars::Instance();
    ASSERT_NE(cars, nullptr);
    PlayerPrefs::SetInt("SelectedPlayerCarIndex", 2);
    KL_API::RentVehicle(2, 1);
    ASSERT_TRUE(KL_API::UseRentedVehicle(2));  // the race's own start used it
    // The menu needs a registered scene to load; an empty builder is enough because only the start
    // of the load is checked.
    engine::SceneManager::Register(1, "Main Menu", [] {});
    auto scene = race_test::Build();
    auto s = Build();
    Frames(1);
    // Time is left on the clock, so this loss is a crash and the "Menu" label comes from the spent
    // rental alone.
    s.player->timeLeft = 10;
    KL_GamePlayHandler::OnPlayerDied.Raise(s.player);
    EXPECT_EQ(s.panel->playAgainText->text, "Menu");
    s.panel->RestartOrBackToMenu();
    ASSERT_NE(scene.gph->async, nullptr);  // the menu loads
    EXPECT_TRUE(scene.loading->activeSelf());
}

TEST_F(Results, AnOwnedCarRestartsTheRace) {
    KL_API::UnlockVehice(0);
    // Counts runs of the scene builder: 1 for the first load, 2 after the restart. It is captured
    // by reference, so scene 3 must not load again once this test has returned.
    int loaded = 0;
    engine::SceneManager::Register(3, "Race Test", [&] {
        ++loaded;
        race_test::Build();
        Build();
    });
    engine::SceneManager::LoadScene(3);
    Frames(2);
    // The builder drops the handles it gets from Build, so the panel has to be looked up in the
    // loaded scene. The pointer belongs to that first load and is not used after the restart.
    auto* panel = engine::FindObjectOfType<KL_UIGameOverPanel>();
    ASSERT_NE(panel, nullptr);
    KL_GamePlayHandler::OnPlayerDied.Raise(engine::FindObjectOfType<KL_PlayerHandler>());
    EXPECT_EQ(panel->playAgainText->text, "PLAY AGAIN");
    panel->RestartOrBackToMenu();
    Frames(2);
    EXPECT_EQ(loaded, 2);
    // The instance is looked up afresh because the restart has rebuilt the scene; a null async
    // shows that no menu load is under way.
    EXPECT_EQ(KL_GamePlayHandler::Instance()->async, nullptr);
}

TEST_F(Results, WinViewShowsTheRaceOneRealSecondLaterEvenWhilePaused) {
    auto s = Build();
    Frames(1);
    s.player->score = 1234.9f;
    s.player->distance = 3.14159f;
    s.player->nearMisses = 17;
    s.player->highSpeedTotal = 12.345f;
    s.player->opposideDirectionTotal = 0.04f;
    // Time is stopped before the win is raised, so the whole delay passes at scale 0 and a timer
    // on scaled time would never open the view.
    engine::Time::SetTimeScale(0);
    Win(s);
    // The sum is ready as soon as the event returns: 500 + 300 + 120 + 0 = 920. Only the display
    // waits.
    EXPECT_EQ(s.panel->totalPrice, 920);
    int frames = 0;
    // The cap of 200 frames turns a view that never opens into a failed check instead of an
    // endless loop.
    while (!s.panel->winContent->activeSelf() && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 1);
    ASSERT_TRUE(s.panel->winContent->activeSelf());
    EXPECT_TRUE(s.panel->nextButton->activeSelf());
    // The score drops its fraction (1234.9 gives 1234), distance keeps two decimals, and the
    // overspeed and opposite-direction times keep one, so 0.04 shows as 0.0.
    EXPECT_EQ(s.panel->totalScore->text, "1234");
    EXPECT_EQ(s.panel->totalDistance->text, "3.14");
    EXPECT_EQ(s.panel->totalNearMiss->text, "17");
    EXPECT_EQ(s.panel->totalOverspeed->text, "12.3");
    EXPECT_EQ(s.panel->totalOppositeDirection->text, "0.0");
    EXPECT_EQ(s.panel->totalDistanceMoney->text, "500");
    EXPECT_EQ(s.panel->totalNearMissMoney->text, "300");
    EXPECT_EQ(s.panel->totalOverspeedMoney->text, "120");
    EXPECT_EQ(s.panel->totalOppositeDirectionMoney->text, "0");
    // The total restarts from 0 and counts up to 920 in under a second of real time.
    EXPECT_EQ(s.money->text, "0");
    Frames(60);
    EXPECT_EQ(s.money->text, "920");
    EXPECT_EQ(s.panel->winOrLoseText->text, "RACE COMPLETE!");
}

// A plain or endless race offers the normal reward, a bonus level swaps in the bonus button, and
// the tutorial offers neither.
TEST_F(Results, RewardButtonsAndTitlePerRaceKind) {
    struct Case {
        bool endless, tutorial, bonus;
        bool reward, rewardBonus;
        const char* title;
    };
    for (const Case& c : {Case{false, false, false, true, false, "RACE COMPLETE!"},
                          Case{true, false, false, true, false, "YOU CRASHED!"},
                          Case{false, true, false, false, false, "RACE COMPLETE!"},
                          Case{false, false, true, false, true, "RACE COMPLETE!"}}) {
        SCOPED_TRACE(testing::Message() << c.endless << c.tutorial << c.bonus);
        auto s = Build();
        s.player->isEndlessMode = c.endless;
        s.player->isTutorial = c.tutorial;
        s.player->isBonusLevel = c.bonus;
        // No frame runs between the event and the checks, so the buttons and title must be set by
        // the event itself, not by the delayed view.
        Win(s);
        EXPECT_EQ(s.panel->rewardButton->activeSelf(), c.reward);
        EXPECT_EQ(s.panel->rewardBonusButton->activeSelf(), c.rewardBonus);
        EXPECT_EQ(s.panel->winOrLoseText->text, c.title);
        engine::Destroy(s.panel->gameObject());
        Frames(1);
    }
}

// The base 920 is already paid, so a multiplier adds only the difference: times 3 pays 920 * 2 =
// 1840 and shows 2760. Times 1 pays nothing, yet still uses up the offer and hides both buttons.
TEST_F(Results, MultiplierAddsTheExtraOnceAndCountsTheTotalUp) {
    struct Case {
        int multi;
        int added;
        const char* total;
    };
    for (const Case& c : {Case{3, 1840, "2760"}, Case{1, 0, "920"}}) {
        SCOPED_TRACE(c.multi);
        race_test::FreshState();
        FreeAds();
        auto s = Build();
        Win(s);
        Frames(62 + 60);  // the results are up and counted
        // Read after the win, so the difference below holds the extra alone.
        const int before = KL_API::GetCurrency();
        s.panel->ExtraReward(c.multi);
        KL_AdHandler::Instance()->OnRewardResult(true);  // a second answer pays nothing
        s.panel->ExtraReward(c.multi);                   // nor a second press
        EXPECT_EQ(KL_API::GetCurrency() - before, c.added);
        EXPECT_FALSE(s.panel->rewardButton->activeSelf());
        EXPECT_FALSE(s.panel->rewardBonusButton->activeSelf());
        Frames(15);  // 0.25 s: the count waits 0.3
        EXPECT_EQ(s.money->text, "920");
        // Three seconds cover both the wait and the count up to the new total.
        Frames(3 * 60);
        EXPECT_EQ(s.money->text, c.total);
    }
}

TEST_F(Results, RefusedOrLateVideosPayNothing) {
    AdReady();
    auto s = Build();
    Win(s);
    Frames(70);
    const int before = KL_API::GetCurrency();
    s.panel->ExtraReward(2);
    // A refusal leaves the button up, so the player can try again.
    PendingAnswer()(false);
    EXPECT_EQ(KL_API::GetCurrency(), before);
    EXPECT_TRUE(s.panel->rewardButton->activeSelf());
    // A video that answers after the panel is gone.
    FreeAds();
    // Free ads would answer at once. They are switched off and an ad is made ready again so that
    // the request stays open and its answer can be held back.
    KL_KorvelProperties::Instance()->_freeAds = false;
    services::AdMediation::Reset();
    AdReady();
    s.panel->ExtraReward(2);
    // The answer is kept in a local so it can be called after the panel is destroyed; it must then
    // neither pay nor touch the panel.
    auto late = PendingAnswer();
    engine::Destroy(s.panel->gameObject());
    Frames(1);
    late(true);
    EXPECT_EQ(KL_API::GetCurrency(), before);
}

// The delayed display must take the total as it stands when it opens, 920 * 2 = 1840, and not the
// 920 known when the race was won.
TEST_F(Results, AVideoAnsweredBeforeTheResultsKeepsTheMultipliedTotal) {
    FreeAds();
    auto s = Build();
    Win(s);
    s.panel->ExtraReward(2);  // free ads answer at once, before the 1 s display
    Frames(62 + 3 * 60);
    EXPECT_EQ(s.money->text, "1840");
}

TEST_F(Results, AMultiplierThatCouldNotBeSavedIsStillOnOffer) {
    testsupport::FaultyDisk disk;
    prefs::test::TempDir dir;
    std::string error;
    // The preferences move to a real directory because an in-memory store would never meet the
    // disk fault.
    ASSERT_TRUE(PlayerPrefs::Open(dir.path(), &error)) << error;
    FreeAds();
    auto s = Build();
    Win(s);
    Frames(62 + 60);
    const int before = KL_API::GetCurrency();
    // The fault covers this one press. A failed save must leave currency, button and shown total
    // as they were, or the player would lose the offer without being paid.
    disk.Arm(testsupport::FaultyDisk::Fault::Full, 1);
    s.panel->ExtraReward(2);
    disk.Disarm();
    EXPECT_EQ(KL_API::GetCurrency(), before);
    EXPECT_TRUE(s.panel->rewardButton->activeSelf());
    Frames(3 * 60);
    EXPECT_EQ(s.money->text, "920");
    // The next press pays.
    s.panel->ExtraReward(2);
    EXPECT_EQ(KL_API::GetCurrency(), before + 920);
    Frames(3 * 60);
    EXPECT_EQ(s.money->text, "1840");
    // Leaves the temporary directory before it goes out of scope, so later tests do not write to
    // it.
    PlayerPrefs::UseInMemory();
}

TEST_F(Results, HugeAmountsDoNotWrapTheTotal) {
    auto s = Build();
    // The true sum is 4,000,000,005, beyond the 32-bit maximum of 2,147,483,647, so the total must
    // stop at that maximum and not turn negative.
    Win(s, {2000000000, 2000000000, 5, 0});
    EXPECT_EQ(s.panel->totalPrice, std::numeric_limits<int32_t>::max());
}

TEST_F(Results, ListensOnlyWhileEnabled) {
    auto s = Build();
    // Both events raised while the panel is disabled must be lost, not queued: the loss view stays
    // shut and the total stays 0. Once enabled again, the panel reacts to a newly raised loss.
    s.panel->SetEnabled(false);
    s.player->timeLeft = 0;
    KL_GamePlayHandler::OnPlayerDied.Raise(s.player);
    Win(s);
    EXPECT_FALSE(s.panel->loseContent->activeSelf());
    EXPECT_EQ(s.panel->totalPrice, 0);
    s.panel->SetEnabled(true);
    KL_GamePlayHandler::OnPlayerDied.Raise(s.player);
    EXPECT_TRUE(s.panel->loseContent->activeSelf());
}

}  // namespace
