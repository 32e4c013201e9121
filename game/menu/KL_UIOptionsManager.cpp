/*
 * Connects the option widgets to the stored settings and applies those settings to the running
 * game. OnEnable fills the widgets from storage; the setters write a changed value and raise
 * OnOptionsChanged, which carries no value. KL_QualitySettingsApplier listens to that event while
 * enabled, and its Check reads the settings afresh for the camera, the listener and the menu
 * music. Both sides read through the same helpers, so a bad stored value gives widget and game the
 * same fallback.
 */
#include "game/menu/KL_UIOptionsManager.hpp"

#include <algorithm>
#include <cmath>

#include "game/data/KL_API.hpp"
#include "game/data/KL_Consts.hpp"
#include "game/menu/KL_MainMenuHandler.hpp"
#include "game/player/KL_VehicleHooks.hpp"
#include "platform/app/App.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Quality.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/vehicle/Vehicles.hpp"

using prefs::PlayerPrefs;

namespace {
constexpr const char* kControllerType = "ControllerType";
constexpr const char* kDrawDistance = "DrawDistance";
constexpr const char* kMusicVolume = "MusicVolume";
constexpr int kDefaultDrawDistance = 300;
constexpr float kDefaultMusicVolume = 0.35f;

void SetOn(const engine::Ref<ui::Toggle>& t, bool on) {
    if (t) t->SetIsOnWithoutNotify(on);
}

// A stored volume that went bad (NaN, out of range) reads as the default or is clamped to 0..1.
float SaneVolume(float v, float def) {
    // Must come before the clamp, which would let NaN through because comparisons with it are
    // false. Infinity takes the default too, while a finite 1.7 becomes 1.
    if (!std::isfinite(v)) return def;
    return std::clamp(v, 0.0f, 1.0f);
}

int StoredDrawDistance() {
    int d = PlayerPrefs::GetInt(kDrawDistance, kDefaultDrawDistance);
    // Zero and negative distances count as unset and read as 300, so the camera's far plane stays
    // in front of it.
    return d > 0 ? d : kDefaultDrawDistance;
}
}  // namespace

void KL_UIOptionsManager::Raise() {
    if (!OnOptionsChanged.Empty()) OnOptionsChanged.Raise();
}

void KL_UIOptionsManager::OnEnable() {
    // Widgets are filled without notifying, since otherwise showing a stored value would count as
    // the player changing it. The controller toggles need all three references and mobile controls
    // switched on.
    if (touch && tilt && joystick && vehicle::Vehicles::mobileControllerEnabled) {
        int t = PlayerPrefs::GetInt(kControllerType, 0);
        if (t == 0) {
            touch->SetIsOnWithoutNotify(true);
            tilt->SetIsOnWithoutNotify(false);
            joystick->SetIsOnWithoutNotify(false);
        } else if (t == 1) {
            touch->SetIsOnWithoutNotify(false);
            tilt->SetIsOnWithoutNotify(true);
            joystick->SetIsOnWithoutNotify(false);
        } else if (t == 3) {
            touch->SetIsOnWithoutNotify(false);
            tilt->SetIsOnWithoutNotify(false);
            joystick->SetIsOnWithoutNotify(true);
        }
    }
    switch (render::Quality::GetLevel()) {
        case 0:
            SetOn(low, true);
            SetOn(high, false);
            SetOn(med, false);
            break;
        case 1:
            SetOn(low, false);
            SetOn(high, false);
            SetOn(med, true);
            break;
        case 2:
            SetOn(low, false);
            SetOn(high, true);
            SetOn(med, false);
            break;
        // A level outside 0..2 leaves the quality toggles untouched.
        default:
            break;
    }
    if (drawDistance) drawDistance->SetValueWithoutNotify(static_cast<float>(StoredDrawDistance()));
    if (masterVolume) masterVolume->SetValueWithoutNotify(SaneVolume(KL_API::GetSoundVolume(), 1.0f));
    if (musicVolume)
        musicVolume->SetValueWithoutNotify(
            SaneVolume(PlayerPrefs::GetFloat(kMusicVolume, kDefaultMusicVolume), kDefaultMusicVolume));
}

