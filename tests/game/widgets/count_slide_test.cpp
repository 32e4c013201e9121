// The count-up label and the slide-in element: real-time speeds, parsing, chains, sounds.
#include <gtest/gtest.h>

#include "game/data/KL_KorvelProperties.hpp"
#include "game/widgets/KL_UIButtonSlideAnimation.hpp"
#include "game/widgets/KL_UICountAnimation.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

using engine::Runtime;
using engine::Vector2;

namespace {

// Sixty frames make one second of real time, so the frame counts below convert directly into
// durations.
constexpr double kFrame = 1.0 / 60.0;

// Each test starts from an empty scene with preferences held in memory, so stored settings neither
// affect a run nor get changed by it. TearDown sets the time scale again because some tests pause
// the game with a scale of 0.
class Widgets : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        prefs::PlayerPrefs::UseInMemory();
        prefs::PlayerPrefs::DeleteAll();
        engine::Time::SetTimeScale(1);
    }
    void TearDown() override {
        Runtime::Reset();
        engine::Time::SetTimeScale(1);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Runtime::Frame(kFrame);
    }
    // The condition is tested before each frame, so one already met returns 0. The limit of 1000
    // frames, about 16.7 seconds, keeps an animation that never ends from hanging the run; the
    // checks on the count or the final state then fail.
    static int FramesUntil(const std::function<bool()>& done, int limit = 1000) {
        int n = 0;
        while (!done() && n < limit) {
            Runtime::Frame(kFrame);
            ++n;
        }
        return n;
    }
    static void Camera() {
        auto* cam = engine::CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<render::Camera>();
    }
    // A label with a count-up widget, counting from its enable step on.
    static KL_UICountAnimation* CountLabel(const std::string& text, engine::GameObject* parent = nullptr) {
        engine::ConstructionScope scope;
        auto* rt = ui::CreateUIObject("Count", parent);
        rt->gameObject()->AddComponent<ui::Text>()->text = text;
        return rt->gameObject()->AddComponent<KL_UICountAnimation>();
    }
    static const std::string& TextOf(KL_UICountAnimation* c) { return c->GetComponent<ui::Text>()->text; }
};

TEST_F(Widgets, ParsesLabelsLikeTheGameShowsThem) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // Commas after a digit are dropped and a minus may trail, but a leading comma, a second point
    // or a lone sign makes the text no number. The empty optional keeps that apart from a real 0.
    for (const Case& c : {Case{"1,250", 1250.0f}, Case{"  42 ", 42.0f}, Case{"-3.5", -3.5f},
                          Case{"7-", -7.0f}, Case{"+12", 12.0f}, Case{"1,000,000.5", 1000000.5f},
                          Case{"", std::nullopt}, Case{"abc", std::nullopt}, Case{"1.2.3", std::nullopt},
                          Case{"-", std::nullopt}, Case{",5", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KL_UICountAnimation::ParseNumber(c.text), c.value);
    }
}

TEST_F(Widgets, CountsUpAThousandARealSecondAlsoWhilePaused) {
    auto* count = CountLabel("1,250");
    count->GetNumber();
    EXPECT_EQ(TextOf(count), "0");
    EXPECT_EQ(count->originalValue, 1250);
    // A scale of 0 stops game time, so a count that goes on must be using real time. 30 frames are
    // 0.5 s, or 500 at a thousand a second; the full 1250 takes 75 frames.
    engine::Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(TextOf(count), "500");
    int n = FramesUntil([&] { return count->endedAnimation; });
    EXPECT_NEAR(30 + n, 75, 1);  // 1.25 s
    EXPECT_EQ(TextOf(count), "1250");
    EXPECT_FALSE(count->enabled());
}

