/*
 * Loads the car catalogue, logs what is wrong with it and hands it out even with problems. Whether
 * a load was tried is kept apart from its result, so a failure is remembered until Unload clears
 * both. The checks look at each car by itself and then at the places with a fixed role.
 */
#include "game/data/KL_PlayerCars.hpp"

#include <utility>

#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"

namespace {
// The roles the menu and its offers give to fixed catalogue places.
constexpr size_t kTutorialCar = 13;
constexpr size_t kDayFiveCar = 6;
}  // namespace

KL_PlayerCars* KL_PlayerCars::Instance() {
    if (!isSet_) {
        // Set before the load, so a null result also counts as tried and later calls return null
        // without loading again.
        isSet_ = true;
        instance_ = engine::Resources::Load<KL_PlayerCars>("KL_PlayerCars");
        if (instance_)
            for (auto& p : instance_->Problems()) engine::Log::Error("KL_PlayerCars: " + p);
    }
    return instance_.get();
}

void KL_PlayerCars::Unload() {
    instance_.reset();
    isSet_ = false;
}

bool KL_PlayerCars::IsKnownUnlockType(UnlockType t) {
    // There is no default label: a number outside the enumerators, such as 4 from the asset,
    // leaves the switch and returns false.
    switch (t) {
        case UnlockType::unlocked:
        case UnlockType::gameCash:
        case UnlockType::rewards:
        case UnlockType::levelReach:
        case UnlockType::dayReach:
            return true;
    }
    return false;
}

std::vector<std::string> KL_PlayerCars::Problems() const {
    std::vector<std::string> out;
    // Index 13 must exist, so 13 cars are reported and 14 pass.
    if (cars.size() <= kTutorialCar)
        out.push_back("needs at least " + std::to_string(kTutorialCar + 1) + " cars (car " +
                      std::to_string(kTutorialCar) + " drives the tutorial), has " +
                      std::to_string(cars.size()));
    for (size_t i = 0; i < cars.size(); ++i) {
        const Cars& c = cars[i];
        std::string at = "cars[" + std::to_string(i) + "]: ";
        if (c.playerCar.empty()) out.push_back(at + "playerCar is empty");
        if (!IsKnownUnlockType(c.unlockType))
            out.push_back(at + "unknown unlockType " + std::to_string(static_cast<int>(c.unlockType)));
        const std::pair<const char*, int> counts[] = {{"price", c.price},
                                                      {"numberOfRewards", c.numberOfRewards},
                                                      {"upgradeBasePrice", c.upgradeBasePrice},
                                                      {"upgradeJumps", c.upgradeJumps}};
        // Gives messages such as "field 'cars[2].price': -5 is negative".
        for (const auto& [field, value] : counts)
            if (value < 0)
                out.push_back("field 'cars[" + std::to_string(i) + "]." + field +
                              "': " + std::to_string(value) + " is negative");
        // This count defaults to 0, so a rewards car whose entry leaves it out is reported. Cars
        // of other types may keep 0.
        if (c.unlockType == UnlockType::rewards && c.numberOfRewards < 1)
            out.push_back(at + "a video-unlocked car needs numberOfRewards of 1 or more");
        if (c.unlockType == UnlockType::levelReach && c.levelReachNumber < 1)
            out.push_back(at + "a level-unlocked car needs levelReachNumber of 1 or more");
        // Holds for every type but `unlocked`, so reward, level and day cars need a price too. A
        // locked car at -5 gets two messages, this one and the one for negative values.
        if (c.unlockType != UnlockType::unlocked && c.price < 1)
            out.push_back(at + "a locked car needs a price of 1 or more, or the menu hands it out for free");
    }
    // The size test guards the index; a catalogue too short for this car has already been reported
    // above.
    if (cars.size() > kDayFiveCar && cars[kDayFiveCar].unlockType != UnlockType::dayReach)
        out.push_back("car 6 is the daily reward's day-5 car and should be a dayReach car");
    return out;
}
