// The level's effect operations over small pools: what each spawns, where, for how long, with
// which shader values, and what a view reset does to the work started on it.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "level/headless/ChargeBarController.hpp"
#include "level/headless/TopBarView.hpp"
#include "board/components/BubbleColorComponent.hpp"
#include "board/components/RackComponentRegistration.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "foundation/audio/PlayAudioBubblePopSignal.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/engine/LayerUtils.hpp"
#include "foundation/utils/Noise.hpp"
#include "foundation/utils/SubtractiveRandom.hpp"
#include "level/headless/EffectPools.hpp"
#include "level/highlighting/HighlightCoordinates.hpp"
#include "level/presentation/PresentationConfigurationRegistration.hpp"
#include "level/signals/AimingCancelledSignal.hpp"
#include "level/vfx/VfxHighlights.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Shader.hpp"
#include "platform/render/ShaderGlobals.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/tween/Tweens.hpp"
#include "platform/ui/WorldLabel.hpp"
#include "presentation/effects/EffectViewRegistration.hpp"
#include "presentation/effects/VFXService.hpp"
#include "presentation/trace/ViewTrace.hpp"
#include "presentation/views/EntityViewBehaviour.hpp"
#include "tests/level/LevelFixture.hpp"
#include "tests/presentation/EffectSceneFixture.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
namespace sig = kq::lib::bubbleshooter::signals;
using engine::Vector2Int;
using engine::Vector3;
using kq::lib::rack::BubbleColor;
using Layers = kq::lib::utils::LayerUtils::Layers;

// One registry serves both uses here: creating and reading the effect collection by class name,
// and resolving the view configurations.
kq::lib::registry::ClassRegistry& Classes() { return effecttest::EffectClasses(); }

// Burst, puff, score label, both leaves and the power decoration, each always pooled.
const char* kCollection = R"({
  "vfxConfigs": [],
  "simpleVfxConfigs": [
    {"prefabPool": 0, "config": {"prefab": "Decoration", "memoryPoolSettings": {"InitialSize": 1}}},
    {"prefabPool": 1, "config": {"prefab": "Burst", "memoryPoolSettings": {"InitialSize": 2}}},
    {"prefabPool": 2, "config": {"prefab": "Puff", "memoryPoolSettings": {"InitialSize": 2}}},
    {"prefabPool": 3, "config": {"prefab": "Score", "memoryPoolSettings": {"InitialSize": 2}}},
    {"prefabPool": 5, "config": {"prefab": "Leaf", "memoryPoolSettings": {"InitialSize": 1}}},
    {"prefabPool": 6, "config": {"prefab": "Leaf", "memoryPoolSettings": {"InitialSize": 1}}}]
})";

// Stands in for prefab loading by giving an object just the component its effect works on. The
// mesh and the label sit on child objects, which is why the tests reach them through
// GetComponentInChildren. A puff needs no component, so its name is let through without one.
class Templates final : public bs::INamedTemplateFactory {
public:
    explicit Templates(engine::SceneManager& scenes) : scenes_(scenes) {}
    engine::GameObject* Instantiate(const std::string& name, Vector3 position, engine::Quaternion rotation,
                                    engine::Transform* parent) override {
        // The parent is optional: with none the object becomes a root of the scene, and the pose
        // is set after parenting.
        engine::GameObject& o = parent ? scenes_.CreateObject(name, *parent) : scenes_.CreateObject(name);
        o.GetTransform().SetPositionAndRotation(position, rotation);
        if (name == "Burst") {
            scenes_.CreateObject("Mesh", o.GetTransform()).AddComponent<render::MeshRenderer>();
        } else if (name == "Score") {
            scenes_.CreateObject("Label", o.GetTransform()).AddComponent<ui::WorldLabel>();
        } else if (name == "Leaf") {
            // The leaf goes back to its pool by this duration, so the leaf test finds it active at
            // 0.7 s and gone at 0.8 s.
            o.AddComponent<render::ParticleSystem>().Settings().duration = 0.75f;
        } else if (name == "Decoration") {
            o.AddComponent<render::SpriteRenderer>();
        } else if (name != "Puff") {
            return nullptr;
        }
        return &o;
    }

private:
    engine::SceneManager& scenes_;
};

