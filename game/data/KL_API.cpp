/*
 * Turns player-progress calls into reads and writes of the settings store. A car's records are
 * addressed by its catalogue name plus a suffix ("Owned", "Rented" or "RVS"), so each call that
 * takes a car index goes through CarKey before it touches the store. Additions to counters are
 * computed in double and saturated before they are stored. A coin change stores the balance,
 * raises the event and then registers a second raise for the case of an undo.
 */
#include "game/data/KL_API.hpp"

#include <cstdint>
#include <string>

#include "game/data/KL_Consts.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "platform/engine/Math.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

using prefs::PlayerPrefs;

namespace {
constexpr const char* kCurrency = "Currency";
constexpr int kStartingCurrency = 200;
constexpr const char* kExtraTime = "extraTimeCount";

// Sums of stored counters stay inside the int range instead of wrapping.
using engine::mathf::SaturateToInt;

// The stored-key prefix of catalogue car i; false for an index the catalogue lacks, so a stale
// stored index reads as "not owned, nothing rented" and writes nothing.
bool CarKey(int index, const char* suffix, std::string& key) {
    // The negative check must come before the cast to size_t, which would turn -1 into a huge
    // index. With 3 cars, 2 passes while 3 and -1 are refused and `key` stays untouched.
    KL_PlayerCars* catalogue = KL_PlayerCars::Instance();
    if (!catalogue || index < 0 || index >= static_cast<int>(catalogue->cars.size())) return false;
    // Built from the name, not the index: moving a car in the catalogue keeps its records,
    // renaming its `playerCar` loses touch with them, and two entries with the same name share
    // them.
    key = catalogue->cars[static_cast<size_t>(index)].playerCar + suffix;
    return true;
}

void RaiseCoinsChanged() {
    if (!KL_API::OnPlayerCoinsChanged.Empty()) KL_API::OnPlayerCoinsChanged.Raise();
}

// A change of the coins inside an action that is then undone is told again, with the balance
// as it was before.
void RaiseCoinsChangedAgainIfUndone() {
    prefs::Transaction::OnUndo(RaiseCoinsChanged);
}
}  // namespace

int KL_API::GetCurrency() {
    // Reading the default stores nothing. The first change does: AddCurrency(50) on an empty store
    // writes 250.
    return PlayerPrefs::GetInt(kCurrency, kStartingCurrency);
}

void KL_API::ConsumeCurrency(int consume) {
    // A double holds every int exactly, so the subtraction cannot wrap before it is saturated. A
    // balance of 200 less 250 stores -50.
    PlayerPrefs::SetInt(kCurrency, SaturateToInt(static_cast<double>(GetCurrency()) - consume));
    // Raised only after the store is written, so a listener that calls GetCurrency sees the new
    // balance.
    RaiseCoinsChanged();
    RaiseCoinsChangedAgainIfUndone();
}

void KL_API::AddCurrency(int add) {
    PlayerPrefs::SetInt(kCurrency, SaturateToInt(static_cast<double>(add) + GetCurrency()));
    RaiseCoinsChanged();
    RaiseCoinsChangedAgainIfUndone();
}

std::vector<int> KL_API::UnlockedVehicles() {
    std::vector<int> owned;
    KL_PlayerCars* catalogue = KL_PlayerCars::Instance();
    if (!catalogue) return owned;
    for (size_t i = 0; i < catalogue->cars.size(); ++i)
        if (PlayerPrefs::HasKey(catalogue->cars[i].playerCar + "Owned")) owned.push_back(static_cast<int>(i));
    return owned;
}

void KL_API::UnlockVehice(int index) {
    std::string key;
    if (CarKey(index, "Owned", key)) PlayerPrefs::SetInt(key, 1);
}

void KL_API::RentVehicle(int index, int drivesAmount) {
    std::string key;
    // New drives add to those left: 2 left and 3 more give 5.
    if (CarKey(index, "Rented", key))
        PlayerPrefs::SetInt(key,
                            SaturateToInt(static_cast<double>(drivesAmount) + PlayerPrefs::GetInt(key, 0)));
}

