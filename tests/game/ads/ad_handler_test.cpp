/*
 * Drives the ad service against the local ad network and checks what it answers, shows and
 * reports. The fixture resets state shared by the whole process and builds new settings; a test
 * changes those first and then starts the service with them, because later changes need another
 * AdMediation::Configure. Tests move time on with RunSeconds or RunFrames, then read the handler's
 * fields, the mediation state or the recorded events by name. Some skip the normal start or raise
 * network events themselves, to reach states that a full start would pass by.
 */
#include <gtest/gtest.h>

#include "game/ads/KL_AdHandler.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "game/widgets/KL_UICanvasUtils.hpp"
#include "platform/services/Analytics.hpp"
#include "tests/support/ReadyAds.hpp"

using services::AdMediation;

namespace {
class AdHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Runtime::Reset();
        AdMediation::Reset();
        services::ClearRecordedEvents();
        services::Attribution::Reset();
        settings = testsupport::ReadyAdSettings();
        // Zero stands for a canvas that has not published its scale yet, for which the banner
        // height is 0.
        KL_UICanvasUtils::scaleFactor = 0;
    }
    void TearDown() override {
        // Comes first so that no analytics worker is still running while the runtime is reset.
        services::Analytics::JoinWorkers();
        engine::Runtime::Reset();
        AdMediation::Reset();
    }
    KL_AdHandler* Started() { return testsupport::StartAds(settings); }
    // Returns copies in the order of recording. An entry without an "event" key counts as having
    // an empty name instead of raising an exception.
    std::vector<nlohmann::json> Events(const std::string& name) {
        std::vector<nlohmann::json> out;
        for (auto& e : services::RecordedEvents())
            if (e.value("event", "") == name) out.push_back(e);
        return out;
    }
    services::AdNetworkSettings settings;
};
}  // namespace

TEST_F(AdHandlerTest, FailedLoadsRetryWithGrowingDelayAndResetOnSuccess) {
    settings.fillRate = 0;
    std::vector<float> failTimes;
    // Subscribed before the start, so the failure of the very first load is caught too; the gaps
    // below are measured from it.
    AdMediation::OnRewardedLoadFailed().Subscribe(
        [&](std::string, std::string) { failTimes.push_back(engine::Time::time()); });
    KL_AdHandler* ads = Started();
    // The waits add up to 190 s, room for the first failure and seven retries, and the last second
    // is slack.
    engine::Runtime::RunSeconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
    ASSERT_GE(failTimes.size(), 8u);
    std::vector<float> expected{2, 4, 8, 16, 32, 64, 64};
    // Gap i lies between failures i and i + 1, so seven gaps need the eight entries asserted
    // above. The wait doubles from 2 s and stays at 64 s once it gets there.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(failTimes[i + 1] - failTimes[i], expected[i], 0.05f) << "after failure " << i + 1;
    EXPECT_GE(ads->rvRetryAttempt, 8);
    // One success resets the count: the next failure waits 2 s again.
    settings.fillRate = 1;
    AdMediation::Configure(settings);
    // Longer than the longest wait of 64 s, so the retry already pending is sure to fall inside
    // it.
    engine::Runtime::RunSeconds(65);
    EXPECT_EQ(ads->rvRetryAttempt, 0);
    EXPECT_TRUE(AdMediation::IsRewardedAdReady(ads->rvAdUnitId));
}

TEST_F(AdHandlerTest, WatchRewardAnswersAtOnceWithoutVideoOrWithFreeAds) {
    settings.fillRate = 0;
    KL_AdHandler* ads = Started();
    std::vector<bool> answers;
    ads->WatchReward([&](bool r) { answers.push_back(r); });
    // No frame has run since the call, so the answer came from within WatchReward itself.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(static_cast<bool>(ads->OnRewardResult));  // the callback stays stored
    KL_KorvelProperties* props = KL_KorvelProperties::Instance();
    ASSERT_NE(props, nullptr);
    props->_freeAds = true;
    answers.clear();
    ads->WatchReward([&](bool r) { answers.push_back(r); });
    // Put back before the expectations, since the properties object is shared and its flag would
    // turn later calls into free rewards.
    props->_freeAds = false;
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(AdMediation::IsShowingVideo());
}

