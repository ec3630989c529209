/*
 * Checks the way from a class name and a JSON object to a board component and back.
 * ComponentData::Create looks the name up in a registry and builds a component whose members keep
 * their defaults unless the data gives them; ComponentData::Write turns a component into JSON
 * again. A refusal gives a null component and an error in the log, so the tests look at both. The
 * registry has to be filled before the first Create, which the fixture's constructor does for each
 * test.
 */
#include "board/components/ComponentData.hpp"

#include <gtest/gtest.h>

#include "board/components/BlastComponent.hpp"
#include "board/components/BubbleColorComponent.hpp"
#include "board/components/CounterComponent.hpp"
#include "board/components/GateComponent.hpp"
#include "board/components/PositionComponent.hpp"
#include "board/components/RackComponentRegistration.hpp"
#include "board/components/RotatorComponent.hpp"
#include "board/components/TagInteractionFilterComponent.hpp"
#include "board/components/TriggerOnResolutionComponent.hpp"
#include "board/components/qb/GrulkPowerComponent.hpp"
#include "board/components/tags/ColorBombTag.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "board/components/tags/HiddenBubbleTag.hpp"
#include "board/components/tags/StaticBlockerTag.hpp"
#include "board/entities/HexCellEntity.hpp"
#include "platform/engine/Log.hpp"

namespace {

using kq::lib::rack::BubbleColor;
using kq::lib::rack::HexCellEntity;
using kq::lib::registry::ClassRegistry;
using kq::lib::registry::TypeIdOf;
using namespace kq::lib::rack::components;
using json = kq::lib::serialization::Json;

class ComponentDataTest : public ::testing::Test {
protected:
    ComponentDataTest() { RegisterRackComponents(registry); }

    // Null both when Create refuses the name or data and when the name leads to a class other than
    // T, so callers check the result before they use it.
    template <class T>
    std::shared_ptr<T> Make(const std::string& name, const json& data) {
        return std::dynamic_pointer_cast<T>(ComponentData::Create(registry, name, data));
    }

    // Captures the messages logged during a test, which is where the reason for a null result can
    // be read.
    engine::CaptureLogSink log;
    ClassRegistry registry;
};

TEST_F(ComponentDataTest, EveryBoardClassIsRegisteredUnderItsFullName) {
    const char* names[] = {
        "BubbleColorComponent", "PositionComponent", "RackResolutionComponent", "TriggerComponent",
        "TriggerOnResolutionComponent", "TagInteractionFilterComponent", "BlastComponent", "BombComponent",
        "RecolorComponent", "DestroyColorComponent", "ClearScreenComponent", "MultiMatchComponent",
        "PopNeighbourColorBubblesComponent", "ColorCopyComponent", "IgnoreColorComponent", "HealthComponent",
        "CounterComponent", "RepeaterComponent", "HopperThiefComponent", "SpawnerComponent", "GateComponent",
        "GateBlockerComponent", "GateSpikesComponent", "SpikesComponent", "FogOfWarComponent", "RotatorComponent",
        "TargetComponent",
        "Tags.ActiveBlockerTag", "Tags.ClearVisibleRackTag", "Tags.ColorBombTag", "Tags.ColorCopierTag",
        "Tags.ColorRemoverTag", "Tags.ColoredBubbleTag", "Tags.DurableBubbleTag", "Tags.HazardousBlockerTag",
        "Tags.HazardousStateSwitcherTag", "Tags.HiddenBubbleTag", "Tags.HopperThiefTag", "Tags.MultiMatcherTag",
        "Tags.RescueCharacterTag", "Tags.RotatorTag", "Tags.SpawnerTag", "Tags.StaticBlockerTag",
    };
    for (const char* name : names) {
        const std::string full = std::string("KQ.Lib.Rack.Components.") + name;
        // An empty object must be enough to build each of these classes, so none of them may
        // require a member in the data.
        const auto component = ComponentData::Create(registry, full, json::object());
        ASSERT_NE(component, nullptr) << full;
        // Asking for the name of the object that was built catches a name registered for the wrong
        // class.
        EXPECT_EQ(*registry.NameOf(kq::lib::registry::TypeIdOfObject(*component)), full);
    }
    for (const char* name : {"FairyPowerComponent", "GrulkPowerComponent", "GrulkPowerPlacementComponent"}) {
        EXPECT_NE(ComponentData::Create(registry, std::string("KQ.QB.Rack.Components.") + name, json::object()),
                  nullptr)
            << name;
    }
}

TEST_F(ComponentDataTest, ClassNamesFromDataResolveOnlyToRegisteredClasses) {
    // The suffix after the comma does not change which class is found.
    EXPECT_NE(Make<BubbleColorComponent>("KQ.Lib.Rack.Components.BubbleColorComponent, KQ.Lib.Rack", json::object()),
              nullptr);
    // A name can only select a registered class. An unknown class, a misspelling and a right class
    // name in the wrong namespace all give null instead of a near match.
    EXPECT_EQ(ComponentData::Create(registry, "System.IO.File, mscorlib", json::object()), nullptr);
    EXPECT_EQ(ComponentData::Create(registry, "KQ.Lib.Rack.Components.BubbleColourComponent", json::object()),
              nullptr);
    EXPECT_EQ(ComponentData::Create(registry, "KQ.QB.Rack.Components.BubbleColorComponent", json::object()), nullptr);
    EXPECT_TRUE(log.Contains("System.IO.File", engine::LogLevel::Error));
}

TEST_F(ComponentDataTest, ReadingKeepsDefaultsIgnoresUnknownKeysAndReadsEnumsAsIntegers) {
    // Keys are case-sensitive: "Color" is just another unknown key here, so its 5 is ignored and
    // the 3 is read.
    const auto color = Make<BubbleColorComponent>("KQ.Lib.Rack.Components.BubbleColorComponent",
                                                  json{{"color", 3}, {"unknown", "x"}, {"Color", 5}});
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->Color, BubbleColor::Color3);

