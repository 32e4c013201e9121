#pragma once
// Shared set-up of the race controls and results tests: fresh runtime and store, and an ad
// service whose rewarded video is ready (its answer is given by the test).
#include <gtest/gtest.h>

#include "game/ads/KL_AdHandler.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "platform/services/AdMediation.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/vehicle/Vehicles.hpp"
#include "tests/support/RaceTestScene.hpp"
#include "tests/support/ReadyAds.hpp"

namespace race_ui_test {

constexpr double kFrame = 1.0 / 60.0;

class Fixture : public ::testing::Test {
  protected:
    void SetUp() override {
        race_test::FreshState();
        services::AdMediation::Reset();
        vehicle::Vehicles::Reset();
    }
    void TearDown() override {
        if (auto* props = KL_KorvelProperties::Instance()) props->_freeAds = false;
        services::Analytics::JoinWorkers();
        engine::Runtime::Reset();
        services::AdMediation::Reset();
        vehicle::Vehicles::Reset();
        engine::Time::SetTimeScale(1);
    }
    static void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) engine::Runtime::Frame(dt);
    }
    // A video ready to show; WatchReward then leaves the answer to the test.
    static void AdReady() { testsupport::StartAds(); }
    static void FreeAds() { KL_KorvelProperties::Instance()->_freeAds = true; }
    static KL_AdHandler::RewardResult PendingAnswer() { return KL_AdHandler::Instance()->OnRewardResult; }
};

}  // namespace race_ui_test