// Serves one collection under one name and null for the rest. The collection has to be set before
// the provider is asked for it, which the VfxWorld constructor sees to.
class Assets final : public kq::lib::configuration::IAssetSource {
public:
    std::shared_ptr<kq::lib::configuration::IConfiguration> collection;
    std::shared_ptr<kq::lib::configuration::IConfiguration> GetAsset(const std::string& name) override {
        return name == "VFXConfigurationCollection" ? collection : nullptr;
    }
};

struct IdleState final : bs::EntityViewState {};
// The second base allows a transition from whatever state the view is in, so the trace test can
// move a freshly initialised view straight into it.
struct DropState final : bs::EntityViewState, bs::ITransitionFromAnyState {};

// The smallest view that can be initialised: two empty states and no signal receivers, so a change
// seen in a test comes from the service and not from the view's own behaviour.
class BubbleView : public bs::EntityViewBehaviour {
protected:
    bs::EntityViewStatemachine& SetupStatemachine(di::Container&) override {
        auto& machine = NewStatemachine();
        AddState<IdleState>();
        AddState<DropState>();
        return machine;
    }
    void SetupSignalReceivers() override {}
};

// The collection exists from construction, so VfxWorld can fill its map in code and then hand this
// source to the provider.
class ViewAssets final : public kq::lib::configuration::IAssetSource {
public:
    std::shared_ptr<bs::EntityViewConfigurationCollection> views = std::make_shared<bs::EntityViewConfigurationCollection>();
    std::shared_ptr<kq::lib::configuration::IConfiguration> GetAsset(const std::string& name) override {
        return name == "EntityViewConfigurationCollection" ? views : nullptr;
    }
};

// Both pointers are null until a test sets them, which models a HUD without a charge bar. They are
// not owned, and the bar must outlive its use by the service.
class Canvas final : public bs::ILevelCanvas {
public:
    bs::ChargeBarController* ChargeBar() override { return chargeBar; }
    bs::TopBarView* TopBar() override { return topBar; }
    bs::ChargeBarController* chargeBar = nullptr;
    bs::TopBarView* topBar = nullptr;
};

int Property(const char* name) { return render::Shader::PropertyToID(name); }

// With both lists empty the factory has no pool to build, so each spawn request in a world made
// from this finds none.
const char* kNoPools = R"({"vfxConfigs": [], "simpleVfxConfigs": []})";

// A complete service over real pools, a small board and a scene whose time a test moves forward by
// hand. Tests change config or canvas after construction and then call the service, so both must
// be shared with it rather than rebuilt.
struct VfxWorld : effecttest::EffectScene {
    explicit VfxWorld(const char* collection = kCollection) {
        // Comes first because the flight tests look layers up through IndexOf and compare them
        // with the layer the service gave the view.
        kq::lib::utils::LayerUtils::RegisterProjectLayers();
        auto made = Classes().Create<kq::lib::configuration::IConfiguration>("KQ.QB.BubbleShooter.VFXConfigurationCollection");
        std::string error;
        // If the class name is not registered, made is null and the && stops before the read. The
        // expectation then fails with an empty error text, while a bad JSON read fails with its
        // message.
        EXPECT_TRUE(made && Classes().Read(nlohmann::json::parse(collection), *made, error)) << error;
        assets.collection = made;
        // The signals are declared ahead of the Subscribe below and ahead of the provider and the
        // service, which are given this same bus.
        bus.DeclareSignal<kq::lib::backend::TitleDataReceivedSignal>();
        bus.DeclareSignal<kq::lib::audio::PlayAudioBubblePopSignal>();
        bus.DeclareSignal<sig::HighlightResolvedSignal>();
        bus.DeclareSignal<sig::AimingCancelledSignal>();
        // Pop sounds are counted instead of played, so a test can tell a sound that was asked for
        // from an effect that was spawned.
        bus.Subscribe<kq::lib::audio::PlayAudioBubblePopSignal>(this, &VfxWorld::OnPop);
        provider = std::make_unique<kq::lib::configuration::ConfigsProvider>(assets, bus, Classes());
        // The order matters: the factory reads its configuration through the provider, and the
        // pools exist before the service that spawns from them is made.
        factory = std::make_unique<bs::VFXPoolFactory>(*provider, templates, scenes);
        factory->CreatePools({});

        // The views: a coloured bubble's configuration.
        auto colored = std::make_shared<bs::EntityViewConfiguration>();
        colored->prefab = "Bubble";
        // The key is the class name of the tag component, and that is how a view of a coloured
        // bubble finds its configuration.
        viewAssets.views->viewConfigs = {{"KQ.Lib.Rack.Components.Tags.ColoredBubbleTag", colored}};
        // Called by hand because the map above was filled in code and not read from an asset.
        EXPECT_TRUE(viewAssets.views->OnAfterLoad(Classes()));
        container.Bind<bs::BubbleShooterConfiguration>().FromInstance(board.configuration);
        // The container has a bus of its own, separate from the one the service uses, so the
        // signal has to be declared a second time for the view provider.
        container.Bus().DeclareSignal<kq::lib::backend::TitleDataReceivedSignal>();
        viewProvider = std::make_unique<kq::lib::configuration::ConfigsProvider>(viewAssets, container.Bus(), Classes());

        // These values set the times in the score test. The odd label fades from 0.1 to 0.3 s. The
        // even one fades from 2 * 0.25 + 0.1 = 0.6 to 0.8 s, so looks at 0.55, 0.65 and 0.95 s
        // fall before, during and after its fade.
        config.rackScoreOverlayOffsetDelay = 0.25f;
        config.rackScoreFadeDelay = 0.1f;
        config.rackScoreFadeDuration = 0.2f;
        config.rackScorePunchDuration = 0.2f;
        config.rackScoreVerticalMoveDuration = 0.2f;
        config.rackScoreVerticalMoveScale = 0.5f;
        // The burst test brackets this length: after two frames and 0.25 s the burst is still out,
        // and 0.1 s later it is back.
        config.grulkPowerVfxConfiguration.bubbleBurstAnimConfiguration.duration = 0.3f;
        MakeService();
    }
    // The bus belongs to the base and outlives this object's members, so the handler bound to this
    // object is taken off before they go.
    ~VfxWorld() { bus.Unsubscribe<kq::lib::audio::PlayAudioBubblePopSignal>(this, &VfxWorld::OnPop); }

