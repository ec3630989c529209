/*
 * Builds a small working world in which the views, pools, bus and manager are real, while effects,
 * templates and assets are test doubles. The ViewsScene constructor fills the configuration
 * collection, declares the signals, binds the services and last creates the pools and the manager.
 * A test then makes entities, fires signals and runs frames; the pools call Templates for objects,
 * and the effects requested come back as text in RecordingEffects. Configurations must be complete
 * and services bound before the first view is made, because constructing a view takes both the
 * container and the provider.
 */
#pragma once
// A level scene for the entity views: a bus with every view signal, a hex grid at the origin, the
// view configurations of the coloured bubble, the power-ups and the rescue character, a template
// factory that makes each view object with a mesh renderer and its view component (injected), a
// recording effect service, and a trace of the signals the views fire, by frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/RackAnchors.hpp"
#include "board/components/BubbleColorComponent.hpp"
#include "board/components/PositionComponent.hpp"
#include "board/components/RackComponentRegistration.hpp"
#include "board/components/TargetComponent.hpp"
#include "board/components/tags/ClearVisibleRackTag.hpp"
#include "board/components/tags/ColorBombTag.hpp"
#include "board/components/tags/ColorRemoverTag.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "board/components/tags/MultiMatcherTag.hpp"
#include "board/components/tags/RescueCharacterTag.hpp"
#include "board/components/tags/RotatorTag.hpp"
#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/grid/HexGridService.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/engine/ShaderUtils.hpp"
#include "foundation/fsm/ClassName.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/presentation/PresentationConfigurationRegistration.hpp"
#include "level/score/ScoringConfiguration.hpp"
#include "level/signals/BubbleHitRackSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Shader.hpp"
#include "platform/tween/Tweens.hpp"
#include "presentation/effects/VFXPoolFactory.hpp"
#include "presentation/effects/VFXPowerUpService.hpp"
#include "presentation/views/EntityViewManager.hpp"
#include "presentation/views/KindViewConfigurations.hpp"
#include "presentation/views/ViewSignals.hpp"
#include "level/presentation/PresentationRandom.hpp"
#include "presentation/views/kinds/BlockerViews.hpp"
#include "presentation/views/kinds/ColoredBubbleViewBehaviour.hpp"
#include "presentation/views/kinds/HazardViews.hpp"
#include "presentation/views/kinds/SpecialBubbleViews.hpp"
#include "presentation/views/kinds/PowerUpViews.hpp"
#include "presentation/views/kinds/RescueCharacterBubbleViewBehaviour.hpp"

namespace viewtest {

namespace bs = kq::qb::bubbleshooter;
namespace sig = kq::lib::bubbleshooter::signals;
namespace tags = kq::lib::rack::components::tags;
using kq::lib::rack::BubbleColor;
using kq::lib::rack::HexCellEntityPtr;

// What the views asked of the effect service, in order; the fall, the launch, the power and the
// rescue complete when the test says so (Finish), or at once when `immediate`.
class RecordingEffects final : public bs::IEntityViewEffects {
public:
    // One readable line per request, in call order, so tests compare whole strings instead of
    // matching arguments.
    std::vector<std::string> calls;
    // Completion callbacks held back until Finish, in the order they were requested.
    std::vector<std::function<void()>> pending;
    // Read by Later alone; set it before the request, since callbacks already queued still wait
    // for Finish.
    bool immediate = false;

