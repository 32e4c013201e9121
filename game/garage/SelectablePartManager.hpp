#pragma once
// What the neon, siren and spoiler managers share: a list of part objects below the manager
// (inactive ones included, in hierarchy order) of which at most one is shown, the selection
// stored per car.
#include <string>
#include <vector>

#include "game/garage/GarageKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

template <class Part>
class SelectablePartManager : public engine::Component {
  public:
    std::vector<engine::Ref<Part>> parts;
    int selectedIndex = -1;

    void DisableAll() {
        Collect();
        HideAll();
    }
    void Initialize() {
        Collect();
        CheckUpgrades();
    }
    void CheckUpgrades() {
        HideAll();
        // A stored selection beyond the list shows no part.
        selectedIndex = garage::StoredIndex(Root() + SelectionKey(), static_cast<int>(parts.size()));
        Show(selectedIndex);
    }
    // Shows part i (-1 = none) and stores the choice with its bought key. An index beyond the
    // list changes and stores nothing.
    void Upgrade(int i) {
        Collect();
        if (!Selectable(i)) return;
        selectedIndex = i;
        HideAll();
        Show(i);
        const std::string root = Root();
        const std::string bought = BoughtKey(i);
        if (!bought.empty()) prefs::PlayerPrefs::SetInt(root + bought, 1);
        prefs::PlayerPrefs::SetInt(root + SelectionKey(), i);
    }
    // -1 (none) or a part of the list.
    bool Selectable(int i) {
        Collect();
        return i == -1 || (i >= 0 && i < static_cast<int>(parts.size()));
    }

    // The per-car suffix of the stored selection, and the one that marks part i bought (empty
    // for none); the buttons read the same keys.
    virtual std::string SelectionKey() const = 0;
    virtual std::string BoughtKey(int i) const = 0;

  protected:
    std::string Root() const { return garage::RootName(*this); }

  private:
    void Collect() {
        parts.clear();
        for (auto* p : gameObject()->template GetComponentsInChildren<Part>(true)) parts.emplace_back(p);
    }
    void HideAll() {
        for (auto& p : parts)
            if (auto* part = p.Get()) part->gameObject()->SetActive(false);
    }
    void Show(int i) {
        if (i < 0 || i >= static_cast<int>(parts.size())) return;
        if (auto* part = parts[i].Get()) part->gameObject()->SetActive(true);
    }
};
