// The packed effect pool configuration: it reads, every template it names is packed and carries
// the pooled class, and every effect a board kind or a launcher power-up can need is pooled for
// the levels that have them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include "PackedContent.hpp"
#include "board/components/tags/ColorCopierTag.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "board/components/tags/DurableBubbleTag.hpp"
#include "board/components/tags/HiddenBubbleTag.hpp"
#include "foundation/configuration/IConfiguration.hpp"
#include "platform/engine/Log.hpp"
#include "presentation/effects/ChargeBarVfxController.hpp"
#include "presentation/effects/ColorRemoverTrailVfxController.hpp"
#include "presentation/effects/RevealVFXBehaviour.hpp"
#include "presentation/effects/VFXConfigurationCollection.hpp"

namespace {

using namespace contenttest;
namespace bs = kq::qb::bubbleshooter;
namespace tags = kq::lib::rack::components::tags;

// A packed template of the level's bundle, or a discarded value.
Json LevelTemplate(const std::string& name) {
    const auto file = Bundle("bubbleshooter");
    // Three failures end in the same discarded value: a bundle that does not open, a name the
    // bundle does not hold, and text that is not JSON. The false argument turns parse exceptions
    // off, so callers test is_discarded() or is_object() and need no try block.
    const auto text = file ? file->Text(name) : std::nullopt;
    return text ? Json::parse(*text, nullptr, false) : Json(Json::value_t::discarded);
}

// Makes the object by its registered name, fills it from the packed JSON and casts it to the
// concrete class. A failed read is recorded here and gives null, and since ADD_FAILURE does not
// stop a test, each caller has to assert on the result.
std::shared_ptr<bs::VFXConfigurationCollection> PackedCollection() {
    auto& classes = GameClasses();
    auto made = classes.Create<kq::lib::configuration::IConfiguration>("KQ.QB.BubbleShooter.VFXConfigurationCollection");
    std::string error;
    if (!made || !classes.Read(ConfigJson("VFXConfigurationCollection"), *made, error)) {
        ADD_FAILURE() << "VFXConfigurationCollection does not read: " << error;
        return nullptr;
    }
    // The cast gives null when the class made under that name is not the collection. Nothing is
    // recorded for that case here, so the callers' ASSERT_NE is what reports it.
    return std::dynamic_pointer_cast<bs::VFXConfigurationCollection>(made);
}

TEST(EffectPoolsContent, EveryConfiguredEffectHasAPackedTemplateAndKnownTags) {
    engine::CaptureLogSink log;
    const auto collection = PackedCollection();
    ASSERT_NE(collection, nullptr);
    // The resolved effects are compared by count with the raw list, so with 12 pairs listed and 11
    // resolved the test fails. The tags of each configuration are checked the same way below.
    EXPECT_EQ(collection->VFXConfigs().size(), collection->vfxConfigs.size()) << "an effect class is not known";
    // Shared by both lists. It uses only EXPECT checks, so one bad entry does not hide the ones
    // after it, and the trace puts the prefab's name on each failure.
    auto check = [](const bs::VFXConfiguration& config) {
        SCOPED_TRACE(config.prefab);
        EXPECT_FALSE(LevelTemplate(config.prefab).is_discarded()) << "no packed template";
        EXPECT_EQ(config.UsedByEntities().size(), config.usedByEntities.size()) << "a tag is not known";
        EXPECT_GT(config.memoryPoolSettings.MaxSize, 0);
    };
    for (const auto& pair : collection->vfxConfigs) {
        check(pair.config);
        const Json json = LevelTemplate(pair.config.prefab);
        // A template that did not parse has already been reported by check, and value() throws on
        // JSON that is not an object, so the component search is skipped.
        if (!json.is_object()) continue;
        bool carriesClass = false;
        for (const auto& component : json.value("components", Json::array())) {
            // The flag is or-ed, so one component of the pooled class is enough wherever it stands
            // in the list. A component without a class key reads as empty text instead of
            // throwing.
            carriesClass = carriesClass || component.value("class", "") == pair.type;
        }
        EXPECT_TRUE(carriesClass) << pair.config.prefab << " does not carry " << pair.type;
    }
    for (const auto& pair : collection->simpleVfxConfigs) check(pair.config);
}

TEST(EffectPoolsContent, EachBoardKindAndLauncherPowerUpFindsItsEffectsPooled) {
    engine::CaptureLogSink log;
    const auto collection = PackedCollection();
    ASSERT_NE(collection, nullptr);
    // Turns a temporary tag object into the key the tag sets use. type_index wraps type_info so
    // that it can be copied and hashed.
    const auto tag = [](const auto& t) { return std::type_index(typeid(t)); };
    struct Case {
        const char* board;
        std::unordered_set<std::type_index> tags;
        std::vector<std::type_index> effects;
        std::vector<bs::PrefabPool> simple;
    };
    // Power-ups reach the launcher during a level whatever the board holds, so their effects are
    // pooled for a board of plain bubbles too.
    const std::vector<bs::PrefabPool> powerUps = {bs::PrefabPool::BubbleMatch, bs::PrefabPool::PowerUpColorBombImpact,
                                                  bs::PrefabPool::PowerUpColorRemoverImpact,
                                                  bs::PrefabPool::PowerUpMultiMatcherImpact};
    // Every level pops bubbles (score labels), charges its character's power and may decorate a
    // bubble with the power.
    std::vector<bs::PrefabPool> always = powerUps;
    // This makes six pools, the four of the power-ups and two more; durable boards add the two
    // leaf pools for eight.
    always.insert(always.end(), {bs::PrefabPool::BubbleScore, bs::PrefabPool::GrulkPowerVfx});
    const std::vector<std::type_index> flights = {typeid(bs::ColorRemoverTrailVfxController),
                                                  typeid(bs::ChargeBarVfxController)};
    std::vector<bs::PrefabPool> durable = always;
    durable.insert(durable.end(), {bs::PrefabPool::LeafHealthOne, bs::PrefabPool::LeafHealthTwo});
    const Case cases[] = {
        {"plain bubbles", {tag(tags::ColoredBubbleTag{})}, flights, always},
        {"durable bubbles", {tag(tags::DurableBubbleTag{})}, flights, durable},
        {"hidden bubbles", {tag(tags::HiddenBubbleTag{})},
         {typeid(bs::HiddenBubbleRevealVFXBehaviour), typeid(bs::HiddenBubbleIdleVFXBehaviour)}, powerUps},
        {"colour copiers", {tag(tags::ColorCopierTag{})}, {typeid(bs::ColorCopierRevealVFXBehaviour)}, powerUps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        for (const std::type_index& effect : c.effects) {
            const bs::VFXConfiguration* config = collection->GetConfig(effect);
            // An assertion, because the next line dereferences the configuration. Being pooled is
            // not enough: NeededFor must also accept the tags of this one board kind.
            ASSERT_NE(config, nullptr) << effect.name();
            EXPECT_TRUE(config->NeededFor(c.tags)) << effect.name();
        }
        for (bs::PrefabPool pool : c.simple) {
            const bs::VFXConfiguration* config = collection->GetConfig(pool);
            ASSERT_NE(config, nullptr) << static_cast<int>(pool);
            EXPECT_TRUE(config->NeededFor(c.tags)) << static_cast<int>(pool);
        }
    }
}

}  // namespace
