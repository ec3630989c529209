// The level's platform and character, the launcher view from its template, the template components
// and the board facade's adapter.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "HeadlessFixture.hpp"
#include "board/signals/LevelLoadedSignal.hpp"
#include "board/signals/TriggerRackAnimationSignal.hpp"
#include "foundation/animation/AnimatorStateExitSignal.hpp"
#include "level/grulk/GrulkView.hpp"
#include "level/headless/AnimatorStateSignals.hpp"
#include "level/headless/HopperViewFactory.hpp"
#include "level/headless/LevelTemplateComponents.hpp"
#include "level/headless/PlatformManager.hpp"
#include "level/headless/RackServiceAdapter.hpp"
#include "presentation/scene/TimeViewManager.hpp"
#include "level/hopper/HopperView.hpp"
#include "platform/animation/AnimatorComponent.hpp"
#include "platform/animation/AnimatorHash.hpp"
#include "platform/di/MemberInjection.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/ui/Label.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/render/ShadowProjector.hpp"
#include "foundation/scenes/UnloadSceneStartSignal.hpp"
#include "platform/ui/UiComponents.hpp"
#include "tests/board/LevelBoardFixture.hpp"
#include "tests/board/ResolutionFixture.hpp"

namespace {

using namespace headlesstest;
using engine::Vector3;
using namespace kq::qb::bubbleshooter;

// Serves templates from JSON texts through the real instantiator, injecting from a container.
class JsonTemplates final : public INamedTemplateFactory {
public:
    // The controller lookup captures this and runs when a template asks for a controller, so a
    // test may add controllers after construction, but the object must stay at its address. An
    // unknown controller name gives null.
    JsonTemplates(engine::SceneManager& scenes, di::Container& container) : scenes_(scenes), container_(container) {
        ui::RegisterComponents(components);
        render::RegisterComponents(components);
        RegisterLevelTemplateComponents(components, [this](const std::string& name) {
            const auto it = controllers.find(name);
            return it == controllers.end() ? nullptr : anim::AnimatorController::FromText(it->second);
        });
    }
    // The name is recorded before the lookup, so requested also counts names that have no
    // template. An unknown name and a text that cannot be parsed both return null, and the caller
    // has to provide its own fallback.
    engine::GameObject* Instantiate(const std::string& assetName, Vector3 position, engine::Quaternion rotation,
                                    engine::Transform* parent) override {
        requested.push_back(assetName);
        const auto it = texts.find(assetName);
        if (it == texts.end()) return nullptr;
        auto prefab = engine::Template::Parse(it->second, assetName);
        if (!prefab) return nullptr;
        // The callback injects the template's components from the container, which is how they get
        // the container's bus and not the level's.
        engine::TemplateInstantiator instantiator(scenes_, components, [this](engine::Component& c) {
            di::MemberInjectors::Inject(container_, c);
        });
        return &instantiator.Instantiate(*prefab, position, rotation, parent);
    }
    engine::ComponentRegistry components;
    std::map<std::string, std::string> texts;
    std::map<std::string, std::string> controllers;
    std::vector<std::string> requested;

private:
    engine::SceneManager& scenes_;
    di::Container& container_;
};

// Hands out the transform of an object the test owns; it holds a reference, so that object must
// outlive it.
class FixedRig final : public ICameraRigTransform {
public:
    explicit FixedRig(engine::Transform& rig) : rig_(rig) {}
    engine::Transform& RigTransform() override { return rig_; }

private:
    engine::Transform& rig_;
};

// The character root stands 0.5 above the platform's origin, which the position checks add in. The
// spawn points are addressed by their order, so index 1 is P1.
constexpr const char* kPlatform = R"({"name": "Platform", "components": [{"class": "KQ.QB.BubbleShooter.PlatformContainerView"}],
  "children": [{"name": "CharacterRoot", "transform": {"position": {"x": 0, "y": 0.5, "z": 0}}},
               {"name": "CritterBabySpawnPoints", "children": [{"name": "P0", "transform": {"position": {"x": -1, "y": 0, "z": 0}}},
                                                               {"name": "P1", "transform": {"position": {"x": 1, "y": 0, "z": 0}}}]},
               {"name": "EndLevelCelebrationContainer"}]})";