    // Kept apart from the constructor so that a test can set grulkPowers and build the service
    // again, since that pointer is read here once. The canvas is passed by address, so a charge
    // bar set on it later is seen without a rebuild. On a second call the new service is built
    // before the old one is destroyed.
    void MakeService() {
        bs::VFXService::Services services{bus, *factory, board.grid, config, random};
        services.levelCanvas = &canvas;
        services.templates = &templates;
        services.vfxGrulkPowers = grulkPowers;
        service = std::make_unique<bs::VFXService>(services);
    }
    void OnPop() { ++pops; }

    // Puts a bubble on the board and returns an initialised view standing at that cell's world
    // position. Construct supplies the container and configurations before Init ties the view to
    // its entity. The scene owns the object, so the reference holds for as long as the scene keeps
    // it.
    BubbleView& View(Vector2Int cell, BubbleColor color = BubbleColor::Color1) {
        auto entity = board.Put(cell, leveltest::Bubble(color));
        engine::GameObject& object = scenes.CreateObject("Bubble");
        object.GetTransform().SetPosition(board.grid.ConvertOffsetToWorldCoordinates(cell));
        auto& view = object.AddComponent<BubbleView>();
        view.Construct(container, *viewProvider);
        EXPECT_TRUE(view.Init(entity));
        return view;
    }
    int ActiveCount(const char* templateName) const { return ActiveRoots(templateName); }
    engine::GameObject* FirstActive(const char* templateName) const { return Root(templateName, true); }

    Assets assets;
    ViewAssets viewAssets;
    leveltest::Board board{6};
    di::Container container;
    std::unique_ptr<kq::lib::configuration::ConfigsProvider> provider, viewProvider;
    Templates templates{scenes};
    std::unique_ptr<bs::VFXPoolFactory> factory;
    bs::VfxManagerConfiguration config;
    // The linear drop test seeds a second generator with the same 5 to predict what the service
    // will draw, so the two numbers must change together.
    kq::lib::SubtractiveRandom random{5};
    Canvas canvas;
    bs::VfxGrulkPowers* grulkPowers = nullptr;
    // Declared after the factory, config, random generator and canvas it is given, so it is
    // destroyed before them.
    std::unique_ptr<bs::VFXService> service;
    int pops = 0;
};

