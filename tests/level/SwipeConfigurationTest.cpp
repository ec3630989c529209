#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "foundation/serialization/JsonRecord.hpp"
#include "level/input/SwipeConfiguration.hpp"

namespace {

using kq::lib::input::SwipeConfiguration;
using kq::lib::serialization::JsonRecord;

struct Member {
    const char* name;
    float SwipeConfiguration::*field;
};

// Every member of the asset, by the name it is authored under.
const Member kMembers[] = {
    {"thresholdFastSwipe", &SwipeConfiguration::thresholdFastSwipe},
    {"thresholdSlowSwipe", &SwipeConfiguration::thresholdSlowSwipe},
    {"slowSpeedBorder", &SwipeConfiguration::slowSpeedBorder},
    {"horizontalSnapSpeed", &SwipeConfiguration::horizontalSnapSpeed},
    {"slowSpeedDistanceRequired", &SwipeConfiguration::slowSpeedDistanceRequired},
    {"fastSpeedDistanceRequired", &SwipeConfiguration::fastSpeedDistanceRequired},
    {"moveToleranceBeforeSnapping", &SwipeConfiguration::moveToleranceBeforeSnapping},
    {"closeToEndDistanceSideDivider", &SwipeConfiguration::closeToEndDistanceSideDivider},
    {"slowestSpeedDivider", &SwipeConfiguration::slowestSpeedDivider},
    {"slowestSpeedDividerForSnappingBack", &SwipeConfiguration::slowestSpeedDividerForSnappingBack},
    {"speedLerpDelta", &SwipeConfiguration::speedLerpDelta},
    {"speedLerpDeltaForSnappingBack", &SwipeConfiguration::speedLerpDeltaForSnappingBack},
};

// Each member gets a value no other member has, so a member read into the wrong field, or not
// read at all, shows; written back, the record gives the same object.
TEST(SwipeConfigurationTest, EveryMemberReadsIntoItsOwnFieldAndWritesBack) {
    nlohmann::json asset = nlohmann::json::object();
    float value = 0.25f;
    for (const Member& m : kMembers) {
        asset[m.name] = value;
        value += 1.5f;
    }
    const auto read = JsonRecord::FromJson<SwipeConfiguration>(asset.dump());
    ASSERT_TRUE(read.has_value());
    const nlohmann::json written = JsonRecord::ToJsonValue(*read);
    for (const Member& m : kMembers) {
        EXPECT_FLOAT_EQ((*read).*m.field, asset[m.name].get<float>()) << m.name;
        ASSERT_TRUE(written.contains(m.name)) << m.name;
        EXPECT_FLOAT_EQ(written[m.name].get<float>(), asset[m.name].get<float>()) << m.name;
    }
}

// An asset that names only some members keeps the class's values for the others.
TEST(SwipeConfigurationTest, MembersTheAssetLeavesOutKeepTheirDefaults) {
    const SwipeConfiguration defaults;
    const auto read = JsonRecord::FromJson<SwipeConfiguration>(R"({"thresholdSlowSwipe": 9.0, "speedLerpDelta": 0.75})");
    ASSERT_TRUE(read.has_value());
    for (const Member& m : kMembers) {
        const std::string name = m.name;
        const float expected = name == "thresholdSlowSwipe" ? 9.0f : name == "speedLerpDelta" ? 0.75f : defaults.*m.field;
        EXPECT_FLOAT_EQ((*read).*m.field, expected) << m.name;
    }
}

}  // namespace