// The base class is built first, so the scene and the level bus exist when the templates are made.
// The manager is declared last and is destroyed before the templates and the configuration it was
// given.
class Platform : public ::testing::Test, protected HeadlessLevel {
protected:
    Platform() {
        templates.texts["platform"] = kPlatform;
        config.platformContainerPrefab = "platform";
        config.platformPosition = {2.0f, -3.0f, 1.0f};
        // The cell height of 2 sets the lift per extra row: three quarters of it is 1.5.
        config.hexCellSize = {1.0f, 2.0f};
    }
    // Replaces the manager of an earlier call, so a reference returned before is no longer valid.
    // The platform itself does not exist yet on return; it is made when the start-up signal
    // reports completion.
    PlatformManager& Manager(ICameraRigTransform* rig = nullptr) {
        manager = std::make_unique<PlatformManager>(&templates, config, bus, nullptr, rig, scenes);
        manager->Initialize();
        return *manager;
    }
    // The third argument is the completion flag the manager waits for.
    void CompleteStartUp() { bus.Fire(kq::lib::startup::OrderedInitStatusSignal(100.0f, "", true, false)); }

    di::Container container;
    JsonTemplates templates{scenes, container};
    BubbleShooterConfiguration config;
    std::unique_ptr<PlatformManager> manager;
};

TEST_F(Platform, StandsHigherByThreeQuartersOfACellPerExtraRowOnceTheStartUpCompletes) {
    struct Case {
        int extraRows;
        float y;
    };
    // The base height is -3 and each extra row adds 1.5: one row gives -1.5, and four rows give -3
    // + 6 = 3. The x position is not affected by the rows.
    for (const Case c : {Case{0, -3.0f}, Case{1, -1.5f}, Case{4, 3.0f}}) {
        config.maxAdditionalRows = c.extraRows;
        PlatformManager& platform = Manager();
        // Progress without the completion flag must not create the platform.
        bus.Fire(kq::lib::startup::OrderedInitStatusSignal(50.0f, "", false, false));
        EXPECT_EQ(platform.PlatformContainerView(), nullptr) << "not before the start-up completes";
        CompleteStartUp();
        ASSERT_NE(platform.PlatformContainerView(), nullptr);
        const Vector3 at = platform.PlatformContainerView()->GetTransform().Position();
        EXPECT_FLOAT_EQ(at.y, c.y) << c.extraRows << " extra rows";
        EXPECT_FLOAT_EQ(at.x, 2.0f);
        // A repeated completion must not ask for the template again; a second platform would raise
        // the request count to 2.
        CompleteStartUp();
        EXPECT_EQ(templates.requested.size(), 1u) << "made once";
        // Ends this round before the next manager is made, and clears the names so that the count
        // of one holds for each round.
        platform.Disable();
        templates.requested.clear();
    }
}

