// The showroom camera, the car strip and the small menu widgets, on small scenes of their own and
// in the real menu.
#include <gtest/gtest.h>

#include <cmath>

#include "game/menu/KL_MainMenuHandler.hpp"
#include "game/menu/KL_MenuCarScroller.hpp"
#include "game/menu/KL_UIMobileDrag.hpp"
#include "game/menu/KL_UI_Rotate_Object.hpp"
#include "game/widgets/KL_ShowroomCamera.hpp"
#include "game/widgets/KL_UICanvasUtils.hpp"
#include "game/widgets/KL_UIInfoDisplayer.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UI.hpp"
#include "tests/support/ContentFixture.hpp"

using engine::Runtime;
using engine::Vector3;

namespace {

class Showroom : public testsupport::ContentFixture<> {
  protected:
    // The spinner test leaves the time scale at 0, which would stop game time for whatever runs
    // next.
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        ContentFixture::TearDown();
    }
    // The target stands away from the origin, so a camera that circled the origin by mistake would
    // fail the distance check. The target is handed back only if the caller passes a pointer for
    // it.
    static KL_ShowroomCamera* Camera(engine::GameObject** target = nullptr) {
        auto* t = engine::CreateGameObject("Target");
        t->transform().SetPosition(Vector3(2, 1, -3));
        auto* cam = engine::CreateGameObject("Main Camera")->AddComponent<KL_ShowroomCamera>();
        cam->target = t;
        if (target) *target = t;
        return cam;
    }
    // A scroll view `view` wide holding a container `width` wide, centred on the view.
    static KL_MenuCarScroller* Strip(float view, float width, int entries, float firstX, float step) {
        // Entry centres lie at firstX + i * step from the container's middle: three entries from
        // -1200 with a step of 1200 are at -1200, 0 and 1200. View and container are both anchored
        // at the centre, so an anchored x of 0 means the container sits in the middle of the view.
        auto* canvas = engine::CreateGameObject("Canvas");
        canvas->AddComponent<ui::RectTransform>();
        canvas->AddComponent<ui::Canvas>();
        auto* v = ui::CreateUIObject("Strip", canvas);
        v->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {view, 100});
        v->gameObject()->AddComponent<ui::ScrollView>();
        auto* c = ui::CreateUIObject("Container", v->gameObject());
        c->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {width, 100});
        for (int i = 0; i < entries; ++i)
            ui::CreateUIObject("Entry", c->gameObject())
                ->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {firstX + i * step, 0}, {100, 100});
        auto* s = v->gameObject()->AddComponent<KL_MenuCarScroller>();
        s->carContainer = c->gameObject();
        return s;
    }
};

