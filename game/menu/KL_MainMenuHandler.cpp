/*
 * Runs the main menu: the showroom, the switching of panels, buying or earning cars and the start
 * of a race. Awake restores time and sound, spawns the catalogue's cars hidden, shows the stored
 * one and opens the first panel. carIndex is the state most methods share: browsing changes it and
 * calls SpawnCar, which settles unlocks, picks the buttons and swaps the visible car. Buying and
 * starting a race run inside a transaction, with undo callbacks that bring the menu back in line
 * with the store.
 */
#include "game/menu/KL_MainMenuHandler.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "game/ads/KL_AdHandler.hpp"
#include "game/ads/RewardAnswer.hpp"
#include "game/data/KL_API.hpp"
#include "game/data/KL_Consts.hpp"
#include "game/data/KL_CreateAudioSource.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "game/data/KL_Time.hpp"
#include "game/garage/KL_ModApplier.hpp"
#include "game/garage/KL_ModHandler.hpp"
#include "game/offers/KL_UICarRental.hpp"
#include "game/offers/KL_UIDaily.hpp"
#include "game/offers/KL_UIUnlocked.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "game/widgets/KL_UIInfoDisplayer.hpp"
#include "platform/app/App.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/Clips.hpp"
#include "platform/engine/Math.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/vehicle/Vehicles.hpp"

using engine::GameObject;
using Prefs = prefs::PlayerPrefs;

namespace {

void Show(const engine::Ref<GameObject>& go, bool on) {
    if (auto* g = go.Get()) g->SetActive(on);
}

void SetText(const engine::Ref<ui::Text>& label, const std::string& s) {
    if (auto* t = label.Get()) t->text = s;
}

// The first label of a button: its price, video count or unlock text.
void SetButtonText(const engine::Ref<GameObject>& button, const std::string& s) {
    if (auto* b = button.Get())
        if (auto* t = b->GetComponentInChildren<ui::Text>(true)) t->text = s;
}

const std::vector<KL_PlayerCars::Cars>& Catalogue() {
    // Static, so the returned reference stays valid when there is no catalogue to refer to.
    static const std::vector<KL_PlayerCars::Cars> none;
    auto* c = KL_PlayerCars::Instance();
    return c ? c->cars : none;
}

std::string Whole(double v) {
    return engine::FormatNumber(v, "F0");
}

// A stored volume that went bad (NaN, out of range) reads as the default or is clamped to 0..1.
float StoredVolume(std::string_view key, float def) {
    const float v = Prefs::GetFloat(key, def);
    // Clamping alone would not replace a NaN, so finiteness is tested first; an infinite value
    // therefore reads as the default too, not as 0 or 1.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : def;
}

}  // namespace

// Null both for an index outside the showroom and for a slot whose car could not be loaded or
// spawned.
engine::GameObject* KL_MainMenuHandler::ShowroomCar(int index) const {
    if (index < 0 || index >= static_cast<int>(createdCars.size())) return nullptr;
    return createdCars[index].Get();
}

