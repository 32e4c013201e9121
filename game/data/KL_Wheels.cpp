/*
 * Loads the wheel catalogue on demand, shares one copy through a static pointer and checks its
 * prices.
 */
#include "game/data/KL_Wheels.hpp"

#include "platform/engine/Resources.hpp"

KL_Wheels* KL_Wheels::Instance() {
    if (!instance_) instance_ = engine::Resources::Load<KL_Wheels>("KL_Wheels");
    // The caller gets a borrowed pointer, null when loading failed; it must not be kept past
    // Unload, which drops this class's hold on the catalogue.
    return instance_.get();
}

void KL_Wheels::Unload() {
    instance_.reset();
}

std::vector<std::string> KL_Wheels::Problems() const {
    std::vector<std::string> out;
    // A negative price would pay the player for buying the wheel.
    for (size_t i = 0; i < wheels.size(); ++i)
        if (wheels[i].price < 0)
            out.push_back("field 'wheels[" + std::to_string(i) +
                          "].price': " + std::to_string(wheels[i].price) + " is negative");
    return out;
}
