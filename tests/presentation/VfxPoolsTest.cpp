/*
 * Checks the pools of visual effects and the service and behaviours that use them. A JSON
 * collection is read into a configuration, served through Assets to a ConfigsProvider, and turned
 * by VFXPoolFactory into pools for the tags found on a board; Templates supplies the pooled
 * objects. VfxScene wires this up in the order the parts depend on each other, and
 * VFXPowerUpService then spawns from the pools. The tests advance time with RunSeconds and look at
 * active counts, positions, recorded sounds, shader properties and the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "board/components/RackComponentRegistration.hpp"
#include "board/components/tags/ColorBombTag.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "board/components/tags/HiddenBubbleTag.hpp"
#include "foundation/audio/PlayAudioBubblePopSignal.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/engine/ShaderUtils.hpp"
#include "level/headless/INamedTemplateFactory.hpp"
#include "level/presentation/PresentationConfigurationRegistration.hpp"
#include "level/presentation/VfxManagerConfiguration.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/tween/TweenManager.hpp"
#include "presentation/effects/ColorRemoverTrailVfxController.hpp"
#include "presentation/effects/EffectViewRegistration.hpp"
#include "presentation/effects/RevealVFXBehaviour.hpp"
#include "presentation/effects/VFXPoolFactory.hpp"
#include "presentation/effects/VFXPowerUpService.hpp"
#include "tests/presentation/EffectSceneFixture.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
namespace tags = kq::lib::rack::components::tags;
using kq::lib::utils::ShaderUtils;
using engine::Vector3;

// The same registry reads the collection and serves the ConfigsProvider, so type names in the JSON
// resolve to the same classes in both places.
kq::lib::registry::ClassRegistry& Classes() { return effecttest::EffectClasses(); }

// The effects' content: a reveal for hidden bubbles, a trail, a puff always, impacts of the colour
// bomb (for boards with one) and of the multi-matcher (for boards with one).
const char* kCollection = R"({
  "vfxConfigs": [
    {"type": "KQ.QB.BubbleShooter.HiddenBubbleRevealVFXBehaviour",
     "config": {"prefab": "Reveal", "memoryPoolSettings": {"InitialSize": 1},
                "usedByEntities": ["KQ.Lib.Rack.Components.Tags.HiddenBubbleTag"]}},
    {"type": "KQ.QB.BubbleShooter.ColorRemoverTrailVfxController",
     "config": {"prefab": "Trail", "memoryPoolSettings": {"InitialSize": 1}, "usedByEntities": []}}],
  "simpleVfxConfigs": [
    {"prefabPool": 2, "config": {"prefab": "Puff", "memoryPoolSettings": {"InitialSize": 2}}},
    {"prefabPool": 11, "config": {"prefab": "Impact", "memoryPoolSettings": {"InitialSize": 1},
                                  "usedByEntities": ["KQ.Lib.Rack.Components.Tags.ColorBombTag"]}},
    {"prefabPool": 13, "config": {"prefab": "Impact",
                                  "usedByEntities": ["KQ.Lib.Rack.Components.Tags.MultiMatcherTag"]}}]
})";

// Null means that the class could not be created or that Read refused the content; for a refusal
// the reason is in error. Malformed JSON does not end up here as null, because parse throws on it.
std::shared_ptr<bs::VFXConfigurationCollection> ReadCollection(const std::string& json, std::string& error) {
    auto made = Classes().Create<kq::lib::configuration::IConfiguration>("KQ.QB.BubbleShooter.VFXConfigurationCollection");
    if (!made || !Classes().Read(nlohmann::json::parse(json), *made, error)) return nullptr;
    return std::dynamic_pointer_cast<bs::VFXConfigurationCollection>(made);
}

// Stands in for the template content by building objects in code: the name decides which
// components are added, and "Puff" and "Impact" are bare objects because the tests look only at
// their pools.
class Templates final : public bs::INamedTemplateFactory {
public:
    // Takes the provider pointer by reference because VfxScene creates this object before the
    // provider exists. The pointer's value is read when a trail is instantiated.
    Templates(engine::SceneManager& scenes, di::SignalBus& bus, kq::lib::configuration::ConfigsProvider*& configs)
        : scenes_(scenes), bus_(bus), configs_(configs) {}
    engine::GameObject* Instantiate(const std::string& name, Vector3 position, engine::Quaternion rotation,
                                    engine::Transform* parent) override {
        engine::GameObject& o = parent ? scenes_.CreateObject(name, *parent) : scenes_.CreateObject(name);
        o.GetTransform().SetPositionAndRotation(position, rotation);
        if (name == "Reveal") {
            o.AddComponent<render::MeshRenderer>();
            o.AddComponent<bs::HiddenBubbleRevealVFXBehaviour>().Construct(bus_);
        } else if (name == "Trail") {
            o.AddComponent<bs::ColorRemoverTrailVfxController>();
            o.AddComponent<bs::ColorRemoverTrailVfxView>().Construct(configs_);
        } else if (name != "Puff" && name != "Impact") {
            return nullptr;
        }
        return &o;
    }

private:
    engine::SceneManager& scenes_;
    di::SignalBus& bus_;
    kq::lib::configuration::ConfigsProvider*& configs_;
};

// Serves the two configurations by name and null for other names. The manager exists from the
// start so that VfxScene can write values into it, whereas the collection has to be assigned
// before it is requested.
class Assets final : public kq::lib::configuration::IAssetSource {
public:
    std::shared_ptr<bs::VFXConfigurationCollection> collection;
    std::shared_ptr<bs::VfxManagerConfiguration> manager = std::make_shared<bs::VfxManagerConfiguration>();
    std::shared_ptr<kq::lib::configuration::IConfiguration> GetAsset(const std::string& name) override {
        if (name == "VFXConfigurationCollection") return collection;
        if (name == "VfxManagerConfiguration") return manager;
        return nullptr;
    }
};

// Adds the effect pools to the base scene, which owns the bus, the scene manager and the log. The
// board's tags are fixed at construction, so a test for another board needs another VfxScene.
struct VfxScene : effecttest::EffectScene {
    explicit VfxScene(std::unordered_set<std::type_index> boardTags) {
        std::string error;
        assets.collection = ReadCollection(kCollection, error);
        EXPECT_TRUE(assets.collection) << error;
        // The trail test expects this duration back from the spawn call and times its steps by it.
        assets.manager->colorRemoverTrailVfxConfig.duration = 0.5f;
        assets.manager->colorRemoverTrailVfxConfig.spinSpeed = 600.0f;
        bus.DeclareSignal<kq::lib::backend::TitleDataReceivedSignal>();
        bus.DeclareSignal<kq::lib::audio::PlayAudioBubblePopSignal>();
        bus.DeclareSignal<kq::lib::audio::PlayAudioEventSignal>();
        bus.Subscribe<kq::lib::audio::PlayAudioBubblePopSignal>(this, &VfxScene::OnPop);
        bus.Subscribe<kq::lib::audio::PlayAudioEventSignal>(this, &VfxScene::OnSound);
        provider = std::make_unique<kq::lib::configuration::ConfigsProvider>(assets, bus, Classes());
        // Must be set before CreatePools, since making the trail objects passes this pointer on to
        // their view.
        providerRef = provider.get();
        factory = std::make_unique<bs::VFXPoolFactory>(*provider, templates, scenes);
        factory->CreatePools(boardTags);
        powerUps = std::make_unique<bs::VFXPowerUpService>(*factory, bus, *provider);
    }
    // The bus belongs to the base class and outlives the members declared here, so the handlers
    // are removed before the counters they write to disappear.
    ~VfxScene() {
        bus.Unsubscribe<kq::lib::audio::PlayAudioBubblePopSignal>(this, &VfxScene::OnPop);
        bus.Unsubscribe<kq::lib::audio::PlayAudioEventSignal>(this, &VfxScene::OnSound);
    }
    void OnPop() { ++pops; }
    void OnSound(const kq::lib::audio::PlayAudioEventSignal& s) { sounds.push_back(s.AudioEventId()); }
    bool HasGroup(const std::string& name) const { return Root(name) != nullptr; }

    Assets assets;
    std::unique_ptr<kq::lib::configuration::ConfigsProvider> provider;
    kq::lib::configuration::ConfigsProvider* providerRef = nullptr;
    // Declared after providerRef, to which it keeps a reference. The pointer is still null at this
    // moment, which is fine because it is only bound here, not read.
    Templates templates{scenes, bus, providerRef};
    // Declared after the provider it uses and before the service that uses it. Destruction runs in
    // reverse, so the service goes first, then the factory, then the provider.
    std::unique_ptr<bs::VFXPoolFactory> factory;
    std::unique_ptr<bs::VFXPowerUpService> powerUps;
    int pops = 0;
    std::vector<std::string> sounds;
};

// Only the type of the argument counts; the value is a throwaway that lets a tag be written as an
// expression.
std::type_index Tag(const auto& tag) { return std::type_index(typeid(tag)); }

// An effect that lists entities is pooled only when the board has one of their tags. The trail's
// list is empty and the puff has none, and both are pooled for every board, even the empty one.
TEST(VFXPoolFactory, PoolsOnlyWhatTheBoardsTagsNeedUnderNamedGroups) {
    struct Case {
        const char* board;
        std::unordered_set<std::type_index> tags;
        // No row has a multi-matcher, so matcherImpact is false throughout and the error for a
        // missing pool is checked in each row.
        bool reveal, trail, puff, bombImpact, matcherImpact;
    };
    const Case cases[] = {
        {"plain bubbles", {Tag(tags::ColoredBubbleTag{})}, false, true, true, false, false},
        {"with a colour bomb", {Tag(tags::ColoredBubbleTag{}), Tag(tags::ColorBombTag{})}, false, true, true, true, false},
        {"with hidden bubbles", {Tag(tags::HiddenBubbleTag{})}, true, true, true, false, false},
        {"empty board", {}, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        VfxScene s(c.tags);
        EXPECT_EQ(s.factory->GetPool<bs::HiddenBubbleRevealVFXBehaviour>() != nullptr, c.reveal);
        EXPECT_EQ(s.factory->GetPool<bs::ColorRemoverTrailVfxController>() != nullptr, c.trail);
        EXPECT_EQ(s.factory->GetPool(bs::PrefabPool::BubbleMatch) != nullptr, c.puff);
        EXPECT_EQ(s.factory->GetPool(bs::PrefabPool::PowerUpColorBombImpact) != nullptr, c.bombImpact);
        EXPECT_EQ(s.factory->GetPool(bs::PrefabPool::PowerUpMultiMatcherImpact) != nullptr, c.matcherImpact);
        // Groups are root objects named after the behaviour class or the pool's enumerator,
        // followed by "Pool".
        EXPECT_EQ(s.HasGroup("HiddenBubbleRevealVFXBehaviourPool"), c.reveal);
        EXPECT_TRUE(s.HasGroup("ColorRemoverTrailVfxControllerPool"));
        EXPECT_TRUE(s.HasGroup("BubbleMatchPool"));
        EXPECT_EQ(s.HasGroup("PowerUpColorBombImpactPool"), c.bombImpact);
        if (!c.matcherImpact) {
            EXPECT_TRUE(s.log.Contains("Prefab Pool PowerUpMultiMatcherImpact does not exist. Please make sure to configure "
                                       "them in the VFXConfigurationCollection!",
                                       engine::LogLevel::Error));
        }
        if (!c.reveal) {
            EXPECT_TRUE(s.log.Contains("VFX Pool does not exist.", engine::LogLevel::Error));
        }
    }
}

// Keys must be unique within both lists: the class name for behaviours and the pool number for
// simple effects. A repeat makes reading fail as a whole, so no half-filled collection is
// returned.
TEST(VFXConfigurationCollection, AKeyGivenTwiceCannotBeLoaded) {
    engine::CaptureLogSink log;
    struct Case {
        const char* name;
        const char* json;
    };
    const Case cases[] = {
        {"class twice", R"({"vfxConfigs": [{"type": "KQ.QB.BubbleShooter.HiddenBubbleIdleVFXBehaviour"},
                                            {"type": "KQ.QB.BubbleShooter.HiddenBubbleIdleVFXBehaviour"}]})"},
        {"prefab pool twice", R"({"simpleVfxConfigs": [{"prefabPool": 3}, {"prefabPool": 3}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(ReadCollection(c.json, error), nullptr);
        EXPECT_NE(error.find("configured twice"), std::string::npos) << error;
    }
    std::string error;
    // The counterpart that must load: its prefab "Impact" is used twice, but under pools 11 and
    // 13, so a shared prefab is not a repeated key.
    auto fine = ReadCollection(kCollection, error);
    ASSERT_NE(fine, nullptr) << error;
    // Counts the two behaviour entries only; the three simple effects are reached by their pool
    // key instead.
    EXPECT_EQ(fine->VFXConfigs().size(), 2u);
    ASSERT_NE(fine->GetConfig(bs::PrefabPool::PowerUpColorBombImpact), nullptr);
    EXPECT_EQ(fine->GetConfig(bs::PrefabPool::PowerUpColorBombImpact)->UsedByEntities().size(), 1u);
}

TEST(VFXPowerUpService, ImpactsReturnAfterOneSecondAndAMissingPoolOnlyCostsThePicture) {
    VfxScene s({Tag(tags::ColorBombTag{})});
    auto* pool = s.factory->GetPool(bs::PrefabPool::PowerUpColorBombImpact);
    ASSERT_NE(pool, nullptr);
    s.powerUps->SpawnColorBombImpact({1.0f, 2.0f, 0.0f});
    ASSERT_EQ(pool->NumActive(), 1u);
    EXPECT_EQ(s.sounds, (std::vector<std::string>{"fx_special_explosion"}));
    // The two steps bracket the one-second lifetime: still active after 0.9 seconds, returned
    // after 1.1.
    s.RunSeconds(0.9f);
    EXPECT_EQ(pool->NumActive(), 1u);
    s.RunSeconds(0.2f);
    EXPECT_EQ(pool->NumActive(), 0u);

    // Cleared so that the message checked below must come from this spawn and not from earlier
    // work in the scene.
    s.log.Clear();
    s.powerUps->SpawnMultiMatcherImpact({0.0f, 0.0f, 0.0f});  // this board has no multi-matcher pool
    // One sound came from the colour bomb and one from this call, so the sound is played even
    // though there is no pool to draw a picture from.
    EXPECT_EQ(s.sounds.size(), 2u);
    EXPECT_TRUE(s.log.Contains("Prefab Pool PowerUpMultiMatcherImpact does not exist", engine::LogLevel::Error));
}

// The lifetime is 0.5 seconds of flight plus 3 seconds of waiting, 3.5 in total. The steps land at
// 0.25 (under way), 0.6 (arrived), 3.4 (still active) and 3.6 (returned).
TEST(VFXPowerUpService, TrailFliesToItsEndAndReturnsThreeSecondsAfterItsFlight) {
    VfxScene s({});
    auto* pool = s.factory->GetPool<bs::ColorRemoverTrailVfxController>();
    ASSERT_NE(pool, nullptr);
    const float duration = s.powerUps->SpawnColorRemoverTrail({0, 0, 0}, {4, 2, 0});
    EXPECT_FLOAT_EQ(duration, 0.5f);
    ASSERT_EQ(pool->NumActive(), 1u);
    engine::GameObject* trail = nullptr;
    // Spawning returns a duration rather than the object, so the active trail is found among the
    // scene's root objects by its controller.
    for (engine::GameObject* root : s.scenes.GetActiveScene().GetRootGameObjects()) {
        if (root->GetComponent<bs::ColorRemoverTrailVfxController>() != nullptr) trail = root;
    }
    ASSERT_NE(trail, nullptr);
    s.RunSeconds(0.25f);
    EXPECT_GT(trail->GetTransform().Position().x, 0.0f);
    EXPECT_LT(trail->GetTransform().Position().x, 4.0f);
    s.RunSeconds(0.35f);
    EXPECT_FLOAT_EQ(trail->GetTransform().Position().x, 4.0f);
    EXPECT_FLOAT_EQ(trail->GetTransform().Position().y, 2.0f);
    s.RunSeconds(2.8f);
    EXPECT_EQ(pool->NumActive(), 1u);
    s.RunSeconds(0.2f);
    EXPECT_EQ(pool->NumActive(), 0u);
}

TEST(RevealVFXBehaviour, PopsAtOnceLeavesNegativeAtlasValuesAndAppliesFromTheFirstUpdate) {
    VfxScene s({Tag(tags::HiddenBubbleTag{})});
    auto* pool = s.factory->GetPool<bs::HiddenBubbleRevealVFXBehaviour>();
    ASSERT_NE(pool, nullptr);
    // The cast relies on the pool having been looked up by this same class.
    auto& reveal = static_cast<bs::HiddenBubbleRevealVFXBehaviour&>(pool->Spawn(Vector3{1, 1, 0}, nullptr));
    auto* renderer = reveal.GetGameObject().GetComponent<render::MeshRenderer>();
    int completed = 0;
    // A count and index of -1 mean "not given": the two atlas properties must then be absent, not
    // written as -1.
    reveal.Execute(-1, -1, 0.5f, [&completed] { ++completed; });
    EXPECT_EQ(s.pops, 1);  // the sound does not wait for the delay
    EXPECT_FALSE(reveal.PropBlock().Has(ShaderUtils::CountPropertyId()));
    EXPECT_FALSE(reveal.PropBlock().Has(ShaderUtils::IndexPropertyId()));
    EXPECT_TRUE(reveal.PropBlock().Has(ShaderUtils::DissolveScalePropertyId()));
    // Execute fills the behaviour's own block at once, but the renderer receives it with the first
    // update. Before a frame has run, the two therefore differ.
    EXPECT_FALSE(renderer->PropertyBlock().Has(ShaderUtils::DissolveScalePropertyId()));
    // Covers the 0.5 second delay passed to Execute, the dissolve after it and a small margin. The
    // offset has then reached its end value of 1.
    s.RunSeconds(0.5f + 0.3f + 0.05f);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(*renderer->PropertyBlock().GetFloat(ShaderUtils::DissolveOffsetPropertyId()), 1.0f);

    reveal.Execute(4, 2, 0.0f);
    // The count is stored as its reciprocal, 1/4 = 0.25, while the index is stored unchanged. Both
    // are read from the behaviour's own block because no frame has passed since Execute.
    EXPECT_FLOAT_EQ(*reveal.PropBlock().GetFloat(ShaderUtils::CountPropertyId()), 0.25f);
    EXPECT_FLOAT_EQ(*reveal.PropBlock().GetFloat(ShaderUtils::IndexPropertyId()), 2.0f);
}

// Returns a reveal to its pool in the middle of a dissolve and takes it out again, which is when a
// dissolve still running would act on the new use.
TEST(RevealVFXBehaviour, AReturnedRevealRunsNoLeftoverDissolve) {
    VfxScene s({Tag(tags::HiddenBubbleTag{})});
    auto* pool = s.factory->GetPool<bs::HiddenBubbleRevealVFXBehaviour>();
    ASSERT_NE(pool, nullptr);
    auto& reveal = static_cast<bs::HiddenBubbleRevealVFXBehaviour&>(pool->Spawn(Vector3{}, nullptr));
    int completed = 0;
    reveal.Execute(-1, -1, 0.0f, [&completed] { ++completed; });
    s.RunSeconds(0.1f);
    // The offset reached after 0.1 seconds is the reference: if the old dissolve went on, the
    // value would move away from it.
    const auto midway = reveal.PropBlock().GetFloat(ShaderUtils::DissolveOffsetPropertyId());
    ASSERT_TRUE(midway.has_value());
    pool->Despawn(reveal);
    auto& again = pool->Spawn(Vector3{}, nullptr);  // the same instance, reused at once
    // Without this identity the checks below would watch an idle object and prove nothing about
    // reuse.
    ASSERT_EQ(&again, &reveal);
    s.RunSeconds(1.0f);
    // Despawning drops the completion callback as well, so an interrupted reveal does not report
    // that it finished.
    EXPECT_EQ(completed, 0);
    EXPECT_FLOAT_EQ(*reveal.PropBlock().GetFloat(ShaderUtils::DissolveOffsetPropertyId()), *midway);
}

}  // namespace