void KL_MainMenuHandler::Awake() {
    find_ = []() -> MenuLink* { return KL_MainMenuHandler::Instance(); };
    // A race leaves time and sound stopped or turned down; the menu brings both back.
    engine::Time::SetTimeScale(1);
    audio::AudioListener::volume = StoredVolume("MasterVolume", 1.0f);
    audio::AudioListener::pause = false;

    const int n = static_cast<int>(scenes.size());
    // A stored scene that is not a number counts as none.
    if (Prefs::HasInt(KL_Consts::LAST_SCENE))
        currentSceneIdx = Prefs::GetInt(KL_Consts::LAST_SCENE, 0);
    else
        currentSceneIdx = engine::Random::Range(0, n - 1);

    auto* props = KL_KorvelProperties::Instance();
    if (props && !props->mainMenuClips.empty()) {
        const int r = engine::Random::Range(0, static_cast<int>(props->mainMenuClips.size()));
        const std::string& clip = props->mainMenuClips[r];
        mainMenuSoundtrack = KL_CreateAudioSource::NewAudioSource(
            gameObject(), "Main Menu Soundtrack", 0, 0, StoredVolume("MusicVolume", 0.35f),
            clip.empty() ? nullptr : audio::Clips::Get(clip), true, true, false);
        if (auto* s = mainMenuSoundtrack.Get()) s->ignoreListenerPause = true;
    }
    if (props && props->_1MMoneyForTesting) Prefs::SetInt("Currency", 1000000);

    const int level = KL_LevelDef::GetCurrentLevelIndex();
    SetText(levelBtnText, "Race");
    // The index counts from 0, so index 0 reads "Play Level 1"; it is widened before the addition
    // so that the largest int cannot overflow.
    SetText(levelToPlayMission, "Play Level " + std::to_string(static_cast<int64_t>(level) + 1));

    // A stored index the catalogue no longer has shows the nearest car, as a click would.
    const int m = static_cast<int>(Catalogue().size());
    // With 20 cars a stored 25 becomes 19. With none, m - 1 is -1, and the upper bound is lifted
    // to 0 because clamp needs a low bound that is not above the high one.
    carIndex = std::clamp(Prefs::GetInt(KL_Consts::SELECTED_CAR, 0), 0, std::max(m - 1, 0));

    // The lock disappears at index 7, the eighth level, the same point from which StartRace
    // accepts an endless race without the settings' override.
    if (level >= 7) {
        Show(lockedItem, false);
        SetText(textToUnlock, "Endless Play");
    }

    // SpawnCar shows an entry of createdCars chosen by carIndex, so both must be filled in before
    // it runs.
    CreateCars();
    SpawnCar();

    // One panel opens: a daily reward waiting to be claimed goes first, then the unlock popup if
    // it qualifies, then a rental offer or car selection.
    auto* unlocked = unlockPopup ? unlockPopup->GetComponent<KL_UIUnlocked>() : nullptr;
    if (KL_UIDaily::CalcWaitingForClaim())
        EnableMenu(dailyReward.Get());
    else if (unlocked && unlocked->IsEligableToShow())
        EnableMenu(unlockPopup.Get());
    else
        HandleShowOfferToPlayer();
}

// The rental panel opens only from level index 5 on, with SessionGameplayRunTimes at 1 or more,
// when a draw between 0 and 1 gives 1 and the panel itself finds the player eligible. The other
// paths lead to car selection.
void KL_MainMenuHandler::HandleShowOfferToPlayer() {
    if (KL_LevelDef::GetCurrentLevelIndex() < 5) {
        EnableMenu(carSelectionMenu.Get());
        return;
    }
    auto* time = KL_Time::Instance();
    if (!time || time->SessionGameplayRunTimes < 1) {
        EnableMenu(carSelectionMenu.Get());
        return;
    }
    if (engine::Random::Range(0, 2) == 1) {
        auto* rental = carRentalMenu ? carRentalMenu->GetComponent<KL_UICarRental>() : nullptr;
        if (rental && rental->isEligableForRent()) {
            EnableMenu(carRentalMenu.Get());
            return;
        }
    }
    // No offer this time: the player picks a car.
    EnableMenu(carSelectionMenu.Get());
}

void KL_MainMenuHandler::CreateCars() {
    const auto& cars = Catalogue();
    // Slots match catalogue indexes: a car that cannot be loaded or spawned leaves its slot null,
    // so the cars after it keep their places.
    createdCars.assign(cars.size(), nullptr);
    GameObject* spot = carSpawnLocation.Get();
    const engine::Vector3 position = spot ? spot->transform().position() : engine::Vector3(0);
    const engine::Quaternion rotation = spot ? spot->transform().rotation() : engine::Quaternion(1, 0, 0, 0);
    for (size_t i = 0; i < cars.size(); ++i) {
        const std::string path = "Player Vehicles/" + cars[i].playerCar;
        auto prefab = engine::Resources::LoadPrefab(path);
        auto* templateCar = prefab ? prefab.GetComponent<vehicle::CarController>() : nullptr;
        if (!templateCar) {
            engine::Log::Error("No car template at \"" + path + "\" for catalogue car " + std::to_string(i));
            continue;
        }
        auto* car = vehicle::Vehicles::Spawn(templateCar, position, rotation, false, false, false);
        if (!car) continue;
        createdCars[i] = car->gameObject();
        car->lowBeamHeadLightsOn = true;
        car->gameObject()->SetActive(false);
    }
}

