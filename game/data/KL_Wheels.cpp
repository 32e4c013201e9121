#include "game/data/KL_Wheels.hpp"

#include "platform/engine/Resources.hpp"

KL_Wheels* KL_Wheels::Instance() {
    if (!instance_) instance_ = engine::Resources::Load<KL_Wheels>("KL_Wheels");
    return instance_.get();
}

void KL_Wheels::Unload() {
    instance_.reset();
}
