#pragma once
// The car package's own calls: spawning, the active player vehicle, control and engine switches,
// stored tuning and colours, wheel changes, the camera-change event and the mobile controller.
#include <functional>
#include <string_view>

#include "platform/engine/Engine.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarInputs.hpp"
#include "platform/vehicle/CarLight.hpp"

namespace vehicle {

class Vehicles {
  public:
    // A new car from the template the controller belongs to, placed at the pose.
    static CarController* Spawn(CarController* templateCar, const engine::Vector3& position,
                                const engine::Quaternion& rotation, bool registerAsPlayer, bool controllable,
                                bool engineRunning);
    static void RegisterPlayerVehicle(CarController* car, bool controllable = true,
                                      bool engineRunning = true);
    static void DeRegisterPlayerVehicle();
    static CarController* activePlayerVehicle();
    static void SetControl(CarController* car, bool controllable);
    static void SetEngine(CarController* car, bool running);

    // Tuning the package keeps per car (under the car object's name) in the settings store:
    // cambers, suspension, wheel smoke and headlight colours. Nothing stored leaves the car as it is.
    static void LoadStats(CarController* car);
    static void SaveStats(CarController* car);

    // Replaces every wheel's model with a copy of `wheelModel`; with applyRadius each wheel
    // collider takes the model's largest half size as its radius.
    static void ChangeWheels(CarController* car, const engine::Prefab& wheelModel, bool applyRadius);

    // Colours in the settings store: Base64 of a type byte 0 and four little-endian floats.
    static void SetColor(std::string_view key, const engine::Color& c);
    static engine::Color GetColor(std::string_view key, const engine::Color& defaultColor);
    static std::string EncodeColor(const engine::Color& c);
    static bool DecodeColor(std::string_view text, engine::Color* out);

    // Raised when the player asks for the next camera view.
    static engine::Event<> OnCameraChange;
    static void ChangeCamera() { OnCameraChange.Raise(); }

    // The player's inputs: the input module's source, or the mobile record while the mobile
    // controller is on.
    static std::function<CarInputs(const CarController&)> inputSource;
    static MobileInputs mobileInputs;
    static bool mobileControllerEnabled;
    static MobileControllerType mobileController;
    static void SetMobileController(int type);
    static CarInputs ReadPlayerInputs(const CarController& car);

    // Back to the defaults (tests).
    static void Reset();
};

}  // namespace vehicle