// Works in a fixed order: it grants an unlock that is due, chooses the buttons from ownership and
// rents, then swaps the visible car. It runs again after browsing, a purchase or a rewarded video,
// because those can change what the buttons must offer. An index outside the catalogue returns
// before anything is touched.
void KL_MainMenuHandler::SpawnCar() {
    const auto& cars = Catalogue();
    if (carIndex < 0 || carIndex >= static_cast<int32_t>(cars.size())) return;
    const KL_PlayerCars::Cars& car = cars[carIndex];
    using UT = KL_PlayerCars::UnlockType;
    const int levelNumber = KL_LevelDef::GetCurrentLevelIndex() + 1;

    // A price below 1 unlocks the car whatever its unlock type, so a reward, level or day car
    // needs a price of at least 1 to stay locked.
    if (car.price < 1 || car.unlockType == UT::unlocked) KL_API::UnlockVehice(carIndex);
    // levelReachNumber counts from 1: a car with 5 unlocks once the level index is 4.
    if (car.unlockType == UT::levelReach && car.levelReachNumber <= levelNumber)
        KL_API::UnlockVehice(carIndex);
    if (car.unlockType == UT::rewards && car.numberOfRewards <= KL_API::GetWatchedRvsForVehicle(carIndex))
        KL_API::UnlockVehice(carIndex);

    const int rents = KL_API::GetAvailableRentsVehicle(carIndex);
    // Ownership is asked after the unlocks above, so a car that has just met its condition gets
    // the select button in this same call.
    if (KL_API::OwnedVehicle(carIndex) || rents > 0) {
        SetText(levelBtnText, rents < 1 ? "Race" : "Race  (" + std::to_string(rents) + "/3)");
        Show(buyCarButton, false);
        Show(watchRVButton, false);
        Show(levelUnlockButton, false);
        Show(selectCarButton, true);
        Show(upgradeCarButton, true);
    } else {
        Show(selectCarButton, false);
        Show(buyCarButton, false);
        Show(levelUnlockButton, false);
        Show(watchRVButton, false);
        // All the ways to get the car were hidden above, and at most the one matching its unlock
        // type comes back.
        switch (car.unlockType) {
            case UT::gameCash:
                Show(buyCarButton, true);
                SetButtonText(buyCarButton, Whole(car.price));
                break;
            case UT::rewards:
                Show(watchRVButton, true);
                SetButtonText(watchRVButton, "WATCH " + Whole(KL_API::GetWatchedRvsForVehicle(carIndex)) +
                                                 "/" + Whole(car.numberOfRewards));
                break;
            case UT::levelReach:
                Show(levelUnlockButton, true);
                SetButtonText(levelUnlockButton, "Unlocked at level " + Whole(car.levelReachNumber));
                break;
            case UT::dayReach:
                Show(levelUnlockButton, true);
                SetButtonText(levelUnlockButton, "Unlocked at day " + Whole(car.dayReachNumber));
                break;
            default:
                break;
        }
        Show(upgradeCarButton, false);
    }

    Show(modCarPanel, false);
    // The old car is hidden before the new slot is checked, so an empty slot leaves an empty
    // showroom and not the previous car.
    for (auto& c : createdCars)
        if (auto* go = c.Get(); go && go->activeInHierarchy()) go->SetActive(false);
    GameObject* shown =
        carIndex < static_cast<int32_t>(createdCars.size()) ? createdCars[carIndex].Get() : nullptr;
    if (!shown) return;
    shown->SetActive(true);

    auto* controller = shown->GetComponent<vehicle::CarController>();
    if (controller) vehicle::Vehicles::RegisterPlayerVehicle(controller, false, false);
    currentCar = controller;
    currentPlayerHandler = shown->GetComponent<KL_PlayerHandler>();
    currentApplier = shown->GetComponent<KL_ModApplier>();
    if (controller)
        if (auto* driver = controller->driver.Get()) driver->SetActive(false);
    if (vehicleNameText) vehicleNameText->text = car.vehicleName;

    // The garage opens on the upgrades of the car shown; the panel may still be hidden.
    if (auto* mods = KL_ModHandler::Instance()) {
        mods->ChooseClass(mods->upgradesClass.Get());
        mods->CheckButtonColors(mods->upgradeButton.Get());
    }
}

// Hides the whole list before showing one panel, so no two of these stay open together; a null
// panel just closes them. The best scores are read when the mods panel opens, so a new record
// shows the next time it is opened.
void KL_MainMenuHandler::EnableMenu(GameObject* panel) {
    for (auto* p :
         {&optionsMenu, &carSelectionMenu, &missionSelectionMenu, &modsSelectionMenu, &sceneSelectionMenu,
          &loadingScreen, &modeSelectionMenu, &dailyReward, &carRentalMenu, &underPoweredMenu, &unlockPopup})
        Show(*p, false);
    if (panel) panel->SetActive(true);
    if (panel && panel == modsSelectionMenu.Get()) {
        const auto s = KL_API::GetHighScores();
        SetText(bestScoreOneWay, "BEST SCORE\n" + std::to_string(s[0]));
        SetText(bestScoreTwoWay, "BEST SCORE\n" + std::to_string(s[1]));
        SetText(bestScoreTimeLeft, "BEST SCORE\n" + std::to_string(s[2]));
        SetText(bestScoreBomb, "BEST SCORE\n" + std::to_string(s[3]));
    }
}