    void SpawnScoreForEntity(engine::Vector3 p, const HexCellEntityPtr& entity) override {
        calls.push_back("score " + Cell(entity) + " at " + Point(p));
    }
    void SpawnScoreVfx(engine::Vector3 p, const std::string& text) override { calls.push_back("scoreText " + text + " at " + Point(p)); }
    void SpawnPopVfx(engine::Vector3 p) override { calls.push_back("pop at " + Point(p)); }
    void SpawnBurstVfx(bs::EntityViewBehaviour& view) override { calls.push_back("burst " + Cell(view.Entity())); }
    void LinearDropAnimation(bs::EntityViewBehaviour& view, std::function<void()> done) override { Later("drop", view, std::move(done)); }
    void BubbleHopperCelebrationAnimation(bs::EntityViewBehaviour& view, std::function<void()> done) override {
        Later("launch", view, std::move(done));
    }
    void SpawnGrulkPower(bs::EntityViewBehaviour& view, std::function<void()> created, std::function<void()> visible) override {
        calls.push_back("power " + Cell(view.Entity()));
        // Copies both callbacks into one queued function, so a single Finish runs created and then
        // visible. This request is queued whatever `immediate` holds.
        pending.push_back([created, visible] {
            created();
            visible();
        });
    }
    void AnimateRescueCharacter(bs::EntityViewBehaviour& view, std::function<void()> done) override { Later("rescue", view, std::move(done)); }
    void CritterDropAnimation(bs::EntityViewBehaviour& view, std::function<void()> done) override { Later("critter", view, std::move(done)); }
    void SpawnLeaf(const HexCellEntityPtr& entity, int health) override { calls.push_back("leaf " + Cell(entity) + " " + std::to_string(health)); }
    void AnimateCollectible(bs::EntityViewBehaviour& view, std::function<void()> done) override { Later("collect", view, std::move(done)); }
    void PlayReveal(Reveal reveal, engine::Vector3 p) override {
        calls.push_back(std::string(reveal == Reveal::ColorCopier ? "copierReveal" : "hiddenReveal") + " at " + Point(p));
    }
    int SpawnHiddenIdle(bs::EntityViewBehaviour& view) override {
        // The counter is raised while the line is built, so the text and the returned handle
        // agree: the first call logs "#1" and returns 1.
        calls.push_back("fog " + Cell(view.Entity()) + " #" + std::to_string(++fogHandles));
        return fogHandles;
    }
    void DespawnHiddenIdle(int handle) override { calls.push_back("unfog #" + std::to_string(handle)); }
    // The last handle given out. It only grows, so a handle is not reused within a scene and 0 is
    // never handed out.
    int fogHandles = 0;
    void Finish() {
        // The queue is moved out before it runs, because a callback may request another effect and
        // push to `pending`, which would invalidate the loop over it. Such new work waits for the
        // next Finish.
        auto work = std::move(pending);
        pending.clear();
        for (auto& f : work) f();
    }
    static std::string Point(engine::Vector3 p) {
        char text[64];
        // Only x and y are written, with two decimals, so {7, 8, 0} gives "(7.00, 8.00)" and a
        // difference in z goes unseen. The size argument cuts longer text off instead of
        // overrunning the buffer.
        std::snprintf(text, sizeof text, "(%.2f, %.2f)", p.x, p.y);
        return text;
    }
    static std::string Cell(const HexCellEntityPtr& entity) {
        // A null entity, such as that of a view already released, reads "-"; cell (2, 3) reads
        // "[2,3]".
        if (!entity) return "-";
        const auto o = entity->OffsetPosition();
        return "[" + std::to_string(o.x) + "," + std::to_string(o.y) + "]";
    }

private:
    void Later(const char* what, bs::EntityViewBehaviour& view, std::function<void()> done) {
        // The line is recorded before `done` can run, since completing may release the view and
        // then its entity could no longer be named.
        calls.push_back(std::string(what) + " " + Cell(view.Entity()));
        if (immediate) {
            // Runs inside the caller's own call, so the view sees its animation end before the
            // request has returned.
            done();
        } else {
            pending.push_back(std::move(done));
        }
    }
};

// Makes "<Kind>View" objects: a mesh renderer and the kind's view component, injected.
class Templates final : public bs::INamedTemplateFactory {
public:
    // The provider comes as a reference to a pointer because this object is built while that
    // pointer is still null. It is read at the time of Instantiate, so it must be set before the
    // first object is made.
    Templates(engine::SceneManager& scenes, di::Container& container, kq::lib::configuration::ConfigsProvider*& provider)
        : scenes_(scenes), container_(container), provider_(provider) {}
    engine::GameObject* Instantiate(const std::string& name, engine::Vector3 position, engine::Quaternion rotation,
                                    engine::Transform* parent) override {
        // Without a parent the object becomes a root of the scene.
        engine::GameObject& object = parent ? scenes_.CreateObject(name, *parent) : scenes_.CreateObject(name);
        object.GetTransform().SetPositionAndRotation(position, rotation);
        object.AddComponent<render::MeshRenderer>();
        // The prefab name picks the component, and these names must match the ones given to Kind
        // in ViewsScene. A new kind needs a line here as well as a configuration there.
        bs::EntityViewBehaviour* view = nullptr;
        if (name == "ColoredBubbleView") view = &object.AddComponent<bs::views::coloredbubble::ColoredBubbleViewBehaviour>();
        if (name == "ColorBombView") view = &object.AddComponent<bs::views::ColorBombViewBehaviour>();
        if (name == "ColorRemoverView") view = &object.AddComponent<bs::views::ColorRemoverViewBehaviour>();
        if (name == "ClearVisibleRackView") view = &object.AddComponent<bs::views::ClearVisibleRackViewBehaviour>();
        if (name == "MultiMatcherView") view = &object.AddComponent<bs::views::MultiMatcherViewBehaviour>();
        if (name == "RescueCharacterView") view = &object.AddComponent<bs::views::rescuecharacter::RescueCharacterBubbleViewBehaviour>();
        if (name == "HopperThiefView") view = &object.AddComponent<bs::views::hopperthief::HopperThiefViewBehaviour>();
        if (name == "SpawnerView") view = &object.AddComponent<bs::views::spawner::SpawnerBehaviour>();
        if (name == "RotatorView") view = &object.AddComponent<bs::views::rotatorhazard::RotatorHazardViewBehaviour>();
        if (name == "StaticBlockerView") view = &object.AddComponent<bs::views::staticblocker::StaticBlockerBehaviour>();
        if (name == "HazardousStateSwitcherView") view = &object.AddComponent<bs::views::stateswitcher::StateSwitcherViewBehaviour>();
        if (name == "ActiveBlockerView") view = &object.AddComponent<bs::views::activeblocker::ActiveBlockerBehaviour>();
        if (name == "HazardousBlockerView") view = &object.AddComponent<bs::views::hazardousblocker::HazardousBlockerBehaviour>();
        if (name == "EventCollectibleView") view = &object.AddComponent<bs::views::collectiblebubble::CollectibleBubbleViewBehaviour>();
        if (name == "ColorCopierView") view = &object.AddComponent<bs::views::colorcopier::ColorCopierViewBehaviour>();
        if (name == "DurableBubbleView") view = &object.AddComponent<bs::views::durablebubble::DurableBubbleViewBehaviour>();
        if (name == "HiddenBubbleView") view = &object.AddComponent<bs::views::hiddenbubble::HiddenBubbleViewBehaviour>();
        // An unknown name removes the half-built object again, so it neither stays in the scene
        // nor counts in `made`.
        if (view == nullptr) {
            scenes_.Destroy(object);
            return nullptr;
        }
        // Injection happens last, once the renderer and the view component are both on the object.
        view->Construct(container_, *provider_);
        ++made;
        return &object;
    }
    // Counts objects that were really built, not views handed out. A view taken again from its
    // pool leaves it unchanged, which lets tests tell growth from reuse.
    int made = 0;

private:
    engine::SceneManager& scenes_;
    di::Container& container_;
    kq::lib::configuration::ConfigsProvider*& provider_;
};

// Serves the one collection asset from memory and answers null for other names. The collection is
// public and shared, so the scene can fill or edit the same object that the provider receives.
class Assets final : public kq::lib::configuration::IAssetSource {
public:
    std::shared_ptr<bs::EntityViewConfigurationCollection> collection = std::make_shared<bs::EntityViewConfigurationCollection>();
    std::shared_ptr<kq::lib::configuration::IConfiguration> GetAsset(const std::string& name) override {
        return name == "EntityViewConfigurationCollection" ? collection : nullptr;
    }
};

// The registry is filled on the first call and shared by all scenes in the process. It is
// deliberately left undeleted, so it stays valid during static destruction at exit. Register any
// new configuration class here, before the collection is resolved against it.
inline kq::lib::registry::ClassRegistry& Classes() {
    static kq::lib::registry::ClassRegistry* classes = [] {
        auto* r = new kq::lib::registry::ClassRegistry();
        kq::lib::rack::components::RegisterRackComponents(*r);
        bs::RegisterEntityViewConfigurations(*r);
        bs::RegisterVfxConfigurations(*r);
        bs::RegisterPresentationConfigurations(*r);
        bs::score::ScoringConfiguration::Register(*r);
        return r;
    }();
    return *classes;
}

// Entries differ only in their colour key and red channel, so a test can recognise the palette
// entry in use from red alone: 0.1 for Color1, 0.2 for Color2.
inline bs::BubbleColorConfiguration PaletteEntry(BubbleColor color, float red) {
    bs::BubbleColorConfiguration entry;
    entry.bubbleColor = color;
    entry.mainColor = {red, 0.0f, 0.0f, 1.0f};
    return entry;
}

// Creates a configuration with only the prefab and pool sizes set; the caller fills in the rest
// through the returned pointer. The maximum of 64 is the same for all kinds, while `initial`
// decides how soon a pool has to grow.
template <class TConfig>
std::shared_ptr<TConfig> Kind(const char* prefab, int initial) {
    auto config = std::make_shared<TConfig>();
    config->prefab = prefab;
    config->memoryPoolSettings.InitialSize = initial;
    config->memoryPoolSettings.MaxSize = 64;
    return config;
}

// One instance per test. Its handlers and services hold pointers and references to its members, so
// it must stay where it was constructed.
struct ViewsScene {
    ViewsScene() {
        // This position is static and outlives a scene, so it is reset here to keep a value set by
        // an earlier test out of this one.
        kq::lib::rack::RackAnchors::RackPosition = {};
        scenes.RegisterScene("level", 0, {});
        scenes.LoadScene("level", engine::LoadSceneMode::Additive);
        // Runs a frame between loading the level and creating objects, so that the rack and
        // launcher are made after the load has been through the loop.
        loop.RunFrame();
        rack = &scenes.CreateObject("Rack");
        launcher = &scenes.CreateObject("Launcher");
        // With an initial size of 2, a third coloured bubble view is enough to make the pool grow.
        auto colored = Kind<bs::ColoredBubbleEntityViewConfiguration>("ColoredBubbleView", 2);
        colored->colors.bubbleColorConfigurations = {PaletteEntry(BubbleColor::Color1, 0.1f), PaletteEntry(BubbleColor::Color2, 0.2f),
                                                     PaletteEntry(BubbleColor::Color3, 0.3f)};
        auto bomb = Kind<bs::ColorBombEntityViewConfiguration>("ColorBombView", 1);
        bomb->texture = "tex_overlay_colorbomb";
        auto remover = Kind<bs::ColorRemoverEntityViewConfiguration>("ColorRemoverView", 1);
        remover->texture = "tex_overlay_colorremover";
        auto clear = Kind<bs::ClearVisibleRackEntityViewConfiguration>("ClearVisibleRackView", 1);
        clear->texture = "tex_overlay_clearrack";
        auto multi = Kind<bs::MultiMatcherEntityViewConfiguration>("MultiMatcherView", 1);
        multi->texture = "tex_overlay_multimatcher";
        auto rescue = Kind<bs::RescueCharacterBubbleEntityViewConfiguration>("RescueCharacterView", 1);
        rescue->critters = {"critter_1", "critter_2", "critter_3", "critter_4", "critter_5", "critter_6"};
        const std::string ns = "KQ.Lib.Rack.Components.Tags.";
        // Assigns the whole list, so it has to come before AddKindViews, which appends to it; in
        // the other order the appended kinds would be lost.
        assets.collection->viewConfigs = {{ns + "ColoredBubbleTag", colored}, {ns + "ColorBombTag", bomb},
                                          {ns + "ColorRemoverTag", remover},  {ns + "ClearVisibleRackTag", clear},
                                          {ns + "MultiMatcherTag", multi},    {ns + "RescueCharacterTag", rescue}};
        AddKindViews(ns);
        // The collection is built in code, so the step that follows loading is called by hand,
        // once all entries are in place.
        EXPECT_TRUE(assets.collection->OnAfterLoad(Classes()));

        di::SignalBus& bus = container.Bus();
        // Signals are declared before the provider, the power-up service and the manager receive
        // the bus, and before the trace subscribes below.
        bus.DeclareSignal<kq::lib::backend::TitleDataReceivedSignal>();
        bus.DeclareSignal<kq::lib::audio::PlayAudioEventSignal>();
        bus.DeclareSignal<sig::BubbleHitRackSignal>();
        bs::DeclareViewSignals(bus);
        providerOwned = std::make_unique<kq::lib::configuration::ConfigsProvider>(assets, bus, Classes());
        // From here on Templates sees a real provider through its reference to this pointer.
        provider = providerOwned.get();

        // The bindings refer to members of this scene and must be in place before a view is
        // constructed, because views are handed this container.
        container.Bind<bs::BubbleShooterConfiguration>().FromInstance(configuration);
        container.Bind<kq::lib::rack::IGridManager>().FromInstance(grid);
        container.Bind<bs::IEntityViewEffects>().FromInstance(effects);
        container.Bind<kq::lib::configuration::ConfigsProvider>().FromInstance(*provider);
        container.Bind<bs::CameraRigManager>().FromInstance(cameraRig);
        container.Bind<bs::PresentationRandom>().FromInstance(random);
        vfxPools = std::make_unique<bs::VFXPoolFactory>(*provider, templates, scenes);
        powerUps = std::make_unique<bs::VFXPowerUpService>(*vfxPools, bus, *provider);
        container.Bind<bs::VFXPowerUpService>().FromInstance(*powerUps);
        pools = std::make_unique<bs::EntityViewPoolFactory>(*provider, templates, scenes);
        // Created after the pools, the effects and the scenes that it is given.
        manager = std::make_unique<bs::EntityViewManager>(bus, *pools, effects, scenes, &configuration);

        // The trace subscribes with `this` as the owner, the same key the destructor uses to
        // unsubscribe. The lines are built from the signal's entity and not from its view, so a
        // "destroy" line names the cell even when the view is already gone.
        bus.Subscribe<sig::EntityViewIdleSignal>(this, [this](const sig::EntityViewIdleSignal& s) { Trace("idle " + RecordingEffects::Cell(s.Entity)); });
        bus.Subscribe<kq::lib::audio::PlayAudioEventSignal>(this, [this](const kq::lib::audio::PlayAudioEventSignal& s) { Trace("sound " + s.AudioEventId()); });
        bus.Subscribe<sig::BubbleHitRackSignal>(this, [this](const sig::BubbleHitRackSignal& s) { Trace("hit " + RecordingEffects::Point(s.HitPosition)); });
        bus.Subscribe<sig::DestroyViewSignal>(this, [this](const sig::DestroyViewSignal& s) { Trace("destroy " + RecordingEffects::Cell(s.Entity)); });
    }
    // The handlers capture `this`, so they are taken off the bus while the scene is still whole.
    // The manager goes before the pools because it was built on a reference to them; the remaining
    // members follow in reverse order of declaration.
    ~ViewsScene() {
        di::SignalBus& bus = container.Bus();
        bus.TryUnsubscribe<sig::EntityViewIdleSignal>(this);
        bus.TryUnsubscribe<kq::lib::audio::PlayAudioEventSignal>(this);
        bus.TryUnsubscribe<sig::BubbleHitRackSignal>(this);
        bus.TryUnsubscribe<sig::DestroyViewSignal>(this);
        manager.reset();
        pools.reset();
    }