    // The data gives only the limit; Current keeps its default of 0.
    const auto counter = Make<CounterComponent>("KQ.Lib.Rack.Components.CounterComponent", json{{"limit", 4}});
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->Current, 0);
    EXPECT_EQ(counter->Limit, 4);

    // An empty object leaves a gate open, because that is the default.
    const auto gate = Make<GateComponent>("KQ.Lib.Rack.Components.GateComponent", json::object());
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->Open);

    // Both spellings of a rotation are the same integer in data.
    const auto rotator = Make<RotatorComponent>("KQ.Lib.Rack.Components.RotatorComponent", json{{"rotation", 2}});
    ASSERT_NE(rotator, nullptr);
    EXPECT_EQ(rotator->Rotation, kq::lib::utils::enums::Rotation::CounterClockwise);

    const auto power = Make<kq::qb::rack::components::GrulkPowerComponent>("KQ.QB.Rack.Components.GrulkPowerComponent",
                                                                           json{{"powerType", 5}});
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->PowerType, kq::qb::bubbleshooter::grulkpowers::GrulkPowerType::ClusterPop);

    // Missing axes inside a vector count as 0, so a cube with only x = 2 reads as (2, 0, 0).
    const auto position = Make<PositionComponent>("KQ.Lib.Rack.Components.PositionComponent",
                                                  json{{"offset", {{"x", 3}, {"y", 2}}}, {"cube", {{"x", 2}}}});
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->Offset, engine::Vector2Int(3, 2));
    EXPECT_EQ(position->Cube, engine::Vector3Int(2, 0, 0));

    const auto blast = Make<BlastComponent>(
        "KQ.Lib.Rack.Components.BlastComponent",
        json::parse(R"({"offsets":[{"x":1,"y":-1,"z":0},{"x":0,"y":1,"z":-1}]})"));
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(*blast->Offsets, (BlastComponent::OffsetList{{1, -1, 0}, {0, 1, -1}}));
}

TEST_F(ComponentDataTest, MembersOfTheWrongTypeFailTheComponentWithAClearMessage) {
    struct Case {
        const char* className;
        const char* data;
        const char* message;
    };
    // Where a member is at fault, the message must name it down to the list index and axis, as in
    // offsets[1].x, whose first element is fine. Numbers are not bent to fit: 1.5 is not cut to 1,
    // and 2147483648, one above the largest 32-bit integer, is not wrapped.
    const Case cases[] = {
        {"BombComponent", R"({"radius":"2"})", "\"radius\": expected an integer, found string"},
        {"BombComponent", R"({"radius":2147483648})", "\"radius\": integer out of range"},
        {"BombComponent", R"({"radius":-2147483649})", "\"radius\": integer out of range"},
        {"BombComponent", R"({"radius":1.5})", "\"radius\": expected an integer, found number"},
        {"GateComponent", R"({"open":1})", "\"open\": expected a bool"},
        {"BubbleColorComponent", R"({"color":null})", "\"color\""},
        {"PositionComponent", R"({"offset":[1,2]})", "\"offset\""},
        {"PositionComponent", R"({"cube":{"x":1,"y":"a"}})", "\"cube.y\""},
        {"BlastComponent", R"({"offsets":[{"x":1},{"x":"1"}]})", "\"offsets[1].x\""},
        {"TagInteractionFilterComponent", R"({"tags":"KQ.Lib.Rack.Components.Tags.ColorBombTag"})", "\"tags\""},
        {"TriggerOnResolutionComponent", R"({"triggers":[3]})", "\"triggers[0]\""},
        {"BombComponent", R"([1,2])", "expected a JSON object"},
    };
    for (const Case& c : cases) {
        // Without this, a message from an earlier case could satisfy a later one, since several
        // cases share a class and a text.
        log.Clear();
        const std::string name = std::string("KQ.Lib.Rack.Components.") + c.className;
        EXPECT_EQ(ComponentData::Create(registry, name, json::parse(c.data)), nullptr) << c.data;
        EXPECT_TRUE(log.Contains(c.message, engine::LogLevel::Error)) << c.data;
        EXPECT_TRUE(log.Contains(name, engine::LogLevel::Error)) << c.data;
    }
    // The smallest 32-bit integer is still accepted, so the lower limit lies exactly between it
    // and the -2147483649 refused above.
    EXPECT_NE(ComponentData::Create(registry, "KQ.Lib.Rack.Components.BombComponent", json{{"radius", -2147483648LL}}),
              nullptr);
}