bool KL_API::UseRentedVehicle(int index) {
    std::string key;
    if (!CarKey(index, "Rented", key)) return false;
    int a = PlayerPrefs::GetInt(key, 0);
    if (a > 0) PlayerPrefs::SetInt(key, a - 1);
    return a > 0;
}

int KL_API::GetAvailableRentsVehicle(int index) {
    std::string key;
    return CarKey(index, "Rented", key) ? PlayerPrefs::GetInt(key, 0) : 0;
}

void KL_API::WatchRvForVehicle(int index) {
    std::string key;
    if (CarKey(index, "RVS", key))
        PlayerPrefs::SetInt(key, SaturateToInt(static_cast<double>(PlayerPrefs::GetInt(key, 0)) + 1));
}

int KL_API::GetWatchedRvsForVehicle(int index) {
    std::string key;
    return CarKey(index, "RVS", key) ? PlayerPrefs::GetInt(key, 0) : 0;
}

void KL_API::LockVehice(int index) {
    std::string key;
    // The key has to be deleted. Storing 0 would leave the car owned, since OwnedVehicle and
    // UnlockedVehicles look only for the key.
    if (CarKey(index, "Owned", key)) PlayerPrefs::DeleteKey(key);
}

bool KL_API::OwnedVehicle(int index) {
    std::string key;
    return CarKey(index, "Owned", key) && PlayerPrefs::HasKey(key);
}

void KL_API::SaveHighScores(std::span<const int> scores) {
    // Keeps the four reads below in range; entries past the fourth are ignored. Scores are stored
    // as given, even when lower than the stored ones, so the caller must pass the best values.
    if (scores.size() < 4) return;
    PlayerPrefs::SetInt("bestScoreOneWay", scores[0]);
    PlayerPrefs::SetInt("bestScoreTwoWay", scores[1]);
    PlayerPrefs::SetInt("bestScoreTimeAttack", scores[2]);
    PlayerPrefs::SetInt("bestScoreBomb", scores[3]);
}

std::array<int, 4> KL_API::GetHighScores() {
    return {PlayerPrefs::GetInt("bestScoreOneWay", 0), PlayerPrefs::GetInt("bestScoreTwoWay", 0),
            PlayerPrefs::GetInt("bestScoreTimeAttack", 0), PlayerPrefs::GetInt("bestScoreBomb", 0)};
}

void KL_API::AddExtraTime() {
    PlayerPrefs::SetInt(kExtraTime, SaturateToInt(static_cast<double>(GetExtraTimeCount()) + 1));
}

int KL_API::GetExtraTimeCount() {
    return PlayerPrefs::GetInt(kExtraTime, 0);
}

bool KL_API::UseExtraTime() {
    int c = GetExtraTimeCount();
    if (c > 0) PlayerPrefs::SetInt(kExtraTime, GetExtraTimeCount() - 1);
    return c > 0;
}

void KL_API::AddNOS(int count) {
    PlayerPrefs::SetInt(KL_Consts::NITOROS_COUNT, SaturateToInt(static_cast<double>(count) + GetNOSCount()));
}

int KL_API::GetNOSCount() {
    return PlayerPrefs::GetInt(KL_Consts::NITOROS_COUNT, KL_Consts::NITROS_START);
}

bool KL_API::UseNOS() {
    int c = GetNOSCount();
    if (c > 0) PlayerPrefs::SetInt(KL_Consts::NITOROS_COUNT, GetNOSCount() - 1);
    return c > 0;
}

void KL_API::SetEndlessMode(bool isEndless) {
    // 1 stands for endless, despite the "level" in the key's name. A missing key reads as not
    // endless.
    PlayerPrefs::SetInt(KL_Consts::IS_LEVEL_NODE, isEndless ? 1 : 0);
}

bool KL_API::IsEndlessMode() {
    return PlayerPrefs::GetInt(KL_Consts::IS_LEVEL_NODE, 0) != 0;
}

float KL_API::GetSoundVolume() {
    return PlayerPrefs::GetFloat(KL_Consts::SOUND_VOLUME, 1.0f);
}
