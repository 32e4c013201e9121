// The ad placements on panels, crash reporting's start and the free-coins button, through the real
// runtime and the ad service on its simulated network.
#include <gtest/gtest.h>

#include <string>

#include "game/ads/CrashReportInit.hpp"
#include "game/ads/KL_AdHandler.hpp"
#include "game/ads/KL_FreeCoinsButton.hpp"
#include "game/ads/KL_UIBannerOffset.hpp"
#include "game/ads/KL_UImRecHandler.hpp"
#include "game/ads/KL_UImrec.hpp"
#include "game/data/KL_API.hpp"
#include "game/widgets/KL_UICanvasUtils.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/services/AdMediation.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/support/ReadyAds.hpp"

using engine::Runtime;
using services::AdMediation;

namespace {

// Gives each test an empty runtime, empty preferences held in memory and a network with nothing
// recorded. Crash reporting and the dependency status are reset on both sides, as they outlive a
// runtime reset.
class PlacementsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        // Chosen before DeleteAll, so that the wipe and the coins paid in the tests do not reach
        // stored preferences.
        prefs::PlayerPrefs::UseInMemory();
        prefs::PlayerPrefs::DeleteAll();
        AdMediation::Reset();
        services::ClearRecordedEvents();
        services::CrashReporter::Reset();
        services::Analytics::SetDependencyStatus(services::DependencyStatus::Available);
        settings = testsupport::ReadyAdSettings();
        KL_UICanvasUtils::scaleFactor = 1;
    }
    void TearDown() override {
        services::Analytics::JoinWorkers();
        Runtime::Reset();
        AdMediation::Reset();
        services::CrashReporter::Reset();
        services::Analytics::SetDependencyStatus(services::DependencyStatus::Available);
    }
    KL_AdHandler* StartAds() { return testsupport::StartAds(settings); }
    // A panel under a canvas, inactive until the test shows it.
    template <class T>
    engine::GameObject* Panel(const char* name) {
        // The first panel creates the canvas and later ones share it. The pointer is not cleared
        // by Runtime::Reset, so no panel may be made after a reset inside a test.
        if (!canvas) {
            canvas = engine::CreateGameObject("Canvas");
            canvas->AddComponent<ui::RectTransform>();
            canvas->AddComponent<ui::Canvas>();
        }
        auto* rect = ui::CreateUIObject(name, canvas);
        // Switched off before the component is added, so that the component first becomes active
        // when the test shows the panel.
        rect->gameObject()->SetActive(false);
        rect->gameObject()->AddComponent<T>();
        return rect->gameObject();
    }
    services::AdNetworkSettings settings;
    engine::GameObject* canvas = nullptr;
};

TEST_F(PlacementsTest, BannerOffsetLiftsTheBottomEdgeOnceAndKeepsX) {
    // 50 dp at 2.625 pixels per dp on a canvas scaled 1.5: a strip of 196.875 canvas units.
    settings.screenDensity = 2.625f;
    settings.bannerHeightDp = 50;
    KL_UICanvasUtils::scaleFactor = 1.5f;
    // The service must exist before the panel's first frame, when the strip height is read.
    StartAds();
    auto* rect = ui::CreateUIObject("Bottom Panel");
    rect->Set({0, 0}, {1, 0.3f}, {0, 0}, {0, 0});
    rect->SetOffsetMin({30, 4});
    auto* lift = rect->gameObject()->AddComponent<KL_UIBannerOffset>();
    lift->fromBannerOff = 10;
    Runtime::Frame(1.0 / 60);
    // 196.875 for the strip plus the margin of 10. The earlier y of 4 is replaced; adding to it
    // would give 210.875.
    EXPECT_FLOAT_EQ(rect->offsetMin().y, 206.875f);
    EXPECT_FLOAT_EQ(rect->offsetMin().x, 30);
    // Later changes of the strip are not followed.
    KL_UICanvasUtils::scaleFactor = 3;
    // Following the doubled scale would move the edge to 393.75 + 10 = 403.75.
    Runtime::RunFrames(5);
    EXPECT_FLOAT_EQ(rect->offsetMin().y, 206.875f);
    // An object without a rectangle layout is left alone.
    engine::CreateGameObject("No Rect")->AddComponent<KL_UIBannerOffset>()->fromBannerOff = 10;
    // Nothing is compared here: the frame just has to run through.
    Runtime::Frame(1.0 / 60);
}

TEST_F(PlacementsTest, MRecFollowsTheLastPanelOpenedOrClosed) {
    KL_AdHandler* ads = StartAds();
    auto* mrecPanel = Panel<KL_UImrec>("Car Select Panel");
    auto* handlerPanel = Panel<KL_UImRecHandler>("Results Panel");
    // The rectangle follows the change of active state within the call, so no frame is needed
    // before the check.
    mrecPanel->SetActive(true);
    EXPECT_TRUE(AdMediation::IsMRecShowing(ads->mrecAdUnitId));
    handlerPanel->SetActive(true);
    handlerPanel->SetActive(false);
    // No count of open panels: the first one closed hides it while the other is still open.
    EXPECT_FALSE(AdMediation::IsMRecShowing(ads->mrecAdUnitId));
    EXPECT_TRUE(mrecPanel->activeSelf());
    handlerPanel->SetActive(true);
    EXPECT_TRUE(AdMediation::IsMRecShowing(ads->mrecAdUnitId));
    // Destroying an open panel must hide the rectangle just as closing it does. Destroy takes
    // effect with the next frame, hence the one run here.
    engine::Destroy(handlerPanel);
    Runtime::Frame(1.0 / 60);
    EXPECT_FALSE(AdMediation::IsMRecShowing(ads->mrecAdUnitId));
}