TEST_F(Widgets, UpdateNumberGoesOnFromTheLastValueOrJumpsDown) {
    auto* count = CountLabel("1000");
    count->GetNumber();
    FramesUntil([&] { return count->endedAnimation; });
    // The second count sets off from 1000 and not from 0: one second brings it to 2000 and another
    // to 3000.
    count->UpdateNumber(3000);
    EXPECT_TRUE(count->enabled());
    Frames(60);
    EXPECT_EQ(TextOf(count), "2000");
    int n = FramesUntil([&] { return count->endedAnimation; });
    EXPECT_NEAR(n, 60, 1);
    // A target below the shown value is not counted down to; the next frame shows it and ends the
    // animation.
    count->UpdateNumber(10);
    Frames(1);
    EXPECT_EQ(TextOf(count), "10");
    EXPECT_TRUE(count->endedAnimation);
}

TEST_F(Widgets, ALabelWithoutANumberCountsToZero) {
    auto* count = CountLabel("n/a");
    // Text that is no number gives a target of 0, so the widget ends within two frames and
    // whatever waits on endedAnimation is not held up.
    count->GetNumber();
    Frames(2);
    EXPECT_EQ(TextOf(count), "0");
    EXPECT_TRUE(count->endedAnimation);
}

TEST_F(Widgets, CountingSoundLoopsOnTheCameraIgnoringThePauseAndStopsAtTheEnd) {
    auto* props = KL_KorvelProperties::Instance();
    ASSERT_NE(props, nullptr);
    // Without a clip name there would be no sound to look for, so the test stops here.
    ASSERT_FALSE(props->countingPointsAudioClip.empty());
    Camera();
    auto* count = CountLabel("300");
    count->GetNumber();
    auto* sound = count->countingAudioSource.Get();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->ignoreListenerPause);
    EXPECT_TRUE(sound->ignoreListenerVolume);
    EXPECT_TRUE(sound->loop);
    EXPECT_EQ(sound->gameObject()->name, props->countingPointsAudioClip);
    Frames(2);
    EXPECT_TRUE(sound->isPlaying());
    FramesUntil([&] { return count->endedAnimation; });
    // By the end the sound may be gone or just stopped, so the handle is read again and both are
    // accepted.
    if (auto* s = count->countingAudioSource.Get()) {
        EXPECT_FALSE(s->isPlaying());
    }
    // A second label takes the sound already in the scene, while it lasts.
    auto* again = CountLabel("5");
    if (count->countingAudioSource) {
        EXPECT_EQ(again->countingAudioSource.Get(), count->countingAudioSource.Get());
    }
}

TEST_F(Widgets, SlideFromTopArrivesAfterAQuarterSecondOfRealTime) {
    KL_UIButtonSlideAnimation* slide;
    ui::RectTransform* rt;
    {
        engine::ConstructionScope scope;
        rt = ui::CreateUIObject("Row");
        rt->SetAnchoredPosition({0, -200});
        slide = rt->gameObject()->AddComponent<KL_UIButtonSlideAnimation>();
        slide->slideFrom = KL_UIButtonSlideAnimation::SlideFrom::Top;
    }
    // By the time the scope closes, the widget has stored the laid-out place and moved the element
    // to its start, before Animate is called.
    EXPECT_EQ(slide->originalPosition, Vector2(0, -200));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(0, 1000));
    engine::Time::SetTimeScale(0);
    slide->Animate();
    int n = FramesUntil([&] { return slide->endedAnimation; });
    // From 1000 down to -200 is 1200 units, which at 5000 a second takes 0.24 s.
    EXPECT_NEAR(n * kFrame, 0.24, 1.5 * kFrame);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(0, -200));
    EXPECT_FALSE(slide->enabled());
}

