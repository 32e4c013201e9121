// The local ad network as the window shows it: a rewarded video is a "Video - N" countdown over
// everything, its close button ends it early with no reward, and the medium rectangle is a box
// where the ad service placed it.
#include <gtest/gtest.h>

#include "game/ads/KL_AdHandler.hpp"
#include "game/widgets/KL_UICanvasUtils.hpp"
#include "platform/services/AdMediation.hpp"
#include "platform/services/AdOverlay.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UI.hpp"
#include "tests/support/ReadyAds.hpp"

using services::AdMediation;
using services::AdOverlay;

namespace {
class AdOverlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Runtime::Reset();
        AdMediation::Reset();
        ui::UI::SetScreenSize(1280, 720);
        auto settings = testsupport::ReadyAdSettings();
        settings.videoLength = 5;
        settings.screenDensity = 2;
        ads = testsupport::StartAds(settings, 0);
        overlay = AdOverlay::Ensure();
        engine::Runtime::RunFrames(3);
    }
    void TearDown() override {
        services::Analytics::JoinWorkers();
        engine::Runtime::Reset();
        AdMediation::Reset();
    }
    KL_AdHandler* ads = nullptr;
    AdOverlay* overlay = nullptr;
};

TEST_F(AdOverlayTest, VideoCountsDownAndClosingEarlyGivesNoReward) {
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->video->activeSelf());
    int answers = 0, rewards = 0;
    ads->WatchReward([&](bool ok) {
        ++answers;
        rewards += ok;
    });
    engine::Runtime::RunFrames(1);
    ASSERT_TRUE(overlay->video->activeSelf());
    EXPECT_EQ(overlay->countdown->text, "Video - 5");
    engine::Runtime::RunSeconds(1.1);
    EXPECT_EQ(overlay->countdown->text, "Video - 4");
    ASSERT_TRUE(ui::UI::ClickObject("AdCloseButton"));
    engine::Runtime::RunFrames(2);
    EXPECT_FALSE(AdMediation::IsShowingVideo());
    EXPECT_FALSE(overlay->video->activeSelf());
    EXPECT_EQ(answers, 0) << "a video closed early answers nothing";

    // The next video, watched to its end, rewards once and goes away.
    engine::Runtime::RunFrames(3);
    ads->WatchReward([&](bool ok) {
        ++answers;
        rewards += ok;
    });
    engine::Runtime::RunSeconds(5.5);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(overlay->video->activeSelf());
}

TEST_F(AdOverlayTest, MediumRectangleAndBannerAreBoxesWhereThePlacementsPutThem) {
    ads->ShowMRec();
    engine::Runtime::RunFrames(2);
    ASSERT_TRUE(overlay->mrec->activeSelf());
    const ui::Rect r = overlay->mrec->GetComponent<ui::RectTransform>()->screenRect();
    // 300 x 250 dp at density 2, its top-left corner at the ad service's dp position.
    EXPECT_NEAR(r.width, 600, 1);
    EXPECT_NEAR(r.height, 500, 1);
    EXPECT_NEAR(r.x, ads->mrecX * 2, 1);
    EXPECT_NEAR(r.y + r.height, 720 - ads->mrecY * 2, 1);
    ads->HideMRec();
    engine::Runtime::RunFrames(1);
    EXPECT_FALSE(overlay->mrec->activeSelf());

    AdMediation::ShowBanner();
    engine::Runtime::RunFrames(2);
    ASSERT_TRUE(overlay->banner->activeSelf());
    const ui::Rect b = overlay->banner->GetComponent<ui::RectTransform>()->screenRect();
    EXPECT_NEAR(b.y, 0, 1);
    EXPECT_NEAR(b.width, 1280, 1);
    EXPECT_NEAR(b.height, AdMediation::GetAdaptiveBannerHeight(-1) * 2, 1);
}

}  // namespace
