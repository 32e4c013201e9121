#include "game/race/KL_LevelDef.hpp"

#include <algorithm>
#include <array>

#include "platform/engine/Log.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace {

// Up to this many draws are made one by one; longer runs jump ahead in the generator's sequence
// (same picks, bounded work), so even a corrupt huge stored index answers at once.
constexpr int64_t kStepByStepDraws = 1 << 12;

// The generator's step is linear over GF(2) on its 128 state bits, so k steps are the k-th
// power of one 128x128 bit matrix. The matrix is read off the generator itself, one state bit
// at a time, and its powers of two are kept for the jump.
struct Bits128 {
    uint64_t lo = 0, hi = 0;
    bool Test(int b) const { return ((b < 64 ? lo >> b : hi >> (b - 64)) & 1u) != 0; }
    void Xor(const Bits128& o) {
        lo ^= o.lo;
        hi ^= o.hi;
    }
};
using Matrix = std::array<Bits128, 128>;  // column b: the image of state bit b

Bits128 FromState(const engine::Random::State& s) {
    return {uint64_t(s.s0) | (uint64_t(s.s1) << 32), uint64_t(s.s2) | (uint64_t(s.s3) << 32)};
}
engine::Random::State ToState(const Bits128& v) {
    return {uint32_t(v.lo), uint32_t(v.lo >> 32), uint32_t(v.hi), uint32_t(v.hi >> 32)};
}
Bits128 Apply(const Matrix& m, const Bits128& v) {
    Bits128 out;
    for (int b = 0; b < 128; ++b)
        if (v.Test(b)) out.Xor(m[static_cast<size_t>(b)]);
    return out;
}
Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix out;
    for (size_t c = 0; c < 128; ++c) out[c] = Apply(a, b[c]);
    return out;
}

const std::array<Matrix, 32>& StepPowers() {
    static const std::array<Matrix, 32> powers = [] {
        std::array<Matrix, 32> p;
        engine::Random::State saved = engine::Random::GetState();
        for (int b = 0; b < 128; ++b) {
            Bits128 unit;
            (b < 64 ? unit.lo : unit.hi) = uint64_t(1) << (b % 64);
            engine::Random::SetState(ToState(unit));
            engine::Random::NextUInt();
            p[0][static_cast<size_t>(b)] = FromState(engine::Random::GetState());
        }
        engine::Random::SetState(saved);
        for (size_t j = 1; j < p.size(); ++j) p[j] = Multiply(p[j - 1], p[j - 1]);
        return p;
    }();
    return powers;
}

// Advances the shared generator as `steps` raw draws would.
void SkipDraws(int64_t steps) {
    Bits128 v = FromState(engine::Random::GetState());
    const auto& powers = StepPowers();
    for (size_t j = 0; steps > 0 && j < powers.size(); ++j, steps >>= 1)
        if (steps & 1) v = Apply(powers[j], v);
    engine::Random::SetState(ToState(v));
}

KL_LevelDef::LevelSettings& Fallback() {
    static KL_LevelDef::LevelSettings level;
    return level;
}

}  // namespace

KL_LevelDef* KL_LevelDef::Instance() {
    if (!isSet) {
        isSet = true;
        instance = engine::Resources::Load<KL_LevelDef>("Levels");
        if (instance)
            for (auto& p : instance->Problems()) engine::Log::Error("Levels: " + p);
    }
    return instance.get();
}

void KL_LevelDef::Unload() {
    instance.reset();
    isSet = false;
}

int32_t KL_LevelDef::GetCurrentLevelIndex() {
    int stored = prefs::PlayerPrefs::GetInt(LEVEL_INDEX, 0);
    return std::clamp(stored, 0, kMaxLevelIndex);
}

int32_t KL_LevelDef::GetMaxPredefinedLevels() {
    KL_LevelDef* table = Instance();
    return table ? static_cast<int32_t>(table->OrderedLevels.size()) : 0;
}

