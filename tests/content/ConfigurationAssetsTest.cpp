// The packed configuration assets and the title data: each reads into its class without a member
// the class does not know (a misspelt member would silently keep its default), and holds values
// the rules that read it can work with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PackedContent.hpp"
#include "apps/standins/GrulkCharacterTable.hpp"
#include "backend/protocol/BackendConfigurations.hpp"
#include "foundation/engine/LayerUtils.hpp"
#include "board/components/BlastComponent.hpp"
#include "board/components/BombComponent.hpp"
#include "board/components/ClearScreenComponent.hpp"
#include "board/components/ColorCopyComponent.hpp"
#include "board/components/DestroyColorComponent.hpp"
#include "board/components/FogOfWarComponent.hpp"
#include "board/components/GateBlockerComponent.hpp"
#include "board/components/GateComponent.hpp"
#include "board/components/GateSpikesComponent.hpp"
#include "board/components/MultiMatchComponent.hpp"
#include "board/components/PopNeighbourColorBubblesComponent.hpp"
#include "board/components/RecolorComponent.hpp"
#include "board/components/RotatorComponent.hpp"
#include "board/components/SpikesComponent.hpp"
#include "board/components/BubbleColorComponent.hpp"
#include "board/components/CounterComponent.hpp"
#include "board/components/HealthComponent.hpp"
#include "board/components/HopperThiefComponent.hpp"
#include "board/components/SpawnerComponent.hpp"
#include "board/components/TagInteractionFilterComponent.hpp"
#include "board/components/TargetComponent.hpp"
#include "board/components/TriggerComponent.hpp"
#include "board/components/TriggerOnResolutionComponent.hpp"
#include "board/components/qb/FairyPowerComponent.hpp"
#include "board/components/qb/GrulkPowerComponent.hpp"
#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/config/EntityDefaultsConfiguration.hpp"
#include "board/config/EscortModeConfiguration.hpp"
#include "board/factory/RackEntityFactory.hpp"
#include "board/resolution/ResolutionSystemsManagerConfiguration.hpp"
#include "foundation/configuration/IConfiguration.hpp"
#include "level/config/DesperateBuyConfiguration.hpp"
#include "level/config/FunnelConfiguration.hpp"
#include "level/config/GameModesConfiguration.hpp"
#include "level/config/GrulksPowerHudConfiguration.hpp"
#include "level/presentation/ChargeBarVfxConfig.hpp"
#include "level/config/PowerChargerConfiguration.hpp"
#include "level/config/PowerUpHudConfiguration.hpp"
#include "level/grulkpowers/GrulkPowersConfiguration.hpp"
#include "level/highlighting/HighlightSystemsConfiguration.hpp"
#include "level/hopper/HopperViewConfiguration.hpp"
#include "level/input/SwipeConfiguration.hpp"
#include "level/score/ScoringConfiguration.hpp"
#include "platform/engine/Log.hpp"