    // A clip named by its data texture, lasting `seconds` at speed 1.
    static bs::Clip NamedClip(const std::string& name, float seconds = 0.5f, bool loop = false) {
        // The name goes into the data texture field, which is what ClipOf reads back, so a playing
        // clip can be identified without any real texture.
        bs::Clip clip;
        clip.data = name;
        clip.duration = seconds;
        clip.loop = loop;
        return clip;
    }
    // The hazards', blockers' and special bubbles' views, every clip named after its field.
    void AddKindViews(const std::string& ns) {
        auto thief = Kind<bs::HopperThiefEntityViewConfiguration>("HopperThiefView", 1);
        // Numbers in the clip names follow the position in the list, so the name shows which index
        // the view chose. Idle clips loop and last one second; the other clips keep the default
        // half second and play once.
        thief->idleClips = {NamedClip("thiefIdle0", 1.0f, true), NamedClip("thiefIdle1", 1.0f, true), NamedClip("thiefIdle2", 1.0f, true)};
        thief->impactClips = {NamedClip("thiefImpact0"), NamedClip("thiefImpact1"), NamedClip("thiefImpact2")};
        thief->counterChangeClips = {NamedClip("thiefCount0"), NamedClip("thiefCount1"), NamedClip("thiefCount2")};
        thief->dropClip = NamedClip("thiefDrop");
        auto spawner = Kind<bs::SpawnerEntityViewConfiguration>("SpawnerView", 1);
        spawner->idleClips = {NamedClip("spawnerIdle0", 1.0f, true), NamedClip("spawnerIdle1", 1.0f, true), NamedClip("spawnerIdle2", 1.0f, true)};
        spawner->impactClips = {NamedClip("spawnerImpact0"), NamedClip("spawnerImpact1"), NamedClip("spawnerImpact2")};
        spawner->spawnClip = NamedClip("spawnerSpawn");
        spawner->dropClip = NamedClip("spawnerDrop");
        spawner->leftOrientationX = 4;
        auto rotator = Kind<bs::RotatorEntityViewConfiguration>("RotatorView", 1);
        rotator->idleClip = NamedClip("rotatorIdle", 1.0f, true);
        rotator->impactClip = NamedClip("rotatorImpact");
        rotator->rotateClip = NamedClip("rotatorRotate");
        auto staticBlocker = Kind<bs::StaticBlockerEntityViewConfiguration>("StaticBlockerView", 1);
        staticBlocker->idleClip = NamedClip("staticIdle", 1.0f, true);
        staticBlocker->impactClip = NamedClip("staticImpact");
        // Starts with two pooled objects, where the other kinds added here start with one.
        auto switcher = Kind<bs::StateSwitcherEntityViewConfiguration>("HazardousStateSwitcherView", 2);
        switcher->hazardousIdleClip = NamedClip("hazardousIdle", 1.0f, true);
        switcher->hazardousDropClip = NamedClip("hazardousDrop");
        switcher->hazardousImpactClip = NamedClip("hazardousImpact");
        switcher->hazardousToStaticClip = NamedClip("hazardousToStatic");
        // The static idle and impact names are the same as those of the static blocker, so ClipOf
        // alone does not tell these two kinds apart.
        switcher->staticIdleClip = NamedClip("staticIdle", 1.0f, true);
        switcher->staticDropClip = NamedClip("staticDrop");
        switcher->staticImpactClip = NamedClip("staticImpact");
        switcher->staticToHazardousClip = NamedClip("staticToHazardous");
        switcher->changeStateDelayMax = 0.5f;
        auto active = Kind<bs::ActiveBlockerEntityViewConfiguration>("ActiveBlockerView", 1);
        active->idleClip = NamedClip("activeIdle", 1.0f, true);
        active->impactClip = NamedClip("activeImpact");
        active->switchGateDuration = 0.5f;
        active->bubbleColorScale = 2.0f;
        active->bubbleColorDisabled = {0.5f, 0.5f, 0.5f, 1.0f};
        active->bubbleColorChangeDuration = 0.25f;
        auto hazardous = Kind<bs::HazardousBlockerEntityViewConfiguration>("HazardousBlockerView", 1);
        hazardous->idleClip = NamedClip("spikyIdle", 1.0f, true);
        hazardous->impactClip = NamedClip("spikyImpact");
        hazardous->dropClip = NamedClip("spikyDrop");
        auto collectible = Kind<bs::CollectibleBubbleEntityViewConfiguration>("EventCollectibleView", 1);
        // Only the cupcake has a texture entry; a test for another collectible type has to add its
        // own.
        collectible->collectibles = {{bs::CollectibleType::Cupcake, "tex_cupcake"}};
        auto copier = Kind<bs::ColorCopierEntityViewConfiguration>("ColorCopierView", 1);
        // Holds Color1 and Color2 only, unlike the coloured bubble's palette, which also has
        // Color3.
        copier->colors.bubbleColorConfigurations = {PaletteEntry(BubbleColor::Color1, 0.1f), PaletteEntry(BubbleColor::Color2, 0.2f)};
        auto durable = Kind<bs::DurableBubbleEntityViewConfiguration>("DurableBubbleView", 1);
        // These names count from 1, unlike the thief's and the spawner's, so index 0 plays
        // "durableIdle1".
        durable->idleCLips = {NamedClip("durableIdle1", 1.0f, true), NamedClip("durableIdle2", 1.0f, true), NamedClip("durableIdle3", 1.0f, true)};
        durable->impactCLips = {NamedClip("durableImpact1"), NamedClip("durableImpact2"), NamedClip("durableImpact3")};
        durable->dropClips = {NamedClip("durableDrop1"), NamedClip("durableDrop2"), NamedClip("durableDrop3")};
        auto hidden = Kind<bs::HiddenBubbleEntityViewConfiguration>("HiddenBubbleView", 1);
        hidden->colors.bubbleColorConfigurations = {PaletteEntry(BubbleColor::Color1, 0.1f), PaletteEntry(BubbleColor::Color2, 0.2f)};
        // The hidden look has red 0.9, well apart from the palette's 0.1 and 0.2, so a test can
        // see whether the true colour is showing.
        hidden->hiddenBubbleColor = PaletteEntry(BubbleColor::None, 0.9f);
        hidden->hiddenBubbleSwitchDuration = 0.5f;
        // Keeps these three configurations reachable for tests. They point to the same objects as
        // the list entries, so a change made through them, like the materials set just below,
        // reaches the collection too.
        durableConfig = durable;
        thiefConfig = thief;
        copierConfig = copier;
        copier->colorCopierBubbleMaterial = "mat_test_copier";
        copier->bubbleMaterial = "mat_test_plain";
        hidden->hiddenBubbleMaterial = "mat_test_hidden";
        hidden->bubbleMaterial = "mat_test_plain";
        auto& list = assets.collection->viewConfigs;
        // Each tag here must match a registered component class once the prefix is added, since
        // the constructor resolves the list against Classes() right after this call.
        list.push_back({ns + "HopperThiefTag", thief});
        list.push_back({ns + "SpawnerTag", spawner});
        list.push_back({ns + "RotatorTag", rotator});
        list.push_back({ns + "StaticBlockerTag", staticBlocker});
        list.push_back({ns + "HazardousStateSwitcherTag", switcher});
        list.push_back({ns + "ActiveBlockerTag", active});
        list.push_back({ns + "HazardousBlockerTag", hazardous});
        list.push_back({ns + "EventCollectibleTag", collectible});
        list.push_back({ns + "ColorCopierTag", copier});
        list.push_back({ns + "DurableBubbleTag", durable});
        list.push_back({ns + "HiddenBubbleTag", hidden});
    }
    // Takes the kind's entry out of the view configurations, so that it has none.
    void WithoutKind(const std::string& tag) {
        // Resolving again after the removal keeps the collection in step with its list. Call this
        // before a view of the kind is made; a tag that is not in the list removes nothing and
        // raises no failure.
        std::erase_if(assets.collection->viewConfigs, [&](const auto& pair) { return pair.tag == "KQ.Lib.Rack.Components.Tags." + tag; });
        EXPECT_TRUE(assets.collection->OnAfterLoad(Classes()));
    }
    // The clip the view plays now: its data texture's name ("-" for none).
    std::string ClipOf(const HexCellEntityPtr& entity) {
        bs::EntityViewBehaviour* view = View(entity);
        if (view == nullptr) return "-";
        // "-" stands both for an entity without a view and for a view whose property block has no
        // animation texture.
        return view->PropBlock().GetTexture(kq::lib::utils::ShaderUtils::AnimDataPropertyId()).value_or("-");
    }

