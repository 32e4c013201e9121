// What one settings read and one settings write cost, on a real file in a scratch folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/prefs/Store.hpp"

namespace {

// A store in a fresh temp folder, removed afterwards, with a few keys like a real profile.
class BenchStore {
  public:
    BenchStore() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir_ = tmpl;
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        std::string error;
        store_ = prefs::Store::Open(dir_, &error);
        if (!store_) return;
        for (int i = 0; i < 200; ++i) store_->SetInt("setting" + std::to_string(i), i);
        store_->SetString("playerName", "Driver");
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    prefs::Store* get() { return store_.get(); }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<prefs::Store> store_;
};

void BM_GetInt(benchmark::State& state) {
    BenchStore s;
    if (!s.get()) return state.SkipWithError("cannot open store");
    for (auto _ : state) benchmark::DoNotOptimize(s.get()->GetInt("setting100", -1));
}
BENCHMARK(BM_GetInt);

void BM_GetIntMissing(benchmark::State& state) {
    BenchStore s;
    if (!s.get()) return state.SkipWithError("cannot open store");
    for (auto _ : state) benchmark::DoNotOptimize(s.get()->GetInt("noSuchSetting", -1));
}
BENCHMARK(BM_GetIntMissing);

void BM_GetString(benchmark::State& state) {
    BenchStore s;
    if (!s.get()) return state.SkipWithError("cannot open store");
    for (auto _ : state) benchmark::DoNotOptimize(s.get()->GetString("playerName"));
}
BENCHMARK(BM_GetString);

// One committed, synced write.
void BM_SetInt(benchmark::State& state) {
    BenchStore s;
    if (!s.get()) return state.SkipWithError("cannot open store");
    int v = 0;
    for (auto _ : state)
        if (!s.get()->SetInt("setting100", ++v)) return state.SkipWithError("write failed");
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond);

// The facade adds its lock on top of the store's.
void BM_PlayerPrefsGetInt(benchmark::State& state) {
    prefs::PlayerPrefs::UseInMemory();
    prefs::PlayerPrefs::SetInt("setting", 1);
    for (auto _ : state) benchmark::DoNotOptimize(prefs::PlayerPrefs::GetInt("setting", -1));
    prefs::PlayerPrefs::Close();
}
BENCHMARK(BM_PlayerPrefsGetInt);

}  // namespace

BENCHMARK_MAIN();
