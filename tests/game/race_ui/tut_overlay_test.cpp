// The tutorial overlay: five presses through its pictures, the finish event raised once, its
// listeners dropped whenever it switches off; and the tutorial race waiting for it.
#include <gtest/gtest.h>

#include "game/content/RaceInterface.hpp"
#include "game/race_ui/KL_UITut.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Animator.hpp"
#include "platform/ui/UIToolkit.hpp"
#include "tests/support/RaceTestScene.hpp"

using engine::Runtime;
using input::Input;

namespace {

// Holds an overlay that starts switched off, so each test chooses when it opens. Input is started
// once for the suite and only its state is reset between tests. The finish event is static and
// outlives the scene, so it is cleared both before and after each test; otherwise a listener could
// run with references to a finished test's locals.
class TutorialOverlay : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { Input::Initialize(); }
    static void TearDownTestSuite() { Input::Shutdown(); }
    void SetUp() override {
        race_test::FreshState();
        Input::ResetState();
        KL_UITut::onTutorialFinished.Clear();
        {
            engine::ConstructionScope scope;
            overlay = engine::CreateGameObject("Tutorial");
            anim = overlay->AddComponent<render::Animator>();
            // The animator gets one state per step name, so the tests can tell which picture is
            // showing by the name of its current state.
            for (auto name : KL_UITut::kSteps) anim->AddState({.name = std::string(name), .loop = true});
            tut = overlay->AddComponent<KL_UITut>();
            overlay->SetActive(false);
        }
        Runtime::Frame(race_test::kFrame);
    }
    void TearDown() override {
        Input::ResetState();
        Runtime::Reset();
        KL_UITut::onTutorialFinished.Clear();
    }
    // One press and release of a key, a frame each.
    static void Press(const char* key = "Space") {
        // The release gets its own frame so that the next call is a new press and not a key still
        // held; one call therefore moves the overlay by exactly one step.
        Input::InjectKey(key, true);
        Runtime::Frame(race_test::kFrame);
        Input::InjectKey(key, false);
        Runtime::Frame(race_test::kFrame);
    }
    engine::GameObject* overlay = nullptr;
    render::Animator* anim = nullptr;
    KL_UITut* tut = nullptr;
};

TEST_F(TutorialOverlay, FivePressesStepThroughAndFinishOnce) {
    int finished = 0;
    bool activeWhenRaised = false;
    // The overlay is switched on before anyone subscribes, the same order the other listener test
    // uses.
    overlay->SetActive(true);
    KL_UITut::onTutorialFinished.Subscribe([&] {
        ++finished;
        activeWhenRaised = overlay->activeSelf();
    });
    EXPECT_EQ(tut->state, 1);
    EXPECT_EQ(anim->GetCurrentState(), "01 - Gas Tutorial");
    Runtime::RunFrames(5);  // no press, no step
    EXPECT_EQ(tut->state, 1);

    // Four different keys show that the step is not tied to a particular one.
    const char* keys[] = {"Up", "Space", "Return", "A"};
    for (int i = 0; i < 4; ++i) {
        Press(keys[i]);
        // The state counts from 1 and kSteps from 0: after the first press (i = 0) the state is 2
        // and the picture is kSteps[1]. Four presses reach state 5, and the fifth closes the
        // overlay.
        EXPECT_EQ(tut->state, i + 2);
        EXPECT_EQ(anim->GetCurrentState(), KL_UITut::kSteps[i + 1]);
        EXPECT_EQ(finished, 0);
    }
    Press();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(activeWhenRaised) << "listeners run before the overlay switches off";
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(KL_UITut::onTutorialFinished.Empty());
    // A sixth press finds the overlay off and must not raise the event again.
    Press();
    EXPECT_EQ(finished, 1);
}

TEST_F(TutorialOverlay, SwitchedOffMidwayDropsListenersWithoutFinishing) {
    // Leaves from the first, the third and the last picture. After 4 presses the state is 5, one
    // press short of finishing, where a wrongly raised event is most likely to show.
    for (int steps : {0, 2, 4}) {
        int finished = 0;
        overlay->SetActive(true);
        KL_UITut::onTutorialFinished.Subscribe([&] { ++finished; });
        for (int i = 0; i < steps; ++i) Press();
        EXPECT_EQ(tut->state, steps + 1);
        overlay->SetActive(false);
        EXPECT_EQ(finished, 0);
        EXPECT_TRUE(KL_UITut::onTutorialFinished.Empty());
        // Back on: from the first picture, with nobody listening.
        overlay->SetActive(true);
        EXPECT_EQ(tut->state, 1);
        EXPECT_EQ(anim->GetCurrentState(), "01 - Gas Tutorial");
        // A full run after the reopening must close the overlay without reaching the dropped
        // listener. It also leaves the overlay off for the next round of the loop.
        for (int i = 0; i < 5; ++i) Press();
        EXPECT_EQ(finished, 0);
        EXPECT_FALSE(overlay->activeSelf());
    }
}

TEST_F(TutorialOverlay, ATapCountsAsAPress) {
    // Only this test needs the UI, so it starts and shuts it down itself.
    ui::UI::Initialize(nullptr, nullptr);
    overlay->SetActive(true);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 640;
    e.button.y = 360;
    // The tap enters as a raw SDL event, the path a real mouse press takes, instead of through
    // InjectKey. The button is never released here; the reset in TearDown clears it.
    Input::ProcessEvent(e);
    Runtime::Frame(race_test::kFrame);
    EXPECT_EQ(tut->state, 2);
    ui::UI::Shutdown();
}

// The tutorial race builds the overlay; the race waits for it, then counts down.
TEST(TutorialRace, WaitsForTheOverlayThenCountsDown) {
    // This test does not use the fixture, so it does its own setup and cleanup of the runtime and
    // input.
    race_test::FreshState();
    Input::Initialize();
    Input::ResetState();
    prefs::PlayerPrefs::SetInt("is.tutorial.level", 0);
    engine::SceneManager::Register(2, "Tutorial Test", [] {
        race_test::Scene s = race_test::Build();
        auto* canvas = ui::CreateUIObject("Race Canvas")->gameObject();
        canvas->AddComponent<ui::Canvas>();
        content::BuildRaceHud(*s.gph, *canvas);
    });
    engine::SceneManager::LoadScene(2);
    Runtime::Frame(race_test::kFrame);
    auto* gph = KL_GamePlayHandler::Instance();
    ASSERT_NE(gph, nullptr);
    ASSERT_TRUE(gph->isTutorial);
    ASSERT_TRUE(gph->gameplayTutorial);
    EXPECT_TRUE(gph->gameplayTutorial->activeSelf());
    // Six seconds is longer than the 4.2 s that are enough for the countdown below, so a race that
    // ignored the overlay would already have started.
    Runtime::RunSeconds(6);
    EXPECT_FALSE(gph->gameStarted) << "no countdown before the tutorial is done";
    // Five presses with a release after each, as in the fixture's Press, take the overlay through
    // to its end.
    for (int i = 0; i < 5; ++i) {
        Input::InjectKey("Space", true);
        Runtime::Frame(race_test::kFrame);
        Input::InjectKey("Space", false);
        Runtime::Frame(race_test::kFrame);
    }
    EXPECT_FALSE(gph->gameplayTutorial->activeSelf());
    Runtime::RunSeconds(4.2);
    EXPECT_TRUE(gph->gameStarted);
    Input::ResetState();
    Runtime::Reset();
    Input::Shutdown();
}

}  // namespace
