/*
 * Turns SDL events and injected input into state that the game polls. Key, button and pointer
 * events are queued as they arrive; before each frame the registered system runs Step, which
 * applies the pointers, then the control queue, then smooths the axes, so held, down and up hold
 * still until the next step. Pad and injected axis values skip the queue and go straight into the
 * shared State. Initialize has to come first, as events and injected keys are dropped without it.
 */
#include "platform/input/Input.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/engine/Format.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Runtime.hpp"
#include "platform/engine/Time.hpp"

namespace input {
namespace {

constexpr float kStickDeadZone = 0.15f;
constexpr float kTriggerDeadZone = 0.05f;

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
    // can hold.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Controls are keyed "k:<key name>", "p:<pad button>", "m:<mouse button>".
struct Control {
    // Down and up last for one step. A press and release queued for the same step leave both set
    // and held false.
    bool held = false, down = false, up = false;
};

// Define fills these by position, so the order of the fields matters. Sensitivity is the speed
// towards a pressed direction and gravity the speed back to rest, in units per second: at 3, full
// travel takes a third of a second.
struct AxisDef {
    std::vector<std::string> positive, negative;                // controls
    std::vector<std::pair<SDL_GameControllerAxis, float>> pad;  // pad axis and its sign
    float min = -1, max = 1;
    float sensitivity = 3, gravity = 3;
    bool snap = true;
    float value = 0;  // smoothed
};

struct QueuedControl {
    std::string control;
    bool down;
};

enum class PointerKind { Down, Up, Move };
struct QueuedPointer {
    PointerKind kind;
    int finger;  // 0 the mouse; 1.. touch screen fingers
    int button;  // mouse button for the mouse
    Vector2 position;
};

struct State {
    bool initialized = false;
    std::unordered_map<std::string, Control> controls;
    std::vector<QueuedControl> queue;
    std::vector<QueuedPointer> pointers;
    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, std::vector<std::string>, std::less<>> buttons;
    std::map<std::string, AxisDef, std::less<>> axes;
    float pad[SDL_CONTROLLER_AXIS_MAX] = {};
    std::map<std::string, float, std::less<>> injected;  // by axis name
    std::vector<Touch> touches;
    std::map<int64_t, int> fingerIds;  // touch screen finger -> our id
    Vector2 mouse{0};
    int screenW = 1280, screenH = 720;
    std::vector<SDL_GameController*> pads;
    std::set<std::string, std::less<>> reported;
};

void Define(State& s);

// The state is never deleted, so code that runs during static destruction can still reach it.
// Define gets it as an argument because calling S() from inside this initializer would enter it
// again.
State& S() {
    static auto* s = [] {
        auto* st = new State();
        Define(*st);
        return st;
    }();
    return *s;
}

void Define(State& s) {
    s.buttons = {
        {"Handbrake", {"k:space", "p:a"}},
        {"Jump", {"k:space", "p:a"}},
        {"Nitro", {"k:left shift", "p:b"}},
        {"Horn", {"k:h", "p:x"}},
        {"Camera", {"k:c", "p:y"}},
        {"Cancel", {"k:escape", "p:start"}},
        {"Submit", {"k:return", "k:keypad enter"}},
    };
    s.axes.clear();
    s.axes["Horizontal"] = {{"k:right", "k:d"}, {"k:left", "k:a"}, {{SDL_CONTROLLER_AXIS_LEFTX, 1.0f}}};
    // The triggers carry opposite signs, so pulling both fully gives 0.
    s.axes["Vertical"] = {
        {"k:up", "k:w"},
        {"k:down", "k:s"},
        {{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f}, {SDL_CONTROLLER_AXIS_TRIGGERLEFT, -1.0f}}};
    // The trailing 0 and 1 are the range: this axis and the next are one-sided and have no
    // negative keys.
    s.axes["Throttle"] = {{"k:up", "k:w"}, {}, {{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f}}, 0, 1};
    s.axes["Brake"] = {{"k:down", "k:s"}, {}, {{SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f}}, 0, 1};
    s.axes["Tilt"] = {{"k:e"}, {"k:q"}, {{SDL_CONTROLLER_AXIS_RIGHTX, 1.0f}}};
}

void ReportOnce(State& s, const std::string& what) {
    // The insert succeeds only the first time, so a bad name asked for in every frame logs a
    // single line.
    if (s.reported.insert(what).second) engine::Log::Warning("input: " + what);
}

const Control* Find(const std::string& id) {
    auto& c = S().controls;
    auto it = c.find(id);
    // Entries appear when Step first applies an event for a control, so one that was never touched
    // gives null, which callers read as not held.
    return it == c.end() ? nullptr : &it->second;
}

bool Held(const std::string& id) {
    auto* c = Find(id);
    return c && c->held;
}

float DeadZone(float v, float dz) {
    float a = std::fabs(v);
    if (a < dz) return 0;
    // Rescales what lies beyond the dead zone so the value grows from 0 without a jump: with a
    // zone of 0.15, 0.575 gives 0.425 / 0.85 = 0.5. The sign is put back at the end.
    return std::copysign(std::min(1.0f, (a - dz) / (1 - dz)), v);
}

Vector2 FlipY(float x, float y, Uint32 windowId) {
    State& s = S();
    // The stored screen height serves when the event's window can't be found.
    int h = s.screenH;
    if (windowId && SDL_WasInit(SDL_INIT_VIDEO))
        if (SDL_Window* w = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(w, nullptr, &h);
    // SDL counts y down from the top, the game up from the bottom: 20 in a window 720 high becomes
    // 700.
    return {x, static_cast<float>(h) - y};
}

struct AxisParts {
    float digital = 0, analog = 0;
};
AxisParts Parts(const State& s, const AxisDef& a, std::string_view name) {
    AxisParts p;
    // Stops at the first held key, so two keys bound to the same direction still count as 1;
    // opposite directions cancel to 0.
    for (auto& c : a.positive)
        if (Held(c)) {
            p.digital += 1;
            break;
        }
    for (auto& c : a.negative)
        if (Held(c)) {
            p.digital -= 1;
            break;
        }
    // Sums the pad axes and any injected value without a limit; callers clamp to the axis range.
    for (auto& [axis, sign] : a.pad) p.analog += s.pad[axis] * sign;
    if (auto it = s.injected.find(name); it != s.injected.end()) p.analog += it->second;
    return p;
}

void ApplyPointers(State& s) {
    // Last frame's ended touches are gone; the rest hold still until they move.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    s.touches.end());
    // Deltas restart at zero here because the moves below add to them.
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0);
    }
    auto touch = [&](int id) -> Touch* {
        // Ended touches are passed over, so a pointer that lifts and lands again within one step
        // starts a second touch.
        for (auto& t : s.touches)
            if (t.fingerId == id && t.phase != TouchPhase::Ended) return &t;
        return nullptr;
    };
    for (const auto& p : s.pointers) {
        if (p.finger == 0) s.mouse = p.position;
        // Only the left mouse button acts as a touch; the others are controls alone.
        const bool primary = p.finger != 0 || p.button == 0;
        switch (p.kind) {
            case PointerKind::Down:
                // Mouse buttons go on to the control queue, which is why Step applies the pointers
                // before it drains that queue.
                if (p.finger == 0) s.queue.push_back({"m:" + std::to_string(p.button), true});
                if (primary && !touch(p.finger))
                    s.touches.push_back({p.finger, p.position, Vector2(0), TouchPhase::Began, 1});
                break;
            case PointerKind::Up:
                if (p.finger == 0) s.queue.push_back({"m:" + std::to_string(p.button), false});
                if (primary)
                    if (Touch* t = touch(p.finger)) {
                        // Adds up over a step: moves from 10 to 13 and then to 18 leave a delta of
                        // 8.
                        t->deltaPosition += p.position - t->position;
                        t->position = p.position;
                        t->phase = TouchPhase::Ended;
                    }
                break;
            case PointerKind::Move:
                // A mouse moving with no left button down has no touch, so only its stored
                // position changes.
                if (Touch* t = touch(p.finger)) {
                    t->deltaPosition += p.position - t->position;
                    t->position = p.position;
                    // A touch that moves in its first step stays Began, so its start is not
                    // hidden.
                    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                }
                break;
        }
    }
    s.pointers.clear();
}

void Step() {
    State& s = S();
    // Has to come before the queue is applied, or the edges set below would be lost.
    for (auto& [id, c] : s.controls) c.down = c.up = false;
    ApplyPointers(s);
    for (const auto& q : s.queue) {
        Control& c = s.controls[q.control];
        // Only a real change of state makes an edge: a second press of a held control does
        // nothing, nor does a release of one that is up.
        if (q.down && !c.held) {
            c.held = true;
            c.down = true;
        } else if (!q.down && c.held) {
            c.held = false;
            c.up = true;
        }
    }
    s.queue.clear();

    // Unscaled time keeps the axes responding while the game's time scale is 0.
    const float dt = engine::Time::unscaledDeltaTime();
    for (auto& [name, a] : s.axes) {
        AxisParts p = Parts(s, a, name);
        // Analog input sets the value directly, since a stick already moves gradually; only key
        // input is smoothed.
        if (std::fabs(p.analog) > 1e-4f) {
            a.value = std::clamp(p.digital + p.analog, a.min, a.max);
            continue;
        }
        float target = std::clamp(p.digital, a.min, a.max);
        // Reversing starts from rest: at 0.6 with the opposite key pressed, the value drops to 0
        // and heads for -1 from there.
        if (a.snap && target != 0 && a.value != 0 && (target > 0) != (a.value > 0)) a.value = 0;
        // With a delta of 0.02 and a speed of 3, the value moves by 0.06 at most.
        a.value = engine::mathf::MoveTowards(a.value, target, (target != 0 ? a.sensitivity : a.gravity) * dt);
    }
}

// Queues releases instead of clearing, so the next step reports ordinary up edges and ended
// touches. Pad axes have no edges and drop to 0 at once; injected values stay.
void ReleaseAll(State& s) {
    for (auto& [id, c] : s.controls)
        if (c.held) s.queue.push_back({id, false});
    for (auto& t : s.touches)
        if (t.phase != TouchPhase::Ended) s.pointers.push_back({PointerKind::Up, t.fingerId, 0, t.position});
    for (float& v : s.pad) v = 0;
}

class InputSystem : public engine::System {
  public:
    int Order() const override { return -100; }
    void BeforeFrame() override { Step(); }
};
// The runtime is given this object's address, so it has static lifetime; Shutdown takes it out
// again.
InputSystem g_system;

void ClosePads(State& s) {
    for (auto* p : s.pads) SDL_GameControllerClose(p);
    s.pads.clear();
}

}  // namespace

