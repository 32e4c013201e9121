// The race dial of every catalogue car: spawned in the real race scene, each car's dial numbers
// its marks at even steps up to a top at or above the car's own top speed, never just "0".
#include <gtest/gtest.h>

#include <string>

#include "game/data/KL_PlayerCars.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/race_ui/KL_UISpeedometer.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/ui/Text.hpp"
#include "platform/vehicle/CarController.hpp"
#include "tests/support/ContentFixture.hpp"

namespace {

class DialScale : public testsupport::ContentFixture<> {};

TEST_F(DialScale, EveryCarsDialNumbersEveryOtherMarkAtLeast) {
    const auto* cars = KL_PlayerCars::Instance();
    ASSERT_NE(cars, nullptr);
    for (size_t c = 0; c < cars->cars.size(); ++c) {
        SCOPED_TRACE(cars->cars[c].vehicleName);
        engine::Runtime::Reset();
        prefs::PlayerPrefs::DeleteAll();
        KL_PlayerHandler* player = StartRaceDay(static_cast<int>(c), 3);
        ASSERT_NE(player, nullptr);
        auto* dial = engine::FindObjectOfType<KL_UISpeedometer>();
        ASSERT_NE(dial, nullptr);
        const float top = dial->maxSpeed;
        EXPECT_EQ(top, player->maxSpeed);
        EXPECT_GE(top, player->GetComponent<vehicle::CarController>()->maxspeed);

        const auto& labels = dial->speedometerNumbers;
        ASSERT_EQ(labels.size(), 11u);
        EXPECT_EQ(labels[0]->text, "0");
        for (int i = 1; i <= 10; ++i) {
            const std::string mark = engine::FormatFixed(top * static_cast<float>(i) / 10, 0);
            const std::string& text = labels[i]->text;
            if (i % 2 == 0)
                EXPECT_EQ(text, mark) << "mark " << i;
            else
                EXPECT_TRUE(text.empty() || text == mark) << "mark " << i << ": " << text;
        }
    }
}

}  // namespace
