#pragma once
// What a game may change in the car package, installed as one object: how its sounds are made,
// how the steering input turns the wheels, what a hard knock does, and the volume of the engine
// sounds. An empty field keeps the package's own behaviour.
#include <functional>

#include "platform/engine/Collision.hpp"

namespace audio {
class AudioSource;
}

namespace vehicle {

class CarController;
struct AudioSourceRequest;

struct GameHooks {
    // Makes every sound the package asks for; unset, a plain source on its own child of the car.
    std::function<audio::AudioSource*(const AudioSourceRequest&)> makeAudioSource;
    // Turns the formed steering input into the one the wheels get (steering toward a heading).
    std::function<float(CarController&, float steer)> steer;
    // Called for each new collision of a car with a contact and at least 5 m/s relative speed.
    std::function<void(CarController&, const engine::Collision&)> collision;
    // Read into the car's gameSound when it makes its sounds (unset: 1); every engine sound
    // volume is multiplied by gameSound.
    std::function<float()> soundVolume;

    // The hooks in use; empty until the game installs its own.
    static GameHooks installed;
};

}  // namespace vehicle