void Input::Initialize() {
    State& s = S();
    // A repeated call first undoes the earlier one, so the system is not added twice.
    if (s.initialized) Shutdown();
    ResetState();
    s.initialized = true;
    engine::Runtime::AddSystem(&g_system);
}

void Input::Shutdown() {
    State& s = S();
    ClosePads(s);
    if (s.initialized) engine::Runtime::RemoveSystem(&g_system);
    s.initialized = false;
}

// Forgets held controls and touches without any up edge, unlike ReleaseAll, and restores the
// default bindings. Open pads, the screen size and the names already reported stay.
void Input::ResetState() {
    State& s = S();
    s.controls.clear();
    s.queue.clear();
    s.pointers.clear();
    s.touches.clear();
    s.fingerIds.clear();
    s.injected.clear();
    for (float& v : s.pad) v = 0;
    s.mouse = Vector2(0);
    Define(s);
}

void Input::ProcessEvent(const SDL_Event& e) {
    State& s = S();
    if (!s.initialized) return;  // nothing would turn the queue into state
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat from a held key is not a new press.
            if (e.key.repeat) break;
            s.queue.push_back({"k:" + Lower(SDL_GetKeyName(e.key.keysym.sym)), e.type == SDL_KEYDOWN});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry these
            // SDL numbers left, middle and right 1, 2 and 3, while the game uses 0 for left, 1 for
            // right and 2 for middle. Further buttons shift down by one, so 4 becomes 3.
            int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : e.button.button - 1;
            s.pointers.push_back(
                {e.type == SDL_MOUSEBUTTONDOWN ? PointerKind::Down : PointerKind::Up, 0, button,
                 FlipY(static_cast<float>(e.button.x), static_cast<float>(e.button.y), e.button.windowID)});
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            s.pointers.push_back(
                {PointerKind::Move, 0, 0,
                 FlipY(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), e.motion.windowID)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            auto it = s.fingerIds.find(e.tfinger.fingerId);
            int id;
            if (it != s.fingerIds.end()) {
                id = it->second;
            } else {
                // Takes one more than the highest id in use, starting from 1 because 0 is the
                // mouse: with 1 and 3 down, the next finger is 4.
                id = 1;
                for (auto& [f, used] : s.fingerIds) id = std::max(id, used + 1);
                s.fingerIds[e.tfinger.fingerId] = id;
            }
            // SDL gives finger positions as fractions from the top left, so y of 0.25 on a height
            // of 720 becomes 540.
            Vector2 pos{e.tfinger.x * static_cast<float>(s.screenW),
                        (1 - e.tfinger.y) * static_cast<float>(s.screenH)};
            PointerKind k = e.type == SDL_FINGERDOWN ? PointerKind::Down
                            : e.type == SDL_FINGERUP ? PointerKind::Up
                                                     : PointerKind::Move;
            s.pointers.push_back({k, id, 0, pos});
            // The id was already copied into the queue entry, so the mapping can go; the finger's
            // next contact is given an id afresh.
            if (k == PointerKind::Up) s.fingerIds.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
            // Guards the array index below.
            if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) break;
            float v = static_cast<float>(e.caxis.value) / 32767.0f;
            bool trigger =
                axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
            // The lowest SDL value, -32768, divides to just under -1, hence the clamp.
            s.pad[axis] = DeadZone(std::clamp(v, -1.0f, 1.0f), trigger ? kTriggerDeadZone : kStickDeadZone);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* n = SDL_GameControllerGetStringForButton(
                    static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                s.queue.push_back({"p:" + Lower(n), e.type == SDL_CONTROLLERBUTTONDOWN});
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
                // In this event the number is a device index; it is turned into an instance id to
                // see whether that pad is already open. The result is null when it is not.
                SDL_Joystick* existing =
                    SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(e.cdevice.which));
                bool open = false;
                for (auto* p : s.pads) open = open || SDL_GameControllerGetJoystick(p) == existing;
                if (!open)
                    if (auto* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                        s.pads.push_back(pad);
                        engine::Log::Info(std::string("input: gamepad ") +
                                          (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
                    }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = std::find_if(s.pads.begin(), s.pads.end(), [&](SDL_GameController* p) {
                // On removal the event carries the instance id, not the device index used when a
                // pad is added.
                return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == e.cdevice.which;
            });
            if (it != s.pads.end()) {
                SDL_GameControllerClose(*it);
                s.pads.erase(it);
            }
            // All pads share these values, so they are zeroed together; another pad's axis returns
            // with its next motion event.
            for (float& v : s.pad) v = 0;
            // A removed pad can't send its own releases, so they are queued here for the held pad
            // buttons.
            for (auto& [id, c] : s.controls)
                if (c.held && id.rfind("p:", 0) == 0) s.queue.push_back({id, false});
            break;
        }
        case SDL_WINDOWEVENT:
            // Keys released while another window had focus would otherwise stay down.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll(s);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SetScreenSize(e.window.data1, e.window.data2);
            break;
        default:
            break;
    }
}