void KL_UIOptionsManager::SetControllerType(ui::Toggle* toggle) {
    if (!toggle) return;
    if (toggle->isOn()) {
        toggle->SetIsOnWithoutNotify(false);
        return;
    }
    // The toggle's object name picks the type, so renaming the object in the scene breaks the
    // choice. An unknown name leaves type at -1: nothing is stored or switched, yet the event is
    // still raised.
    const std::string& n = toggle->name();
    int type = -1;
    if (n == "Touchscreen")
        type = 0;
    else if (n == "Accelerometer")
        type = 1;
    else if (n == "SteeringWheel")
        type = 2;
    else if (n == "Joystick")
        type = 3;
    if (type >= 0) {
        PlayerPrefs::SetInt(kControllerType, type);
        vehicle::Vehicles::SetMobileController(type);
        // The steering wheel is stored and switched to like the others, but the three toggles are
        // left as they are.
        if (type != 2) {
            SetOn(touch, type == 0);
            SetOn(tilt, type == 1);
            SetOn(joystick, type == 3);
        }
    }
    Raise();
}

void KL_UIOptionsManager::SetQuality(ui::Toggle* toggle) {
    if (!toggle) return;
    if (toggle->isOn()) {
        toggle->SetIsOnWithoutNotify(false);
        return;
    }
    // Chosen by object name as well. The level goes straight to the renderer, where OnEnable reads
    // it back, and the other two toggles are cleared without notifying so that their handlers
    // don't run in turn.
    const std::string& n = toggle->name();
    if (n == "Low") {
        render::Quality::SetLevel(0);
        SetOn(high, false);
        SetOn(med, false);
    } else if (n == "Medium") {
        render::Quality::SetLevel(1);
        SetOn(low, false);
        SetOn(high, false);
    } else if (n == "High") {
        render::Quality::SetLevel(2);
        SetOn(low, false);
        SetOn(med, false);
    }
    Raise();
}

void KL_UIOptionsManager::SetDrawDistance(ui::Slider* slider) {
    if (!slider) return;
    float v = slider->value();
    // Converting NaN or infinity to int is undefined, so such a value is dropped and the stored
    // distance stays.
    if (!std::isfinite(v)) return;
    // The fraction is cut off: 299.9 is stored as 299, and 0.5 as 0, which StoredDrawDistance then
    // reads as 300.
    PlayerPrefs::SetInt(kDrawDistance, static_cast<int>(std::trunc(v)));
    Raise();
}

void KL_UIOptionsManager::SetMasterVolume(ui::Slider* slider) {
    if (!slider) return;
    PlayerPrefs::SetFloat(KL_Consts::SOUND_VOLUME, SaneVolume(slider->value(), 1.0f));
    Raise();
}

void KL_UIOptionsManager::SetMusicVolume(ui::Slider* slider) {
    if (!slider) return;
    PlayerPrefs::SetFloat(kMusicVolume, SaneVolume(slider->value(), kDefaultMusicVolume));
    Raise();
}

void KL_UIOptionsManager::OnUpdate() {
    // Makes listeners apply the settings again though none has changed.
    Raise();
}

void KL_UIOptionsManager::QuitGame() {
    app::App::RequestQuit();
}

void KL_QualitySettingsApplier::OnEnable() {
    // Two separate listeners on one event: the first needs this object, the second calls a static
    // hook. Both last only while this component is enabled.
    optionsSubscription_ =
        KL_UIOptionsManager::OnOptionsChanged.Listen([this] { OptionsManager_OnOptionsChanged(); });
    hooksSubscription_ =
        KL_UIOptionsManager::OnOptionsChanged.Listen([] { KL_VehicleHooks::OnOptionsChanged(); });
}

void KL_QualitySettingsApplier::OnDisable() {
    // Ends the listener that captured this before the object can go away.
    optionsSubscription_.Reset();
    hooksSubscription_.Reset();
}

void KL_QualitySettingsApplier::Check() {
    // There may be no main camera; the volumes below are still applied then.
    if (auto* cam = render::Camera::main()) cam->farClipPlane = static_cast<float>(StoredDrawDistance());
    audio::AudioListener::volume = SaneVolume(KL_API::GetSoundVolume(), 1.0f);
    // In the menu the music follows its slider at once; a race sets its own music at its start.
    if (auto* menu = KL_MainMenuHandler::Instance())
        if (auto* music = menu->mainMenuSoundtrack.Get())
            music->volume =
                SaneVolume(PlayerPrefs::GetFloat(kMusicVolume, kDefaultMusicVolume), kDefaultMusicVolume);
}
