#pragma once
// The parts the main menu scene is built from, each in a source of its own: the menu's makers on
// the interface kit (MenuKit.cpp), the showroom stage (MenuStage.cpp) and car selection
// (MenuCarSelection.cpp); MenuScene.cpp puts them together with the other panels.
#include <functional>
#include <string>

#include "game/content/MenuPanels.hpp"
#include "game/menu/KL_MainMenuHandler.hpp"

namespace content {

// Wraps a controller call for a button: nothing happens once the controller is gone.
template <class F>
std::function<void()> On(const engine::Ref<KL_MainMenuHandler>& menu, F f) {
    return [menu, f] {
        if (auto* h = menu.Get()) f(*h);
    };
}

// The showroom: a dark hall with a lit turntable in the middle, a ring of light pillars round it
// and a floor the shown car stands on. Returns the point the cars are placed at.
engine::GameObject* BuildStage();
// The camera circles a point a little below the car, which puts the car above the strip.
void BuildCamera();

// Car selection: the arrows, the car's name, the coins, the strip and the buttons under it.
engine::GameObject* BuildCarSelection(engine::GameObject* canvas, KL_MainMenuHandler& h,
                                      const engine::Ref<KL_MainMenuHandler>& menu);

}  // namespace content