void Input::InjectKey(std::string_view sdlKeyName, bool down) {
    State& s = S();
    if (!s.initialized) return;
    std::string name(sdlKeyName);
    if (SDL_GetKeyFromName(name.c_str()) == SDLK_UNKNOWN)
        ReportOnce(s, "unknown key name '" + engine::Printable(name) + "'");
    // An unknown name is reported but still queued, so GetKey with that name sees it.
    s.queue.push_back({"k:" + Lower(name), down});
}

void Input::InjectAxis(std::string_view axisName, float value) {
    State& s = S();
    std::string name(axisName);
    // NaN would pass through the clamps and settle in the axis value.
    if (!std::isfinite(value)) value = 0;
    // Names of pad axes are tried first, then those of game axes. Pad values given here skip the
    // dead zone.
    SDL_GameControllerAxis pad = SDL_GameControllerGetAxisFromString(Lower(name).c_str());
    if (pad != SDL_CONTROLLER_AXIS_INVALID) {
        bool trigger = pad == SDL_CONTROLLER_AXIS_TRIGGERLEFT || pad == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        s.pad[pad] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    } else if (s.axes.count(name)) {
        // Stays in force until it is replaced or the state is reset. It is stored as given, and
        // the axis range is applied when it is read.
        s.injected[name] = value;
    } else {
        ReportOnce(s, "unknown axis '" + engine::Printable(name) + "'");
    }
}

