#pragma once
// The wheel catalogue ("KL_Wheels" in the resources); a wheel's index is its place in `wheels`.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Reflect.hpp"

class KL_Wheels {
  public:
    class Wheels {
      public:
        // The wheel model's template path, fitted by the garage.
        std::string wheel;
        bool unlocked = false;
        int price = 0;
        ENGINE_REFLECT(wheel, unlocked, price)
    };

    std::vector<Wheels> wheels;
    ENGINE_REFLECT(wheels)

    // Loads the catalogue; while it is missing every call tries again.
    static KL_Wheels* Instance();
    static void Unload();
    // What makes the catalogue unusable, one line each ("wheels[1].price: ..."); empty when sound.
    std::vector<std::string> Problems() const;

  private:
    static inline std::shared_ptr<KL_Wheels> instance_;
};
