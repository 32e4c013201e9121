// The race HUD's share of a frame: the small race scene with and without the real HUD on a
// headless 1280x720 canvas (labels rewritten, popups eased, layout and draw list built), and a
// near miss every tenth frame (a ring label and a one-shot sound).
#include <benchmark/benchmark.h>

#include "game/content/RaceInterface.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "platform/ui/UIToolkit.hpp"
#include "tests/support/RaceCarFixture.hpp"
#include "tests/support/RaceTestScene.hpp"

namespace {

void Setup(bool withHud) {
    race_test::FreshState();
    ui::UI::Initialize(nullptr, nullptr);
    ui::UI::SetScreenSize(1280, 720);
    race_test::Scene s = race_test::Build();
    if (withHud) {
        engine::ConstructionScope scope;
        auto* canvas = ui::CreateUIObject("Race Canvas")->gameObject();
        canvas->AddComponent<ui::Canvas>();
        content::BuildRaceHud(*s.gph, *canvas);
    }
    engine::Runtime::RunFrames(2);
}

void BM_RaceFrame(benchmark::State& state) {
    const bool withHud = state.range(0) != 0;
    Setup(withHud);
    auto* gph = KL_GamePlayHandler::Instance();
    auto* p = gph ? gph->player.Get() : nullptr;
    int frame = 0;
    for (auto _ : state) {
        if (p) {
            p->score += 3.7f;
            race_car::SetSpeed(*p, static_cast<float>(100 + frame % 50));
            p->combo = (frame / 30) % 4;
            p->highSpeedCurrent = (frame % 120) * 0.05f;
            if (frame % 10 == 0) KL_PlayerHandler::OnNearMiss.Raise(p, 120, KL_NearMissSide::Left);
        }
        engine::Runtime::Frame(1.0 / 60);
        ++frame;
    }
    state.SetLabel(withHud ? "with HUD" : "no HUD");
    engine::Runtime::Reset();
    ui::UI::Shutdown();
}
BENCHMARK(BM_RaceFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
