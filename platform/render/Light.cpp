#include "platform/render/Light.hpp"

#include <algorithm>

namespace render {
namespace {
std::vector<Light*>& Registry() {
    static std::vector<Light*> all;
    return all;
}
}  // namespace

Light::Light() {
    Registry().push_back(this);
}
Light::~Light() {
    auto& v = Registry();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

const std::vector<Light*>& Light::All() {
    return Registry();
}

bool Light::isShining() const {
    return gameObject() && !gameObject()->destroyPending() && isActiveAndEnabled() && intensity > 0;
}

}  // namespace render