TEST_F(AdHandlerTest, ShownVideoRewardsTheLatestCallbackOnceAndEarlyCloseAnswersNothing) {
    KL_AdHandler* ads = Started();
    ASSERT_TRUE(AdMediation::IsRewardedAdReady(ads->rvAdUnitId));
    int first = 0, second = 0;
    // A reward adds 1 and a refusal subtracts 1, so 0 at the end means that this callback was not
    // called.
    ads->WatchReward([&](bool r) { first += r ? 1 : -1; });
    EXPECT_TRUE(AdMediation::IsShowingVideo());
    ads->WatchReward([&](bool r) { second += r ? 1 : -1; });  // not ready while showing: false now
    EXPECT_EQ(second, -1);
    second = 0;
    // Replaces the stored callback while the video runs, without asking for another one. Adding 10
    // for a refusal makes each mix of answers visible: the expected 1 can come from a single
    // reward alone.
    ads->OnRewardResult = [&](bool r) { second += r ? 1 : 10; };
    engine::Runtime::RunSeconds(1.5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // Reloaded at once after the video closed.
    engine::Runtime::RunFrames(2);
    EXPECT_TRUE(AdMediation::IsRewardedAdReady(ads->rvAdUnitId));
    int third = 0;
    // Counts both kinds of answer, so 0 shows that closing early does not even report false.
    ads->WatchReward([&](bool) { ++third; });
    AdMediation::CloseVideo();
    engine::Runtime::RunSeconds(2);
    EXPECT_EQ(third, 0);
}

TEST_F(AdHandlerTest, MRecPlacementAndBannerHeight) {
    KL_AdHandler::SetScreenMetrics(2400, 1080, 480);
    settings.screenDensity = 2.625f;
    settings.bannerHeightDp = 50;
    KL_AdHandler* ads = Started();
    EXPECT_FLOAT_EQ(ads->mrecX, 50);
    // At 480 dpi a dp is 3 pixels, so the 1080 pixel height is 360 dp. A top of 55 dp leaves
    // another 55 dp below the 250 dp high rectangle.
    EXPECT_FLOAT_EQ(ads->mrecY, 55);
    EXPECT_FLOAT_EQ(ads->GetBannerHeight(), 0);  // no canvas has published its scale yet
    KL_UICanvasUtils::scaleFactor = 1.5f;
    // 50 dp * 2.625 pixels per dp * 1.5 canvas scale = 196.875.
    EXPECT_FLOAT_EQ(ads->GetBannerHeight(), 196.875f);
    EXPECT_FALSE(AdMediation::IsMRecShowing(ads->mrecAdUnitId));
    ads->ShowMRec();
    EXPECT_TRUE(AdMediation::IsMRecShowing(ads->mrecAdUnitId));
    ads->HideMRec();
    EXPECT_FALSE(AdMediation::IsMRecShowing(ads->mrecAdUnitId));
    KL_AdHandler::SetScreenMetrics(1280, 720, 0);  // no density reported: still a finite position
    // The position is worked out in this call, so it has to run again to see the new metrics.
    ads->InitializeMRecAds();
    EXPECT_TRUE(std::isfinite(ads->mrecX) && std::isfinite(ads->mrecY));
    // The metrics belong to the class and SetUp does not touch them, so later tests would inherit
    // the zero density.
    KL_AdHandler::SetScreenMetrics(1280, 720, 160);
}

TEST_F(AdHandlerTest, InstanceIsRecreatedAfterItsObjectIsGone) {
    KL_AdHandler* a = KL_AdHandler::Instance();
    EXPECT_EQ(a->gameObject()->name, "KL_AdHandler");
    EXPECT_TRUE(a->gameObject()->IsPersistent());
    EXPECT_EQ(KL_AdHandler::Instance(), a);
    engine::Runtime::DestroyImmediate(a->gameObject());
    KL_AdHandler* b = KL_AdHandler::Instance();
    ASSERT_NE(b, nullptr);
    // Checked by name and not against the old pointer, because a new object may be given the same
    // address.
    EXPECT_EQ(b->gameObject()->name, "KL_AdHandler");
}

TEST_F(AdHandlerTest, RevenueCollectedBeforeReadinessGoesOutOnceWithTheNextImpression) {
    AdMediation::Configure(settings);
    // Listening to revenue without Init, so the analytics check never reports readiness.
    KL_AdHandler* late = KL_AdHandler::Instance();
    late->InitializeRewardedAds();
    // Raises the network's revenue event directly, so no video has to be shown for an impression.
    auto impression = [&](double revenue) {
        services::AdInfo info;
        info.adUnitIdentifier = late->rvAdUnitId;
        info.format = "REWARDED";
        info.revenue = revenue;
        AdMediation::OnRewardedRevenuePaid().Raise(late->rvAdUnitId, info);
    };
    impression(0.001);
    impression(0.002);
    impression(0.003);
    EXPECT_TRUE(Events("ad_impression").empty());
    EXPECT_TRUE(Events("ad_revenue").empty());
    EXPECT_NEAR(late->collectingUntilSend, 0.006, 1e-12);
    // Does by hand what the readiness check would do. The next impression then sends the collected
    // sum with its own revenue: 0.006 + 0.004 = 0.010.
    late->isSendingEvents = true;
    impression(0.004);
    auto imp = Events("ad_impression");
    auto paid = Events("ad_paid_event");
    ASSERT_EQ(imp.size(), 1u);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_NEAR(imp[0]["params"]["value"].get<double>(), 0.010, 1e-12);
    EXPECT_EQ(imp[0]["params"], paid[0]["params"]);
    EXPECT_EQ(imp[0]["params"]["currency"], "USD");
    auto rev = Events("ad_revenue");
    ASSERT_EQ(rev.size(), 1u);
    // Unlike ad_impression, this event carries just the revenue of the current impression; the
    // amounts collected earlier are not in it.
    EXPECT_NEAR(rev[0]["revenue"].get<double>(), 0.004, 1e-12);
    EXPECT_EQ(late->collectingUntilSend, 0);
    impression(0.005);
    EXPECT_NEAR(Events("ad_impression").back()["params"]["value"].get<double>(), 0.005, 1e-12);
}

TEST_F(AdHandlerTest, ConsentRecordsAtStartUp) {
    struct Case {
        int geography;
        const char* eea;
    } cases[] = {{1, "1"}, {2, "0"}, {0, "0"}};
    for (auto& c : cases) {
        // Every case needs a new start and an empty record, or the count of two sharing events
        // would include those of the case before.
        engine::Runtime::Reset();
        AdMediation::Reset();
        services::ClearRecordedEvents();
        settings.consentGeography = c.geography;
        Started();
        auto sharing = Events("third_party_sharing");
        ASSERT_EQ(sharing.size(), 2u);
        EXPECT_EQ(sharing[0]["enabled"], true);
        EXPECT_FALSE(sharing[1].contains("enabled"));
        auto opts = sharing[1]["granularOptions"];
        ASSERT_EQ(opts.size(), 3u);
        // The shipped settings name the consent partner with a neutral placeholder.
        for (auto& o : opts) EXPECT_EQ(o[0], "consent_partner");
        EXPECT_EQ(opts[0][1], "eea");
        EXPECT_EQ(opts[0][2], c.eea);
        EXPECT_EQ(opts[1][1], "ad_personalization");
        EXPECT_EQ(opts[2][1], "ad_user_data");
        EXPECT_EQ(opts[2][2], "1");
        EXPECT_TRUE(services::Attribution::Started());
        // The second record goes out before the attribution service starts.
        auto& all = services::RecordedEvents();
        // The loop keeps the last index of each event. Were no start recorded, startAt would stay
        // 0 and the strict comparison would fail.
        size_t startAt = 0, secondAt = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].value("event", "") == "start") startAt = i;
            if (all[i].value("event", "") == "third_party_sharing") secondAt = i;
        }
        EXPECT_LT(secondAt, startAt);
    }
}

