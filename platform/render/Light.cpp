/*
 * Lists each light from construction to destruction, so that GatherLights can walk them all and
 * skip those that isShining rejects.
 */
#include "platform/render/Light.hpp"

#include <algorithm>

#include "platform/engine/Registry.hpp"

namespace render {
namespace {
std::vector<Light*>& Registry() {
    // Built on first use, so even a light constructed during static initialisation finds it ready.
    static std::vector<Light*> all;
    return all;
}
}  // namespace

Light::Light() {
    Registry().push_back(this);
}
Light::~Light() {
    engine::EraseFromBack(Registry(), this);
}

const std::vector<Light*>& Light::All() {
    return Registry();
}

bool Light::isShining() const {
    return gameObject() && !gameObject()->destroyPending() && isActiveAndEnabled() && intensity > 0;
}

}  // namespace render
