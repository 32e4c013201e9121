#pragma once
// What the neon, siren and spoiler buttons share: part `index` (-1 for none) of the shown car's
// manager of that kind, found in the scene, checked and fitted through it.
#include "game/garage/GarageItemButton.hpp"
#include "platform/engine/Engine.hpp"

template <class Manager>
class SelectablePartButton : public GarageItemButton {
  public:
    int index = 0;

  protected:
    bool HasManager() override { return PartManager() != nullptr; }
    bool ItemExists() override {
        auto* m = PartManager();
        return m && m->Selectable(index);
    }
    void Apply() override {
        if (auto* m = PartManager()) m->Upgrade(index);
    }

    Manager* PartManager() { return engine::FindObjectOfType<Manager>(); }
};
