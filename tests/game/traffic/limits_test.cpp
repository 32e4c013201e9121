// A traffic table asking for more cars than the pool may hold is refused when it loads, naming
// the field, and the pool never builds more than its stated maximum.
#include <gtest/gtest.h>

#include "game/data/KL_TrafficInfo.hpp"
#include "platform/engine/Resources.hpp"

TEST(TrafficLimits, TablesPastThePoolsMaximumAreRefused) {
    const std::string max = std::to_string(KL_TrafficInfo::kMaxCarsInScene);
    struct Case {
        const char* text;
        bool ok;
        std::string expect;
    } cases[] = {
        {R"({"trafficCars": ["Sedan"], "maxCarsInScene": 100000})", false,
         "field 'maxCarsInScene': must be from 0 to " + max + ", found 100000"},
        {R"({"trafficCars": ["Sedan"], "maxCarsInScene": 2000})", false, "field 'maxCarsInScene'"},
        {R"({"trafficCars": ["Sedan"], "maxCarsInScene": -1})", false, "field 'maxCarsInScene'"},
        {R"({"trafficCars": ["Sedan", "Bus"], "maxCarsInScene": 100})", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        KL_TrafficInfo info;
        std::string error;
        EXPECT_EQ(engine::Resources::Parse(c.text, info, &error), c.ok) << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        }
    }
    std::string many = R"({"trafficCars": [)";
    for (int i = 0; i <= KL_TrafficInfo::kMaxCarsInScene; ++i)
        many += std::string(i ? "," : "") + "\"Sedan\"";
    many += "]}";
    KL_TrafficInfo info;
    std::string error;
    EXPECT_FALSE(engine::Resources::Parse(many, info, &error));
    EXPECT_NE(error.find("field 'trafficCars': more than " + max + " names"), std::string::npos) << error;

    // A table changed in memory still gives a bounded pool.
    KL_TrafficInfo huge;
    huge.trafficCars = {"Sedan", "Bus", "Van"};
    huge.maxCarsInScene = 100000;
    EXPECT_LE(huge.PoolNames().size(), static_cast<size_t>(KL_TrafficInfo::kMaxCarsInScene) + 3);
}