KL_PlayerCars::Cars KL_MainMenuHandler::GetCurrentCarDetails() const {
    const auto& cars = Catalogue();
    if (carIndex < 0 || carIndex >= static_cast<int32_t>(cars.size())) return {};
    return cars[carIndex];
}

// With 10 cars, 12 becomes 9. With none, m - 1 is -1 and the second test lifts it to 0, so the two
// tests must stay in this order.
void KL_MainMenuHandler::SetCurrentCarIndex(int32_t index) {
    const int32_t m = static_cast<int32_t>(createdCars.size());
    if (index >= m) index = m - 1;
    if (index < 0) index = 0;
    carIndex = index;
    SpawnCar();
}

void KL_MainMenuHandler::PositiveCarIndex() {
    const int32_t m = static_cast<int32_t>(createdCars.size());
    // Compared before adding, so an index someone wrote out of range wraps instead of overflowing.
    carIndex = carIndex < 0 || carIndex >= m - 1 ? 0 : carIndex + 1;
    SpawnCar();
}

void KL_MainMenuHandler::NegativeCarIndex() {
    const int32_t m = static_cast<int32_t>(createdCars.size());
    // With 10 cars, 0 wraps to 9 and a stray 11 also lands on 9; 10, one past the end, gets there
    // by the plain step down.
    carIndex = carIndex <= 0 || carIndex > m ? m - 1 : carIndex - 1;
    if (carIndex < 0) carIndex = 0;  // no cars at all
    SpawnCar();
}

void KL_MainMenuHandler::BuyCar() {
    if (KL_API::OwnedVehicle(carIndex)) {
        engine::Log::Error("Car is already owned!");
        return;
    }
    const KL_PlayerCars::Cars car = GetCurrentCarDetails();
    const int coins = KL_API::GetCurrency();
    if (coins < car.price) {
        // A price of 1000 against 300 coins asks for 700 more. The subtraction is done in double
        // and saturated, so extreme values cannot overflow an int.
        if (auto* info = KL_UIInfoDisplayer::Instance())
            info->ShowInfo(
                "Not Enough Coins",
                "You have to earn " +
                    std::to_string(engine::mathf::SaturateToInt(static_cast<double>(car.price) - coins)) +
                    " more coins to buy this vehicle",
                KL_UIInfoDisplayer::InfoType::NotEnoughMoney);
        return;
    }
    // The coins and the car are saved together, or neither is and the showroom shows the car
    // unbought again.
    prefs::Transaction save;
    ShowStoredIfUndone();
    KL_API::ConsumeCurrency(car.price);
    KL_API::UnlockVehice(carIndex);
    SpawnCar();
}

// Remembers the index at the time of the call, so the undo returns to the car that was being
// bought even if another is on show by then. The callback holds a Ref and does nothing once the
// menu is gone; SpawnCar then reads ownership afresh and brings the right buttons back.
void KL_MainMenuHandler::ShowStoredIfUndone() {
    prefs::Transaction::OnUndo([self = engine::Ref<KL_MainMenuHandler>(this), shown = carIndex] {
        auto* m = self.Get();
        if (!m) return;
        m->carIndex = shown;
        m->SpawnCar();
    });
}

void KL_MainMenuHandler::WatchRvForCar() {
    if (KL_API::OwnedVehicle(carIndex)) {
        engine::Log::Error("Car is already owned!");
        return;
    }
    const KL_PlayerCars::Cars car = GetCurrentCarDetails();
    if (KL_API::GetWatchedRvsForVehicle(carIndex) < car.numberOfRewards) {
        auto* ads = KL_AdHandler::Instance();
        if (!ads) return;
        // The video counts toward the car it was asked for, even when the player has browsed on
        // meanwhile.
        const int32_t forCar = carIndex;
        // The second callback refreshes whichever car is on show when the reward arrives, which
        // need not be forCar.
        ads->WatchReward(reward_answer::Grant(
            this, [forCar] { KL_API::WatchRvForVehicle(forCar); },
            [](KL_MainMenuHandler& self) { self.SpawnCar(); }));
        return;
    }
    // Reached when the count is already full but the car is not owned: it is unlocked without
    // another video.
    engine::Log::Error("Watched enough Rvs");
    KL_API::UnlockVehice(carIndex);
    SpawnCar();
}