// The atlas has eight cells, so _Count is 1/8, and a colour's cell is its place counted from zero:
// Color1 gives 0, Color3 gives 2, Rainbow gives 6. None and Random have no cell. For them _Index
// stays unwritten, yet the burst still spawns, sounds and returns.
TEST(VFXService, TheBurstDissolvesTheColoursAtlasCellAndGoesBackWhenTheDissolveEnds) {
    struct Case {
        BubbleColor color;
        std::optional<float> index;  // "_Index" written to the burst's mesh
    };
    const Case cases[] = {{BubbleColor::Color1, 0.0f}, {BubbleColor::Color3, 2.0f}, {BubbleColor::Rainbow, 6.0f},
                          {BubbleColor::None, std::nullopt}, {BubbleColor::Random, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.color));
        // A new world per case starts the pop count and the pools from zero, so one colour's burst
        // cannot be counted for the next.
        VfxWorld w;
        BubbleView& view = w.View({1, 1}, c.color);
        w.service->SpawnBurstVfx(view);
        EXPECT_EQ(w.pops, 1);
        engine::GameObject* burst = w.FirstActive("Burst");
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->GetTransform().Position(), view.GetGameObject().GetTransform().Position());
        // The dissolve writes its shader values as frames run, so the property block is read after
        // two of them and not right after the spawn.
        w.loop.RunFrames(2);
        const auto& block = burst->GetComponentInChildren<render::MeshRenderer>(true)->PropertyBlock();
        EXPECT_EQ(block.GetFloat(Property("_Index")), c.index);
        EXPECT_EQ(block.GetFloat(Property("_Count")), 1.0f / 8.0f);
        w.RunSeconds(0.25);
        EXPECT_EQ(w.ActiveCount("Burst"), 1);
        w.RunSeconds(0.1);
        EXPECT_EQ(w.ActiveCount("Burst"), 0);  // returned when the dissolve completed
    }
}

// The half second is bracketed: the puff is still out at 0.45 s and back at 0.55 s. The sound is
// counted before a frame has run, so it belongs to the spawn and not to the return.
TEST(VFXService, APuffPlaysThePopSoundAndGoesBackHalfASecondLater) {
    VfxWorld w;
    w.service->SpawnPopVfx({1.0f, 2.0f, 0.0f});
    EXPECT_EQ(w.pops, 1);
    ASSERT_EQ(w.ActiveCount("Puff"), 1);
    EXPECT_EQ(w.FirstActive("Puff")->GetTransform().Position(), (Vector3{1.0f, 2.0f, 0.0f}));
    w.RunSeconds(0.45);
    EXPECT_EQ(w.ActiveCount("Puff"), 1);
    w.RunSeconds(0.1);
    EXPECT_EQ(w.ActiveCount("Puff"), 0);
}

TEST(VFXService, LeavesFollowTheHealthLeftAndAnyOtherHealthIsOnlyWarned) {
    struct Case {
        int health;
        bool spawned;
    };
    // Health 2 and 1 have a leaf pool. The values just outside, 3 and 0, show that both ends of
    // the range give a warning and no object.
    for (const Case& c : {Case{2, true}, Case{1, true}, Case{3, false}, Case{0, false}}) {
        SCOPED_TRACE(c.health);
        VfxWorld w;
        auto entity = w.board.Put({2, 3});
        w.service->SpawnLeaf(entity, c.health);
        if (!c.spawned) {
            EXPECT_EQ(w.ActiveCount("Leaf"), 0);
            EXPECT_TRUE(w.log.Contains("No leaf vfx for " + std::to_string(c.health) + " HP value.",
                                       engine::LogLevel::Warning));
            continue;
        }
        engine::GameObject* leaf = w.FirstActive("Leaf");
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(leaf->GetTransform().Position(), w.board.grid.ConvertOffsetToWorldCoordinates({2, 3}));
        w.RunSeconds(0.7);
        EXPECT_EQ(w.ActiveCount("Leaf"), 1);
        w.RunSeconds(0.1);  // the particle system's 0.75 s are over
        EXPECT_EQ(w.ActiveCount("Leaf"), 0);
    }
}