namespace {

using namespace contenttest;
using kq::lib::configuration::IConfiguration;
using kq::lib::serialization::JsonRecord;
namespace components = kq::lib::rack::components;

// The members of `asset` that `written` (the record written back) does not hold.
std::vector<std::string> UnknownMembers(const Json& asset, const Json& written) {
    // The comparison runs one way and by top-level key only: a member the class writes but the
    // asset leaves out is not reported here, and keys inside nested objects are not looked at. The
    // values may differ freely, since only the names matter.
    std::vector<std::string> unknown;
    for (const auto& [key, value] : asset.items()) {
        if (!written.contains(key)) unknown.push_back(key);
    }
    return unknown;
}

// Reads the class, writes the record back to JSON and takes the written keys as the list of
// members the class knows. Config<T>() is not told the asset's name, so the name passed here only
// picks the JSON for the comparison. It has to name the asset T is read from, or the keys of two
// different assets would be compared.
template <class T>
std::vector<std::string> RecordCheck(const std::string& asset) {
    // A record that does not read ends the check with one problem, because the dereference below
    // needs a value.
    const auto record = Config<T>();
    if (!record) return {"does not read"};
    return UnknownMembers(ConfigJson(asset), JsonRecord::ToJsonValue(*record));
}

// A class the registry binds as a configuration: read and written through its binding.
std::vector<std::string> BoundCheck(const std::string& fullName, const std::string& asset) {
    // The same round trip as RecordCheck, but through the registry: the instance is created by its
    // full class name, filled from the asset and written back. Each step that fails returns a list
    // with a single problem, so the caller can treat a failed read and an unknown member alike. An
    // empty list means the asset passed.
    auto& classes = GameClasses();
    const auto instance = classes.Create<IConfiguration>(fullName);
    if (!instance) return {"class not bound"};
    std::string error;
    if (!classes.Read(ConfigJson(asset), *instance, error)) return {"does not read: " + error};
    const auto written = classes.Write(*instance);
    if (!written) return {"does not write"};
    return UnknownMembers(ConfigJson(asset), *written);
}

// Pairs each asset name with the check for it: RecordCheck where the type can be named here,
// BoundCheck where the class is reached by its registered name. A new configuration asset is
// covered only once it has a row in this table, since the test does not list the bundle itself.
TEST(ConfigurationAssets, EachAssetReadsIntoItsClassWithoutUnknownMembers) {
    // The checks are stored as functions and not run while the table is built. Each one runs in
    // the loop below, so its problems are reported beside its own asset name.
    const std::vector<std::pair<std::string, std::function<std::vector<std::string>()>>> cases = {
        {"BubbleShooterConfiguration", [] { return RecordCheck<kq::qb::bubbleshooter::BubbleShooterConfiguration>("BubbleShooterConfiguration"); }},
        {"EntityDefaultsConfiguration", [] { return RecordCheck<kq::qb::bubbleshooter::EntityDefaultsConfiguration>("EntityDefaultsConfiguration"); }},
        {"EscortModeConfiguration", [] { return RecordCheck<kq::qb::bubbleshooter::EscortModeConfiguration>("EscortModeConfiguration"); }},
        {"ResolutionSystemsManagerConfiguration", [] { return RecordCheck<kq::lib::rack::systems::ResolutionSystemsManagerConfiguration>("ResolutionSystemsManagerConfiguration"); }},
        {"HighlightSystemsConfiguration", [] { return RecordCheck<kq::lib::bubbleshooter::highlighting::HighlightSystemsConfiguration>("HighlightSystemsConfiguration"); }},
        {"GameModesConfiguration", [] { return RecordCheck<kq::qb::bubbleshooter::GameModesConfiguration>("GameModesConfiguration"); }},
        {"FunnelConfiguration", [] { return RecordCheck<kq::qb::level::FunnelConfiguration>("FunnelConfiguration"); }},
        {"FunnelsConfiguration", [] { return RecordCheck<kq::qb::level::FunnelsConfiguration>("FunnelsConfiguration"); }},
        {"PowerChargerConfiguration", [] { return RecordCheck<kq::qb::bubbleshooter::PowerChargerConfiguration>("PowerChargerConfiguration"); }},
        {"HopperViewConfiguration", [] { return RecordCheck<kq::qb::bubbleshooter::HopperViewConfiguration>("HopperViewConfiguration"); }},
        {"DesperateBuyConfiguration", [] { return RecordCheck<kq::qb::bubbleshooter::DesperateBuyConfiguration>("DesperateBuyConfiguration"); }},
        {"PowerUpHudConfiguration", [] { return RecordCheck<kq::qb::bubbleshooter::PowerUpHudConfiguration>("PowerUpHudConfiguration"); }},
        {"GrulksPowerHudConfiguration", [] { return RecordCheck<kq::qb::bubbleshooter::GrulksPowerHudConfiguration>("GrulksPowerHudConfiguration"); }},
        {"SwipeConfiguration", [] { return RecordCheck<kq::lib::input::SwipeConfiguration>("SwipeConfiguration"); }},
        {"GrulkPowersConfiguration", [] { return BoundCheck("KQ.QB.BubbleShooter.GrulkPowers.GrulkPowersConfiguration", "GrulkPowersConfiguration"); }},
        {"GrulkAnimationConfiguration", [] { return BoundCheck("KQ.QB.BubbleShooter.GrulkAnimationConfiguration", "GrulkAnimationConfiguration"); }},
        {"AutoplayConfiguration", [] { return BoundCheck("KQ.QB.BubbleShooter.Autoplay.AutoplayConfiguration", "AutoplayConfiguration"); }},
        {"AutoplayEntityScoreConfiguration", [] { return BoundCheck("KQ.QB.BubbleShooter.Autoplay.AutoplayEntityScoreConfiguration", "AutoplayEntityScoreConfiguration"); }},
        {"VFXConfigurationCollection", [] { return BoundCheck("KQ.QB.BubbleShooter.VFXConfigurationCollection", "VFXConfigurationCollection"); }},
        {"ChargeBarVfxConfig", [] { return BoundCheck("KQ.QB.BubbleShooter.ChargeBarVfxConfig", "ChargeBarVfxConfig"); }},
        {"GrulkCharacterTable", [] { return RecordCheck<kq::standins::GrulkCharacterTable>("GrulkCharacterTable"); }},
    };
    // Declared ahead of the loop so that it is alive while each check reads its asset.
    engine::CaptureLogSink log;
    for (const auto& [asset, check] : cases) {
        // A discarded value is how the JSON library marks text that did not parse. These are
        // EXPECTs and not ASSERTs, so one bad asset does not hide the problems of those after it.
        EXPECT_FALSE(ConfigJson(asset).is_discarded()) << asset << " is not a packed JSON asset";
        const auto problems = check();
        EXPECT_TRUE(problems.empty()) << asset << ": " << ::testing::PrintToString(problems);
    }
}

// Every bubble colour the charge bar can charge with, Rainbow included, has an entry to fly with.
TEST(ConfigurationAssets, TheChargeBarFlightHasAnEntryForEachBubbleColour) {
    const auto c = Config<kq::qb::bubbleshooter::ChargeBarVfxConfig>();
    ASSERT_TRUE(c.has_value());
    // The expected count comes from the enum: with colours numbered from 0, Rainbow's value plus
    // one is the number of colours up to and including it. If Rainbow were 7, eight entries would
    // be needed. A colour added below Rainbow raises the expected count without a change here, and
    // the asset then has to grow with it.
    ASSERT_EQ(c->ColorConfigs().size(), static_cast<std::size_t>(kq::lib::rack::BubbleColor::Rainbow) + 1);
    for (const auto& entry : c->ColorConfigs()) EXPECT_FALSE(entry.bubbleSprite.empty());
    EXPECT_GT(c->MoveAnimationDuration(), 0.0f);
    // Equal times pass: the effect may go back at the very moment its trail ends, but not earlier.
    EXPECT_GE(c->DespawnDelay(), c->TrailDuration()) << "the effect would go back while its trail still shows";
}

// Each character a level can show has a model that is packed, a power with its charge bar icon
// and a bubble colour with its charge bar pictures, all packed: one without would leave the bar
// blank or uncharged, a picture missing logs an error each level. The game's default character (1) is among them.
TEST(ConfigurationAssets, EachLevelCharacterHasAModelAPowerAndAColourTheChargeBarDraws) {
    namespace bs = kq::qb::bubbleshooter;
    const auto table = Config<kq::standins::GrulkCharacterTable>();
    const auto hud = Config<bs::GrulksPowerHudConfiguration>();
    ASSERT_TRUE(table.has_value());
    ASSERT_TRUE(hud.has_value());
    // The default character must be found and None must not be, so a lookup that answered for any
    // value at all would fail on the second line.
    EXPECT_TRUE(table->ConfigurationOf(bs::GrulkCharacter{1}).has_value());
    EXPECT_FALSE(table->ConfigurationOf(bs::GrulkCharacter::None).has_value());
    for (const auto& entry : table->grulks) {
        // The entry is looked up again through ConfigurationOf and not read directly, so the test
        // also shows that each row of the table can be found by its own character value.
        const auto configuration = table->ConfigurationOf(bs::GrulkCharacter{entry.grulk});
        ASSERT_TRUE(configuration.has_value());
        EXPECT_TRUE(PackedAssetBytes(configuration->Prefab).has_value()) << configuration->Prefab << " is not packed";
        EXPECT_NE(configuration->GrulkPower, bs::grulkpowers::GrulkPowerType::None) << configuration->Prefab;
        // The character's power selects the icon and its colour selects the set of sprites. These
        // are two separate lookups in the HUD configuration, so a new character may need an
        // addition there under either key.
        const auto icon = hud->GetGrulkPowerIcon(configuration->GrulkPower);
        const auto sprites = hud->GetSpritesConfig(configuration->Color);
        // Both lookups are ASSERTed because the picture list below dereferences them. A failure
        // here ends the test, so later characters in the table are not reached until this one is
        // mended.
        ASSERT_TRUE(icon.has_value()) << configuration->Prefab;
        ASSERT_TRUE(sprites.has_value()) << configuration->Prefab;
        // The pictures themselves are drawn and packed.
        for (const std::string& picture : {icon->icon, sprites->fill, sprites->additionalFill, sprites->border,
                                           sprites->bubbleColorIcon, sprites->grulkPowerFill, sprites->grulkPowerAdditionalFill}) {
            // Seven pictures are looked up for each character: the one icon of its power and six
            // from the sprite set of its colour. An empty or misspelt name shows up here by the
            // name it was looked up with.
            EXPECT_TRUE(PackedAssetBytes(picture).has_value()) << picture << " is not packed";
        }
    }
}

// Checks the sizes against one another and not just one by one, because several are authored
// separately although they depend on each other. Changing the cell size or the number of columns
// in the asset means changing the bubble radius and the field width with it. The layers are then
// compared with the engine's own indices, and the escort mode with the rows on screen.
TEST(ConfigurationAssets, BoardGeometryIsCoherent) {
    const auto c = Config<kq::qb::bubbleshooter::BubbleShooterConfiguration>();
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->MaxColumns(), 11);
    EXPECT_FLOAT_EQ(c->HexCellSize().x, 1.0f);
    // A regular hexagon standing on a corner with width 1 has sides of 1/sqrt(3), about 0.5774,
    // and a height of two sides, about 1.1547. The tolerance of 1e-4 leaves room for a decimal
    // rounded in the asset.
    EXPECT_NEAR(c->HexCellSize().y, 2.0f / std::sqrt(3.0f), 1e-4f) << "a regular hexagon of width 1";
    // With a cell width of 1 the radius must be 0.5, so two neighbours one cell apart just touch.
    // The safe distance checked next must then lie strictly between 0 and 0.5.
    EXPECT_FLOAT_EQ(c->BubbleRadius(), c->HexCellSize().x / 2) << "touching bubbles in a row";
    EXPECT_GT(c->BorderSafeDistance(), 0.0f);
    EXPECT_LT(c->BorderSafeDistance(), c->BubbleRadius());
    // Eleven columns of width 1 need a field width of 11; a wider or narrower field would no
    // longer match the columns.
    EXPECT_FLOAT_EQ(c->GameplayFieldSize().x, c->HexCellSize().x * static_cast<float>(c->MaxColumns()));
    EXPECT_GT(c->RowsOnScreen(), 0);
    EXPECT_GT(c->MaxAdditionalRows(), 0);
    EXPECT_GT(c->PowerUpRadius(), 0.0f);
    EXPECT_GT(c->ShotEntityRadiusMultiplier(), 0.0f);
    // A multiplier of exactly 1 is allowed, which leaves the shot bubble at full size. Anything
    // above 1 fails.
    EXPECT_LE(c->ShotEntityRadiusMultiplier(), 1.0f);
    EXPECT_NE(c->BorderLayer(), c->EntitiesInRackLayer());
    // The collision setting is a set of bits while the two layers are indices, so each index is
    // shifted into a bit before the test: a layer with index 3 is looked for as the value 8. This
    // works for indices from 0 to 31.
    const auto mask = static_cast<std::uint32_t>(c->LayersToDetectCollisionsIn());
    EXPECT_TRUE(mask & (1u << c->BorderLayer())) << "casts must meet the walls";
    EXPECT_TRUE(mask & (1u << c->EntitiesInRackLayer())) << "casts must meet the board";
    // The configured layers are engine layer indices: a landed bubble is moved into the board's
    // layer, and only the named layers are drawn by the level's cameras.
    kq::lib::utils::LayerUtils::RegisterProjectLayers();
    // Registration and the clearing of the cache both come before the lookups below, so that
    // IndexOf answers from the layers just registered and not from something remembered earlier in
    // the same process.
    kq::lib::utils::LayerUtils::ClearCache();
    using Layers = kq::lib::utils::LayerUtils::Layers;
    EXPECT_EQ(c->BorderLayer(), kq::lib::utils::LayerUtils::IndexOf(Layers::Borders));
    EXPECT_EQ(c->EntitiesInRackLayer(), kq::lib::utils::LayerUtils::IndexOf(Layers::BubbleInRack));
    EXPECT_GE(c->MaxNumberVisibleCritterBabies(), 1);