TEST_F(Widgets, StartSides) {
    struct Case {
        KL_UIButtonSlideAnimation::SlideFrom from;
        Vector2 start;
    };
    using S = KL_UIButtonSlideAnimation::SlideFrom;
    // A slide replaces one coordinate and keeps the other, so Left gives x -2000 with y still 30.
    // A value outside the enum leaves the element where it was laid out.
    for (const Case& c : {Case{S::Left, {-2000, 30}}, Case{S::Right, {2000, 30}}, Case{S::Top, {10, 1000}},
                          Case{S::Buttom, {10, -1000}}, Case{static_cast<S>(7), {10, 30}}}) {
        ui::RectTransform* rt;
        {
            engine::ConstructionScope scope;
            rt = ui::CreateUIObject("Row");
            rt->SetAnchoredPosition({10, 30});
            rt->gameObject()->AddComponent<KL_UIButtonSlideAnimation>()->slideFrom = c.from;
        }
        Runtime::Frame(kFrame);  // not animating: it stays at its start
        EXPECT_EQ(rt->anchoredPosition(), c.start);
    }
}

TEST_F(Widgets, AChainedElementWaitsForThePreviousOneAndItsCount) {
    KL_UIButtonSlideAnimation *first, *second;
    KL_UICountAnimation* count;
    {
        engine::ConstructionScope scope;
        auto* a = ui::CreateUIObject("First");
        first = a->gameObject()->AddComponent<KL_UIButtonSlideAnimation>();
        auto* label = ui::CreateUIObject("Number", a->gameObject());
        label->gameObject()->AddComponent<ui::Text>()->text = "600";
        count = label->gameObject()->AddComponent<KL_UICountAnimation>();
        count->SetEnabled(false);  // started by its slide when it arrives
        auto* b = ui::CreateUIObject("Second");
        second = b->gameObject()->AddComponent<KL_UIButtonSlideAnimation>();
        second->playWhenThisEnds = first;
    }
    count->GetNumber();
    first->Animate();
    second->Animate();
    const Vector2 secondStart = second->rect->anchoredPosition();
    // Arriving is not ending: the first element holds back endedAnimation until the number inside
    // it has counted, and the second waits for that flag.
    FramesUntil([&] { return first->rect->anchoredPosition() == first->originalPosition; });
    EXPECT_FALSE(first->endedAnimation);  // its number has not counted yet
    EXPECT_EQ(second->rect->anchoredPosition(), secondStart);
    count->SetEnabled(true);  // counts from the slide's Count call
    int n = FramesUntil([&] { return first->endedAnimation; });
    // The count to 600 at a thousand a second takes 0.6 s, about 36 frames.
    EXPECT_NEAR(n * kFrame, 0.6, 2 * kFrame);
    // It sets off in the frame the count ends, at most one step on.
    EXPECT_LE(second->rect->anchoredPosition().x - secondStart.x, 5000 * kFrame + 0.01);
    FramesUntil([&] { return second->endedAnimation; });
    EXPECT_EQ(second->rect->anchoredPosition(), second->originalPosition);
}

TEST_F(Widgets, ActWhenEnabledSlidesEachTimeItIsShown) {
    KL_UIButtonSlideAnimation* slide;
    {
        engine::ConstructionScope scope;
        auto* rt = ui::CreateUIObject("Button");
        slide = rt->gameObject()->AddComponent<KL_UIButtonSlideAnimation>();
        slide->slideFrom = KL_UIButtonSlideAnimation::SlideFrom::Buttom;
        slide->actWhenEnabled = true;
    }
    FramesUntil([&] { return slide->endedAnimation; });
    EXPECT_TRUE(slide->enabled());  // keeps its step
    slide->gameObject()->SetActive(false);
    // Showing the element again has to put it back at its start and clear the flag before the next
    // frame, or it would appear at rest first and anything chained to it would take it as
    // finished.
    slide->gameObject()->SetActive(true);
    EXPECT_EQ(slide->rect->anchoredPosition(), Vector2(0, -1000));
    EXPECT_FALSE(slide->endedAnimation);
    FramesUntil([&] { return slide->endedAnimation; });
    EXPECT_EQ(slide->rect->anchoredPosition(), Vector2(0, 0));
}

}  // namespace
