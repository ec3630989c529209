/*
 * Checks the values a board configuration works out for itself and how JSON fills it. One object
 * is read twice, from a good record and then from a bad one. The later checks therefore rely on
 * what the first read left in it.
 */
#include "board/config/BubbleShooterConfiguration.hpp"

#include <gtest/gtest.h>

#include "platform/engine/Log.hpp"

namespace {

using kq::lib::serialization::Json;
using kq::lib::serialization::JsonRecord;
using kq::qb::bubbleshooter::BubbleShooterConfiguration;

TEST(BubbleShooterConfiguration, DefaultsAndAspectRatio) {
    BubbleShooterConfiguration configuration;
    EXPECT_EQ(configuration.MaxNumberVisibleCritterBabies(), 16);
    configuration.gameplayFieldSize = {9.0f, 16.0f};
    // Width over height: 9 / 16 = 0.5625.
    EXPECT_FLOAT_EQ(configuration.GameplayFieldAspectRatio(), 0.5625f);
}

TEST(BubbleShooterConfiguration, ReadsOnlyThePresentMembersAndRefusesWrongTypes) {
    engine::CaptureLogSink log;
    BubbleShooterConfiguration configuration;
    // Set before the read and absent from the JSON, so a read that reset missing members to their
    // defaults would lose the 12.
    configuration.rowsOnScreen = 12;
    ASSERT_TRUE(JsonRecord::FromJsonValueOverwrite(Json::parse(R"({
        "maxColumns": 11, "maxAdditionalRows": 6, "hexCellSize": {"x": 1.0, "y": 0.875},
        "hopperView": "HopperView", "grulkPosition": {"x": 1, "y": 2.5, "z": -1}, "somethingElse": true
    })"),
                                                   configuration));
    EXPECT_EQ(configuration.RowsOnScreen(), 12);
    EXPECT_EQ(configuration.MaxColumns(), 11);
    EXPECT_EQ(configuration.MaxAdditionalRows(), 6);
    EXPECT_EQ(configuration.HexCellSize(), engine::Vector2(1.0f, 0.875f));
    EXPECT_EQ(configuration.HopperView(), "HopperView");
    EXPECT_EQ(configuration.GrulkPosition(), engine::Vector3(1.0f, 2.5f, -1.0f));
    EXPECT_EQ(configuration.MaxNumberVisibleCritterBabies(), 16);

    // The 9 is valid and stands before the bad member, so finding 11 afterwards shows that a
    // refused record is not applied in part.
    EXPECT_FALSE(JsonRecord::FromJsonValueOverwrite(Json::parse(R"({"maxColumns": 9, "rowsOnScreen": "ten"})"),
                                                    configuration));
    EXPECT_TRUE(log.Contains("rowsOnScreen", engine::LogLevel::Error));
    EXPECT_EQ(configuration.MaxColumns(), 11) << "a record that cannot be read is left as it was";

    const auto copy = JsonRecord::FromJsonValue<BubbleShooterConfiguration>(JsonRecord::ToJsonValue(configuration));
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(JsonRecord::ToJsonValue(*copy), JsonRecord::ToJsonValue(configuration));
    EXPECT_EQ(copy->MaxColumns(), 11);
}

}  // namespace
