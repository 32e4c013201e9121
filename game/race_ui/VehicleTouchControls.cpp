/*
 * Update polls the buttons into local values, lets a running burst override them, then publishes
 * one input record for the car. The ways to start a burst all end in StartBurst, which only sets
 * the timer and the effect; Update turns that timer into throttle and boost. boostInput doubles as
 * the busy flag: while it is not 0, nitro requests are ignored.
 */
#include "game/race_ui/VehicleTouchControls.hpp"

#include <algorithm>
#include <memory>

#include "game/ads/KL_AdHandler.hpp"
#include "game/ads/RewardAnswer.hpp"
#include "game/data/KL_API.hpp"
#include "game/race_ui/KL_NitrosButtonHandler.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Image.hpp"
#include "platform/vehicle/Vehicles.hpp"

namespace {
float Read(const engine::Ref<VehicleTouchButton>& b) {
    auto* btn = b.Get();
    return btn ? btn->input : 0.0f;
}
}  // namespace

void VehicleTouchControls::StartBurst() {
    if (auto* b = NOSButton.Get()) b->UpdateButton();
    currentNosTimer = nosTime;
    if (auto* b = NOSButton.Get())
        if (auto* fx = b->NOSEffect.Get(); fx && !fx->activeSelf()) fx->SetActive(true);
}

// A stored charge goes first. With none, a reward video is requested and the burst waits for its
// answer in OnNitroVideoResult.
void VehicleTouchControls::NOSClick() {
    if (boostInput != 0) return;
    if (KL_API::GetNOSCount() >= 1) {
        KL_API::UseNOS();
        StartBurst();
        return;
    }
    auto* ads = KL_AdHandler::Instance();
    if (!ads) return;
    ads->WatchReward(
        reward_answer::For(this, [](VehicleTouchControls& self, bool res) { self.OnNitroVideoResult(res); }));
}

void VehicleTouchControls::SpendCharge() {
    if (boostInput != 0) return;
    if (KL_API::GetNOSCount() < 1) return;
    KL_API::UseNOS();
    StartBurst();
}

void VehicleTouchControls::OnNitroVideoResult(bool res) {
    if (!res) return;
    KL_API::AddNOS(1);
    StartBurst();
}

void VehicleTouchControls::Update() {
    using vehicle::Vehicles;
    const bool tilt = Vehicles::mobileController == vehicle::MobileControllerType::Tilt;
    if (auto* s = steeringButtons.Get(); s && s->activeSelf() == tilt) s->SetActive(!tilt);

    // The nitro button also counts as gas; both held give 2, clamped to 1.
    float throttle = std::clamp(Read(gasButton) + (NOSButton ? NOSButton->input : 0.0f), 0.0f, 1.0f);
    float brake = Read(brakeButton);
    // Left and right held together cancel out: 1 - 1 = 0.
    float steer = tilt ? std::clamp(input::Input::GetAxis("Tilt"), -1.0f, 1.0f)
                       : std::clamp(Read(rightButton) - Read(leftButton), -1.0f, 1.0f);
    float handbrake = Read(handbrakeButton);

    if (currentNosTimer > 0) {
        currentNosTimer -= engine::Time::deltaTime();
        if (brake == 0) {
            throttle = 1;
            boostInput = 1;
        }
        // The bar drains with the timer: 2 of 5 seconds left shows 0.4. A last step below zero is
        // put right by the other branch on the next frame.
        if (auto* fill = NosFill.Get()) fill->SetFillAmount(currentNosTimer / nosTime);
    } else {
        if (auto* b = NOSButton.Get())
            if (auto* fx = b->NOSEffect.Get(); fx && fx->activeSelf()) fx->SetActive(false);
        // This also clears the starting value of 1, so nitro requests are refused until the first
        // Update without a burst.
        boostInput = 0;
        if (auto* fill = NosFill.Get()) fill->SetFillAmount(1);
    }

    // With no player car the last known answer stays.
    if (auto* car = Vehicles::activePlayerVehicle()) canUseNos = car->useNOS;
    throttleInput = throttle;
    brakeInput = brake;
    steerInput = steer;
    handbrakeInput = handbrake;
    Vehicles::mobileInputs = {throttle, brake, steer, handbrake, boostInput};
    if (auto* b = NOSButton.Get(); b && b->gameObject()->activeSelf() != canUseNos)
        b->gameObject()->SetActive(canUseNos);
}

// Gone from the screen, the controls hold nothing down: a burst's full throttle must not carry
// into the next scene's first physics step.
void VehicleTouchControls::OnDisable() {
    vehicle::Vehicles::mobileInputs = {};
}
