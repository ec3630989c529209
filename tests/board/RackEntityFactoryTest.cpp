// Entities from level records: record components first, the kind's defaults behind them, power-ups.
#include <gtest/gtest.h>

#include <vector>

#include "LevelBoardFixture.hpp"
#include "board/components/BombComponent.hpp"
#include "board/components/BubbleColorComponent.hpp"
#include "board/components/DestroyColorComponent.hpp"
#include "board/components/HealthComponent.hpp"
#include "board/components/TargetComponent.hpp"
#include "board/components/TriggerComponent.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "board/components/tags/DurableBubbleTag.hpp"
#include "board/components/tags/MultiMatcherTag.hpp"
#include "board/factory/RackEntityFactory.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/engine/Log.hpp"

using namespace kq::lib::rack;
namespace registry = kq::lib::registry;
using kq::qb::level::RackEntityModel;

namespace {

// These names must match the spelling under which BoardClasses() registers the components, because
// the factory resolves a record's classes by name and throws EntityCreationError for one it does
// not know.
const char* const kColour = "KQ.Lib.Rack.Components.BubbleColorComponent";
const char* const kTrigger = "KQ.Lib.Rack.Components.TriggerComponent";
const char* const kColouredTag = "KQ.Lib.Rack.Components.Tags.ColoredBubbleTag";

// Coloured bubbles get a trigger of radius 1 and a None colour by default; one unknown tag and one
// unknown default component are skipped when the tables are built.
const char* const kDefaults = R"({"entities": [
  {"Tag": "KQ.Lib.Rack.Components.Tags.ColoredBubbleTag", "ComponentModels": [
     {"ComponentType": "KQ.Lib.Rack.Components.BubbleColorComponent", "ComponentData": "{\"color\":0}"},
     {"ComponentType": "KQ.Lib.Rack.Components.TriggerComponent", "ComponentData": "{\"radius\":1}"}]},
  {"Tag": "KQ.Lib.Rack.Components.Tags.NoSuchTag", "ComponentModels": []},
  {"Tag": "KQ.Lib.Rack.Components.Tags.DurableBubbleTag", "ComponentModels": [
     {"ComponentType": "KQ.Lib.Rack.Components.NoSuchComponent", "ComponentData": "{}"}]}
]})";

// The models keep the order given here, and that order decides both the order of the entity's
// components and which of two duplicates wins. Coordinates stay at their default, since these
// tests put nothing on a grid.
RackEntityModel Record(std::vector<kq::qb::level::EntityComponentModel> models) {
    RackEntityModel model;
    model.ComponentModels = std::move(models);
    return model;
}

struct FactoryTest : ::testing::Test {
    FactoryTest() {
        // The defaults must be in the source before Initialize(), which builds the tables from
        // them; the factory member already exists by then but has only been given the source.
        source.data["KQ.QB.BubbleShooter.EntityDefaultsConfiguration"] = kDefaults;
        factory.Initialize();
    }
    engine::CaptureLogSink log;
    boardtest::FakeConfigurationSource source;
    RackEntityFactory factory{source, boardtest::BoardClasses()};
};

}  // namespace

TEST_F(FactoryTest, RecordComponentsComeFirstAndBeatTheDefaults) {
    // The tag brings in two defaults. The record already has a colour, so the default None is
    // passed over and -1 stays, read as Random; the record has no trigger, so the default one is
    // added behind the tag.
    const auto entity = factory.GetEntity(Record({{kColour, R"({"color":-1})"}, {kColouredTag, "{}"}}));
    std::vector<registry::TypeId> order;
    for (const auto& component : entity->GetAllcomponents()) order.push_back(registry::TypeIdOfObject(*component));
    EXPECT_EQ(order, (std::vector<registry::TypeId>{registry::TypeIdOf<components::BubbleColorComponent>(),
                                                    registry::TypeIdOf<components::tags::ColoredBubbleTag>(),
                                                    registry::TypeIdOf<components::TriggerComponent>()}));
    EXPECT_EQ(entity->GetComponent<components::BubbleColorComponent>()->Color, BubbleColor::Random);
    EXPECT_EQ(entity->GetComponent<components::TriggerComponent>()->Radius, 1);

    // A duplicate record component keeps the first; defaults are fresh instances per entity.
    const auto twice = factory.GetEntity(Record({{kColour, R"({"color":2})"}, {kColour, R"({"color":4})"},
                                                 {kColouredTag, "{}"}, {kTrigger, R"({"radius":3})"}}));
    // Colour 2 is listed before colour 4, so it stays. The record's own trigger likewise keeps
    // radius 3 against the default radius 1.
    EXPECT_EQ(twice->GetComponent<components::BubbleColorComponent>()->Color, BubbleColor::Color2);
    EXPECT_EQ(twice->GetComponent<components::TriggerComponent>()->Radius, 3);
    const auto other = factory.GetEntity(Record({{kColouredTag, "{}"}}));
    // Compares the instances, not their values: both triggers have radius 1, but one object shared
    // by two bubbles would let a change to one show up in the other.
    EXPECT_NE(other->GetComponent<components::TriggerComponent>(), entity->GetComponent<components::TriggerComponent>());
    EXPECT_EQ(other->GetComponent<components::BubbleColorComponent>()->Color, BubbleColor::None);

    // No tag, or a tag without an entry: no defaults.
    EXPECT_EQ(factory.GetEntity(Record({{kColour, "{}"}}))->GetAllcomponents().size(), 1u);
    EXPECT_EQ(factory.GetEntity(Record({}))->GetAllcomponents().size(), 0u);
}