TEST(VFXService, ScoreLabelsOfCellsOfOtherParityStartApartAndFadeAt2dPlusTheFadeDelay) {
    VfxWorld w;
    const float d = w.config.rackScoreOverlayOffsetDelay;  // 0.25
    // (1, 2): 1 XOR 2 is odd, so its label starts at once; (2, 2) waits d.
    w.service->SpawnScoreVfx(w.board.grid.ConvertOffsetToWorldCoordinates({1, 2}), "30");
    w.service->SpawnScoreVfx(w.board.grid.ConvertOffsetToWorldCoordinates({2, 2}), "40");
    std::vector<engine::GameObject*> labels;
    // The labels are gathered in root order and taken to be in spawn order. The two text checks
    // below confirm that, so a swap fails there and not in the timing checks.
    for (engine::GameObject* root : w.scenes.GetActiveScene().GetRootGameObjects()) {
        if (root->Name() == "Score" && root->ActiveSelf()) labels.push_back(root);
    }
    ASSERT_EQ(labels.size(), 2u);
    auto* odd = labels[0]->GetComponentInChildren<ui::WorldLabel>(true);
    auto* even = labels[1]->GetComponentInChildren<ui::WorldLabel>(true);
    EXPECT_EQ(odd->Text(), "30");
    EXPECT_EQ(even->Text(), "40");
    // The height is local because the label moves under its pooled root, which stays at the spawn
    // position. It therefore starts from 0 whichever cell was scored.
    auto height = [](ui::WorldLabel* l) { return l->GetGameObject().GetTransform().LocalPosition().y; };

    w.RunSeconds(0.15);
    EXPECT_GT(height(odd), 0.05f);     // moving up at once
    EXPECT_FLOAT_EQ(height(even), 0.0f);  // still waiting
    // The odd label fades from 0 + fade delay = 0.1 s; the even one from 2d + 0.1 = 0.6 s.
    EXPECT_LT(odd->GetColor().a, 1.0f);
    w.RunSeconds(0.4);  // 0.55 s
    EXPECT_GT(height(even), 0.05f);
    EXPECT_FLOAT_EQ(even->GetColor().a, 1.0f);
    w.RunSeconds(0.1);  // 0.65 s
    EXPECT_LT(even->GetColor().a, 1.0f);
    w.RunSeconds(0.3);  // both sequences are over: labels reset and returned
    EXPECT_FALSE(labels[0]->ActiveSelf());
    EXPECT_FALSE(labels[1]->ActiveSelf());
    // Colour and scale are put back before the object is pooled. Otherwise the next score to use
    // this label would start faded out or at the wrong size.
    EXPECT_FLOAT_EQ(odd->GetColor().a, 1.0f);
    EXPECT_EQ(odd->GetGameObject().GetTransform().LocalScale(), Vector3::One());
    // Guards the worked times above, which hold for a delay of 0.25 s and would need redoing for
    // another.
    EXPECT_FLOAT_EQ(d, 0.25f);
}

TEST(VFXService, ALinearDropDrawsXBeforeZThenTheDurationAndPopsAtTheTarget) {
    VfxWorld w;
    w.config.rackDropRandomOffset = 1.0f;
    w.config.rackDropVerticalDistance = -3.0f;
    w.config.rackDropDurationMin = 0.2f;
    w.config.rackDropDurationMax = 0.4f;
    BubbleView& view = w.View({2, 1});
    const Vector3 start = view.GetGameObject().GetTransform().Position();
    // A copy of the service's generator, drawn from in the service's order: x offset, z offset,
    // duration. Because the values come from one sequence, swapping two draws in the service would
    // change the landing point or the length and fail the test.
    kq::lib::SubtractiveRandom same{5};
    const float x = kq::lib::RandomRange(same, -1.0f, 1.0f);
    const float z = kq::lib::RandomRange(same, -1.0f, 1.0f);
    const float duration = kq::lib::RandomRange(same, 0.2f, 0.4f);
    int done = 0;
    w.service->LinearDropAnimation(view, [&] { ++done; });
    // The margin of 0.05 s lets the flight finish, while the puff it leaves lasts half a second
    // and is still there to be checked.
    w.RunSeconds(duration + 0.05);
    EXPECT_EQ(done, 1);
    const Vector3 expected = start + Vector3{x, -3.0f, z};
    const Vector3 at = view.GetGameObject().GetTransform().Position();
    EXPECT_NEAR(at.x, expected.x, 1e-4f);
    EXPECT_NEAR(at.y, expected.y, 1e-4f);
    EXPECT_NEAR(at.z, expected.z, 1e-4f);
    ASSERT_EQ(w.ActiveCount("Puff"), 1);
    // The puff is compared exactly with where the view ended, while the view itself is compared
    // with the computed target within a tolerance.
    EXPECT_EQ(w.FirstActive("Puff")->GetTransform().Position(), at);
}

