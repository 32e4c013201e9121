#pragma once
// The player's stored progress: coins, cars, rentals, videos, tokens, scores and a few flags.
// Nothing is cached: every call reads or writes the settings store there and then (inside a
// player action, its transaction: see prefs::Transaction).
#include <array>
#include <functional>
#include <span>
#include <vector>

#include "platform/engine/Event.hpp"

class KL_API {
  public:
    KL_API() = delete;

    using onPlayerCoinsChanged = std::function<void()>;
    // Raised after AddCurrency and ConsumeCurrency have stored the new balance, and again when the
    // action that changed it could not be saved and was rolled back.
    static inline engine::Event<> OnPlayerCoinsChanged;

    static int GetCurrency();
    // No floor: the callers check the balance first, and a negative balance is kept as it is.
    static void ConsumeCurrency(int consume);
    static void AddCurrency(int add);

    // Catalogue indices of the owned cars, ascending.
    static std::vector<int> UnlockedVehicles();
    static void UnlockVehice(int index);
    static void RentVehicle(int index, int drivesAmount);
    // Uses one rented drive; false (and nothing stored) when none is left.
    static bool UseRentedVehicle(int index);
    static int GetAvailableRentsVehicle(int index);
    static void WatchRvForVehicle(int index);
    static int GetWatchedRvsForVehicle(int index);
    static void LockVehice(int index);
    // Owned means the key is there, whatever it holds.
    static bool OwnedVehicle(int index);

    // [0] one-way, [1] two-way, [2] time attack, [3] bomb; shorter arrays store nothing.
    static void SaveHighScores(std::span<const int> scores);
    static std::array<int, 4> GetHighScores();

    static void AddExtraTime();
    static int GetExtraTimeCount();
    static bool UseExtraTime();

    static void AddNOS(int count);
    static int GetNOSCount();
    static bool UseNOS();

    static void SetEndlessMode(bool isEndless);
    static bool IsEndlessMode();

    static float GetSoundVolume();
};
