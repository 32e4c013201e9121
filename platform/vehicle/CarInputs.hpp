#pragma once
// What the car controller reads each physics step.

namespace vehicle {

struct CarInputs {
    float throttle = 0;         // 0..1
    float brake = 0;            // 0..1
    float steer = 0;            // -1..1, positive turns right
    float handbrake = 0;        // 0..1
    float boost = 0;            // 0..1, nitro
    bool changeCamera = false;  // pressed this frame
};

// The mobile controls' record (touch buttons, tilt, steering wheel or joystick), written by the
// on-screen controls each frame and read by the player's car while the mobile controller is on.
struct MobileInputs {
    float throttle = 0;
    float brake = 0;
    float steer = 0;
    float handbrake = 0;
    float boost = 0;
};

// The mobile controller types: the same numbers the settings store keeps.
enum class MobileControllerType { TouchButtons = 0, Tilt = 1, SteeringWheel = 2, Joystick = 3 };

}  // namespace vehicle