    // Frames are counted from StartTrace: if it ran at frame 10 and a bubble at (2, 3) goes idle
    // at frame 13, the line is "3 idle [2,3]".
    void Trace(const std::string& line) { trace.push_back(std::to_string(loop.FramesRun() - startFrame) + " " + line); }
    // Drops what was recorded so far and makes the current frame number 0, so expectations do not
    // depend on how many frames the setup took.
    void StartTrace() {
        trace.clear();
        startFrame = loop.FramesRun();
    }
    void Frames(int n) {
        loop.RunFrames(n);
    }

    template <class TTag>
    HexCellEntityPtr Entity(engine::Vector2Int cell, BubbleColor color = BubbleColor::Color1) {
        // Builds a loose entity with a tag, a colour and a cell. It is not placed on a board and
        // has no view until the manager is asked for one. Kinds that do not show a colour get the
        // component too.
        auto entity = std::make_shared<kq::lib::rack::HexCellEntity>();
        entity->AddComponent<TTag>();
        entity->AddComponent<kq::lib::rack::components::BubbleColorComponent>()->Color = color;
        entity->AddComponent<kq::lib::rack::components::PositionComponent>()->Offset = cell;
        return entity;
    }

    // Null also for a kind without configuration, which has only a bare node; use the manager's
    // GetView for that.
    bs::EntityViewBehaviour* View(const HexCellEntityPtr& entity) const { return manager->GetEntityView(entity); }
    // The machine's stack, bottom first, by short class names.
    std::string Stack(const HexCellEntityPtr& entity) const {
        bs::EntityViewBehaviour* view = View(entity);
        // "none" means no view or no state machine, which keeps it apart from the empty text of a
        // machine whose stack is empty.
        if (view == nullptr || view->StateMachine() == nullptr) return "none";
        std::string text;
        for (auto* state : view->StateMachine()->Stack()) {
            if (!text.empty()) text += ",";
            // Dereferencing the state inside typeid gives the class of the actual object, not that
            // of the pointer's base type.
            text += kq::lib::fsm::ShortClassName(kq::lib::fsm::QualifiedClassName(typeid(*state)));
        }
        return text;
    }
    // Makes the view and puts it into a launcher slot at `slot` under `launcher`.
    void IntoLauncher(const HexCellEntityPtr& entity, engine::Vector3 slot) {
        // The view has to exist before the signal is fired, since a signal for an entity without a
        // view is ignored.
        manager->CreateView(entity);
        container.Bus().Fire(sig::EntityViewPutIntoHopperSignal{entity, slot, &launcher->GetTransform()});
    }
    sig::EntityViewShotSignal Shot(const HexCellEntityPtr& entity, engine::Vector2Int landing, std::vector<engine::Vector3> waypoints,
                                   HexCellEntityPtr collided = nullptr) {
        // Sets the shot entity both on the signal, which routes it to the view, and inside the
        // shot model. The waypoints are moved into the vector that the model already points to,
        // and a null `collided` describes a shot that hit no bubble.
        sig::EntityViewShotSignal shot;
        shot.Entity = entity;
        shot.EntityShotModel.ShotEntity = entity;
        shot.EntityShotModel.CollidedEntity = collided;
        shot.EntityShotModel.LandingGridCoord = landing;
        *shot.EntityShotModel.Waypoints = std::move(waypoints);
        shot.Parent = &rack->GetTransform();
        return shot;
    }

