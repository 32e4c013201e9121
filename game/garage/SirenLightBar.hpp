#pragma once
// The lamps of a roof siren: while the car's horn sounds (its high beams are held) they flash in
// turn, left and right, and go dark when it stops.
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/render/Material.hpp"

namespace render {
class Light;
}
namespace vehicle {
class CarController;
}

class SirenLightBar : public engine::Component {
  public:
    struct Lamp {
        engine::Ref<render::Light> light;
        render::MaterialPtr glow;  // the lamp's own glowing material
        engine::Color color;
        int phase = 0;  // 0 flashes in the first half of each beat, 1 in the second
    };
    std::vector<Lamp> lamps;
    float flashesPerSecond = 3;
    float intensity = 2;

    bool flashing() const { return flashing_; }

    void Update() override;
    void OnDisable() override;

  private:
    void Show(bool on, float time);
    engine::Ref<vehicle::CarController> car_;
    float time_ = 0;
    bool flashing_ = false;
};
