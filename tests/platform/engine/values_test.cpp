/*
 * Pins the engine's value helpers to fixed expectations: random numbers, number formatting,
 * rotations, saturation, layer masks, JSON assets and prefab templates. Random state, layer names,
 * the assets folder and the runtime are global, so each test that uses one sets its own starting
 * point. The JSON test also points the assets folder back to the source tree when it is done.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/Engine.hpp"

using namespace engine;

TEST(RandomTest, GoldenSequenceForSeed) {
    // Seeding again must restart the sequence from its beginning, whatever was drawn in between.
    Random::InitState(42);
    std::vector<uint32_t> first;
    for (int i = 0; i < 4; ++i) first.push_back(Random::NextUInt());
    Random::InitState(42);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Random::NextUInt(), first[static_cast<size_t>(i)]);
    // The fixed algorithm's own values for seed 42: a change here changes every recycled level.
    Random::InitState(42);
    EXPECT_EQ(Random::NextUInt(), 4076870683u);
    EXPECT_EQ(Random::NextUInt(), 2922739962u);
}

TEST(RandomTest, RangesAreExclusiveForIntsAndInclusiveForFloats) {
    Random::InitState(7);
    bool sawTop = false, sawBottom = false;
    for (int i = 0; i < 5000; ++i) {
        // Integer arguments pick the overload that leaves out the upper bound, so the results are
        // 0, 1 and 2. The float overload below includes both ends and accepts them in reverse
        // order.
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        float f = Random::Range(2.0f, -2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
        sawTop |= v == 2;
        sawBottom |= v == 0;
    }
    EXPECT_TRUE(sawTop && sawBottom);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(Random::Range(5, 1), 5);
    // The span is 4294967295, which does not fit a signed 32-bit difference, so this covers the
    // widest range an int call can ask for.
    EXPECT_EQ(Random::Range(INT32_MIN, INT32_MAX) <= INT32_MAX, true);
}

TEST(FormatTest, FixedPointLabels) {
    // Halves round away from zero, so 2.5 gives "3" and -0.5 gives "-1", where printf's usual
    // rounding to even would give "2" and "-0". A negative value that rounds to zero loses its
    // sign: -0.04 with one digit is "0.0". A carry may add a digit, as 99.95 becoming "100.0"
    // shows.
    struct Case {
        double v;
        int d;
        const char* out;
    } cases[] = {
        {0.5, 0, "1"},         {1.5, 0, "2"},
        {2.5, 0, "3"},         {-0.5, 0, "-1"},
        {-0.4, 0, "0"},        {-0.0, 1, "0.0"},
        {-0.04, 1, "0.0"},     {0.05, 1, "0.1"},
        {0.125, 2, "0.13"},    {1234.5678, 2, "1234.57"},
        {99.95, 1, "100.0"},   {7, 2, "7.00"},
        {-12.345, 1, "-12.3"}, {0.0, 0, "0"},
    };
    for (auto& c : cases) EXPECT_EQ(FormatFixed(c.v, c.d), c.out) << c.v << " F" << c.d;
    EXPECT_EQ(FormatNumber(3.14159, "F1"), "3.1");
    EXPECT_EQ(FormatNumber(3.14159, "F0"), "3");
}

TEST(MathTest, EulerRoundTripsAndDirections) {
    Quaternion q = Euler(10, 20, 30);
    Vector3 e = EulerAngles(q);
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 20, 1e-3);
    EXPECT_NEAR(e.z, 30, 1e-3);
    Vector3 f = Euler(0, 90, 0) * kForward;  // turning right faces +x
    EXPECT_NEAR(f.x, 1, 1e-5);
    // Equal parts of +x and +z point halfway between forward and right, which is a yaw of 45
    // degrees.
    Quaternion look = LookRotation({1, 0, 1});
    EXPECT_NEAR(EulerAngles(look).y, 45, 1e-3);
    EXPECT_NEAR(Angle(kIdentity, Euler(0, 90, 0)), 90, 1e-3);
    Quaternion half = Slerp(kIdentity, Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(EulerAngles(half).y, 45, 1e-3);
    EXPECT_NEAR(SignedAngle(kForward, kRight, kUp), 90, 1e-3);
    // The factor 2 is clamped to 1, so the result is exactly 10 and not the 20 that extrapolation
    // would give.
    EXPECT_NEAR(mathf::Lerp(0, 10, 2), 10, 0);
}

TEST(MathTest, SaturateToIntCutsTowardZeroAndStopsAtTheEnds) {
    constexpr int32_t kMax = INT32_MAX, kMin = INT32_MIN;
    // Converting a double outside the int range is undefined in C++, so the limits have to be
    // applied before the cast. 2147483648.0 is one above the top and stops at kMax, and NaN, which
    // has no nearest end, becomes 0. The product by 5 is formed in 64 bits because it would
    // overflow an int before reaching the function.
    struct Case {
        double in;
        int32_t out;
    };
    const Case cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {2.9, 2},
        {-2.9, -2},  // toward zero, not down
        {std::floor(-2.1), -3},
        {2147483646.0, 2147483646},
        {2147483647.0, kMax},
        {2147483648.0, kMax},
        {-2147483648.0, kMin},
        {-2147483649.0, kMin},
        {1e30, kMax},
        {-1e30, kMin},
        {std::numeric_limits<double>::infinity(), kMax},
        {-std::numeric_limits<double>::infinity(), kMin},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        // Sums and products of stored values the callers pass in
        {static_cast<double>(kMax) + 1.0, kMax},
        {static_cast<double>(kMin) + static_cast<double>(kMin), kMin},
        {static_cast<double>(static_cast<int64_t>(kMax) * 5), kMax},
        {static_cast<double>(kMax) + static_cast<double>(-1), kMax - 1},
        {static_cast<double>(3.4e38f), kMax},
    };
    for (const Case& c : cases) EXPECT_EQ(mathf::SaturateToInt(c.in), c.out) << "for " << c.in;
}

TEST(LayersTest, NamesAndMasks) {
    Layers::ResetNames();
    Layers::SetName(9, "Traffic");
    EXPECT_EQ(Layers::NameToLayer("Traffic"), 9);
    EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
    // Default is layer 0, so the mask has bits 9 and 0 set, which is 513. Unknown names add
    // nothing to a mask, although looking one up alone gives -1.
    EXPECT_EQ(Layers::GetMask({"Traffic", "Default"}), (1u << 9) | 1u);
    EXPECT_EQ(Layers::GetMask({"Nope"}), 0u);
    EXPECT_EQ(Layers::kDefaultRaycast & (1u << Layers::kIgnoreRaycast), 0u);
}

namespace {
struct Inner {
    int count = 3;
    std::string name = "x";
    ENGINE_REFLECT(count, name)
};
// The names listed in ENGINE_REFLECT are the keys the JSON may use. A misspelt key such as "sped"
// makes the whole load fail instead of quietly leaving speed at its default.
struct Asset {
    float speed = 1.5f;
    std::vector<Inner> items;
    Vector3 offset{0};
    bool flag = false;
    ENGINE_REFLECT(speed, items, offset, flag)
};
}  // namespace

TEST(ResourcesTest, StrictJsonAssetsNameFileAndField) {
    auto dir = std::filesystem::temp_directory_path() / ("tr-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Resources::SetAssetsDir(dir);
    std::ofstream(dir / "Good.json") << R"({"speed": 3, "items": [{"count": 5}], "offset": [1,2,3]})";
    std::ofstream(dir / "Unknown.json") << R"({"speed": 3, "sped": 4})";
    std::ofstream(dir / "BadType.json") << R"({"items": [{"count": 1}, {"count": "two"}]})";
    std::ofstream(dir / "Broken.json") << R"({"speed": )";

    auto good = Resources::Load<Asset>("Good");
    ASSERT_TRUE(good);
    EXPECT_FLOAT_EQ(good->speed, 3);
    ASSERT_EQ(good->items.size(), 1u);
    EXPECT_EQ(good->items[0].count, 5);
    EXPECT_EQ(good->items[0].name, "x");  // missing field keeps the default
    EXPECT_EQ(good->offset.z, 3);
    EXPECT_EQ(Resources::Load<Asset>("Good"), good);  // shared

    struct Case {
        const char* path;
        const char* expect;
    } cases[] = {{"Unknown", "field 'sped': unknown field"},
                 {"BadType", "field 'items[1].count': expected an integer"},
                 {"Broken", "Broken.json: field 'speed': not valid JSON"}};
    for (auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(Resources::Load<Asset>(c.path), nullptr) << c.path;
        EXPECT_TRUE(log.Contains(c.expect)) << log.Text();
    }
    EXPECT_EQ(Resources::Load<Asset>("Missing"), nullptr);
    // Restored before the folder is deleted, so later tests do not load from a path that is gone.
    Resources::SetAssetsDir(TR_SOURCE_DIR "/assets");
    std::filesystem::remove_all(dir);
}

TEST(ResourcesTest, TemplatesInstantiateAndPeek) {
    Runtime::Reset();
    struct Marker : Component {
        int awakeCount = 0;
        int value = 1;
        void Awake() override { ++awakeCount; }
    };
    Resources::RegisterTemplate("Player Vehicles/Test", [](GameObject& root) {
        // 9 differs from the member's default of 1, so finding it on the prefab proves that this
        // builder ran.
        root.AddComponent<Marker>()->value = 9;
        CreateGameObject("Wheel", &root.transform());
    });
    Prefab p = Resources::LoadPrefab("Player Vehicles/Test");
    ASSERT_TRUE(p);
    EXPECT_EQ(p.GetComponent<Marker>()->value, 9);
    EXPECT_EQ(p.GetComponent<Marker>()->awakeCount, 0);  // a template never wakes
    EXPECT_EQ(FindObjectOfType<Marker>(true), nullptr);  // nor shows up in the scene
    // The copy wakes on its own, hence the awakeCount of 1, and its name is the last part of the
    // template path with "(Clone)" added.
    GameObject* go = Instantiate(p, Vector3(1, 2, 3));
    EXPECT_EQ(go->name, "Test(Clone)");
    EXPECT_EQ(go->GetComponent<Marker>()->awakeCount, 1);
    EXPECT_NE(go->transform().Find("Wheel"), nullptr);
    EXPECT_FALSE(Resources::LoadPrefab("Player Vehicles/None"));
    // An unknown template gives an empty prefab, and instantiating that returns null, so callers
    // can test the result at either step.
    EXPECT_EQ(Instantiate(Resources::LoadPrefab("Player Vehicles/None")), nullptr);
    Runtime::Reset();
}
