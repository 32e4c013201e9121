#pragma once
// The menu's offer panels with the game's content, an injected clock and the ad service on its
// scripted network.
#include <gtest/gtest.h>

#include <string>

#include "game/ads/KL_AdHandler.hpp"
#include "game/content/MenuPanels.hpp"
#include "game/data/KL_API.hpp"
#include "game/data/KL_Time.hpp"
#include "game/menu/KL_MainMenuHandler.hpp"
#include "game/offers/KL_UICarRental.hpp"
#include "game/offers/KL_UIDaily.hpp"
#include "game/offers/KL_UIUnderpowered.hpp"
#include "game/offers/KL_UIUnlocked.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/services/AdMediation.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/ui/UI.hpp"
#include "tests/support/ContentFixture.hpp"
#include "tests/support/ReadyAds.hpp"

namespace offerstest {

using prefs::PlayerPrefs;
using services::AdMediation;

class OffersTest : public testsupport::ContentFixture<> {
  protected:
    void SetUp() override {
        ContentFixture::SetUp();
        AdMediation::Reset();
        services::ClearRecordedEvents();
        ads = testsupport::ReadyAdSettings();
        SetNow(2027, 3, 10, 12, 0);
        KL_Time::SetClock([this] { return now; });
    }
    void TearDown() override {
        services::Analytics::JoinWorkers();
        ContentFixture::TearDown();
        AdMediation::Reset();
        KL_Time::SetClock(nullptr);
        KL_Time::SetClockOffset(0);
    }

    void SetNow(int y, unsigned mo, unsigned d, int h, int mi) {
        now = KL_Time::TicksFromUtc(y, mo, d, h, mi);
    }
    void NextDay() { now += KL_Time::kTicksPerDay; }
    static void SetLevelIndex(int index) { PlayerPrefs::SetInt(KL_LevelDef::LEVEL_INDEX, index); }

    // The ad service with a video ready.
    KL_AdHandler* StartAds() { return testsupport::StartAds(ads); }

    // The real menu scene, as the loading screen leads to it; the panels come from its controller.
    KL_MainMenuHandler* StartMenu() {
        engine::SceneManager::LoadScene(1);
        engine::Runtime::RunFrames(2);
        KL_MainMenuHandler* menu = KL_MainMenuHandler::Instance();
        EXPECT_NE(menu, nullptr);
        if (!menu) return nullptr;
        panels = {*menu, {}, menu};
        return menu;
    }
    // Which of the menu's panels is open ("" for none, "several" when more than one).
    std::string OpenPanel() {
        std::string open;
        const std::pair<const char*, engine::Ref<engine::GameObject>> all[] = {
            {"daily", panels.dailyReward},
            {"rental", panels.carRentalMenu},
            {"underpowered", panels.underPoweredMenu},
            {"unlock", panels.unlockPopup},
            {"cars", panels.carSelectionMenu},
            {"mods", panels.modsSelectionMenu}};
        for (const auto& [name, panel] : all)
            if (panel && panel->activeSelf()) open = open.empty() ? name : "several";
        return open;
    }

    KL_UIDaily* Daily() { return panels.dailyReward->GetComponent<KL_UIDaily>(); }
    KL_UICarRental* Rental() { return panels.carRentalMenu->GetComponent<KL_UICarRental>(); }
    KL_UIUnlocked* Unlock() { return panels.unlockPopup->GetComponent<KL_UIUnlocked>(); }
    KL_UIUnderpowered* Underpowered() { return panels.underPoweredMenu->GetComponent<KL_UIUnderpowered>(); }

    // Opens a panel the way the menu's buttons do.
    void Open(const engine::Ref<engine::GameObject>& panel) {
        KL_MainMenuHandler::Instance()->EnableMenu(panel.Get());
    }
    void Close(const engine::Ref<engine::GameObject>& panel) { panel->SetActive(false); }
    static bool Click(const char* name) { return ui::UI::ClickObject(name); }

    services::AdNetworkSettings ads;
    content::MenuPanels panels;
    int64_t now = 0;
};

}  // namespace offerstest