TEST(VFXService, AViewResetMidFlightStopsItsFlightWithoutCompletingAndTheViewIsReusedAtOnce) {
    VfxWorld w;
    BubbleView& view = w.View({2, 1});
    int done = 0;
    w.service->LinearDropAnimation(view, [&] { ++done; });
    w.RunSeconds(0.1);
    // The view is reset and given another entity with no frame in between, as a pooled view would
    // be. The old flight must therefore be stopped by the reset itself and not by a later update.
    view.ResetView();
    auto other = w.board.Put({0, 2}, leveltest::Bubble());
    ASSERT_TRUE(view.Init(other));
    const Vector3 parked{7.0f, 7.0f, 0.0f};
    // A place off the flight path: a flight still running would write over it during the next
    // second, and the final comparison would show it.
    view.GetGameObject().GetTransform().SetPosition(parked);
    w.RunSeconds(1.0);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(w.pops, 0);
    EXPECT_EQ(view.GetGameObject().GetTransform().Position(), parked);  // nothing writes into the reused view
}

// The remainder in C++ takes the sign of the dividend, so a negative id gives a seed from -22 to
// 0: an id of -30 gives -7, not 16. Making the id positive first would send bubbles along
// different curves.
TEST(VFXService, ATrajectoryIsSeededByTheViewsInstanceIdWithItsSign) {
    VfxWorld w;
    BubbleView& view = w.View({1, 1});
    const int id = view.GetGameObject().InstanceId();
    // The sign matters just for negative ids, so the test stops here if the scene should hand out
    // a positive one.
    ASSERT_LT(id, 0);
    std::vector<int> seeds;
    bool done = false;
    // The curve function stands in for a real trajectory: it records the seed it is handed and
    // returns a straight line, so the end point is easy to check.
    bs::VFXService::MoveOnTrajectory(
        view,
        [&](Vector3 a, Vector3 b, float t, int seed) {
            seeds.push_back(seed);
            return Vector3::Lerp(a, b, t);
        },
        {0, 0, 0}, {1, 0, 0}, 0.2f, kq::lib::curves::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f), [&] { done = true; });
    // Checked before time moves: the view goes to the hopper layer as the call is made, and to the
    // rack layer when the flight completes.
    EXPECT_EQ(view.GetGameObject().Layer(), kq::lib::utils::LayerUtils::IndexOf(Layers::BubbleShooterHopper));
    w.RunSeconds(0.3);
    EXPECT_TRUE(done);
    ASSERT_FALSE(seeds.empty());
    EXPECT_EQ(seeds.front(), id % 23);
    EXPECT_LE(seeds.front(), 0);
    EXPECT_GE(seeds.front(), -22);
    EXPECT_EQ(view.GetGameObject().Layer(), kq::lib::utils::LayerUtils::IndexOf(Layers::BubbleInRack));
    EXPECT_NEAR(view.GetGameObject().GetTransform().Position().x, 1.0f, 1e-4f);
}

// The two callbacks add different amounts to one counter. A result of 1 means the first
// celebration completed once and the killed one did not, as that would have added 10.
TEST(VFXService, TheLeftoverBubbleCelebrationIsTaggedWithTheViewsIdAndEndsOnTheRackLayer) {
    VfxWorld w;
    w.config.bubbleCelebrationDuration = 0.3f;
    BubbleView& thrown = w.View({1, 1});
    BubbleView& killed = w.View({3, 1});
    int done = 0;
    w.service->BubbleHopperCelebrationAnimation(thrown, [&] { ++done; });
    w.service->BubbleHopperCelebrationAnimation(killed, [&] { done += 10; });
    EXPECT_EQ(thrown.GetGameObject().Layer(), kq::lib::utils::LayerUtils::IndexOf(Layers::BubbleShooterHopper));
    // Killing by the view's instance id stops exactly one tween, which shows that the celebration
    // carries that id and that the other view's is untouched.
    EXPECT_EQ(tween::Kill(killed.GetGameObject().InstanceId()), 1);
    w.RunSeconds(0.4);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(thrown.GetGameObject().Layer(), kq::lib::utils::LayerUtils::IndexOf(Layers::BubbleInRack));
}