void Input::InjectTilt(float value) {
    if (!std::isfinite(value)) value = 0;
    S().injected["Tilt"] = std::clamp(value, -1.0f, 1.0f);
}

bool Input::GetKey(std::string_view name) {
    return Held("k:" + Lower(name));
}
bool Input::GetKeyDown(std::string_view name) {
    auto* c = Find("k:" + Lower(name));
    return c && c->down;
}
bool Input::GetKeyUp(std::string_view name) {
    auto* c = Find("k:" + Lower(name));
    return c && c->up;
}

bool Input::anyKey() {
    // Mouse and pad buttons share this map with the keys, so they count as well.
    for (auto& [id, c] : S().controls)
        if (c.held) return true;
    return false;
}

bool Input::anyKeyDown() {
    for (auto& [id, c] : S().controls)
        if (c.down) return true;
    // Fingers create no control, so a new touch has to be looked for separately.
    for (auto& t : S().touches)
        if (t.phase == TouchPhase::Began) return true;
    return false;
}

namespace {
template <class F>
bool AnyOfButton(std::string_view name, F test) {
    State& s = S();
    auto it = s.buttons.find(name);
    if (it == s.buttons.end()) {
        ReportOnce(s, "unknown button '" + engine::Printable(name) + "'");
        return false;
    }
    // One matching control is enough, so a button can report down while another key bound to it is
    // already held.
    for (auto& id : it->second)
        if (auto* c = Find(id); c && test(*c)) return true;
    return false;
}
}  // namespace

