// What the level lookup costs for an ordinary, a long-recycled and a corrupt huge stored index,
// and what the menu's every-frame coins read and a time-signature read cost on a real store.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "game/data/KL_API.hpp"
#include "game/data/KL_Time.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace {

// The shipped assets and a settings store in a scratch folder.
class BenchData {
  public:
    BenchData() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "data-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir_ = tmpl;
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        std::string error;
        prefs::PlayerPrefs::Open(dir_, &error);
        KL_LevelDef::Instance();
    }
    ~BenchData() {
        engine::Runtime::Reset();
        prefs::PlayerPrefs::Close();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

  private:
    std::filesystem::path dir_;
};

void BM_CurrentLevel(benchmark::State& state) {
    BenchData data;
    prefs::PlayerPrefs::SetInt(KL_LevelDef::LEVEL_INDEX, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(&KL_LevelDef::GetCurrentLevel());
}
// Predefined, just recycled, a thousand wins past the end, the step-by-step limit, a corrupt value.
BENCHMARK(BM_CurrentLevel)->Arg(10)->Arg(40)->Arg(1036)->Arg(4131)->Arg(65571)->Arg(2000000000);

void BM_GetCurrency(benchmark::State& state) {
    BenchData data;
    KL_API::AddCurrency(1234);
    for (auto _ : state) benchmark::DoNotOptimize(KL_API::GetCurrency());
}
BENCHMARK(BM_GetCurrency);

void BM_PassedDays(benchmark::State& state) {
    BenchData data;
    KL_Time* t = KL_Time::Instance();
    t->SetTimeSignature("daily_reward");
    for (auto _ : state) benchmark::DoNotOptimize(t->GetPassedNetoDays("daily_reward"));
}
BENCHMARK(BM_PassedDays);

}  // namespace

BENCHMARK_MAIN();