// At most one full turn is added or taken away before the limits apply. -400 becomes -40 and is
// raised to 5, and 370 becomes 10. 750 shows that there is just one turn: it becomes 390 and is
// cut to 35, while a complete wrap would give 30.
TEST_F(Showroom, PitchWrapsOnceThenStaysBetweenItsLimits) {
    struct Case {
        float in, out;
    } cases[] = {{50, 35}, {20, 20}, {-400, 5}, {370, 10}, {-10, 5}, {750, 35}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(KL_ShowroomCamera::ClampAngle(c.in, 5, 35), c.out) << c.in;
    // Wide limits let the wrapped value itself through, -400 + 360 = -40.
    EXPECT_FLOAT_EQ(KL_ShowroomCamera::ClampAngle(-400, -90, 90), -40);
}

TEST_F(Showroom, TheCameraCirclesItsTargetAndTurnsWithDrags) {
    engine::GameObject* target = nullptr;
    auto* cam = Camera(&target);
    cam->orbitY = 50;
    // Two seconds are 100 frames of 0.02, so the orbit angle is a sum of many small turns and is
    // compared with a tolerance. The pitch of 50 is cut to its upper limit of 35 on the way.
    Runtime::RunSeconds(2, 0.02);
    EXPECT_NEAR(cam->orbitX, 10, 0.05f);
    EXPECT_FLOAT_EQ(cam->orbitY, 35);
    const Vector3 eye = cam->transform().position(), at = target->transform().position();
    EXPECT_NEAR(glm::length(eye - at), 8, 1e-3f);
    EXPECT_GT(eye.y, at.y);  // a positive pitch looks down on the car
    // Both vectors have length 1, so their dot product is 1 only when the camera looks straight at
    // the target.
    EXPECT_NEAR(glm::dot(cam->transform().forward(), glm::normalize(at - eye)), 1, 1e-4f);

    // A drag of 100 px right and 50 px up through the showroom's drag surface.
    auto* surface = engine::CreateGameObject("Drag")->AddComponent<KL_UIMobileDrag>();
    Runtime::RunFrames(1);
    // The test never assigns the camera to the drag surface; the surface has to find it by itself
    // during the frame just run.
    ASSERT_EQ(surface->showroomCamera.Get(), cam);
    // With the automatic orbit on, the angle would also change with time and the drag's share
    // could not be read off exactly.
    cam->ToggleAutoRotation(false);
    cam->orbitX = 0;
    cam->orbitY = 20;
    ui::PointerEventData drag;
    // Both axes turn by 0.2 per pixel, the vertical one reversed: 0 + 100 * 0.2 = 20 and 20 - 50 *
    // 0.2 = 10. Neither result touches a pitch limit, so clamping can't hide a wrong factor.
    drag.delta = {100, 50};
    surface->OnDrag(drag);
    EXPECT_FLOAT_EQ(cam->orbitX, 20);
    EXPECT_FLOAT_EQ(cam->orbitY, 10);
    Runtime::RunSeconds(1, 0.02);
    EXPECT_FLOAT_EQ(cam->orbitX, 20);  // the automatic orbit is off

    // A camera that has lost its target must stay where it is instead of following an empty
    // reference.
    cam->target.Reset();
    const Vector3 before = cam->transform().position();
    Runtime::RunFrames(5);
    EXPECT_EQ(cam->transform().position(), before);
}

TEST_F(Showroom, TheStripEasesHalfWayEachPhysicsStepAndSnaps) {
    auto* s = Strip(1000, 3000, 3, -1000, 1000);
    auto* container = s->carContainer->GetComponent<ui::RectTransform>();
    // The strip gets one frame to start before the test overwrites its target, flag and position.
    Runtime::RunFrames(1, 0.02);
    s->carContTargetX = -400;
    s->isChanged = true;
    container->SetAnchoredPosition({0, 0});
    // Each step covers half of the remaining way from 0 to -400. After the eighth, 1.5625 is left;
    // another half would give -399.21875, but the ninth must land exactly on -400. Without that
    // snap the strip would only creep closer and isChanged would stay set.
    const float expected[] = {-200, -300, -350, -375, -387.5f, -393.75f, -396.875f, -398.4375f, -400};
    for (int i = 0; i < 9; ++i) {
        Runtime::Frame(0.02);
        EXPECT_FLOAT_EQ(container->anchoredPosition().x, expected[i]) << "step " << i + 1;
    }
    EXPECT_FALSE(s->isChanged);
}

TEST_F(Showroom, TheStripStopsAtItsEnds) {
    // Entry centres at -1200, 0 and 1200: centring the first would pull the left end into view.
    auto* s = Strip(1000, 3000, 3, -1200, 1200);
    Runtime::RunFrames(1, 0.02);
    auto* entries = &s->carContainer->transform();
    struct Case {
        int entry;
        float target;
    } cases[] = {{0, 1000}, {1, 0}, {2, -1000}};
    // The container can move (3000 - 1000) / 2 = 1000 either way before an edge comes into view.
    // Centring the entry at -1200 asks for 1200 and is held at 1000, the middle one needs 0, and
    // the last is held at -1000. No frame runs here, so only the target is checked, not the
    // movement.
    for (const Case& c : cases) {
        s->PositionToCurrent(entries->GetChild(c.entry)->gameObject());
        EXPECT_FLOAT_EQ(s->carContTargetX, c.target) << c.entry;
        EXPECT_TRUE(s->isChanged);
    }
    // A container narrower than the view sits against the view's right end.
    auto* narrow = Strip(1000, 400, 2, -100, 200);
    Runtime::RunFrames(1, 0.02);
    narrow->PositionToCurrent(narrow->carContainer->transform().GetChild(0)->gameObject());
    // Centring this entry would ask for 100. At 300 the container's right edge is at 300 + 200 =
    // 500, which is half the view's width.
    EXPECT_FLOAT_EQ(narrow->carContTargetX, 300);
}

TEST_F(Showroom, ClickingAStripEntryShowsItsCarAndCentresIt) {
    // A high handled level keeps the unlock popups from opening over the menu, where they would
    // get in the way of the clicks.
    prefs::PlayerPrefs::SetInt("unlock_level_handled", 99);
    engine::SceneManager::LoadScene("Main Menu");
    Runtime::RunFrames(2);
    auto* menu = KL_MainMenuHandler::Instance();
    ASSERT_NE(menu, nullptr);
    auto* strip = engine::FindObjectOfType<KL_MenuCarScroller>();
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(ui::UI::ClickObject("CarSlot3"));
    EXPECT_EQ(menu->carIndex, 3);
    EXPECT_TRUE(menu->createdCars[3]->activeSelf());
    EXPECT_FALSE(menu->createdCars[0]->activeSelf());
    Runtime::RunSeconds(1);
    EXPECT_FALSE(strip->isChanged);
    // The strip has moved onto the entry (or as far as its end allows).
    auto* content = strip->carContainer->GetComponent<ui::RectTransform>();
    // Compared with the strip's own target rather than a fixed number, so the check holds
    // whichever end limit applies to this entry.
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, strip->carContTargetX);
    // Arrows change the car without moving the strip.
    const float x = content->anchoredPosition().x;
    ASSERT_TRUE(ui::UI::ClickObject("NextCarButton"));
    Runtime::RunFrames(5);
    EXPECT_EQ(menu->carIndex, 4);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, x);
}

