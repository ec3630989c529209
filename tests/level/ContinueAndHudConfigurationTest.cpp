/*
 * Feeds small JSON texts to the level's configuration records and checks what their lookups
 * return, then checks that the records can be found by name in a class registry. The continue
 * tests go through DesperateBuyConfiguration::FromJson and GetItemId, with a captured log to tell
 * a normal answer from one that warns. The HUD tests build their records through
 * JsonRecord::FromJson and query them by enum value. No state passes between the tests: each
 * builds its own records, log sinks or registry.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "level/config/DesperateBuyConfiguration.hpp"
#include "level/config/GrulksPowerHudConfiguration.hpp"
#include "level/config/LevelConfigurationRegistration.hpp"
#include "level/config/PowerChargerConfiguration.hpp"
#include "level/config/PowerUpHudConfiguration.hpp"
#include "platform/engine/Log.hpp"

namespace {

using namespace kq::qb::bubbleshooter;
using kq::lib::rack::BubbleColor;
using kq::lib::rack::PowerUpType;
using kq::lib::serialization::JsonRecord;
using kq::qb::bubbleshooter::grulkpowers::GrulkPowerType;

// The number of continues already used is the index into the comma-separated list, held within its
// ends: with three items, 2 gives eb_3 and so does 7, while -1 gives eb_1.
TEST(DesperateBuyConfigurationTest, EachContinueOffersTheNextItemUntilTheLast) {
    const auto config = DesperateBuyConfiguration::FromJson(
        R"({"extraBubblesItems": "eb_1,eb_2,eb_3", "timeExtenderItems": "te_1, te_2", "extraTimeAmountForWatchingAd": 15})");
    ASSERT_TRUE(config.has_value());
    const struct {
        DesperateBuyType type;
        int used;
        std::optional<std::string> expected;
    } cases[] = {
        {DesperateBuyType::ExtraBubbles, 0, "eb_1"}, {DesperateBuyType::ExtraBubbles, 1, "eb_2"},
        {DesperateBuyType::ExtraBubbles, 2, "eb_3"}, {DesperateBuyType::ExtraBubbles, 7, "eb_3"},
        {DesperateBuyType::ExtraBubbles, -1, "eb_1"},
        {DesperateBuyType::TimeExtender, 1, " te_2"},  // a space after a comma stays in the id
    };
    // The sink is in place before the lookups so that the count below covers them: an index past
    // either end is normal play and must not warn.
    engine::CaptureLogSink log;
    for (const auto& c : cases) {
        EXPECT_EQ(config->GetItemId(c.type, c.used), c.expected) << c.used;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(config->ExtraTimeAmountForWatchingAd(), 15);
}

// A type without items and a type without a configuration both give nullopt, and the log text is
// what tells them apart. A list of spaces counts as empty just as "" does.
TEST(DesperateBuyConfigurationTest, BlankListsAndOtherTypesWarnAndGiveNone) {
    const auto config = DesperateBuyConfiguration::FromJson(R"({"extraBubblesItems": "  ", "timeExtenderItems": ""})");
    ASSERT_TRUE(config.has_value());
    EXPECT_FALSE(config->extraBubblesItemsList.has_value());  // a blank text builds no list
    const struct {
        DesperateBuyType type;
        const char* warning;
    } cases[] = {
        {DesperateBuyType::ExtraBubbles, "List of items for ExtraBubbles desperate buy type is empty."},
        {DesperateBuyType::TimeExtender, "List of items for TimeExtender desperate buy type is empty."},
        {DesperateBuyType::None, "No desperate buy configuration for None desperate buy type."},
    };
    for (const auto& c : cases) {
        // A new sink per case, so a warning from an earlier type cannot satisfy the check for a
        // later one.
        engine::CaptureLogSink log;
        EXPECT_EQ(config->GetItemId(c.type, 0), std::nullopt);
        EXPECT_TRUE(log.Contains(c.warning, engine::LogLevel::Warning)) << c.warning;
    }
}

// Two entries share type 1 with different icons, so the result shows that list order decides:
// "bomb" wins over "second bomb". The numbers in the JSON are the enum values, 1 for ColorBomb and
// 4 for MultiMatcher.
TEST(HudConfigurationTest, LookupsTakeTheFirstMatchingEntryOrNone) {
    const auto powerUps = JsonRecord::FromJson<PowerUpHudConfiguration>(R"({"powerUps": [
        {"type": 1, "icon": "bomb", "name": "pu_bomb", "description": "pu_bomb_desc"},
        {"type": 1, "icon": "second bomb"},
        {"type": 4, "icon": "multi"}]})");
    ASSERT_TRUE(powerUps.has_value());
    EXPECT_EQ(powerUps->GetHudInfoByPowerType(PowerUpType::ColorBomb).icon, "bomb");
    EXPECT_EQ(powerUps->GetHudInfoByPowerType(PowerUpType::MultiMatcher).icon, "multi");
    // A power-up without an entry gives a blank record of type None, not an empty optional, so
    // callers must test the type or the icon. The two lookups of the Grulk HUD below return an
    // optional instead.
    const PowerUpHudInfo missing = powerUps->GetHudInfoByPowerType(PowerUpType::ColorRemover);
    EXPECT_EQ(missing.type, PowerUpType::None);
    EXPECT_TRUE(missing.icon.empty() && missing.name.empty() && missing.description.empty());

    const auto hud = JsonRecord::FromJson<GrulksPowerHudConfiguration>(R"({
        "chargeBarSprites": [{"color": 2, "fill": "green_fill", "border": "green_border"},
                             {"color": 2, "fill": "other_green"},
                             {"color": 7, "fill": "rainbow_fill"}],
        "grulkPowerIcons": [{"grulkPower": 6, "icon": "hunter"}]})");
    ASSERT_TRUE(hud.has_value());
    // Checked with ASSERT because the next lines dereference the optional. Color2 also has two
    // entries, and the fill and the border must both come from the first.
    ASSERT_TRUE(hud->GetSpritesConfig(BubbleColor::Color2).has_value());
    EXPECT_EQ(hud->GetSpritesConfig(BubbleColor::Color2)->Fill(), "green_fill");
    EXPECT_EQ(hud->GetSpritesConfig(BubbleColor::Color2)->Border(), "green_border");
    EXPECT_EQ(hud->GetSpritesConfig(BubbleColor::Rainbow)->Fill(), "rainbow_fill");
    EXPECT_FALSE(hud->GetSpritesConfig(BubbleColor::Color1).has_value());
    EXPECT_EQ(hud->GetGrulkPowerIcon(GrulkPowerType::HazardHunter)->icon, "hunter");
    EXPECT_FALSE(hud->GetGrulkPowerIcon(GrulkPowerType::Fairy).has_value());

    const auto charger = JsonRecord::FromJson<PowerChargerConfiguration>(R"({"bubblesToChargeByLevel": [20, 18, 15]})");
    ASSERT_TRUE(charger.has_value());
    // The order of the numbers matters as well as their values, since the vector is compared
    // element by element.
    EXPECT_EQ(charger->bubblesToChargeByLevel, (std::vector<int>{20, 18, 15}));
}

TEST(HudConfigurationTest, EveryRecordIsKnownByItsFullName) {
    kq::lib::registry::ClassRegistry classes;
    kq::qb::level::RegisterLevelConfigurations(classes);
    for (const char* name :
         {"KQ.QB.BubbleShooter.DesperateBuyConfiguration", "KQ.QB.BubbleShooter.PowerChargerConfiguration",
          "KQ.QB.BubbleShooter.PowerUpHudConfiguration", "KQ.QB.BubbleShooter.GrulksPowerHudConfiguration",
          "KQ.QB.BubbleShooter.GrulksPowerHudColorSprites"}) {
        EXPECT_NE(classes.Find(name), nullptr) << name;
    }
    // A name with an assembly suffix after the comma must resolve to the same class as the bare
    // name, so data that carries either form finds one record.
    EXPECT_EQ(classes.Resolve("KQ.QB.BubbleShooter.DesperateBuyConfiguration, Assembly-CSharp"),
              classes.Resolve("KQ.QB.BubbleShooter.DesperateBuyConfiguration"));
}

}  // namespace
