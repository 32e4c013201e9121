#pragma once
// What every garage piece shares: the car root name that begins each per-car key, the colour
// text of a paint's bought key, stored levels and indexes read safely, and the shortage popup.
#include <string>
#include <string_view>

#include "platform/engine/Engine.hpp"

namespace garage {

// The name of the car's top-level object: the template name plus the copy suffix, the same in
// the showroom and in the race, since both copy the car from its template.
std::string RootName(const engine::Component& c);
std::string RootName(const engine::GameObject& go);

// "RGBA(1.000, 0.000, 0.000, 1.000)" for opaque red.
std::string ColorText(const engine::Color& c);

// All four channels times k, alpha included.
inline engine::Color Scaled(const engine::Color& c, float k) {
    return engine::Color(c.r * k, c.g * k, c.b * k, c.a * k);
}

// Upgrade levels run from 0 to 5.
inline constexpr int kMaxLevel = 5;

// A stored index that is outside [0, count) reads as -1 (none, or the template's own part).
int StoredIndex(std::string_view key, int count);

// After a garage purchase or fitting that could not be saved: the shown car wears its stored
// choices again and every garage button shows what is stored.
void ShowStored();

// The not-enough-coins popup: "You have to earn " + missing + ending.
void ShowNotEnoughCoins(int missing, std::string_view ending);

}  // namespace garage
