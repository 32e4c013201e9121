/*
 * Feeds the static Input class with hand-made SDL events and injected keys, axes and tilt, runs
 * engine frames, and reads back buttons, axes, touches and acceleration. The order is feed, Step,
 * then read, because edges and touch phases belong to a single frame and a second Step moves them
 * on. Input and the engine runtime are global state, so the fixture restarts both around each
 * test. Expected axis values are worked out from the 1/60 s frame and the 800 by 600 screen set in
 * SetUp.
 */
#include "platform/input/Input.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.hpp"

using input::Input;
using input::TouchPhase;

namespace {

// The easing numbers below depend on this frame length: an axis that moves 3 units a second moves
// 3 / 60 = 0.05 a frame.
constexpr double kDt = 1.0 / 60.0;

// What is read afterwards is the state of the last frame run. With frames above 1, an edge from
// the first of them has already passed.
void Step(int frames = 1) {
    engine::Runtime::RunFrames(frames, kDt);
}

// Only the key code is filled in; the scancode and modifiers stay zero from the initialiser.
SDL_Event Key(SDL_Keycode sym, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL_Event is a union whose motion and button members are laid out differently, so the position
// has to go into the member that matches the type. As in SDL, y counts down from the top of the
// window.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
    }
    return e;
}

// Counts the frames in which its Update saw the horn pressed and released.
class HornProbe : public engine::Component {
  public:
    int downs = 0, ups = 0, held = 0;
    void Update() override {
        // A bool adds 0 or 1, so these totals count frames, not events.
        downs += Input::GetButtonDown("Horn");
        ups += Input::GetButtonUp("Horn");
        held += Input::GetButton("Horn");
    }
};

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The runtime is emptied before Input starts on it, and TearDown goes the other way: Input
        // stops first, then the runtime is cleared.
        engine::Runtime::Reset();
        Input::Initialize();
        Input::SetScreenSize(800, 600);
    }
    void TearDown() override {
        Input::Shutdown();
        engine::Runtime::Reset();
    }
};

TEST_F(InputTest, KeyEdgesLastExactlyOneFrame) {
    auto* probe = engine::CreateGameObject("Probe")->AddComponent<HornProbe>();
    Input::ProcessEvent(Key(SDLK_h, true));
    Step();
    EXPECT_TRUE(Input::GetKeyDown("H"));
    // Key names match whatever their case.
    EXPECT_TRUE(Input::GetKeyDown("h"));
    EXPECT_TRUE(Input::GetKey("H"));
    EXPECT_TRUE(Input::anyKeyDown());
    Input::ProcessEvent(Key(SDLK_h, true, true));  // key repeat is not a new press
    Step();
    EXPECT_FALSE(Input::GetKeyDown("H"));
    EXPECT_TRUE(Input::GetKey("H"));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
    Step(3);
    Input::ProcessEvent(Key(SDLK_h, false));
    Step();
    EXPECT_TRUE(Input::GetKeyUp("H"));
    EXPECT_FALSE(Input::GetKey("H"));
    Step();
    EXPECT_FALSE(Input::GetKeyUp("H"));
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(probe->ups, 1);
    // The key is down in the first frame, the repeat frame and the three of Step(3): 1 + 1 + 3 =
    // 5. The frame of the release no longer counts as held.
    EXPECT_EQ(probe->held, 5);

    // A tap inside one frame gives both edges and leaves the key up.
    Input::InjectKey("Space", true);
    Input::InjectKey("Space", false);
    Step();
    // Keeping just the final state of the frame would lose this tap, since the key is up again
    // before the frame runs.
    EXPECT_TRUE(Input::GetButtonDown("Handbrake"));
    EXPECT_TRUE(Input::GetButtonUp("Handbrake"));
    EXPECT_FALSE(Input::GetButton("Handbrake"));
}