    // Members are built in this order and destroyed in reverse. The log comes first, so it exists
    // before the others and outlasts them; the loop must precede the scenes and tweens that take
    // it.
    engine::CaptureLogSink log;
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    tween::TweenManager tweens{loop};
    di::Container container;
    // Static, so it can run as a member initialiser without touching a half-built scene. A radius
    // of 0.45 gives a diameter of 0.9, slightly less than the one-unit cell.
    static bs::BubbleShooterConfiguration Configuration() {
        bs::BubbleShooterConfiguration c;
        c.hexCellSize = {1.0f, 1.0f};
        c.bubbleRadius = 0.45f;
        return c;
    }
    // Must stay above the grid and the camera rig, which are constructed from it.
    bs::BubbleShooterConfiguration configuration = Configuration();
    kq::lib::rack::HexGridService grid{configuration};
    RecordingEffects effects;
    Assets assets;
    std::unique_ptr<kq::lib::configuration::ConfigsProvider> providerOwned;
    // Declared before `templates`, which binds to this pointer itself. It stays null until the
    // constructor has created the provider that `providerOwned` keeps alive.
    kq::lib::configuration::ConfigsProvider* provider = nullptr;
    Templates templates{scenes, container, provider};
    bs::CameraRigManager cameraRig{configuration, grid};
    bs::PresentationRandom random{11};
    std::shared_ptr<bs::DurableBubbleEntityViewConfiguration> durableConfig;
    std::shared_ptr<bs::HopperThiefEntityViewConfiguration> thiefConfig;
    std::shared_ptr<bs::ColorCopierEntityViewConfiguration> copierConfig;
    // The power-up service is built on these pools and declared after them, so it is destroyed
    // first.
    std::unique_ptr<bs::VFXPoolFactory> vfxPools;
    std::unique_ptr<bs::VFXPowerUpService> powerUps;
    std::unique_ptr<bs::EntityViewPoolFactory> pools;
    std::unique_ptr<bs::EntityViewManager> manager;
    // Both objects belong to the scene manager. They serve as parents: the launcher for loaded
    // bubbles, the rack for shot ones.
    engine::GameObject* rack = nullptr;
    engine::GameObject* launcher = nullptr;
    std::vector<std::string> trace;
    // Zero until StartTrace runs, so earlier lines count from the start of the loop, including the
    // frame run by the constructor.
    long long startFrame = 0;
};

}  // namespace viewtest
