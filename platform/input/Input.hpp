#pragma once
// Keyboard, mouse (as touch), gamepad and tilt, read the way the game expects: held state, and
// down/up edges that last exactly one frame. SDL events and scripted input are queued and turned
// into the frame's state at the start of each frame.
//
// The named controls (stable; the car controller and the touch controls read these):
//   Axes       "Horizontal"  steer, -1 left .. 1 right   Left/A, Right/D; stick "leftx"
//              "Vertical"    throttle + / brake -         Up/W, Down/S; "righttrigger" - "lefttrigger"
//              "Throttle"    0 .. 1                       Up/W; "righttrigger"
//              "Brake"       0 .. 1                       Down/S; "lefttrigger"
//              "Tilt"        -1 .. 1, acceleration.x      Q, E; stick "rightx"; InjectTilt
//   Buttons    "Handbrake", "Jump"   Space; pad A
//              "Nitro"               Left Shift; pad B
//              "Horn"                H; pad X
//              "Camera"              C; pad Y
//              "Cancel"              Escape; pad Start
//              "Submit"              Return, Keypad Enter
// GetAxisRaw adds the keys (-1, 0 or 1), the pad axes and any injected value, clamped to the
// axis range. GetAxis eases keyboard input toward the raw value (3 per second, back to 0 at 3 per
// second, snapping to 0 first when the direction flips); analog input (pad or injected) is
// already smooth and passes straight through.
//
// Key names are SDL's ("Up", "W", "Space", "Left Shift", "Escape"), case-insensitive. Pad axes
// and buttons use SDL's game controller names ("leftx", "righttrigger", "a", "start"). Screen
// positions are pixels from the bottom-left corner, y up, like the UI's screen space.
#include <SDL.h>

#include <string>
#include <string_view>

#include "platform/engine/Math.hpp"

namespace input {

using engine::Vector2;
using engine::Vector3;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0};
    Vector2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

class Input {
  public:
    // Registers the frame step (BeforeFrame). Safe headless; Shutdown is safe without Initialize.
    static void Initialize();
    static void Shutdown();

    // Events and injected keys are ignored until Initialize.
    static void ProcessEvent(const SDL_Event& e);
    // Scripted input: a key by SDL name, an axis (a pad axis name or a named axis; the value holds
    // until changed) and the tilt (-1..1).
    static void InjectKey(std::string_view sdlKeyName, bool down);
    static void InjectAxis(std::string_view axisName, float value);
    static void InjectTilt(float value);

    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    // Any key, mouse button or pad button held / pressed this frame.
    static bool anyKey();
    static bool anyKeyDown();

    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    // The mouse stands for one finger (id 0); a touch screen's fingers follow from id 1.
    static int touchCount();
    static Touch GetTouch(int index);
    static Vector2 mousePosition();
    static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // The device's gravity in g: lying flat, face up, (0, 0, -1); tilt turns it about the long axis.
    static Vector3 acceleration();

    // Used to flip mouse positions when an event's window is unknown (headless, tests).
    static void SetScreenSize(int width, int height);

    // Forgets every held control, touch, axis and queued event.
    static void ResetState();
};

}  // namespace input