TEST_F(InputTest, DefaultControls) {
    struct Case {
        // Exactly one of button and axis is set in each row; the null one is skipped by the
        // checks.
        const char* key;
        const char* button;
        const char* axis;
        float raw;
    };
    // Similar keys can drive different controls: Down pulls Vertical to -1, while S pushes Brake
    // to +1.
    const Case cases[] = {
        {"Space", "Handbrake", nullptr, 0},  {"Space", "Jump", nullptr, 0},
        {"Left Shift", "Nitro", nullptr, 0}, {"H", "Horn", nullptr, 0},
        {"C", "Camera", nullptr, 0},         {"Escape", "Cancel", nullptr, 0},
        {"Return", "Submit", nullptr, 0},    {"Up", nullptr, "Vertical", 1},
        {"W", nullptr, "Throttle", 1},       {"Down", nullptr, "Vertical", -1},
        {"S", nullptr, "Brake", 1},          {"Left", nullptr, "Horizontal", -1},
        {"A", nullptr, "Horizontal", -1},    {"D", nullptr, "Horizontal", 1},
        {"Right", nullptr, "Horizontal", 1}, {"Q", nullptr, "Tilt", -1},
        {"E", nullptr, "Tilt", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Input::InjectKey(c.key, true);
        Step();
        if (c.button) {
            EXPECT_TRUE(Input::GetButton(c.button));
            EXPECT_TRUE(Input::GetButtonDown(c.button));
        }
        if (c.axis) {
            // Raw values jump to their full size in the first frame, so an exact comparison works
            // here.
            EXPECT_EQ(Input::GetAxisRaw(c.axis), c.raw);
        }
        Input::InjectKey(c.key, false);
        // An eased axis needs time to return to 0, and what is left of it would leak into the next
        // row. Horizontal takes 20 frames from full deflection, so 40 leaves room.
        Step(40);
        if (c.button) {
            EXPECT_FALSE(Input::GetButton(c.button));
        }
        if (c.axis) {
            EXPECT_EQ(Input::GetAxis(c.axis), 0);
        }
    }
    // Both throttle and brake keys cancel on the combined axis but not on their own.
    Input::InjectKey("W", true);
    Input::InjectKey("S", true);
    Step();
    // W adds 1 and S takes 1 away, giving 0.
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);
    EXPECT_EQ(Input::GetAxisRaw("Throttle"), 1);
    EXPECT_EQ(Input::GetAxisRaw("Brake"), 1);
}

TEST_F(InputTest, AxisEasesTowardRawAndSnapsBackOnReversal) {
    Input::InjectKey("Right", true);
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.05, 1e-4);
    Step(9);
    // Ten frames of 0.05 make 0.5.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5, 1e-4);
    Step(20);
    // Thirty frames would add up to 1.5, but the value stops at exactly 1.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
    Input::InjectKey("Right", false);
    Step(10);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    // Letting go eases back at the same rate: 1 - 10 * 0.05 = 0.5.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5, 1e-4);
    // Steering the other way starts from the centre, not from the right.
    Input::InjectKey("Left", true);
    Step();
    // Easing on from 0.5 would give 0.45 here; the snap to 0 first gives -0.05.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05, 1e-4);
    Step(30);
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1);
}

TEST_F(InputTest, GamepadAxesAndButtonsMapToTheNamedControls) {
    Input::InjectAxis("leftx", -0.5f);
    Input::InjectAxis("righttrigger", 0.8f);
    Input::InjectAxis("lefttrigger", 0.3f);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.5f);  // a stick is not eased
    // The triggers share the combined axis, throttle minus brake: 0.8 - 0.3 = 0.5.
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Throttle"), 0.8f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Brake"), 0.3f);

    // Stick events: full scale, and a small wobble inside the dead zone reads 0.
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // SDL reports sticks as signed 16-bit values, so 32767 is full right. The event also replaces
    // the -0.5 injected above.
    e.caxis.value = 32767;
    Input::ProcessEvent(e);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    // About 3000 / 32767 = 0.09 of the full travel.
    e.caxis.value = 3000;
    Input::ProcessEvent(e);
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);

    const std::pair<SDL_GameControllerButton, const char*> buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, "Handbrake"},  {SDL_CONTROLLER_BUTTON_B, "Nitro"},
        {SDL_CONTROLLER_BUTTON_X, "Horn"},       {SDL_CONTROLLER_BUTTON_Y, "Camera"},
        {SDL_CONTROLLER_BUTTON_START, "Cancel"},
    };
    for (auto [button, name] : buttons) {
        SCOPED_TRACE(name);
        SDL_Event b{};
        b.type = SDL_CONTROLLERBUTTONDOWN;
        b.cbutton.button = static_cast<Uint8>(button);
        Input::ProcessEvent(b);
        Step();
        EXPECT_TRUE(Input::GetButtonDown(name));
        b.type = SDL_CONTROLLERBUTTONUP;
        Input::ProcessEvent(b);
        Step();
        EXPECT_TRUE(Input::GetButtonUp(name));
        EXPECT_FALSE(Input::GetButton(name));
    }

    // A named axis can be driven directly; unknown names are reported once.
    Input::InjectAxis("Horizontal", 0.25f);
    Step();
    // The stick last read 0, so 0.25 can come from nothing but the direct injection.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.25f);
    // Has to exist before the unknown names are used, or their messages would not be captured.
    engine::LogCapture log;
    Input::InjectAxis("Sideways", 1);
    Input::InjectAxis("Sideways", 1);
    EXPECT_EQ(Input::GetAxis("Sideways"), 0);
    EXPECT_FALSE(Input::GetButton("Fly"));
    // Two injections and one read use the name, yet one message is logged.
    EXPECT_EQ(log.Count("Sideways"), 1);
    EXPECT_EQ(log.Count("Fly"), 1);
}

