// The keyboard's and gamepad's race keys: H sounds the horn (the high beams, as the horn button
// does), C changes the camera view, Esc pauses and resumes.
#include "game/content/RaceInterface.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/vehicle/Vehicles.hpp"

namespace content {
namespace {
class RaceKeys : public engine::Component {
  public:
    void Update() override {
        using input::Input;
        if (auto* car = vehicle::Vehicles::activePlayerVehicle()) {
            if (Input::GetButtonDown("Horn")) car->highBeamHeadLightsOn = true;
            if (Input::GetButtonUp("Horn")) car->highBeamHeadLightsOn = false;
        }
        if (Input::GetButtonDown("Camera")) vehicle::Vehicles::ChangeCamera();
        if (Input::GetButtonDown("Cancel")) TogglePause();
    }

  private:
    // The pause panel stops time and sound when the race pauses.
    static void TogglePause() {
        if (auto* gph = KL_GamePlayHandler::Instance()) gph->Paused();
    }
};
}  // namespace

void AddRaceKeys(engine::GameObject& controller) {
    controller.AddComponent<RaceKeys>();
}
}  // namespace content
