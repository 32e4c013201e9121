/*
 * Ties the car package to the game through one GameHooks record of callbacks. Install fills a
 * local record and then moves it into GameHooks::installed in one step, replacing whatever record
 * stood there. The callbacks capture nothing, so the volume and the camera are looked up anew at
 * each call.
 */
#include "game/player/KL_VehicleHooks.hpp"

#include "game/data/KL_API.hpp"
#include "game/data/KL_CalculateAngle.hpp"
#include "game/data/KL_CreateAudioSource.hpp"
#include "game/data/Layers.hpp"
#include "game/player/KL_CarCamera.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioMixerGroup.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/GameHooks.hpp"
#include "platform/vehicle/VehicleAudio.hpp"

namespace {

audio::AudioSource* MakeSource(const vehicle::AudioSourceRequest& r) {
    if (!r.owner) return nullptr;
    // The clip is turned into a shared owner through its own weak reference; a clip that no shared
    // pointer owns gives null here.
    audio::AudioClipPtr clip = r.clip ? r.clip->weak_from_this().lock() : nullptr;
    std::string mixer = r.mixer ? std::string(r.mixer->name()) : std::string();
    // The package's sounds are made quieter by the stored volume once, when they are made.
    audio::AudioSource* s = KL_CreateAudioSource::NewAudioSource(
        mixer, r.owner, r.name, r.minDistance, r.maxDistance, r.volume * KL_API::GetSoundVolume(), clip,
        r.loop, r.playNow, r.destroyAfterFinished);
    if (s && r.hasLocalPosition) s->transform().SetLocalPosition(r.localPosition);
    return s;
}

}  // namespace

float KL_VehicleHooks::SteerTowardHeading(const vehicle::CarController& car, float steer) {
    // With a steerAngle of 40, a steer of 0.5 asks for a heading of 20 degrees, measured from the
    // world and not from the car. In gear direction 1, an error of 7.5 degrees gives 0.5 and one
    // of 30 degrees is held at 1.
    const engine::Quaternion target = engine::AngleAxis(steer * car.steerAngle, engine::kUp);
    const float s = KL_CalculateAngle::CalculateAngle(car.transform().rotation(), target) / 15.0f *
                    static_cast<float>(car.direction);
    // Clamping does not remove a NaN, so a result that is not finite becomes a neutral input.
    return std::isfinite(s) ? engine::mathf::Clamp(s, -1.0f, 1.0f) : 0.0f;
}

void KL_VehicleHooks::Install() {
    vehicle::GameHooks hooks;
    hooks.makeAudioSource = MakeSource;
    hooks.steer = [](vehicle::CarController& car, float s) {
        // Only the player's own input steers toward a heading; outside drivers steer the wheels.
        if (!car.canControl || car.externalController) return s;
        return SteerTowardHeading(car, s);
    };
    hooks.collision = [](vehicle::CarController&, const engine::Collision& c) {
        if (c.layer == kLayerNoShake) return;
        if (KL_CarCamera* cam = KL_CarCamera::Instance()) cam->shake();
    };
    hooks.soundVolume = [] { return KL_API::GetSoundVolume(); };
    vehicle::GameHooks::installed = std::move(hooks);
}

void KL_VehicleHooks::Uninstall() {
    vehicle::GameHooks::installed = {};
}

void KL_VehicleHooks::OnOptionsChanged() {
    const float v = KL_API::GetSoundVolume();
    // This reaches gameSound only: sources from MakeSource keep the volume they were made with.
    for (auto* car : engine::Runtime::FindObjectsOfType<vehicle::CarController>(true)) car->gameSound = v;
}