void KL_MainMenuHandler::SelectCar() {
    Prefs::SetInt(KL_Consts::SELECTED_CAR, carIndex);
}

void KL_MainMenuHandler::SelectScene(const std::string&) {}

void KL_MainMenuHandler::TryStartRaceOrShowUnderpowered(bool endless) {
    if (endless) {
        StartRace(true);
        return;
    }
    const KL_PlayerCars::Cars car = GetCurrentCarDetails();
    const int level = KL_LevelDef::GetCurrentLevelIndex();
    // maxTargetLevel counts from 1 and level from 0: a car rated 5 may start index 4 but not index
    // 5, unless that is a bonus level. Widening to 64 bits keeps the subtraction from overflowing.
    if (static_cast<int64_t>(car.maxTargetLevel) - 1 >= level || KL_LevelDef::GetCurrentLevel().IsBonusLevel)
        StartRace(false);
    else
        EnableMenu(underPoweredMenu.Get());
}

void KL_MainMenuHandler::StartRace(bool endless) {
    auto* props = KL_KorvelProperties::Instance();
    if (endless && KL_LevelDef::GetCurrentLevelIndex() <= 6 && !(props && props->_openEndless)) return;
    // One race per menu visit, and only in a car the player may drive.
    if (async || scenes.empty()) return;
    if (!KL_API::OwnedVehicle(carIndex) && KL_API::GetAvailableRentsVehicle(carIndex) < 1) return;

    // The race reads the car, the scene and the mode from the store: it starts only once all
    // three are saved. Otherwise the menu stays where it was.
    prefs::Transaction save;
    // Noted before EnableMenu hides it, since afterwards nothing tells which panel was open. The
    // first active one in this order counts; if there is none, the undo opens car selection.
    GameObject* shownBefore = nullptr;
    for (auto* p : {&modeSelectionMenu, &underPoweredMenu, &carSelectionMenu, &carRentalMenu})
        if (auto* go = p->Get(); go && go->activeSelf() && !shownBefore) shownBefore = go;
    prefs::Transaction::OnUndo([self = engine::Ref<KL_MainMenuHandler>(this), scene = currentSceneIdx,
                                back = engine::Ref<GameObject>(shownBefore)] {
        auto* m = self.Get();
        if (!m) return;
        m->currentSceneIdx = scene;
        m->EnableMenu(back ? back.Get() : m->carSelectionMenu.Get());
    });

    SelectCar();
    EnableMenu(loadingScreen.Get());
    const int64_t n = static_cast<int64_t>(scenes.size());
    // Moves on to the next scene and wraps at the end: with 4 scenes, 3 gives 0. The second modulo
    // is for a negative stored index: -3 gives -2, then 2 after adding n, where a single modulo
    // would index before the list.
    const int32_t idx = static_cast<int32_t>((((static_cast<int64_t>(currentSceneIdx) + 1) % n) + n) % n);
    currentSceneIdx = idx;
    Prefs::SetInt(KL_Consts::LAST_SCENE, idx);
    KL_API::SetEndlessMode(endless);
    // Set at once, so a second press meanwhile starts nothing; the load itself waits for the save.
    async = std::make_shared<engine::AsyncOperation>();
    // Clears the placeholder when the save is undone; left in place, it would make later StartRace
    // calls return at once.
    prefs::Transaction::OnUndo([self = engine::Ref<KL_MainMenuHandler>(this)] {
        if (auto* m = self.Get()) m->async.reset();
    });
    // The real load replaces the placeholder here, and from then on Update puts its progress on
    // the bar.
    prefs::Transaction::OnSaved([self = engine::Ref<KL_MainMenuHandler>(this), name = scenes[idx]] {
        if (auto* m = self.Get()) m->async = engine::SceneManager::LoadSceneAsync(name);
    });
}

void KL_MainMenuHandler::QuitGame() {
    app::App::RequestQuit();
}

void KL_MainMenuHandler::Update() {
    // Read from the store on each frame, so a purchase, or one that was undone, shows without
    // anyone having to report it.
    if (auto* t = currency.Get()) t->text = Whole(KL_API::GetCurrency());
    if (async && !async->isDone())
        if (auto* bar = loadingBar.Get()) bar->SetValueWithoutNotify(async->progress());
}