TEST_F(Platform, ObjectsStandOnTheCharacterRootAndTheCrittersOnTheirSpawnPoints) {
    auto& rigObject = scenes.CreateObject("Rig");
    FixedRig rig(rigObject.GetTransform());
    PlatformManager& platform = Manager(&rig);
    CompleteStartUp();
    auto* view = platform.PlatformContainerView();
    ASSERT_NE(view, nullptr);

    auto& clock = scenes.CreateObject("Clock");
    // A scale other than 1 makes a reset during the reparenting visible.
    clock.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    // The position is local to the character root, so the world height is the given 1.0 plus the
    // root's 0.5, which is the 1.5 expected below.
    platform.AddToPlatform(clock, {1.0f, 1.0f, 0.0f});
    EXPECT_EQ(clock.GetTransform().Parent(), &view->CharacterRoot());
    EXPECT_EQ(clock.GetTransform().LocalScale(), (Vector3{2.0f, 2.0f, 2.0f})) << "the local scale is kept";
    EXPECT_EQ(clock.GetTransform().Position(), (view->GetTransform().Position() + Vector3{1.0f, 1.5f, 0.0f}));

    auto& baby = scenes.CreateObject("Baby");
    baby.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    platform.AddCritterToPlatform(baby, 1);
    EXPECT_EQ(baby.GetTransform().Parent()->GetGameObject().Name(), "P1");
    engine::CaptureLogSink log;
    auto& stray = scenes.CreateObject("Stray");
    // Indices 0 and 1 exist, so 2 is the first one out of range: the object is left without a
    // parent and an error is logged.
    platform.AddCritterToPlatform(stray, 2);
    EXPECT_EQ(stray.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(log.Contains("no spawn point 2", engine::LogLevel::Error));

    EXPECT_EQ(platform.EndLevelCelebrationContainer()->GetGameObject().Name(), "EndLevelCelebrationContainer");
    // This template has no projector, yet the view still remembers that the shadow is switched on.
    platform.ToggleShadow(true);
    EXPECT_TRUE(view->GrulkShadowEnabled());

    // Following the rig keeps the offset; detaching leaves the platform where it is.
    const Vector3 start = view->GetTransform().Position();
    platform.AttachPlatformToCameraRig();
    rigObject.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    // The platform is moved during a frame and not when the rig moves, so a frame has to run
    // before its position is read.
    loop.RunFrame();
    EXPECT_EQ(view->GetTransform().Position(), (start + Vector3{0.0f, 5.0f, 0.0f}));
    platform.DetachPlatform();
    rigObject.GetTransform().SetPosition({0.0f, 9.0f, 0.0f});
    loop.RunFrame();
    // A platform still attached would have risen by 9; it stays at the 5 it had when it was
    // detached.
    EXPECT_EQ(view->GetTransform().Position(), (start + Vector3{0.0f, 5.0f, 0.0f}));
}

// A platform whose light looks 50 degrees down from straight into the screen.
constexpr const char* kShadowedPlatform = R"({"name": "Platform", "components": [{"class": "KQ.QB.BubbleShooter.PlatformContainerView",
    "fields": {"dynamicShadowColor": {"r": 0.1, "g": 0.2, "b": 0.3, "a": 0.4},
               "shadowProjector": {"ref": "Projector"}, "directionnalLight": {"ref": "Light"}}}],
  "children": [{"name": "CharacterRoot", "transform": {"position": {"x": 0, "y": 0.5, "z": 0}}},
               {"name": "Projector", "components": [{"class": "Render.ShadowProjector"}]},
               {"name": "Light", "transform": {"rotation": {"x": 0.42261826, "y": 0, "z": 0, "w": 0.90630779}}}]})";