// The origin and the strength share one global vector: x, y and z hold the position and w the
// intensity. Over 0.2 s w falls from 2 to 0 while the position stays. Halfway it is checked just
// to lie between the two, so the easing is left open.
TEST(VFXService, TheRackPushWritesItsOriginAndAnIntensityFallingToZero) {
    VfxWorld w;
    w.config.rackPushIntensity = 2.0f;
    w.config.rackPushDuration = 0.2f;
    sig::VFXDataModel data;
    data.Position = {1.0f, 2.0f, 3.0f};
    w.service->DoRackPush(data);
    const int id = Property("_PushOrigin");
    EXPECT_EQ(render::ShaderGlobals::GetGlobalVector(id), (render::Vector4{1.0f, 2.0f, 3.0f, 2.0f}));
    w.RunSeconds(0.1);
    const float mid = render::ShaderGlobals::GetGlobalVector(id)->w;
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 2.0f);
    w.RunSeconds(0.2);
    EXPECT_EQ(render::ShaderGlobals::GetGlobalVector(id), (render::Vector4{1.0f, 2.0f, 3.0f, 0.0f}));
}

// The highlight lists are static, so they outlive the service and can still be read after it is
// gone. Initialize must run first for the signals to have an effect, and the other tests skip it
// because they call the service directly.
TEST(VFXService, HighlightsFollowTheResolvedCellsAndVanishWhenAimingStops) {
    VfxWorld w;
    w.service->Initialize();
    w.board.Put({1, 1});
    kq::lib::bubbleshooter::highlighting::HighlightCoordinates cells;
    cells.Add({1, 1});  // a coloured bubble
    cells.Add({0, 3});  // an empty cell
    // The signal carries a pointer to the cells, not a copy, so the local set has to stay alive
    // while it is fired.
    w.bus.Fire(sig::HighlightResolvedSignal{&cells});
    ASSERT_EQ(bs::VfxHighlights::HighlightBubbleRegularMatrices().size(), 1u);
    EXPECT_EQ(bs::VfxHighlights::HighlightBubbleRegularMatrices()[0].Position,
              w.board.grid.ConvertOffsetToWorldCoordinates({1, 1}));
    ASSERT_EQ(bs::VfxHighlights::HighlightEmptyMatrices().size(), 1u);
    EXPECT_EQ(bs::VfxHighlights::HighlightEmptyMatrices()[0].Position, w.board.grid.ConvertOffsetToWorldCoordinates({0, 3}));
    w.bus.Fire(sig::AimingCancelledSignal{});
    EXPECT_TRUE(bs::VfxHighlights::HighlightBubbleRegularMatrices().empty());
    EXPECT_TRUE(bs::VfxHighlights::HighlightEmptyMatrices().empty());
    // The lists are filled again so that the null signal that follows has something to clear.
    w.bus.Fire(sig::HighlightResolvedSignal{&cells});
    w.bus.Fire(sig::HighlightResolvedSignal{nullptr});  // no highlight: the lists empty
    EXPECT_TRUE(bs::VfxHighlights::HighlightBubbleRegularMatrices().empty());
    w.service.reset();  // unsubscribes
    // The lists are empty by now, so a handler still subscribed would show itself by filling them.
    w.bus.Fire(sig::HighlightResolvedSignal{&cells});
    EXPECT_TRUE(bs::VfxHighlights::HighlightBubbleRegularMatrices().empty());
}