KL_LevelDef::LevelSettings& KL_LevelDef::GetCurrentLevel() {
    KL_LevelDef* table = Instance();
    if (!table) return Fallback();
    return table->LevelAt(GetCurrentLevelIndex());
}

void KL_LevelDef::AdvanceLevel() {
    prefs::PlayerPrefs::SetInt(LEVEL_INDEX, std::min(GetCurrentLevelIndex() + 1, kMaxLevelIndex));
}

KL_LevelDef::LevelSettings& KL_LevelDef::LevelAt(int32_t index) {
    const int64_t n = static_cast<int64_t>(OrderedLevels.size());
    if (n == 0) return Fallback();
    const int64_t i = std::max<int64_t>(index, 0);
    if (i < n - 1) return OrderedLevels[static_cast<size_t>(i)];

    const BatchLevels* batch = nullptr;
    for (const BatchLevels& b : EndOfContentLevels)
        if (b.fromLevel <= i) batch = &b;
    // The last predefined level plays again unchanged with no rule, and at its own index even
    // when a rule already applies there: recycling starts one past it.
    if (!batch || i < n) return OrderedLevels[static_cast<size_t>(n - 1)];

    engine::Random::InitState(LevelSeed);
    const int64_t draws = i - n + 1;
    const int lo = std::max(batch->startCopyLevel, 0);
    const int hi = static_cast<int>(std::min<int64_t>(batch->endCopyLevel, n - 1));
    int64_t pick = std::min<int64_t>(std::max(batch->startCopyLevel, 0), n - 1);
    if (lo < hi) {
        if (draws > kStepByStepDraws) SkipDraws(draws - 1);
        for (int64_t d = draws > kStepByStepDraws ? draws - 1 : 0; d < draws; ++d)
            pick = engine::Random::Range(lo, hi);
    }
    LevelSettings& level = OrderedLevels[static_cast<size_t>(pick)];
    level.TrafficInfo = batch->TrafficInfoToReplace;
    return level;
}

void KL_LevelDef::LevelSettings::SetAsCurrentLevel() {
    KL_LevelDef* table = Instance();
    if (!table) return;
    for (size_t k = 0; k < table->OrderedLevels.size(); ++k)
        if (&table->OrderedLevels[k] == this) prefs::PlayerPrefs::SetInt(LEVEL_INDEX, static_cast<int>(k));
}

std::vector<std::string> KL_LevelDef::Problems() const {
    std::vector<std::string> out;
    const int n = static_cast<int>(OrderedLevels.size());
    if (n == 0) out.push_back("OrderedLevels is empty");
    auto checkLevel = [&](const LevelSettings& l, const std::string& at) {
        if (!(l.DistanceKM > 0)) out.push_back(at + ": DistanceKM must be above 0");
        if (l.InitialSeconds < 1) out.push_back(at + ": InitialSeconds must be 1 or more");
        int m = static_cast<int>(l.mode);
        if (m < 0 || m > 2) out.push_back(at + ": unknown mode " + std::to_string(m));
        if (!l.TrafficInfo) out.push_back(at + ": TrafficInfo is missing");
    };
    checkLevel(tutorialLevel, "tutorialLevel");
    for (int k = 0; k < n; ++k)
        checkLevel(OrderedLevels[static_cast<size_t>(k)], "OrderedLevels[" + std::to_string(k) + "]");
    for (size_t k = 0; k < EndOfContentLevels.size(); ++k) {
        const BatchLevels& b = EndOfContentLevels[k];
        std::string at = "EndOfContentLevels[" + std::to_string(k) + "]";
        if (b.startCopyLevel < 0 || b.startCopyLevel >= std::min(b.endCopyLevel, n - 1))
            out.push_back(at + ": empty copy range");
        if (b.fromLevel < n) out.push_back(at + ": fromLevel should be past the predefined levels");
        if (!b.TrafficInfoToReplace) out.push_back(at + ": TrafficInfoToReplace is missing");
    }
    return out;
}
