#pragma once
// The car catalogue ("KL_PlayerCars" in the resources). A car's index in `cars` names it in the
// stored settings and in the showroom. Roles the menu relies on: car 13 drives the first-run
// tutorial, cars 0, 1 and 2 are announced at level numbers 1, 3 and 6, car 6 is the daily
// reward's day-5 car and the last car is the fallback rental.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Reflect.hpp"

class KL_PlayerCars {
  public:
    // Stored as its number in the asset; there is no 4.
    enum class UnlockType : int32_t { unlocked = 0, gameCash = 1, rewards = 2, levelReach = 3, dayReach = 5 };

    class Cars {
      public:
        std::string vehicleName;
        // Template under "Player Vehicles/" and prefix of the car's stored keys.
        std::string playerCar;
        UnlockType unlockType = UnlockType::unlocked;
        bool unlocked = false;
        int price = 25000;
        int numberOfRewards = 0;
        int levelReachNumber = 0;
        int dayReachNumber = 0;
        int upgradeBasePrice = 0;
        int upgradeJumps = 0;
        // The highest level number the car is strong enough for.
        int maxTargetLevel = 0;
        bool canBeRented = false;
        // Picture for the unlock popup, by sprite name.
        std::string carImg;

        ENGINE_REFLECT(vehicleName, playerCar, unlockType, unlocked, price, numberOfRewards, levelReachNumber,
                       dayReachNumber, upgradeBasePrice, upgradeJumps, maxTargetLevel, canBeRented, carImg)
    };

    std::vector<Cars> cars;
    ENGINE_REFLECT(cars)

    // The catalogue, loaded on the first call only; absent for the rest of the run if that failed.
    static KL_PlayerCars* Instance();
    // Forgets the loaded catalogue so the next Instance loads again (tests and tools).
    static void Unload();

    static bool IsKnownUnlockType(UnlockType t);
    // What is wrong with the catalogue for the game's screens (empty when it is fine).
    std::vector<std::string> Problems() const;

  private:
    static inline std::shared_ptr<KL_PlayerCars> instance_;
    static inline bool isSet_ = false;
};