// The poses pass through rotations in floats, so they are compared within a tolerance; the text
// names the failing case.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(Platform, TheShadowStartsOffAndIsPosedAlongTheLightAboveAndBehindTheCharacterRoot) {
    templates.texts["platform"] = kShadowedPlatform;
    PlatformManager& platform = Manager();
    CompleteStartUp();
    auto* view = platform.PlatformContainerView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->shadowProjector, nullptr);
    render::ShadowProjector& projector = *view->shadowProjector;
    EXPECT_FALSE(projector.Enabled()) << "switched off when the platform is made";

    // The light's direction worked out separately from the template's rotation, whose x and w are
    // the sine and cosine of half of 50 degrees. It comes to about (0, -0.766, 0.643).
    const Vector3 forward{0.0f, -std::sin(50.0f * 0.01745329f), std::cos(50.0f * 0.01745329f)};
    struct Case {
        const char* what;
        Vector3 rootLocal;
    };
    // The second case moves the root after the platform was made, so it holds only if the pose is
    // worked out anew at each switch-on.
    for (const Case c : {Case{"the template's root", {0.0f, 0.5f, 0.0f}}, Case{"a moved root", {1.5f, 2.0f, -1.0f}}}) {
        view->CharacterRoot().SetLocalPosition(c.rootLocal);
        // The counter keeps growing over the cases, so the check compares it with its value just
        // before the switch.
        const int marks = projector.DirtyMarks();
        platform.ToggleShadow(true);
        EXPECT_TRUE(projector.Enabled()) << c.what;
        EXPECT_EQ(projector.DirtyMarks(), marks + 1) << "the casters are drawn again";
        EXPECT_EQ(projector.ShadowColor(), (engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));
        const Vector3 root = view->CharacterRoot().Position();
        // The projector stands 1.5 above the root and then 2 back against the light: about 1.5 +
        // 1.532 = 3.032 up and 1.286 towards negative z.
        ExpectNear(projector.GetTransform().Position(), root + Vector3{0.0f, 1.5f, 0.0f} - forward * 2.0f, c.what);
        ExpectNear(projector.GetTransform().Rotation().Forward(), forward, "the projector looks along the light");
        // The centre is the root's own position, without the 1.5 lift used for the projector.
        ExpectNear(projector.ShadowCentre(), root, "the shadow lies under the character root");
    }
    platform.ToggleShadow(false);
    EXPECT_FALSE(projector.Enabled());
}

TEST_F(Platform, TheSceneUnloadStopsTheFollowingAndForgetsTheProjector) {
    // The view is injected from the container, so the unload signal reaches it over the
    // container's bus and not the level's. It is declared before the platform is made.
    container.Bus().DeclareSignal<kq::lib::scenes::UnloadSceneStartSignal>();
    templates.texts["platform"] = kShadowedPlatform;
    auto& rigObject = scenes.CreateObject("Rig");
    FixedRig rig(rigObject.GetTransform());
    PlatformManager& platform = Manager(&rig);
    CompleteStartUp();
    auto* view = platform.PlatformContainerView();
    ASSERT_NE(view, nullptr);
    // Kept in a local pointer because the unload clears the view's field, while the checks below
    // still need to look at the component.
    render::ShadowProjector* projector = view->shadowProjector;
    ASSERT_NE(projector, nullptr);
    platform.AttachPlatformToCameraRig();
    const Vector3 start = view->GetTransform().Position();

    // The platform was attached and had a projector at this point, so the unload has both a link
    // to cut and a reference to clear.
    container.Bus().Fire(kq::lib::scenes::UnloadSceneStartSignal{});
    EXPECT_FALSE(view->IsConnected());
    EXPECT_EQ(view->shadowProjector, nullptr);
    rigObject.GetTransform().SetPosition({0.0f, 7.0f, 0.0f});
    loop.RunFrame();
    EXPECT_EQ(view->GetTransform().Position(), start) << "no longer follows the rig";
    const int marks = projector->DirtyMarks();
    // Switching the shadow on with no projector must leave the old one disabled and add no dirty
    // mark.
    platform.ToggleShadow(true);
    EXPECT_FALSE(projector->Enabled()) << "the forgotten projector is left alone";
    EXPECT_EQ(projector->DirtyMarks(), marks);
}

