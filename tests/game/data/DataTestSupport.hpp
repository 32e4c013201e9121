/*
 * Gives each game-data test its own settings store on disk and a cold start for the asset
 * accessors. SetUp opens the store in a new temporary folder and points the resources at the
 * shipped assets; TearDown closes the store before deleting that folder. In between, a test can
 * reopen the store, count its rows on disk or switch to an assets folder of its own. The store,
 * the clock, the assets folder and the loaded assets are reached through static calls and outlive
 * a fixture, so both ends reset them.
 */
#pragma once
// A fresh settings store in a scratch folder and the shipped assets, for the game-data tests.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/data/KL_KorvelProperties.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/data/KL_Time.hpp"
#include "game/data/KL_Wheels.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace datatest {

inline std::filesystem::path MakeTempDir(const char* tag) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(tag) + "-XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so it needs a writable string; the result
    // then converts to a path.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    // Parent folders are created first, so a test can write a nested name such as
    // Traffic/Shared.json directly.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::trunc) << text;
}

inline void UnloadGameAssets() {
    // The accessors are unloaded along with the resource cache, so that the next Instance() looks
    // in the folder set at that time.
    KL_KorvelProperties::Unload();
    KL_PlayerCars::Unload();
    KL_Wheels::Unload();
    KL_LevelDef::Unload();
    engine::Resources::UnloadAll();
}

class DataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Runtime::Reset();
        dir_ = MakeTempDir("kl-data");
        std::string error;
        ASSERT_TRUE(prefs::PlayerPrefs::Open(dir_ / "store", &error)) << error;
        engine::Resources::SetAssetsDir(TR_SOURCE_DIR "/assets");
        UnloadGameAssets();
        KL_Time::SetClock(nullptr);
    }
    void TearDown() override {
        engine::Runtime::Reset();
        KL_Time::SetClock(nullptr);
        KL_Time::SetClockOffset(0);
        prefs::PlayerPrefs::Close();
        // A test may have switched to a folder inside dir_, which is about to be deleted.
        engine::Resources::SetAssetsDir(TR_SOURCE_DIR "/assets");
        UnloadGameAssets();
        // With an error code, a failed cleanup does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Reopens the store as a new run of the app would.
    void Restart() {
        prefs::PlayerPrefs::Close();
        std::string error;
        ASSERT_TRUE(prefs::PlayerPrefs::Open(dir_ / "store", &error)) << error;
    }

    // Rows in the store's file, read on a connection of its own.
    int StoredRows() const {
        sqlite3* db = nullptr;
        // Stays -1 if the file cannot be opened or queried, which keeps a failure apart from an
        // empty table.
        int rows = -1;
        auto file = dir_ / "store" / prefs::Store::kFileName;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM prefs", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                rows = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        // SQLite wants the handle closed even after a failed open, and it accepts null.
        sqlite3_close(db);
        return rows;
    }

    // Points the resources at a scratch assets folder.
    std::filesystem::path UseScratchAssets() {
        auto assets = dir_ / "assets";
        std::filesystem::create_directories(assets);
        engine::Resources::SetAssetsDir(assets);
        UnloadGameAssets();
        return assets;
    }

    std::filesystem::path dir_;
};

}  // namespace datatest