    const auto escort = Config<kq::qb::bubbleshooter::EscortModeConfiguration>();
    ASSERT_TRUE(escort.has_value());
    EXPECT_GT(escort->EndOfRackRowsOnScreen(), 0);
    // The rows shown at the end of the rack must be fewer than the rows on screen, which ties this
    // asset to the board configuration: lowering RowsOnScreen there can make the escort value
    // invalid.
    EXPECT_LT(escort->EndOfRackRowsOnScreen(), c->RowsOnScreen());
    EXPECT_GT(escort->MaxHoleDepth(), 0);
}

// The decided order of the board rules, as (earlier, later) pairs within one list.
TEST(ConfigurationAssets, BoardRulesResolveAndRunInTheDecidedOrder) {
    // The test works on two levels. ResolveSystems first proves that the configured names can be
    // turned into registered classes, then the serialized name lists are searched for the order,
    // since the position in a list is what the pairs below compare.
    auto configuration = Config<kq::lib::rack::systems::ResolutionSystemsManagerConfiguration>();
    ASSERT_TRUE(configuration.has_value());
    std::string error;
    ASSERT_TRUE(configuration->ResolveSystems(GameClasses(), error)) << error;
    // Finds a system by its short class name. An entry is cut at its first comma and then after
    // its last dot, so "A.B.GateSystem, Lib" becomes "A.B.GateSystem" and then "GateSystem". An
    // entry without a comma or without a dot is handled too, as the cut then keeps the whole text.
    // The first match wins, and -1 means the name is not in the list.
    auto position = [](const std::vector<std::string>& list, const std::string& shortName) {
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string name = list[i].substr(0, list[i].find(','));
            if (name.substr(name.rfind('.') + 1) == shortName) return static_cast<int>(i);
        }
        return -1;
    };
    const auto& active = configuration->activeSystemsSerialized;
    const auto& passive = configuration->passiveSystemsSerialized;
    const auto& cleanup = configuration->cleanupPassiveSystemsSerialized;
    // One rule of order. The list is held by pointer into the configuration above, which outlives
    // the table, so no names are copied.
    struct Order {
        const std::vector<std::string>* list;
        const char* earlier;
        const char* later;
    };
    // Only relative order is fixed, so other systems may stand between the two of a pair, and a
    // new one can be inserted without touching this table. Systems from different lists cannot be
    // paired, because each pair searches a single list.
    const std::vector<Order> orders = {
        {&active, "TriggerSystem", "ColorMatchingSystem"},   {&active, "SpikeHazardSystem", "ColorMatchingSystem"},
        {&active, "DamageSystem", "ColorMatchingSystem"},    {&active, "ColorCopySystem", "ColorMatchingSystem"},
        {&active, "ColorCopySystem", "MultiMatchingSystem"}, {&active, "RecolorEntitiesSystem", "BombSystem"},
        {&passive, "GateSystem", "GateBlockerSystem"},       {&passive, "GateSystem", "GateSpikesSystem"},
        {&passive, "CounterSystem", "SpawnerSystem"},        {&passive, "RotatorSystem", "LowestRowLimitSystem"},
        {&cleanup, "EntityCleanupSystem", "PowerChargerSystem"},
    };
    for (const auto& order : orders) {
        const int earlier = position(*order.list, order.earlier);
        const int later = position(*order.list, order.later);
        // A missing system fails in either role. If the earlier one is absent its position is -1
        // and the first expectation fails; if the later one is absent, no position from 0 up is
        // less than -1, so the second fails.
        EXPECT_GE(earlier, 0) << order.earlier << " is not configured";
        EXPECT_LT(earlier, later) << order.earlier << " must run before " << order.later;
    }
    // Every rule the levels rely on runs.
    for (const char* rule : {"BlastSystem", "PopNeighbourColorBubblesSystem", "DestroyColorSystem", "ClearScreenSystem",
                             "TriggerOnResolutionSystem", "FogOfWarSystem", "HopperThiefSystem", "FairyPowerSystem"}) {
        // For these only presence in the active list is asked, not a place in it.
        EXPECT_GE(position(active, rule), 0) << rule;
    }
    // Together with the cleanup pair above, a size of two means the list holds exactly
    // EntityCleanupSystem and then PowerChargerSystem. A third cleanup system needs this number
    // changed.
    EXPECT_EQ(cleanup.size(), 2u);

    const auto highlights = Config<kq::lib::bubbleshooter::highlighting::HighlightSystemsConfiguration>();
    ASSERT_TRUE(highlights.has_value());
    // Each of the seven serialized names must resolve to a registered class; one that does not
    // comes back as an empty entry and fails in the loop.
    const auto resolved = highlights->HighlightSystems(GameClasses());
    EXPECT_EQ(resolved.size(), 7u);
    for (const auto& type : resolved) EXPECT_TRUE(type.has_value());
    const auto& previews = highlights->highlightSystemsSerialized;
    // The highlight names are searched with the same short-name lookup as the board rules. The
    // blast preview has to come after both matching previews.
    EXPECT_LT(position(previews, "ColorBubbleHighlightSystem"), position(previews, "BlastHighlightSystem"));
    EXPECT_LT(position(previews, "MultiMatchingHighlightSystem"), position(previews, "BlastHighlightSystem"));
}

