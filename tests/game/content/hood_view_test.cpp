// The hood view of the real race: nothing of the player's own car (bonnet, lamp lenses, wheels)
// is drawn by the race camera, for every catalogue car.
#include <gtest/gtest.h>

#include "game/data/KL_PlayerCars.hpp"
#include "game/player/KL_CarCamera.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Graphics.hpp"
#include "platform/render/Renderer.hpp"
#include "tests/support/ContentFixture.hpp"

namespace {

class HoodView : public testsupport::ContentFixture<> {};

TEST_F(HoodView, ShowsNothingOfTheCarItself) {
    const auto* cars = KL_PlayerCars::Instance();
    ASSERT_NE(cars, nullptr);
    for (size_t c = 0; c < cars->cars.size(); ++c) {
        SCOPED_TRACE(cars->cars[c].vehicleName);
        engine::Runtime::Reset();
        render::Graphics::Initialize(nullptr, 1280, 720);
        prefs::PlayerPrefs::DeleteAll();
        KL_PlayerHandler* player = StartRaceDay(static_cast<int>(c), 3);
        auto* rig = KL_CarCamera::Instance();
        ASSERT_NE(rig, nullptr);
        rig->ChangeCamera();  // the chase view's count 1 moves on to the hood view
        engine::Runtime::RunFrames(30, 1.0 / 60);
        ASSERT_EQ(rig->cameraMode, KL_CarCamera::CameraMode::FPS);
        ASSERT_NE(player, nullptr);
        const auto& frame = render::Graphics::lastFrame();
        int seen = 0;
        for (const auto& cam : frame.cameras)
            if (cam.camera && cam.camera.Get() == rig->cam.Get())
                for (const auto& r : cam.visible)
                    if (r && r->transform().IsChildOf(&player->transform())) {
                        ++seen;
                        ADD_FAILURE() << "the hood view draws " << r->gameObject()->name;
                    }
        EXPECT_EQ(seen, 0);
        render::Graphics::Shutdown();
    }
}

}  // namespace