TEST_F(PlacementsTest, ClosingAPanelNeverBringsBackAGoneAdService) {
    StartAds();
    auto* panel = Panel<KL_UImrec>("Shop Panel");
    panel->SetActive(true);
    auto* service = Runtime::Find("KL_AdHandler");
    ASSERT_NE(service, nullptr);
    engine::Destroy(service);
    // Lets the destruction happen, so that the panel closes when the service is really gone.
    Runtime::Frame(1.0 / 60);
    panel->SetActive(false);
    // Searches for the service instead of calling KL_AdHandler::Instance, which would create the
    // very object that must be absent.
    EXPECT_EQ(engine::FindObjectOfType<KL_AdHandler>(), nullptr);
    // Shutting down with a panel open leaves nothing behind either.
    panel->SetActive(true);
    Runtime::Reset();
    // A service created again by the closing panel during the reset would show up in this count.
    EXPECT_EQ(Runtime::ObjectCount(), 0u);
}

// One answer of the ad network and the coins it must bring: label becomes part of the test name,
// while fillRate and outcome go into the network settings.
struct CoinsCase {
    const char* label;
    float fillRate;
    const char* outcome;
    int coinsAdded;
};

// Joins the placements fixture with the case as parameter, so every case gets its own SetUp and
// TearDown.
class FreeCoinsTest : public PlacementsTest, public ::testing::WithParamInterface<CoinsCase> {};

TEST_P(FreeCoinsTest, PaysTheAmountOnlyForAWatchedVideoAndOnlyOnce) {
    const CoinsCase& c = GetParam();
    // Both values must be set before StartAds, which passes the settings on.
    settings.fillRate = c.fillRate;
    settings.outcome = c.outcome;
    StartAds();
    int before = KL_API::GetCurrency();
    int coinEvents = 0;
    auto token = KL_API::OnPlayerCoinsChanged.Subscribe([&] { ++coinEvents; });
    auto* button = engine::CreateGameObject("Free Coins")->AddComponent<KL_FreeCoinsButton>();
    button->FreeCoins(500);
    // Long enough for the video to reach its outcome, whichever the case asks for.
    Runtime::RunSeconds(3);
    EXPECT_EQ(KL_API::GetCurrency() - before, c.coinsAdded);
    // A payment raises the change event once, and a case that pays nothing must not raise it at
    // all.
    EXPECT_EQ(coinEvents, c.coinsAdded ? 1 : 0);
    // The event outlives the test, and its handler refers to the local coinEvents, so it must be
    // removed before the function returns.
    KL_API::OnPlayerCoinsChanged.Unsubscribe(token);
}

// The labels become test names, for which GoogleTest accepts letters, digits and underscores.
// Coins are due in just one case: a video was there and it ran to its reward.
INSTANTIATE_TEST_SUITE_P(Answers, FreeCoinsTest,
                         ::testing::Values(CoinsCase{"watched", 1, "reward", 500},
                                           CoinsCase{"no_video_ready", 0, "reward", 0},
                                           CoinsCase{"closed_early", 1, "close", 0},
                                           CoinsCase{"display_failed", 1, "fail", 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PlacementsTest, FreeCoinsAnswerAfterTheButtonIsGoneStillPays) {
    StartAds();
    int before = KL_API::GetCurrency();
    auto* go = engine::CreateGameObject("Free Coins");
    go->AddComponent<KL_FreeCoinsButton>();
    // Pressed by name, as a button bound with its coin amount would.
    ASSERT_TRUE(go->GetComponent<KL_FreeCoinsButton>()->CallMethod("FreeCoins", 250));
    ASSERT_TRUE(AdMediation::IsShowingVideo());
    // The button goes while its video is still showing, so the payment must not depend on the
    // button object.
    engine::Destroy(go);
    Runtime::RunSeconds(3);
    EXPECT_EQ(KL_API::GetCurrency() - before, 250);
    // The network repeating its reward for that video pays nothing more.
    AdMediation::OnRewardedReceivedReward().Raise("repeat", "reward", 1, services::AdInfo{});
    // The first reward used up the answer, so the balance stays at 250 above the start and does
    // not reach 251 or 500.
    EXPECT_EQ(KL_API::GetCurrency() - before, 250);
}

TEST_F(PlacementsTest, CrashReportingSwitchesOnOnlyWhenDependenciesAreAvailable) {
    {
        // The block ends this capture before the second one begins, so each counts its own
        // messages. The unavailable case has to come first, because reporting stays on once it is
        // installed.
        engine::LogCapture log;
        services::Analytics::SetDependencyStatus(services::DependencyStatus::UnavailableMissing);
        engine::CreateGameObject("Crash Reporting")->AddComponent<CrashReportInit>();
        Runtime::Frame(1.0 / 60);
        // The check runs on a worker started in the frame above, and its outcome can be read once
        // that worker has ended.
        services::Analytics::JoinWorkers();
        EXPECT_FALSE(services::CrashReporter::Installed());
        EXPECT_EQ(log.Count("Could not resolve all analytics dependencies: UnavailableMissing"), 1)
            << log.Text();
    }
    engine::LogCapture log;
    services::Analytics::SetDependencyStatus(services::DependencyStatus::Available);
    engine::CreateGameObject("Crash Reporting")->AddComponent<CrashReportInit>();
    Runtime::Frame(1.0 / 60);
    services::Analytics::JoinWorkers();
    EXPECT_TRUE(services::CrashReporter::Installed());
    // Looks for a part of the warning text, so a message about any dependency status would be
    // counted.
    EXPECT_EQ(log.Count("analytics dependencies"), 0);
    // Once on, it stays on for the run.
    Runtime::RunFrames(10);
    EXPECT_TRUE(services::CrashReporter::Installed());
}

}  // namespace
