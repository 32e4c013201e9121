/*
 * Keeps the car package's shared state (the player's car, the input source, the mobile record and
 * the camera event) in statics, and acts on cars through their controllers. Spawn copies a car
 * from its template and may register it as the player's. LoadStats and SaveStats move suspension
 * settings between the wheels and the settings store, under keys that start with the car object's
 * name. Colours are stored as Base64 text, and ReadPlayerInputs merges the input source with the
 * mobile controls.
 */
#include "platform/vehicle/Vehicles.hpp"

#include <cmath>
#include <cstring>

#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/render/Renderer.hpp"

namespace vehicle {

engine::Event<> Vehicles::OnCameraChange;
std::function<CarInputs(const CarController&)> Vehicles::inputSource;
MobileInputs Vehicles::mobileInputs;
bool Vehicles::mobileControllerEnabled = false;
MobileControllerType Vehicles::mobileController = MobileControllerType::TouchButtons;

namespace {
// A local static is built on first use, so it is ready even if another static's initialiser asks
// for it.
engine::Ref<CarController>& Active() {
    static engine::Ref<CarController> r;
    return r;
}
}  // namespace

CarController* Vehicles::Spawn(CarController* templateCar, const engine::Vector3& position,
                               const engine::Quaternion& rotation, bool registerAsPlayer, bool controllable,
                               bool engineRunning) {
    if (!templateCar || !templateCar->source) {
        engine::Log::Error("Vehicles::Spawn: the car has no template to copy");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(templateCar->source, position, rotation);
    auto* car = go ? go->GetComponent<CarController>() : nullptr;
    if (!car) return nullptr;
    car->canControl = controllable;
    car->engineRunning = engineRunning;
    if (registerAsPlayer) RegisterPlayerVehicle(car, controllable, engineRunning);
    return car;
}

void Vehicles::RegisterPlayerVehicle(CarController* car, bool controllable, bool engineRunning) {
    // Registering null leaves no active car, the same as DeRegisterPlayerVehicle.
    Active() = car;
    if (!car) return;
    car->canControl = controllable;
    car->engineRunning = engineRunning;
}

void Vehicles::DeRegisterPlayerVehicle() {
    Active().Reset();
}
CarController* Vehicles::activePlayerVehicle() {
    return Active().Get();
}

void Vehicles::SetControl(CarController* car, bool controllable) {
    if (car) car->canControl = controllable;
}
void Vehicles::SetEngine(CarController* car, bool running) {
    if (!car) return;
    if (running)
        car->StartEngine();
    else
        car->KillEngine();
}

namespace {
// Key endings for one axle; the car object's name goes in front, giving CarFrontSuspensionSprings
// for an object named Car.
struct AxleKeys {
    const char* distance;
    const char* spring;
    const char* damper;
};
constexpr AxleKeys kFront{"FrontSuspensionDistances", "FrontSuspensionSprings", "FrontSuspensionDampers"};
constexpr AxleKeys kRear{"RearSuspensionDistances", "RearSuspensionSprings", "RearSuspensionDampers"};

// Stored values feed the physics straight: a NaN gives the car a NaN speed and a huge spring
// freezes it. Only values in a range a real car could have are taken; the rest keep the car's own.
struct Range {
    float lo, hi;
};
constexpr Range kDistanceRange{0.01f, 1.0f};  // m of travel
constexpr Range kSpringRange{1000, 300000};   // N/m
constexpr Range kDamperRange{100, 30000};     // N·s/m

// Overwrites value only with a stored number inside the range, ends included. A stored distance of
// 0.25 is taken; 5 is refused with a warning and the wheel keeps what it had.
void LoadTuning(const std::string& key, const Range& range, float& value) {
    if (!prefs::PlayerPrefs::HasKey(key)) return;
    const float stored = prefs::PlayerPrefs::GetFloat(key, value);
    if (std::isfinite(stored) && stored >= range.lo && stored <= range.hi) {
        value = stored;
        return;
    }
    engine::Log::Warning("vehicle: stored " + key + " = " + std::to_string(stored) +
                         " is outside what a car can take; keeping " + std::to_string(value));
}
}  // namespace

void Vehicles::LoadStats(CarController* car) {
    if (!car) return;
    const std::string root = car->gameObject()->name;
    for (auto* w : car->wheels) {
        const AxleKeys& k = w->steer ? kFront : kRear;
        LoadTuning(root + k.distance, kDistanceRange, w->suspensionDistance);
        LoadTuning(root + k.spring, kSpringRange, w->suspensionSpring);
        LoadTuning(root + k.damper, kDamperRange, w->suspensionDamper);
    }
    for (auto* l : car->gameObject()->GetComponentsInChildren<CarLight>(true))
        if ((l->type == CarLightType::LowBeam || l->type == CarLightType::HighBeam) &&
            prefs::PlayerPrefs::HasKey(root + "HeadlightsColor"))
            l->color = GetColor(root + "HeadlightsColor", l->color);
}

void Vehicles::SaveStats(CarController* car) {
    if (!car) return;
    const std::string root = car->gameObject()->name;
    // Wheels with the same steer flag share their keys, so the last one in the list decides what
    // is stored.
    for (auto* w : car->wheels) {
        const AxleKeys& k = w->steer ? kFront : kRear;
        prefs::PlayerPrefs::SetFloat(root + k.distance, w->suspensionDistance);
        prefs::PlayerPrefs::SetFloat(root + k.spring, w->suspensionSpring);
        prefs::PlayerPrefs::SetFloat(root + k.damper, w->suspensionDamper);
    }
}

void Vehicles::ChangeWheels(CarController* car, const engine::Prefab& wheelModel, bool applyRadius) {
    if (!car || !wheelModel) return;
    for (auto* w : car->wheels) {
        engine::Vector3 pos = w->transform().position();
        engine::Quaternion rot = car->transform().rotation();
        if (auto* old = w->wheelModel.Get()) {
            pos = old->transform().position();
            rot = old->transform().rotation();
            engine::Destroy(old);
        }
        engine::GameObject* model = engine::Instantiate(wheelModel, pos, rot);
        if (!model) continue;
        model->transform().SetParent(&car->transform(), true);
        w->wheelModel = model;
        if (applyRadius) {
            // The model's own size, not its box in the world: a wheel turned part way round
            // would measure up to 40% too big.
            float r = 0;
            for (auto* rd : model->GetComponentsInChildren<render::MeshRenderer>(true)) {
                if (!rd->mesh) continue;
                const engine::Vector3 e = rd->mesh->bounds().extents * rd->transform().lossyScale();
                r = std::max({r, e.x, e.y, e.z});
            }
            // A model with no mesh gives 0 and leaves the collider's radius alone.
            if (r > 0 && std::isfinite(r)) w->radius = r;
        }
    }
    car->RefreshWheels();
}

namespace {
const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Three bytes become four characters, and a short last group is filled out with '='. The 17 bytes
// of a colour make five full groups and one of two bytes: 24 characters, the last being '='.
std::string Base64(const unsigned char* d, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; i += 3) {
        uint32_t v = d[i] << 16 | (i + 1 < n ? d[i + 1] << 8 : 0) | (i + 2 < n ? d[i + 2] : 0);
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
        out += i + 1 < n ? kB64[(v >> 6) & 63] : '=';
        out += i + 2 < n ? kB64[v & 63] : '=';
    }
    return out;
}
// The length must be a multiple of 4, and at most two '=' may stand, only at the very end. Bytes
// are appended as they are decoded, so on false out may hold a partial result.
bool Unbase64(std::string_view s, std::vector<unsigned char>& out) {
    if (s.size() % 4) return false;
    for (size_t i = 0; i < s.size(); i += 4) {
        uint32_t v = 0;
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = s[i + k];
            const char* p = c == '=' ? nullptr : std::strchr(kB64, c);
            if (c == '=') {
                ++pad;
                v <<= 6;
                continue;
            }
            // strchr also finds the string's closing zero, so a NUL character in the input would
            // pass without the !c test. A nonzero pad here means a character after '='.
            if (!p || !c || pad) return false;
            v = v << 6 | static_cast<uint32_t>(p - kB64);
        }
        if (pad > 2 || (pad && i + 4 != s.size())) return false;
        out.push_back((v >> 16) & 255);
        if (pad < 2) out.push_back((v >> 8) & 255);
        if (pad < 1) out.push_back(v & 255);
    }
    return true;
}
// Lowest byte first whatever the machine's own order, so 1.0 (0x3F800000) is stored as 00 00 80
// 3F.
void PutFloat(unsigned char* p, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    for (int i = 0; i < 4; ++i) p[i] = (u >> (8 * i)) & 255;
}
float GetFloat(const unsigned char* p) {
    // The top byte is made unsigned before the shift: as an int, a value of 128 or more would run
    // into the sign bit.
    uint32_t u = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
}  // namespace

std::string Vehicles::EncodeColor(const engine::Color& c) {
    unsigned char b[17] = {0};
    PutFloat(b + 1, c.r);
    PutFloat(b + 5, c.g);
    PutFloat(b + 9, c.b);
    PutFloat(b + 13, c.a);
    return Base64(b, sizeof b);
}

// Returns false for clear black, whether it was stored that way or stands for unreadable text, so
// false alone does not prove an error. Floats after the fourth are ignored.
bool Vehicles::DecodeColor(std::string_view text, engine::Color* out) {
    std::vector<unsigned char> d;
    engine::Color c(0, 0, 0, 0);
    // A malformed value, or fewer than four floats, reads as clear black.
    if (Unbase64(text, d) && !d.empty() && (d.size() - 1) % 4 == 0 && d[0] == 0 && d.size() >= 17)
        c = engine::Color(GetFloat(&d[1]), GetFloat(&d[5]), GetFloat(&d[9]), GetFloat(&d[13]));
    if (out) *out = c;
    return c.a != 0 || c.r != 0 || c.g != 0 || c.b != 0;
}

void Vehicles::SetColor(std::string_view key, const engine::Color& c) {
    prefs::PlayerPrefs::SetString(key, EncodeColor(c));
}

engine::Color Vehicles::GetColor(std::string_view key, const engine::Color& defaultColor) {
    // A value of another type is not a stored colour at all: the key counts as absent.
    if (!prefs::PlayerPrefs::HasString(key)) return defaultColor;
    engine::Color c;
    // The result is ignored: a string that cannot be decoded yields clear black, not defaultColor.
    DecodeColor(prefs::PlayerPrefs::GetString(key, ""), &c);
    return c;
}

void Vehicles::SetMobileController(int type) {
    // Clamping keeps the cast within the enum: 7 becomes Joystick and -1 becomes TouchButtons.
    mobileController = static_cast<MobileControllerType>(std::clamp(type, 0, 3));
}

// Pedals take the stronger of the two sources, so 0.4 from the input source and 0.7 on screen give
// 0.7. changeCamera comes from the input source alone.
CarInputs Vehicles::ReadPlayerInputs(const CarController& car) {
    CarInputs in;
    if (inputSource) in = inputSource(car);
    if (mobileControllerEnabled) {
        const MobileInputs& m = mobileInputs;
        in.throttle = std::max(in.throttle, m.throttle);
        in.brake = std::max(in.brake, m.brake);
        // Steering is signed, so max would favour right turns; any mobile steering replaces the
        // other value, and a centred control leaves it.
        if (m.steer != 0) in.steer = m.steer;
        in.handbrake = std::max(in.handbrake, m.handbrake);
        in.boost = std::max(in.boost, m.boost);
    }
    return in;
}

void Vehicles::Reset() {
    // Cars in the scene are not destroyed; only the record of which one is the player's is
    // dropped.
    Active().Reset();
    inputSource = nullptr;
    mobileInputs = {};
    mobileControllerEnabled = false;
    mobileController = MobileControllerType::TouchButtons;
    OnCameraChange.Clear();
}

}  // namespace vehicle