TEST_F(AdHandlerTest, AnalyticsCheckTurnsReportingOnWhateverItFinds) {
    for (auto status :
         {services::DependencyStatus::Available, services::DependencyStatus::UnavailableOther}) {
        // Called by hand so that each status begins from a clean state; the framework runs both
        // functions around the whole test as well, so they must bear being repeated.
        SetUp();
        services::Analytics::SetDependencyStatus(status);
        AdMediation::Configure(settings);
        KL_AdHandler* ads = KL_AdHandler::Instance();
        ads->Init();
        // The worker has to finish first, so that its result is there for the frames that follow.
        services::Analytics::JoinWorkers();
        engine::Runtime::RunFrames(3);
        EXPECT_TRUE(ads->isSendingEvents) << services::DependencyStatusName(status);
        // From then on an impression is reported at once, not collected.
        services::AdInfo info;
        info.adUnitIdentifier = ads->rvAdUnitId;
        info.revenue = 0.002;
        AdMediation::OnRewardedRevenuePaid().Raise(ads->rvAdUnitId, info);
        EXPECT_EQ(Events("ad_impression").size(), 1u);
        EXPECT_EQ(ads->collectingUntilSend, 0);
        TearDown();
    }
    // This fixture does not reset the dependency status, so it would carry over into later tests.
    services::Analytics::SetDependencyStatus(services::DependencyStatus::Available);
}
