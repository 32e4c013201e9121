#pragma once
// What the engine, brake, handling and top-speed upgrades share: the car controller among the
// parents, a level 0..5 stored per car under the upgrade's own key, and the order of work (take
// the car's own values, read the stored level, apply; apply and store on an upgrade).
#include "platform/engine/Engine.hpp"

namespace vehicle {
class CarController;
}

class LevelUpgrade : public engine::Component {
  public:
    engine::Ref<vehicle::CarController> carController;

    int Level() const { return _level; }
    // Levels above 5 (and below 0) are ignored.
    void SetLevel(int level);

    void Initialize();
    // Applies the level and stores it; nothing without a car or before the car's own values
    // are taken.
    void UpdateStats();

    // The car controller among the parents, found on first need and kept.
    vehicle::CarController* Controller();

  protected:
    // The stored level's key after the car's root name, e.g. "BrakeLevel".
    virtual const char* LevelKey() const = 0;
    // Takes the car's own values and caps, once per car object.
    virtual void TakeDefaults(vehicle::CarController& car) = 0;
    // Whether the car's own values are taken, so that the level may be applied.
    virtual bool HasDefaults() const { return true; }
    virtual void Apply(vehicle::CarController& car) = 0;

  private:
    int _level = 0;
};