// The decoration is made 0.2 s after the request, so at 0.25 s it exists and is a child of the
// view. Resetting the view must hand it back, or it would stay attached to a view that goes on to
// show another bubble.
TEST(VFXService, ThePowerDecorationFollowsItsViewAndGoesBackWhenTheViewIsReset) {
    VfxWorld w;
    w.board.configuration.grulkPowersCreatingDelay = 0.2f;
    w.board.configuration.delayBeforeGrulkPowerIsVisible = 0.3f;
    bs::EffectPools spawnPools;
    bs::ChargeBarController chargeBar;
    chargeBar.SetChargeBubbleTarget({3.0f, -4.0f, 0.0f});
    bs::VfxGrulkPowers powers{spawnPools, w.board.configuration, w.board.grid, &chargeBar};
    w.grulkPowers = &powers;
    // The service built by the constructor was given a null grulkPowers, so it is built again now
    // that the pointer is set.
    w.MakeService();
    BubbleView& view = w.View({1, 1});
    int created = 0, visible = 0;
    w.service->SpawnGrulkPower(view, [&] { ++created; }, [&] { ++visible; });
    w.RunSeconds(0.25);
    ASSERT_EQ(created, 1);
    engine::GameObject* decoration = nullptr;
    for (const auto& child : view.GetGameObject().Children()) {
        if (child->Name() == "Decoration" && child->ActiveSelf()) decoration = child.get();
    }
    ASSERT_NE(decoration, nullptr);  // under the view, so it follows it
    view.ResetView();                // before the decoration's own effect ends
    EXPECT_FALSE(decoration->ActiveSelf());
    // Being inactive is not enough: it must also have left the view, or the view's next use would
    // carry it along.
    EXPECT_NE(decoration->GetTransform().Parent(), &view.GetGameObject().GetTransform());

    // A view reset before the creation delay gets no decoration and no creation callback.
    BubbleView& early = w.View({3, 1});
    w.service->SpawnGrulkPower(early, [&] { ++created; }, [&] { ++visible; });
    early.ResetView();
    // Half a second is well past the 0.2 s creation delay, so a request that had survived the
    // reset would have raised created to 2.
    w.RunSeconds(0.5);
    EXPECT_EQ(created, 1);
}

// Missing pools cost the visuals but not the game flow: the sounds are still asked for, and the
// drop still calls back, so code waiting on that callback is not left hanging.
TEST(VFXService, WithoutAPoolOperationsSpawnNothingAndStillComplete) {
    VfxWorld w(kNoPools);
    BubbleView& view = w.View({2, 1});
    w.service->SpawnBurstVfx(view);
    w.service->SpawnScoreVfx({}, "10");
    int done = 0;
    w.service->LinearDropAnimation(view, [&] { ++done; });
    w.RunSeconds(1.0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(w.pops, 2);  // the burst's and the drop's puff sounds
    EXPECT_EQ(w.ActiveCount("Burst") + w.ActiveCount("Score") + w.ActiveCount("Puff"), 0);
}

// The error log serves as the probe. With no bar the service must return before it asks the pool,
// so nothing is logged, and once a bar is set the same call reaches the missing pool.
TEST(VFXService, TheChargeBarFlightIsAskedForOnlyWhileTheHudHasAChargeBar) {
    VfxWorld w;  // its pools hold no charge-bar flight, so asking for one is logged
    auto entity = w.board.Put({1, 1});
    w.service->SpawnChargeBarVfx(entity);
    EXPECT_FALSE(w.log.Contains("VFX Pool does not exist", engine::LogLevel::Error));
    bs::ChargeBarController bar;
    // Set after the service was built, and seen by it because it asks the canvas at the time of
    // the call.
    w.canvas.chargeBar = &bar;
    w.service->SpawnChargeBarVfx(entity);
    EXPECT_TRUE(w.log.Contains("VFX Pool does not exist", engine::LogLevel::Error));
    // No flight could be spawned, so nothing arrives at the bar and no hit is counted.
    EXPECT_EQ(bar.Hits(), 0);
}

TEST(VFXService, TheTraceGetsAVfxLineForEachSpawnAndReturnAndAViewLineForEachStateChange) {
    VfxWorld w;
    BubbleView& view = w.View({2, 1});
    std::ostringstream out;
    {
        // The inner block ends the trace before the text is read, and it leaves the last two calls
        // of the test to run without one.
        kq::qb::presentation::ViewTrace trace(out, w.bus);
        w.service->SpawnPopVfx({1.0f, 2.0f, -0.5f});
        // Longer than the puff's half second, so the return line is written while the trace is
        // still there.
        w.RunSeconds(0.6);
        view.TransitionTo<DropState>();
    }
    const std::string text = out.str();
    // The name in the line is the pool's, not the Puff template's. Coordinates have three
    // decimals, so -0.5 reads -0.500, and the return line repeats the position of the spawn.
    EXPECT_NE(text.find(R"("kind": "vfx", "name": "BubbleMatchPool", "event": "spawn", "x": 1.000, "y": 2.000, "z": -0.500})"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("kind": "vfx", "name": "BubbleMatchPool", "event": "return", "x": 1.000, "y": 2.000, "z": -0.500})"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("kind": "view", "name": "BubbleView", "state": "DropState", "cell": [2, 1]})"), std::string::npos)
        << text;
    // Without a trace nothing is written and nothing breaks.
    w.service->SpawnPopVfx({});
    view.ResetView();
}

}  // namespace