// The template factory returns null for both names. The manager then logs the missing name and
// builds a platform that still has a character root, which the clock needs as its parent.
TEST_F(Platform, AMissingTemplateGivesABarePlatformAndTheClockStandsOnIt) {
    config.platformContainerPrefab = "no_such_platform";
    config.timeViewPrefab = "no_such_clock";
    config.timePosition = {0.0f, 2.0f, 0.0f};
    // Installed before the start-up completes, since the error is logged while the platform is
    // being made.
    engine::CaptureLogSink log;
    PlatformManager& platform = Manager();
    CompleteStartUp();
    ASSERT_NE(platform.PlatformContainerView(), nullptr);
    EXPECT_TRUE(log.Contains("no_such_platform", engine::LogLevel::Error));
    TimeViewManager clocks(&templates, config, platform, scenes);
    clocks.CreateTimeView();
    ASSERT_NE(clocks.TimeView(), nullptr);
    // The clock's configured position is local to the character root, as it is for other objects
    // added to the platform.
    EXPECT_EQ(clocks.TimeView()->GetTransform().LocalPosition(), (Vector3{0.0f, 2.0f, 0.0f}));
    EXPECT_EQ(clocks.TimeView()->GetTransform().Parent(), &platform.PlatformContainerView()->CharacterRoot());
}

// ---- launcher view --------------------------------------------------------------------------------

constexpr const char* kLauncher = R"({"name": "Launcher", "components": [{"class": "KQ.QB.BubbleShooter.HopperView"}],
  "children": [{"name": "Slots", "children": [{"name": "primarySlot"}, {"name": "secondarySlot"}]},
               {"name": "bubbleRemainingCount", "components": [{"class": "UI.Label"}]},
               {"name": "bubbleInfiniteRemaining"}]})";

TEST_F(Platform, TheLauncherViewComesFromItsTemplateWithItsNodesLinked) {
    templates.texts["launcher"] = kLauncher;
    config.hopperView = "launcher";
    HopperViewConfiguration layout;
    auto& rig = scenes.CreateObject("Rig").GetTransform();
    HopperViewFactory factory(&templates, config, layout, scenes);
    // The cast to a reference throws if the factory returns another kind of view, so the node
    // checks below run on a real HopperView.
    auto& view = dynamic_cast<HopperView&>(factory.CreateHopperView(rig));
    EXPECT_EQ(view.GetTransform().Parent(), &rig);
    ASSERT_NE(view.primarySlot, nullptr);
    ASSERT_NE(view.secondarySlot, nullptr);
    view.SetActiveSlots(2);
    // These positions come from the default layout, as the test changes nothing in it: with two
    // slots the primary is centred at height 1.5 and the secondary sits 0.875 to the side.
    EXPECT_EQ(view.primarySlot->GetTransform().LocalPosition(), (Vector3{0.0f, 1.5f, 0.0f}));
    EXPECT_NEAR(view.secondarySlot->GetTransform().LocalPosition().x, 0.875f, 1e-3f);
    view.SetBubbleRemainingCount(7);
    EXPECT_EQ(view.bubbleRemainingCountObject->GetComponent<ui::Label>()->Text(), "7");
    EXPECT_FALSE(view.bubbleInfiniteRemaining->ActiveSelf());
    // A count of -1 means unlimited: the infinite marker is shown and the number hidden, the
    // reverse of what the 7 above produced.
    view.SetBubbleRemainingCount(-1);
    EXPECT_TRUE(view.bubbleInfiniteRemaining->ActiveSelf());
    EXPECT_FALSE(view.bubbleRemainingCountObject->ActiveSelf());

    engine::CaptureLogSink log;
    config.hopperView = "missing";
    // With no template the factory logs the name and still returns a usable view, so callers need
    // no null check.
    IHopperView& bare = factory.CreateHopperView(rig);
    EXPECT_TRUE(log.Contains("missing", engine::LogLevel::Error));
    bare.SetActiveSlots(2);
    EXPECT_EQ(bare.ActiveSlotsPosition().size(), 2u) << "a bare launcher view still lays out its slots";
}

// ---- character model from its template --------------------------------------------------------------

