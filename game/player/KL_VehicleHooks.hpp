#pragma once
// What the game asks of the car package: its sounds follow the stored sound volume, the steering
// input steers toward a heading along the road, and hard knocks shake the race camera.

namespace vehicle {
class CarController;
}

class KL_VehicleHooks {
  public:
    KL_VehicleHooks() = delete;

    // Installs the game's hooks in the car package: its sounds, steering, knocks and engine volume.
    static void Install();
    static void Uninstall();
    // Every car reads the stored sound volume again (the options' change event calls this).
    static void OnOptionsChanged();

    // The heading steering: s × the car's largest steering angle is the heading asked for, and the
    // heading error over 15° is the input, times the gear direction, within -1..1.
    static float SteerTowardHeading(const vehicle::CarController& car, float steer);
};
