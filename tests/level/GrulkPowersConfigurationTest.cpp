/*
 * Checks the power configuration on two paths: the conversion between the JSON array, indexed by
 * power type, and the dictionary keyed by that type, and the creation of components from the class
 * names and data texts inside it. Both configuration tests parse the same PowersJson, and the
 * component lookups go through one registry of board classes. The first test calls the two
 * conversion hooks in turn, so its second half checks an array rebuilt from the dictionary and not
 * the parsed one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "board/components/BubbleColorComponent.hpp"
#include "board/components/RackComponentRegistration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "level/grulkpowers/GrulkPowerExtensions.hpp"
#include "level/grulkpowers/GrulkPowersConfiguration.hpp"
#include "platform/engine/Log.hpp"

namespace {

using namespace kq::qb::bubbleshooter::grulkpowers;
using kq::lib::serialization::JsonRecord;

// Filled by the lambda on the first call and shared afterwards, so the registry can be const and
// registration runs once.
const kq::lib::registry::ClassRegistry& Components() {
    static const kq::lib::registry::ClassRegistry classes = [] {
        kq::lib::registry::ClassRegistry r;
        kq::lib::rack::components::RegisterRackComponents(r);
        return r;
    }();
    return classes;
}

TEST(GrulkPowerExtensionsTest, LocalisationKeysUseTheLowerCaseName) {
    EXPECT_EQ(ToLocaName(GrulkPowerType::HazardHunter), "mg_grulk_power_hazardhunter_name");
    EXPECT_EQ(ToLocaDescription(GrulkPowerType::VerticalBlast), "mg_grulk_power_verticalblast_desc");
    GrulkPowerTypeComparer comparer;
    EXPECT_TRUE(comparer(GrulkPowerType::Linker, GrulkPowerType::Linker));
    // With one argument the comparer gives the hash, which for Linker is its numeric value 7.
    EXPECT_EQ(comparer(GrulkPowerType::Linker), 7u);
}

// Slot 2 (VerticalBlast) holds two configurations; slot 1 is null; slot 3 is empty.
constexpr const char* PowersJson = R"({"grulkPowers": [null, null,
    {"Configuration": [
        {"powerLevels": [{"jsonComponents": [
            {"ComponentType": "KQ.Lib.Rack.Components.BubbleColorComponent", "ComponentData": "{\"color\": 3}"},
            {"ComponentType": "KQ.Lib.Rack.Components.NoSuchComponent", "ComponentData": "{}"}]}]},
        {"powerLevels": [{"jsonComponents": []},
                         {"jsonComponents": [
            {"ComponentType": "KQ.Lib.Rack.Components.BubbleColorComponent", "ComponentData": "{\"color\": 5}"}]}]}]},
    {"Configuration": []}]})";

TEST(GrulkPowersConfigurationTest, TheArrayBecomesADictionaryAndBack) {
    auto config = JsonRecord::FromJson<GrulkPowersConfiguration>(PowersJson);
    ASSERT_TRUE(config.has_value());
    config->OnAfterDeserialize();
    // The four slots give two entries: the null slots 0 and 1 get no key, while slot 3 keeps its
    // key although its list is empty.
    EXPECT_EQ(config->configurations.size(), 2u);
    ASSERT_TRUE(config->configurations.contains(GrulkPowerType::VerticalBlast));
    EXPECT_EQ(config->configurations.at(GrulkPowerType::VerticalBlast).size(), 2u);
    EXPECT_FALSE(config->configurations.contains(GrulkPowerType::Fairy));

    config->OnBeforeSerialize();
    ASSERT_TRUE(config->grulkPowers.has_value());
    // The parsed array had four slots; the rebuilt one has eight, so that index 7 exists too, and
    // a type without an entry comes back as null.
    EXPECT_EQ(config->grulkPowers->size(), 8u);
    EXPECT_TRUE((*config->grulkPowers)[2].has_value());
    EXPECT_TRUE((*config->grulkPowers)[3].has_value());
    EXPECT_FALSE((*config->grulkPowers)[7].has_value());
}

TEST(GrulkPowersConfigurationTest, ComponentsComeFromTheLevelsConfigurationAndSkipUnknownClasses) {
    auto config = JsonRecord::FromJson<GrulkPowersConfiguration>(PowersJson);
    ASSERT_TRUE(config.has_value());
    engine::CaptureLogSink log;
    const auto first = config->GetComponents(GrulkPowerType::VerticalBlast, 0, Components());
    ASSERT_EQ(first.size(), 1u);  // the unknown class is skipped
    auto color = std::dynamic_pointer_cast<kq::lib::rack::components::BubbleColorComponent>(first[0]);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->Color, kq::lib::rack::BubbleColor::Color3);
    // Each call makes new instances.
    EXPECT_NE(config->GetComponents(GrulkPowerType::VerticalBlast, 0, Components())[0], first[0]);

    // Level 1 takes the second configuration at its own power level 1.
    const auto second = config->GetComponents(GrulkPowerType::VerticalBlast, 1, Components());
    // Power level 0 of the second configuration is empty, so finding one component shows that the
    // level picks the power level as well as the configuration.
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<kq::lib::rack::components::BubbleColorComponent>(second[0])->Color,
              kq::lib::rack::BubbleColor::Color5);

    const struct {
        GrulkPowerType type;
        int level;
    } empty[] = {{GrulkPowerType::Fairy, 0}, {GrulkPowerType::VerticalBlast, 2}, {GrulkPowerType::HorizontalBlast, 0},
                 {GrulkPowerType::Linker, 0}};
    // Fairy has a null slot, level 2 lies past the two configurations, and Linker's index 7 lies
    // past the four parsed slots; each gives an empty list and no failure.
    for (const auto& c : empty) {
        EXPECT_TRUE(config->GetComponents(c.type, c.level, Components()).empty()) << static_cast<int>(c.type);
    }

    // A copy is deserialized, so the configuration itself stays as it was. There is one component
    // list per power level, and an index past the last level gives no value, which differs from an
    // empty list.
    GrulkPowerConfiguration power = (*(*config->grulkPowers)[2]).Configuration[0];
    power.OnAfterDeserialize(Components());
    ASSERT_EQ(power.deserializedComponents.size(), 1u);
    EXPECT_EQ(power.deserializedComponents[0].size(), 1u);
    EXPECT_FALSE(power.GetComponents(1).has_value());
}

}  // namespace