constexpr const char* kController = R"({"parameters": [{"name": "Idle", "type": "Trigger"}, {"name": "EnterBubbleShooter", "type": "Trigger"}],
  "layers": [{"name": "Base Layer", "defaultState": "level_intro",
              "states": [{"name": "level_intro", "tag": "Intro", "length": 0.5}, {"name": "idle", "length": 1.0, "loop": true},
                         {"name": "idle_variation", "length": 1.0}],
              "transitions": [{"from": "level_intro", "to": "idle"},
                              {"from": "idle", "to": "idle_variation", "conditions": [{"parameter": "Idle", "mode": "If"}]},
                              {"from": "idle_variation", "to": "idle"}]}]})";

// The sender reports state exits and not entries, so each name collected by the test stands for a
// state that has ended. The controller is given by name and looked up in the controllers map when
// the template is made.
constexpr const char* kGrulk = R"({"name": "Grulk07", "components": [{"class": "KQ.QB.BubbleShooter.GrulkView"},
  {"class": "Animation.Animator", "fields": {"controller": "grulk_controller"}},
  {"class": "KQ.Lib.Animation.AnimatorStatesSignalsSender", "fields": {"onStateEnter": false, "onStateExit": true}}]})";

TEST_F(Platform, ACharacterTemplateGivesAnAnimatedViewWhoseStatesReportOnTheBusAndWhoseIdleVaries) {
    // Template components are injected from the container, whose bus carries the state signals.
    auto& modelBus = container.Bus();
    // The signal is declared before the subscription and before the model is made, so that both
    // ends find it on the bus.
    modelBus.DeclareSignal<kq::lib::animation::AnimatorStateExitSignal>();
    std::vector<std::string> exits;
    modelBus.Subscribe<kq::lib::animation::AnimatorStateExitSignal>(this, [&](const kq::lib::animation::AnimatorStateExitSignal& e) {
        exits.push_back(e.StateInfo().IsName("level_intro") ? "level_intro" : "other");
    });
    templates.texts["grulk"] = kGrulk;
    templates.controllers["grulk_controller"] = kController;
    engine::GameObject* model = templates.Instantiate("grulk", {}, engine::Quaternion::Identity(), nullptr);
    ASSERT_NE(model, nullptr);
    auto* view = model->GetComponent<GrulkView>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->CachedAnimator(), nullptr);
    EXPECT_TRUE(view->CachedAnimator()->HasParameter(anim::StringToHash("Idle"))) << "the named controller plays";
    EXPECT_TRUE(model->GetComponent<AnimatorStateSignals>()->Attached());

    // Always drawing the minimum fixes the idle wait at IdleVariationMinDelay, which the frame
    // count below relies on.
    view->SetRandomRange([](float min, float) { return min; });
    // The entry trigger is set while the view is inactive, so that it is in place when the
    // activation starts the level entry.
    view->SetActive(false);
    view->SetEntryStateTrigger(GrulkAnimationParameters::EnterBubbleShooter);
    view->SetActive(true);
    EXPECT_TRUE(view->IdleVariationsRunning()) << "entering the level starts the idle variations";
    // The intro lasts 0.5 s, which is 30 frames of 1/60 s; two frames of slack allow for the steps
    // between animator, signal and check.
    const int toIntroExit = FramesUntil([&] { return !exits.empty(); });
    EXPECT_EQ(exits.front(), "level_intro");
    EXPECT_NEAR(toIntroExit, FramesFor(0.5), 2);
    // The idle state loops and is left through the Idle trigger, so the second exit marks the
    // moment it fired. The wait counts from the activation, which is why both frame counts are
    // added. The limit of 1200 frames is 20 s, and running into it returns -1.
    const int toVariation = FramesUntil([&] { return exits.size() >= 2; }, 1200);
    EXPECT_NEAR(toIntroExit + toVariation, FramesFor(GrulkView::IdleVariationMinDelay), 2)
        << "the Idle trigger after the drawn wait leaves the idle state";
    view->SetActive(false);
    EXPECT_FALSE(view->IdleVariationsRunning());
}

// ---- the board facade ------------------------------------------------------------------------------