bool Input::GetButton(std::string_view name) {
    return AnyOfButton(name, [](const Control& c) { return c.held; });
}
bool Input::GetButtonDown(std::string_view name) {
    return AnyOfButton(name, [](const Control& c) { return c.down; });
}
bool Input::GetButtonUp(std::string_view name) {
    return AnyOfButton(name, [](const Control& c) { return c.up; });
}

float Input::GetAxis(std::string_view name) {
    State& s = S();
    auto it = s.axes.find(name);
    if (it == s.axes.end()) {
        ReportOnce(s, "unknown axis '" + engine::Printable(name) + "'");
        return 0;
    }
    // The smoothed value from the last step, the same for the whole frame.
    return it->second.value;
}

float Input::GetAxisRaw(std::string_view name) {
    State& s = S();
    auto it = s.axes.find(name);
    if (it == s.axes.end()) {
        ReportOnce(s, "unknown axis '" + engine::Printable(name) + "'");
        return 0;
    }
    // Worked out at the time of the call and unsmoothed, so a held key gives the full 1 at once
    // and a pad axis counts before the next step.
    AxisParts p = Parts(s, it->second, name);
    return std::clamp(p.digital + p.analog, it->second.min, it->second.max);
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    // An index outside the list gives a default touch instead of failing.
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[static_cast<size_t>(index)];
}

Vector2 Input::mousePosition() {
    return S().mouse;
}
bool Input::GetMouseButton(int button) {
    return Held("m:" + std::to_string(button));
}
bool Input::GetMouseButtonDown(int button) {
    auto* c = Find("m:" + std::to_string(button));
    return c && c->down;
}
bool Input::GetMouseButtonUp(int button) {
    auto* c = Find("m:" + std::to_string(button));
    return c && c->up;
}

Vector3 Input::acceleration() {
    float x = std::clamp(GetAxis("Tilt"), -1.0f, 1.0f);
    // Builds a vector of length 1 from the tilt: 0.6 gives (0.6, 0, -0.8). The max keeps rounding
    // from putting a negative number under the root.
    return {x, 0.0f, -std::sqrt(std::max(0.0f, 1 - x * x))};
}

void Input::SetScreenSize(int width, int height) {
    State& s = S();
    // Each side is checked on its own, so a zero or negative size leaves the last good value in
    // place.
    if (width > 0) s.screenW = width;
    if (height > 0) s.screenH = height;
}

}  // namespace input