// All three kinds share one timer, started by the first popup. The second and third open at 2 s,
// and by 3.05 s everything must be closed. Timers of their own, or a restart on each call, would
// keep the later two open until 5 s.
TEST_F(Showroom, PopupsCloseThreeSecondsAfterTheFirstOfThem) {
    prefs::PlayerPrefs::SetInt("unlock_level_handled", 99);
    engine::SceneManager::LoadScene("Main Menu");
    Runtime::RunFrames(2);
    auto* info = KL_UIInfoDisplayer::Instance();
    ASSERT_NE(info, nullptr);
    using K = KL_UIInfoDisplayer::InfoType;
    info->ShowInfo("Not Enough Coins", "short by 5", K::NotEnoughMoney);
    EXPECT_TRUE(info->notEnoughMoney->activeSelf());
    EXPECT_EQ(info->notEnoughMoneyDescText->text, "short by 5");
    Runtime::RunSeconds(2);
    info->ShowInfo("", "for your information", K::Info);
    info->ShowInfo("", "a reward", K::Rewarded);
    EXPECT_TRUE(info->info->activeSelf());
    EXPECT_EQ(info->infoDescText->text, "for your information");
    EXPECT_TRUE(info->reward->activeSelf());
    Runtime::RunSeconds(1.05);
    EXPECT_FALSE(info->notEnoughMoney->activeSelf());
    EXPECT_FALSE(info->info->activeSelf());
    EXPECT_FALSE(info->reward->activeSelf());
    // A kind outside the three shows nothing and closes nothing later.
    info->ShowInfo("", "?", static_cast<K>(7));
    EXPECT_FALSE(info->notEnoughMoney->activeSelf() || info->info->activeSelf() ||
                 info->reward->activeSelf());
    info->ShowInfo("", "again", K::NotEnoughMoney);
    // No time passes between showing and clicking, so it is the button that closes the popup and
    // not the timer.
    ASSERT_TRUE(ui::UI::ClickObject("InfoCloseButton"));
    EXPECT_FALSE(info->notEnoughMoney->activeSelf());
}

// Clockwise is the negative direction: 90 degrees a second for one second gives -90. The transform
// reports the same angle as 270, since Euler angles are read back between 0 and 360. At time scale
// 0 another second of frames must add nothing.
TEST_F(Showroom, TheSpinnerTurnsOnGameTime) {
    auto* spin = engine::CreateGameObject("Spinner")->AddComponent<KL_UI_Rotate_Object>();
    spin->RotationSpeed = 90;
    spin->ClockwiseRotation = true;
    Runtime::RunSeconds(1, 0.02);
    EXPECT_NEAR(spin->rotZ, -90, 0.01f);
    EXPECT_NEAR(spin->transform().eulerAngles().z, 270, 0.05f);
    engine::Time::SetTimeScale(0);
    Runtime::RunSeconds(1, 0.02);
    EXPECT_NEAR(spin->rotZ, -90, 0.01f);
}

TEST_F(Showroom, TheCanvasPublishesItsScale) {
    // The scale is static, so it is set to 0 first; a value left by an earlier canvas could
    // otherwise pass the check.
    KL_UICanvasUtils::scaleFactor = 0;
    ui::UI::SetScreenSize(2560, 1440);
    auto* canvas = engine::CreateGameObject("Canvas");
    canvas->AddComponent<ui::RectTransform>();
    canvas->AddComponent<ui::Canvas>();
    auto* child = ui::CreateUIObject("Utils", canvas);
    child->gameObject()->AddComponent<KL_UICanvasUtils>();
    Runtime::RunFrames(1);
    EXPECT_FLOAT_EQ(KL_UICanvasUtils::scaleFactor, 2);
    // The screen size is shared too and is put back, or later tests would lay out their canvases
    // at 2560 by 1440.
    ui::UI::SetScreenSize(1280, 720);
}

}  // namespace