TEST(RackServiceAdapterTest, ForwardsLoadResolveAndDropToTheBoard) {
    // The board is one row of three empty cells. The subscribers write to one list, so the order
    // of the signals is checked along with their number.
    boardtest::ResolutionRig rig{{". . ."}};
    auto& bus = rig.container.Bus();
    bus.DeclareSignal<kq::lib::rack::signals::LevelLoadedSignal>();
    bus.DeclareSignal<kq::lib::rack::signals::RackResolvedSignal>();
    bus.DeclareSignal<kq::lib::rack::signals::TriggerRackAnimationSignal>();
    std::vector<std::string> fired;
    bus.Subscribe<kq::lib::rack::signals::LevelLoadedSignal>(&fired, [&] { fired.push_back("Loaded"); });
    bus.Subscribe<kq::lib::rack::signals::RackResolvedSignal>(&fired, [&] { fired.push_back("Resolved"); });
    bus.Subscribe<kq::lib::rack::signals::TriggerRackAnimationSignal>(&fired, [&] { fired.push_back("Animate"); });
    boardtest::FakeConfigurationSource source;
    kq::lib::rack::RackEntityFactory entities{source, boardtest::BoardClasses()};
    entities.Initialize();
    // Leaves the level as written, so the entity can be looked up at the coordinates given in its
    // record.
    struct NoRandom final : kq::lib::rack::IRackRandomizer {
        void Randomize(const kq::qb::level::LevelModel&, kq::qb::level::LevelDifficulty) override {}
    } randomizer;
    rig.Build({"SpyTouchRule"});
    kq::lib::rack::RackService service(rig.board.grid, bus, entities, randomizer, *rig.manager);
    RackServiceAdapter adapter(service);
    // The calls go through the interface, so the checks cover what the adapter forwards and not
    // the service alone.
    IRackService& rack = adapter;

    kq::qb::level::LevelModel level;
    level.Id = "level_1";
    level.RowCount = 2;
    kq::qb::level::RackEntityModel record;
    record.ComponentModels = {{"KQ.Lib.Rack.Components.BubbleColorComponent", "{\"color\":2}"},
                              {"KQ.Lib.Rack.Components.Tags.ColoredBubbleTag", "{}"}};
    // Column 1 of row 0, the middle one of the three cells.
    record.Coordinates = engine::Vector2Int{1, 0};
    level.RackEntities = {record};
    std::string error;
    ASSERT_TRUE(rack.LoadLevelDataIntoHexGrid(level, kq::qb::level::LevelDifficulty::Medium, &error)) << error;
    const auto entity = rig.board.grid.GetEntity(engine::Vector2Int{1, 0});
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(fired, (std::vector<std::string>{"Loaded"}));
    rack.ResolveRack(entity);
    EXPECT_EQ(fired, (std::vector<std::string>{"Loaded", "Resolved"}));
    fired.clear();
    rack.DropEntities({entity});
    ASSERT_FALSE(fired.empty());
    // The last signal alone is compared, so the drop may fire others before it.
    EXPECT_EQ(fired.back(), "Animate") << "a drop ends with the board animations' trigger";
    EXPECT_EQ(rig.board.grid.GetEntity(engine::Vector2Int{1, 0}), nullptr) << "the dropped entity left the board";

    // An unknown component class makes the whole load fail here, with a false result and a text in
    // error. The text was not needed by the successful load above, where it serves as the failure
    // message.
    kq::qb::level::LevelModel broken = level;
    broken.RackEntities[0].ComponentModels = {{"KQ.Lib.Rack.Components.NoSuchComponent", "{}"}};
    EXPECT_FALSE(rack.LoadLevelDataIntoHexGrid(broken, kq::qb::level::LevelDifficulty::Medium, &error));
    EXPECT_FALSE(error.empty()) << "the board's error reaches the caller";
}

}  // namespace