TEST_F(InputTest, MouseIsATouchWithPhases) {
    Input::ProcessEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    auto t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    // The screen is 600 high, so y = 600 - 50 = 550.
    EXPECT_EQ(t.position, input::Vector2(100, 550));  // from the bottom-left corner
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::anyKeyDown());

    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    Input::ProcessEvent(Mouse(SDL_MOUSEMOTION, 110, 55));
    Input::ProcessEvent(Mouse(SDL_MOUSEMOTION, 120, 60));
    Step();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, input::Vector2(120, 540));
    // Both motions fall into one frame and count as one move from the last frame's place: (120,
    // 540) - (100, 550) = (20, -10).
    EXPECT_EQ(t.deltaPosition, input::Vector2(20, -10));
    EXPECT_EQ(Input::mousePosition(), input::Vector2(120, 540));

    Input::ProcessEvent(Mouse(SDL_MOUSEBUTTONUP, 120, 60));
    Step();
    // A lifted touch stays listed for one more frame so that callers can see Ended; the next frame
    // drops it.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);

    // Moving without a button only moves the pointer; the right button is no touch.
    Input::ProcessEvent(Mouse(SDL_MOUSEMOTION, 300, 100));
    Input::ProcessEvent(Mouse(SDL_MOUSEBUTTONDOWN, 300, 100, SDL_BUTTON_RIGHT));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    // Input numbers the right button 1, whereas SDL's own constant for it is 3.
    EXPECT_TRUE(Input::GetMouseButton(1));

    // A touch screen's fingers come after the mouse.
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    // SDL finger ids can be any number, so Input hands out its own: 0 is the mouse and the first
    // finger gets 1.
    f.tfinger.fingerId = 77;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    Input::ProcessEvent(f);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // Finger positions are fractions of the window, with y from the top: 0.5 * 800 = 400 and 600 -
    // 0.25 * 600 = 450.
    EXPECT_EQ(Input::GetTouch(0).position, input::Vector2(400, 450));
    f.type = SDL_FINGERUP;
    Input::ProcessEvent(f);
    Step(2);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TiltDrivesTheAccelerometer) {
    // A level device reads straight down, even before a frame has run.
    EXPECT_EQ(Input::acceleration(), input::Vector3(0, 0, -1));
    Input::InjectTilt(0.6f);
    Step();
    input::Vector3 a = Input::acceleration();
    EXPECT_FLOAT_EQ(a.x, 0.6f);
    // The vector keeps length 1, so z = -sqrt(1 - 0.6 * 0.6) = -0.8.
    EXPECT_NEAR(a.z, -0.8f, 1e-5);
    EXPECT_NEAR(engine::Magnitude(a), 1, 1e-5);
    Input::InjectTilt(5);
    Step();
    // A tilt beyond the range is held at 1.
    EXPECT_FLOAT_EQ(Input::acceleration().x, 1);
    // The injected tilt is cleared first, so the next reading comes from the stick alone.
    Input::InjectTilt(0);
    Input::InjectAxis("rightx", -0.4f);
    Step();
    EXPECT_FLOAT_EQ(Input::acceleration().x, -0.4f);
    Input::InjectAxis("rightx", 0);
    Step(10);  // let go, it settles back to level
    EXPECT_EQ(Input::acceleration().x, 0);
    // The keys lean the device over gradually.
    Input::InjectKey("Q", true);
    Step(10);
    // Q pulls Tilt towards -1 at 0.05 a frame, which makes -0.5 after ten.
    EXPECT_NEAR(Input::acceleration().x, -0.5f, 1e-4);
}

TEST_F(InputTest, LosingFocusReleasesEverything) {
    Input::InjectKey("W", true);
    Input::ProcessEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    Step();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Input::ProcessEvent(e);
    Step();
    EXPECT_FALSE(Input::GetKey("W"));
    // Losing focus acts as a real release: the key gets its up edge and the touch its Ended phase,
    // so code waiting for either is not left hanging.
    EXPECT_TRUE(Input::GetKeyUp("W"));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ShutdownStopsTheFrameStepAndIsSafeTwice) {
    // With TearDown, Shutdown runs once more at the end of the test, after Input has been started
    // again.
    Input::Shutdown();
    Input::Shutdown();
    engine::LogCapture log;
    Input::InjectKey("W", true);
    Step();
    // With the frame step stopped, the injected key does not become a held one.
    EXPECT_FALSE(Input::GetKey("W"));
    EXPECT_FALSE(Input::GetButton("Horn"));  // the names are known even before start-up
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_EQ(log.Text(), "");
    Input::Initialize();
    Input::InjectKey("W", true);
    Step();
    EXPECT_TRUE(Input::GetKey("W"));
}

}  // namespace