TEST_F(FactoryTest, AComponentThatCannotBeMadeFailsTheEntity) {
    // Three failures end in the same exception: a class name that is not registered, data that is
    // valid JSON but an array where an object is needed, and an object whose colour is text
    // instead of a number.
    EXPECT_THROW(factory.GetEntity(Record({{"KQ.Lib.Rack.Components.Nope", "{}"}})), EntityCreationError);
    EXPECT_THROW(factory.GetEntity(Record({{kColour, "[1]"}})), EntityCreationError);
    EXPECT_THROW(factory.GetEntity(Record({{kColour, R"({"color":"blue"})"}})), EntityCreationError);
    // The durable tag's only default did not resolve when the table was built, but GetEntity still
    // reads the listed model and fails on it.
    EXPECT_THROW(factory.GetEntity(Record({{"KQ.Lib.Rack.Components.Tags.DurableBubbleTag", "{}"}})),
                 EntityCreationError);
}

TEST(EntityDefaultsConfiguration, TablesAndExactTagLookup) {
    engine::CaptureLogSink log;
    auto config = kq::lib::serialization::JsonRecord::FromJson<kq::qb::bubbleshooter::EntityDefaultsConfiguration>(kDefaults);
    ASSERT_TRUE(config.has_value());
    // The class names become type keys here, with the registry's help, so the tables are queried
    // only after this call.
    config->Deserialize(boardtest::BoardClasses());
    EXPECT_EQ(config->Dict().size(), 2u);  // the unknown tag is skipped
    EXPECT_EQ(config->Dict().at(registry::TypeIdOf<components::tags::ColoredBubbleTag>()).size(), 2u);
    // A known tag keeps its entry even when none of its components resolved, so an empty list is a
    // different result from a missing entry.
    EXPECT_TRUE(config->Dict().at(registry::TypeIdOf<components::tags::DurableBubbleTag>()).empty());
    components::tags::ColoredBubbleTag coloured;
    components::tags::MultiMatcherTag multi;
    // The assertion stops the test before the next line could dereference a null result. Callers
    // need the same check, as a tag without an entry and a null tag both give null.
    ASSERT_NE(config->GetComponents(&coloured), nullptr);
    EXPECT_EQ(config->GetComponents(&coloured)->size(), 2u);
    EXPECT_EQ(config->GetComponents(&multi), nullptr);
    EXPECT_EQ(config->GetComponents(nullptr), nullptr);
}

TEST(RackEntityFactory, WithoutDefaultsEntitiesKeepOnlyTheirRecord) {
    engine::CaptureLogSink log;
    boardtest::FakeConfigurationSource empty;
    RackEntityFactory factory(empty, boardtest::BoardClasses());
    // The source has no defaults text, and Initialize() must accept that without throwing. The
    // coloured tag then brings nothing in, so it is the one component left.
    factory.Initialize();
    EXPECT_EQ(factory.GetEntity(Record({{kColouredTag, "{}"}}))->GetAllcomponents().size(), 1u);
}

TEST(RackEntityFactory, BubblesAndThePowerUpTable) {
    boardtest::FakeConfigurationSource empty;
    // Initialize() is not called here: bubbles and power-ups do not depend on the defaults tables.
    RackEntityFactory factory(empty, boardtest::BoardClasses());
    const auto bubble = factory.GetBubble(BubbleColor::Color6);
    EXPECT_EQ(bubble->GetAllcomponents().size(), 2u);
    EXPECT_EQ(bubble->GetComponent<components::BubbleColorComponent>()->Color, BubbleColor::Color6);
    EXPECT_TRUE(bubble->HasComponent<components::tags::ColoredBubbleTag>());

    struct Case { PowerUpType type; std::size_t components; bool target; };
    // The 9 matches no power-up in this table and must give an empty entity, as None does, rather
    // than null or an exception.
    const Case cases[] = {{PowerUpType::ColorBomb, 4, true}, {PowerUpType::ColorRemover, 3, true},
                          {PowerUpType::ClearVisibleRack, 3, true}, {PowerUpType::MultiMatcher, 2, false},
                          {PowerUpType::None, 0, false}, {static_cast<PowerUpType>(9), 0, false}};
    for (const Case& c : cases) {
        const auto entity = factory.GetPowerUpEntity(c.type);
        EXPECT_EQ(entity->GetAllcomponents().size(), c.components) << static_cast<int>(c.type);
        EXPECT_EQ(entity->HasComponent<components::TargetComponent>(), c.target) << static_cast<int>(c.type);
        EXPECT_FALSE(entity->HasComponent<components::BubbleColorComponent>());
    }
    // The loop checks only counts, targets and the missing colour, so these lines pin which
    // components they are and the values they start with.
    EXPECT_EQ(factory.GetPowerUpEntity(PowerUpType::ColorBomb)->GetComponent<components::BombComponent>()->Radius, 2);
    EXPECT_EQ(factory.GetPowerUpEntity(PowerUpType::ColorRemover)->GetComponent<components::DestroyColorComponent>()->Count, 500);
    EXPECT_TRUE(factory.GetPowerUpEntity(PowerUpType::MultiMatcher)->HasComponent<components::tags::MultiMatcherTag>());
}