// An unknown name does not fail the component, but it must not vanish without effect either. An
// empty list lets everything through, while a list whose only name is unknown lets nothing
// through. Treating the second like the first would turn a misspelt tag into a filter that allows
// every entity.
TEST_F(ComponentDataTest, TagFilterWithAnUnknownNameMatchesOnlyTheKnownTags) {
    const auto filter = Make<TagInteractionFilterComponent>(
        "KQ.Lib.Rack.Components.TagInteractionFilterComponent",
        json{{"tags",
              {"KQ.Lib.Rack.Components.Tags.ColoredBubbleTag, KQ.Lib.Rack", "KQ.Lib.Rack.Components.Tags.NoSuchTag",
               "KQ.Lib.Rack.Components.Tags.HiddenBubbleTag"}}});
    ASSERT_NE(filter, nullptr);
    auto tagged = [](auto tag) {
        HexCellEntity entity;
        entity.AddComponent(tag);
        return entity;
    };
    EXPECT_TRUE(filter->Allows(tagged(std::make_shared<tags::ColoredBubbleTag>())));
    EXPECT_TRUE(filter->Allows(tagged(std::make_shared<tags::HiddenBubbleTag>())));
    EXPECT_FALSE(filter->Allows(tagged(std::make_shared<tags::StaticBlockerTag>())));
    // An entity without tags is refused by a filter that names tags, though the empty filter below
    // accepts it.
    EXPECT_FALSE(filter->Allows(HexCellEntity{}));

    const auto onlyUnknown = Make<TagInteractionFilterComponent>("KQ.Lib.Rack.Components.TagInteractionFilterComponent",
                                                                 json{{"tags", {"Nope"}}});
    ASSERT_NE(onlyUnknown, nullptr);
    EXPECT_FALSE(onlyUnknown->Allows(tagged(std::make_shared<tags::ColoredBubbleTag>())));

    const auto empty = Make<TagInteractionFilterComponent>("KQ.Lib.Rack.Components.TagInteractionFilterComponent",
                                                           json{{"tags", json::array()}});
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->Allows(tagged(std::make_shared<tags::StaticBlockerTag>())));
    EXPECT_TRUE(empty->Allows(HexCellEntity{}));

    // Copies hold their own set with the same classes.
    const auto copy = std::dynamic_pointer_cast<TagInteractionFilterComponent>(filter->Clone());
    EXPECT_EQ(copy->Tags, filter->Tags);
}

TEST_F(ComponentDataTest, ClassListsAreWrittenBackAsFullNames) {
    // Both entries name one class, the first with a suffix, so the set holds a single id, and
    // writing it back gives the name once, without the suffix.
    const auto triggers = Make<TriggerOnResolutionComponent>(
        "KQ.Lib.Rack.Components.TriggerOnResolutionComponent",
        json{{"triggers", {"KQ.Lib.Rack.Components.Tags.ColorBombTag, Lib", "KQ.Lib.Rack.Components.Tags.ColorBombTag"}}});
    ASSERT_NE(triggers, nullptr);
    EXPECT_EQ(triggers->Triggers.Size(), 1u);
    EXPECT_TRUE(triggers->Triggers.Contains(TypeIdOf<tags::ColorBombTag>()));
    EXPECT_EQ(ComponentData::Write(registry, *triggers),
              (json{{"triggers", {"KQ.Lib.Rack.Components.Tags.ColorBombTag"}}}));

    // Enums go back out as the integer they were read from.
    const auto color = Make<BubbleColorComponent>("KQ.Lib.Rack.Components.BubbleColorComponent", json{{"color", 7}});
    EXPECT_EQ(ComponentData::Write(registry, *color), (json{{"color", 7}}));
    const auto position = Make<PositionComponent>("KQ.Lib.Rack.Components.PositionComponent",
                                                  json{{"offset", {{"x", 1}, {"y", 2}}}});
    // Writing also covers members the data never gave: cube comes out with its zero defaults.
    EXPECT_EQ(ComponentData::Write(registry, *position),
              json::parse(R"({"offset":{"x":1,"y":2},"cube":{"x":0,"y":0,"z":0}})"));
}

}  // namespace
