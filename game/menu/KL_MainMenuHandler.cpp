#include "game/menu/KL_MainMenuHandler.hpp"

#include "platform/app/App.hpp"

KL_MainMenuHandler* KL_MainMenuHandler::Instance() {
    if (!instance) instance = engine::FindObjectOfType<KL_MainMenuHandler>();
    return instance.Get();
}

void KL_MainMenuHandler::Awake() {}
void KL_MainMenuHandler::Update() {}
void KL_MainMenuHandler::CreateCars() {}
void KL_MainMenuHandler::SpawnCar() {}
void KL_MainMenuHandler::EnableMenu(engine::GameObject* panel) {
    if (panel) panel->SetActive(true);
}
void KL_MainMenuHandler::HandleShowOfferToPlayer() {}
KL_PlayerCars::Cars KL_MainMenuHandler::GetCurrentCarDetails() const {
    auto* catalogue = KL_PlayerCars::Instance();
    if (!catalogue || carIndex < 0 || carIndex >= static_cast<int32_t>(catalogue->cars.size())) return {};
    return catalogue->cars[carIndex];
}
void KL_MainMenuHandler::SetCurrentCarIndex(int32_t index) {
    carIndex = index;
}
void KL_MainMenuHandler::BuyCar() {}
void KL_MainMenuHandler::WatchRvForCar() {}
void KL_MainMenuHandler::SelectCar() {}
void KL_MainMenuHandler::PositiveCarIndex() {}
void KL_MainMenuHandler::NegativeCarIndex() {}
void KL_MainMenuHandler::SelectScene(const std::string&) {}
void KL_MainMenuHandler::TryStartRaceOrShowUnderpowered(bool) {}
void KL_MainMenuHandler::StartRace(bool) {}
void KL_MainMenuHandler::QuitGame() {}