// Each kind's defaults make its rule reachable: (tag, what an entity of only that tag must carry).
TEST(ConfigurationAssets, EntityDefaultsGiveEachKindWhatItsRuleNeeds) {
    // The factory is initialized before the first entity is asked of it, and one factory then
    // serves all the cases below.
    BundleConfigurationSource configs;
    kq::lib::rack::RackEntityFactory factory(configs, GameClasses());
    factory.Initialize();
    using Entity = kq::lib::rack::HexCellEntity;
    // Holds only for a trigger that is present with radius 0; a missing component gives false and
    // not a crash, as the pointer is tested first. The other predicates that read a component's
    // fields follow the same pattern.
    auto trigger0 = [](const Entity& e) {
        const auto t = e.GetComponent<components::TriggerComponent>();
        return t && t->Radius == 0;
    };
    // The argument is a throwaway value that serves only to name the component type, which is why
    // the calls below pass a default-made component. The returned function uses it only inside
    // decltype and captures nothing, so it stays valid after the argument is gone.
    auto has = [](auto component) { return [](const Entity& e) { return e.HasComponent<decltype(component)>(); }; };
    auto noColour = [](const Entity& e) { return !e.HasComponent<components::BubbleColorComponent>(); };
    // The default must be the Random colour itself: a default with a fixed colour fails, as does
    // one with no colour component.
    auto randomColour = [](const Entity& e) {
        const auto c = e.GetComponent<components::BubbleColorComponent>();
        return c && c->Color == kq::lib::rack::BubbleColor::Random;
    };
    struct Case {
        const char* tag;
        std::vector<std::function<bool(const Entity&)>> checks;
    };
    // Each row lists the checks for an entity made from that tag alone. Some rows also demand that
    // something is absent, such as a colour on the static blockers or a target on the multi
    // matcher, so adding a component to the defaults can break a row just as removing one can.
    const std::vector<Case> cases = {
        {"ColoredBubbleTag", {randomColour}},
        {"HiddenBubbleTag", {randomColour, has(components::FogOfWarComponent{})}},
        {"DurableBubbleTag", {trigger0, [](const Entity& e) {
             // A Current of 2 or more passes, while 1, or no health component at all, fails.
             const auto h = e.GetComponent<components::HealthComponent>();
             return h && h->Current >= 2;
         }}},
        {"HazardousBlockerTag", {trigger0, has(components::SpikesComponent{}), noColour}},
        {"HazardousStateSwitcherTag", {has(components::GateComponent{}), has(components::GateSpikesComponent{})}},
        {"ActiveBlockerTag", {randomColour, has(components::GateComponent{}), has(components::GateBlockerComponent{})}},
        {"ColorCopierTag", {has(components::ColorCopyComponent{}), has(components::BubbleColorComponent{})}},
        {"StaticBlockerTag", {noColour}},
        {"RescueCharacterTag", {noColour}},
        {"HopperThiefTag", {[](const Entity& e) {
             const auto t = e.GetComponent<components::HopperThiefComponent>();
             return t && t->Amount > 0 && t->Count > 0;
         }}},
        {"SpawnerTag", {[](const Entity& e) {
             // The spawner needs two components at once, its own and a counter. A zero in the
             // amount, the radius or the limit fails the row even when both components are there.
             const auto s = e.GetComponent<components::SpawnerComponent>();
             const auto c = e.GetComponent<components::CounterComponent>();
             return s && c && s->Amount > 0 && s->Radius > 0 && c->Limit > 0;
         }}},
        {"RotatorTag", {has(components::RotatorComponent{})}},
        {"ColorBombTag", {has(components::RecolorComponent{}), has(components::BombComponent{}), has(components::TargetComponent{})}},
        {"ColorRemoverTag", {has(components::DestroyColorComponent{}), has(components::TargetComponent{})}},
        {"ClearVisibleRackTag", {has(components::ClearScreenComponent{}), has(components::TargetComponent{})}},
        {"MultiMatcherTag", {has(components::MultiMatchComponent{}),
                             [](const Entity& e) { return !e.HasComponent<components::TargetComponent>(); }}},
    };
    // Guards against a row being dropped from the table unnoticed. Adding a kind means raising
    // this number as well.
    ASSERT_EQ(cases.size(), 16u);
    for (const auto& c : cases) {
        kq::qb::level::RackEntityModel record;
        // The record carries the tag and an empty JSON object for its data, so whatever else the
        // entity holds was supplied by the defaults and not by the level.
        record.ComponentModels = {{std::string("KQ.Lib.Rack.Components.Tags.") + c.tag, "{}"}};
        const auto entity = factory.GetEntity(record);
        // The checks are unnamed functions, so the message gives the index in the row: "check 1"
        // is the second one.
        for (size_t i = 0; i < c.checks.size(); ++i) EXPECT_TRUE(c.checks[i](*entity)) << c.tag << " check " << i;
    }
}

