/*
 * Keeps two records in step: the lane's ordered cars, and in each car's lanePlaces the lane and
 * position of its entry. Removal can thus go straight to the entry without searching the lane, and
 * a car may be listed in two lanes while changing between them.
 */
#include "game/traffic/LaneCars.hpp"

#include <algorithm>

#include "game/traffic/KL_TrafficCar.hpp"

LaneCars& LaneCars::operator=(const LaneCars& other) {
    if (this == &other) return *this;
    clear();
    for (const auto& c : other.cars_) push_back(c);
    return *this;
}

LaneCars& LaneCars::operator=(LaneCars&& other) noexcept {
    if (this == &other) return *this;
    clear();
    cars_ = std::move(other.cars_);  // the nodes move over: every listing stays where it was
    other.cars_.clear();
    Repoint(&other);
    return *this;
}

LaneCars& LaneCars::operator=(std::initializer_list<engine::Ref<KL_TrafficCar>> cars) {
    clear();
    for (const auto& c : cars) push_back(c);
    return *this;
}

LaneCars::const_iterator LaneCars::insert(const_iterator at, const engine::Ref<KL_TrafficCar>& car) {
    auto it = cars_.insert(at, car);
    if (auto* c = car.Get()) c->lanePlaces.push_back({this, it});
    return it;
}

void LaneCars::remove(KL_TrafficCar* car) {
    if (!car) return;
    auto& places = car->lanePlaces;
    // The entries go first, as the places hold the positions needed to erase them.
    for (const auto& p : places)
        if (p.lane == this) cars_.erase(p.at);
    std::erase_if(places, [this](const Place& p) { return p.lane == this; });
}

void LaneCars::clear() {
    // The cars are reached through cars_, so their places must be dropped before it is emptied.
    for (const auto& r : cars_)
        if (auto* c = r.Get())
            std::erase_if(c->lanePlaces, [this](const Place& p) { return p.lane == this; });
    cars_.clear();
}

// Expects cars_ to have moved already.
void LaneCars::Repoint(const LaneCars* from) {
    for (const auto& r : cars_)
        if (auto* c = r.Get())
            for (auto& p : c->lanePlaces)
                if (p.lane == from) p.lane = this;
}
