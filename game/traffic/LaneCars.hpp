#pragma once
// The cars listed in one traffic lane, in the order the pool keeps them (ascending z when placed).
// Each car also keeps where it is listed, so that taking a car out of a lane costs the same however
// many cars the lane holds: a big pool places dozens of cars a frame.
#include <initializer_list>
#include <list>
#include <vector>

#include "platform/engine/Engine.hpp"

class KL_TrafficCar;

class LaneCars {
  public:
    using List = std::list<engine::Ref<KL_TrafficCar>>;
    using const_iterator = List::const_iterator;
    using iterator = const_iterator;
    // One listing of a car, kept by the car for the lanes alone.
    struct Place {
        const LaneCars* lane;
        const_iterator at;
    };
    // A car's listings. A copy of a car (a clone of its object) is listed nowhere.
    struct Places : std::vector<Place> {
        Places() = default;
        Places(const Places&) : std::vector<Place>() {}
        Places& operator=(const Places&) { return *this; }
    };

    LaneCars() = default;
    LaneCars(std::initializer_list<engine::Ref<KL_TrafficCar>> cars) { *this = cars; }
    LaneCars(const LaneCars& other) { *this = other; }
    LaneCars(LaneCars&& other) noexcept { *this = std::move(other); }
    LaneCars& operator=(const LaneCars& other);
    LaneCars& operator=(LaneCars&& other) noexcept;
    LaneCars& operator=(std::initializer_list<engine::Ref<KL_TrafficCar>> cars);
    ~LaneCars() { clear(); }

    const_iterator begin() const { return cars_.begin(); }
    const_iterator end() const { return cars_.end(); }
    size_t size() const { return cars_.size(); }
    bool empty() const { return cars_.empty(); }
    const engine::Ref<KL_TrafficCar>& front() const { return cars_.front(); }
    const engine::Ref<KL_TrafficCar>& back() const { return cars_.back(); }

    const_iterator insert(const_iterator at, const engine::Ref<KL_TrafficCar>& car);
    void push_back(const engine::Ref<KL_TrafficCar>& car) { insert(end(), car); }
    void push_front(const engine::Ref<KL_TrafficCar>& car) { insert(begin(), car); }
    // Takes every listing of the car out; the other cars keep their order.
    void remove(KL_TrafficCar* car);
    void clear();

  private:
    // The listed cars still alive no longer point at `from` but at this lane.
    void Repoint(const LaneCars* from);
    List cars_;
};