// Each of the seven powers builds a power bubble that acts when it is matched.
TEST(ConfigurationAssets, EveryCharacterPowerBuildsFromBoardRules) {
    using kq::qb::bubbleshooter::grulkpowers::GrulkPowerType;
    auto& classes = GameClasses();
    const auto instance = classes.Create<IConfiguration>("KQ.QB.BubbleShooter.GrulkPowers.GrulkPowersConfiguration");
    ASSERT_NE(instance, nullptr);
    std::string error;
    ASSERT_TRUE(classes.Read(ConfigJson("GrulkPowersConfiguration"), *instance, error)) << error;
    // The registry hands out the base interface, while GetComponents belongs to the concrete
    // class. Casting to a reference throws if the bound class is another one, which ends the test
    // as a failure.
    const auto& powers = dynamic_cast<const kq::qb::bubbleshooter::grulkpowers::GrulkPowersConfiguration&>(*instance);
    // Resolved once ahead of the loop, since each power other than Fairy is compared with this
    // same type.
    const auto matching = classes.Resolve("KQ.Lib.Rack.Systems.ColorMatchingSystem");
    ASSERT_TRUE(matching.has_value());
    for (int value = 1; value <= 7; ++value) {
        const auto type = static_cast<GrulkPowerType>(value);
        SCOPED_TRACE(value);
        // A new bubble is made for each power, so components added for one cannot satisfy the
        // checks of the next.
        kq::lib::rack::HexCellEntity bubble;
        for (const auto& component : powers.GetComponents(type, 0, classes)) bubble.AddComponent(component);
        const auto power = bubble.GetComponent<kq::qb::rack::components::GrulkPowerComponent>();
        ASSERT_NE(power, nullptr);
        EXPECT_EQ(power->PowerType, type);
        // These three are looked up for every power but may be null, as no power needs all of them
        // by this test. Each case below asserts the ones it is about to dereference.
        const auto onMatch = bubble.GetComponent<components::TriggerOnResolutionComponent>();
        const auto blast = bubble.GetComponent<components::BlastComponent>();
        const auto filter = bubble.GetComponent<components::TagInteractionFilterComponent>();
        // Fairy is checked for its own component and then skipped, because the demand below for a
        // trigger on colour matching is not made of it.
        if (type == GrulkPowerType::Fairy) {
            EXPECT_TRUE(bubble.HasComponent<kq::qb::rack::components::FairyPowerComponent>());
            continue;
        }
        ASSERT_NE(onMatch, nullptr);
        EXPECT_TRUE(onMatch->Triggers.Contains(*matching));
        switch (type) {
            case GrulkPowerType::VerticalBlast:
                ASSERT_NE(blast, nullptr);
                for (const auto& o : *blast->Offsets) {
                    // Straight up or down: the cell's centre is at most half a cell to either side.
                    const float dx = static_cast<float>(o.x) + static_cast<float>(o.z) / 2.0f;
                    // A step in z shifts a cell sideways by half a width, hence x + z/2. The cell
                    // (0,-1,1) lies at 0.5 and passes, (-1,-1,2) lies at 0 and passes, and
                    // (1,-1,0) lies at 1 and fails.
                    EXPECT_LE(std::fabs(dx), 0.5f) << o.x << "," << o.y << "," << o.z;
                }
                EXPECT_GE(blast->Offsets->size(), 10u);
                break;
            case GrulkPowerType::HorizontalBlast:
                ASSERT_NE(blast, nullptr);
                // A z of 0 keeps the cell in the bubble's own row, where by the formula above the
                // sideways distance is simply x.
                for (const auto& o : *blast->Offsets) EXPECT_EQ(o.z, 0);
                EXPECT_GE(blast->Offsets->size(), 10u);
                break;
            case GrulkPowerType::DiamondBlast:
                ASSERT_NE(blast, nullptr);
                EXPECT_GE(blast->Offsets->size(), 12u);
                break;
            case GrulkPowerType::ClusterPop:
                EXPECT_TRUE(bubble.HasComponent<components::PopNeighbourColorBubblesComponent>());
                break;
            case GrulkPowerType::HazardHunter:
                ASSERT_NE(blast, nullptr);
                ASSERT_NE(filter, nullptr);
                // The filter must name at least one tag, and ordinary coloured bubbles must not be
                // among them, otherwise the blast would not be limited to hazards.
                EXPECT_FALSE(filter->Tags.Empty());
                EXPECT_FALSE(filter->Tags.Contains(*classes.Resolve("KQ.Lib.Rack.Components.Tags.ColoredBubbleTag")));
                break;
            case GrulkPowerType::Linker: {
                const auto trigger = bubble.GetComponent<components::TriggerComponent>();
                ASSERT_NE(trigger, nullptr);
                // The linker's trigger has to reach at least 1, unlike the durable and hazardous
                // kinds above, whose triggers must have radius 0.
                EXPECT_GE(trigger->Radius, 1);
                break;
            }
            default:
                break;
        }
    }
    const auto charger = Config<kq::qb::bubbleshooter::PowerChargerConfiguration>();
    ASSERT_TRUE(charger.has_value());
    ASSERT_FALSE(charger->bubblesToChargeByLevel.empty());
    // The list needs at least one entry and each entry must be above zero, so no level's charge
    // starts with nothing left to collect.
    for (const int count : charger->bubblesToChargeByLevel) EXPECT_GT(count, 0);
}

