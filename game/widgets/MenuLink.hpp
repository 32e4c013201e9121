#pragma once
// The main menu as the screens over it see it: the offers, the garage and the ad service ask it
// for the shown car and send the player back to car selection through this, without knowing the
// menu's controller. The controller hands itself over when it wakes; outside the menu scene
// there is none and nothing is asked.
#include <cstdint>

#include "game/data/KL_PlayerCars.hpp"
#include "platform/engine/Engine.hpp"

class KL_ModApplier;
class KL_PlayerHandler;

class MenuLink {
  public:
    // The menu's controller; null outside the menu scene.
    static MenuLink* Get() { return find_ ? find_() : nullptr; }

    virtual KL_PlayerCars::Cars GetCurrentCarDetails() const = 0;
    virtual void SetCurrentCarIndex(int32_t index) = 0;
    virtual void SpawnCar() = 0;
    virtual void StartRace(bool endless) = 0;
    virtual void ShowStoredIfUndone() = 0;

    // The index of the shown car alone: nothing is shown or stored.
    virtual void PickCar(int32_t index) = 0;
    // The menu's car selection panel, opened as the menu opens its panels.
    virtual void EnableCarSelection() = 0;
    // The showroom copy of that catalogue car; null when there is none.
    virtual engine::GameObject* ShowroomCar(int index) const = 0;
    virtual engine::Ref<KL_ModApplier> CurrentApplier() const = 0;
    virtual engine::Ref<KL_PlayerHandler> CurrentPlayerHandler() const = 0;

  protected:
    ~MenuLink() = default;
    static inline MenuLink* (*find_)() = nullptr;
};