// The modes are walked by number from 0 to 4, the same five the scoring test below asks
// multipliers for. A sixth mode has to be added to both loops. The two funnel assets must also
// agree on the standard funnel's id.
TEST(ConfigurationAssets, GameModesAndFunnelsCoverEveryMode) {
    const auto modes = Config<kq::qb::bubbleshooter::GameModesConfiguration>();
    ASSERT_TRUE(modes.has_value());
    for (int mode = 0; mode <= 4; ++mode) {
        EXPECT_TRUE(modes->GetConfiguration(static_cast<kq::qb::GameModeType>(mode)).has_value()) << mode;
    }
    const auto funnel = Config<kq::qb::level::FunnelConfiguration>();
    ASSERT_TRUE(funnel.has_value());
    // A missing funnel id becomes an empty string here, so it fails as an ordinary mismatch and no
    // empty optional is read.
    EXPECT_EQ(funnel->GetFunnelId(kq::qb::level::FunnelType::Standard).value_or(""), "main");
    const auto funnels = Config<kq::qb::level::FunnelsConfiguration>();
    ASSERT_TRUE(funnels.has_value());
    EXPECT_EQ(funnels->StandardId(), "main");
}

// The title data file is read by path (the backend stand-in hands it out at login).
TEST(TitleData, ScoringFunnelsAndEmptySchedulesRead) {
    std::ifstream in(std::string(QB_SOURCE_DIR) + "/content/server/title-data.json");
    ASSERT_TRUE(in.good());
    // Parsing is told not to throw, so broken JSON gives a discarded value that the next line
    // rejects.
    const Json data = Json::parse(in, nullptr, false);
    ASSERT_TRUE(data.is_object());
    auto& classes = GameClasses();
    // The title data maps a full class name to a string that itself holds JSON, so the text is
    // parsed a second time before the class reads it. A missing key, a value that is not a string,
    // an unbound class and a failed read all give null. The error text is dropped, so the caller's
    // message names only the key.
    auto read = [&](const std::string& key) -> std::shared_ptr<IConfiguration> {
        if (!data.contains(key) || !data[key].is_string()) return nullptr;
        auto instance = classes.Create<IConfiguration>(key);
        std::string error;
        if (!instance || !classes.Read(Json::parse(data[key].get<std::string>()), *instance, error)) return nullptr;
        return instance;
    };
    for (const char* schedule : {"KQ.QB.BubbleShooter.Challenges.ChallengesConfiguration",
                                 "KQ.QB.Events.CollectionEventsSchedule"}) {
        EXPECT_NE(read(schedule), nullptr) << schedule;
        // Compared on the raw JSON because reading into the class alone would not show that the
        // list is empty. A missing "schedule" gives null, which is not equal to an empty array and
        // so fails too.
        EXPECT_EQ(Json::parse(data[schedule].get<std::string>())["schedule"], Json::array()) << schedule;
    }
    // The offer schedule holds the shop's one scheduled window.
    const char* offers = "KQ.Lib.Shop.Schedulables.ScheduledShopOffersSchedule";
    EXPECT_NE(read(offers), nullptr);
    const Json windows = Json::parse(data[offers].get<std::string>())["schedule"];
    // Asserted before the first window is indexed below.
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]["type"], "KQ.Lib.Shop.Schedulables.SchedulableOffer");
    // Falls back to an empty object and then an empty id, so a missing entry fails as a plain
    // mismatch. The id must match the one in the packed funnel assets tested above.
    EXPECT_EQ(Json::parse(data.value("KQ.QB.Level.FunnelsConfiguration", "{}")).value("standardId", ""), "main");
    // The metagame reloads after an hour in the background (0 would reload after every pause).
    const auto metagame = read("KQ.QB.PlayFab.MetagameConfiguration");
    ASSERT_NE(metagame, nullptr);
    EXPECT_EQ(dynamic_cast<const kq::qb::playfab::MetagameConfiguration&>(*metagame).ApplicationReloadTime(), 3600);

    const auto config = read("KQ.QB.BubbleShooter.Score.ScoringConfiguration");
    ASSERT_NE(config, nullptr);
    const auto& scoring = dynamic_cast<const kq::qb::bubbleshooter::score::ScoringConfiguration&>(*config);
    for (int mode = 0; mode <= 4; ++mode) {
        // A count of 1 only means that the key is present; the multiplier's value is not judged
        // here.
        EXPECT_EQ(scoring.GameModeMultipliers().count(static_cast<kq::qb::GameModeType>(mode)), 1u) << "mode " << mode;
    }
    for (int tag = 0; tag <= 2; ++tag) {
        EXPECT_EQ(scoring.DifficultyMultipliers().count(static_cast<kq::qb::level::LevelDifficultyTag>(tag)), 1u)
            << "difficulty tag " << tag;
    }
    const auto& stars = scoring.StarThresholds();
    // front() and back() below need at least one element. As the list is sorted, those two bound
    // all the rest: 0.2, 0.5, 1.0 passes, while a first value of 0 or a last value of 1.1 fails.
    ASSERT_FALSE(stars.empty());
    EXPECT_TRUE(std::is_sorted(stars.begin(), stars.end()));
    EXPECT_GT(stars.front(), 0.0f);
    EXPECT_LE(stars.back(), 1.0f);
    for (int powerUp = 1; powerUp <= 4; ++powerUp) {
        EXPECT_EQ(scoring.PowerUpUsageScores().count(static_cast<kq::lib::rack::PowerUpType>(powerUp)), 1u) << powerUp;
    }
    // Starts at -1 so that the lowest grade may have a threshold of 0. From there each grade must
    // be strictly above the one before: 0, 3, 6 passes, and 0, 3, 3 fails at the third.
    int previous = -1;
    for (int grade = 1; grade <= 5; ++grade) {
        const auto found = scoring.ShotResultThresholds().find(static_cast<kq::lib::bubbleshooter::ShotResult>(grade));
        ASSERT_NE(found, scoring.ShotResultThresholds().end()) << "shot grade " << grade;
        EXPECT_GT(found->second, previous) << "shot grade " << grade;
        previous = found->second;
    }
}

}  // namespace

namespace {

// The packed swipe asset authors every tunable the class holds, none left to a silent default.
TEST(ConfigurationAssets, TheSwipeAssetAuthorsEveryTunable) {
    // The opposite direction to RecordCheck, which finds asset keys the class lacks. Here the
    // class's own keys must all be in the asset, so with both tests passing the two sets of names
    // are equal.
    const Json asset = ConfigJson("SwipeConfiguration");
    ASSERT_TRUE(asset.is_object());
    // A default-made record is written out only to list the member names; its values are not
    // compared.
    const Json all = JsonRecord::ToJsonValue(kq::lib::input::SwipeConfiguration{});
    // A tunable added to the class needs this count raised and a value authored in the asset.
    EXPECT_EQ(all.size(), 12u);
    for (const auto& [key, value] : all.items()) EXPECT_TRUE(asset.contains(key)) << key;
}

}  // namespace
