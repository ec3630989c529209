// The board effect managers on fixture boards, stepped at 60 frames a second: which view signals
// each sends for the reports it remembered, when, and what duration it announces.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/components/BlastComponent.hpp"
#include "board/components/qb/GrulkPowerComponent.hpp"
#include "board/grid/HexGridUtils.hpp"
#include "board/signals/GrulkPowerSignals.hpp"
#include "board/systems/BlastSystem.hpp"
#include "board/systems/ColorMatchingSystem.hpp"
#include "board/systems/DamageSystem.hpp"
#include "board/systems/DestroyColorSystem.hpp"
#include "board/systems/DropEntitiesSystem.hpp"
#include "board/systems/EscortModeRowDestroySystem.hpp"
#include "board/systems/MultiMatchingSystem.hpp"
#include "board/systems/qb/PowerChargerSystem.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/utils/RandomExtensions.hpp"
#include "foundation/utils/SubtractiveRandom.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/services/IRackAnimationsManager.hpp"
#include "presentation/effects/ColorRemoverVfxManager.hpp"
#include "presentation/effects/DamageVfxManager.hpp"
#include "presentation/effects/DroppingVfxManager.hpp"
#include "presentation/effects/EscortModeRowsDestroyVfxManager.hpp"
#include "presentation/effects/GrulkPowerBlastVfxManager.hpp"
#include "presentation/effects/MatchingVfxManager.hpp"
#include "presentation/effects/PowerChargeVfxManager.hpp"
#include "presentation/effects/VFXPoolFactory.hpp"
#include "presentation/effects/VFXPowerUpService.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "presentation/views/ViewSignals.hpp"
#include "tests/level/LevelFixture.hpp"
#include "tests/presentation/EffectSceneFixture.hpp"
#include "tests/presentation/RackVfxFakes.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
namespace fx = kq::qb::bubbleshooter::effects;
namespace sig = kq::lib::bubbleshooter::signals;
namespace sys = kq::lib::rack::systems;
using engine::Vector2Int;
using engine::Vector3Int;
using kq::lib::rack::HexCellEntityPtr;
using kq::lib::rack::HexGridUtils;
using kq::lib::registry::TypeIdOf;

using effecttest::Playbacks;
using effecttest::Registry;

// "Cell" (with a mesh to dissolve) and "Centre" effects; nothing else.
class Templates final : public bs::INamedTemplateFactory {
public:
    // Borrows the scene manager, which must outlive the factory. World satisfies this by
    // inheriting the scenes from its base, since bases are built first and destroyed last.
    explicit Templates(engine::SceneManager& scenes) : scenes_(scenes) {}
    engine::GameObject* Instantiate(const std::string& name, engine::Vector3 position, engine::Quaternion rotation,
                                    engine::Transform* parent) override {
        // Null for an unknown name is the factory's way of saying that it has no such template.
        if (name != "Cell" && name != "Centre") return nullptr;
        engine::GameObject& o = parent ? scenes_.CreateObject(name, *parent) : scenes_.CreateObject(name);
        o.GetTransform().SetPositionAndRotation(position, rotation);
        if (name == "Cell") scenes_.CreateObject("Mesh", o.GetTransform()).AddComponent<render::MeshRenderer>();
        return &o;
    }

private:
    engine::SceneManager& scenes_;
};

// Valid but empty configuration: no effect objects get pooled, so tests that use it check signals
// and timing alone.
const char* kNoPools = R"({"vfxConfigs": [], "simpleVfxConfigs": []})";
// The cell blast and the horizontal blast's centre effect.
const char* kBlastPools = R"({"vfxConfigs": [], "simpleVfxConfigs": [
    {"prefabPool": 7, "config": {"prefab": "Cell", "memoryPoolSettings": {"InitialSize": 2}}},
    {"prefabPool": 9, "config": {"prefab": "Centre", "memoryPoolSettings": {"InitialSize": 1}}}]})";

// Serves the two configurations that World needs, by name, and null for anything else. World must
// fill in collection before it builds the provider; manager exists from the start so that its
// values can be edited in place.
class Assets final : public kq::lib::configuration::IAssetSource {
public:
    std::shared_ptr<kq::lib::configuration::IConfiguration> collection;
    std::shared_ptr<bs::VfxManagerConfiguration> manager = std::make_shared<bs::VfxManagerConfiguration>();
    std::shared_ptr<kq::lib::configuration::IConfiguration> GetAsset(const std::string& name) override {
        if (name == "VFXConfigurationCollection") return collection;
        if (name == "VfxManagerConfiguration") return manager;
        return nullptr;
    }
};

// One view signal or announcement, with the frame it came in.
struct Heard {
    std::string kind;  // "kill", "drop", "damage", "started"
    HexCellEntityPtr entity;
    // World's frame counter at the moment the signal arrived. Duration and manager are filled in
    // for "started" entries and keep their defaults for the other kinds.
    int frame = 0;
    float duration = 0.0f;
    bs::IRackVfxManager* manager = nullptr;
};

// The setup shared by the manager tests: a board, a signal bus, configuration, pools and a
// recorder of view signals. Tests construct a manager after their World, so the manager is
// destroyed first, while the bus, board and configuration it was given still exist.
struct World : effecttest::EffectScene {
    explicit World(int columns = 5, int rows = 6, const char* collection = kNoPools)
        : board(rows, leveltest::Configuration(columns)) {
        // Signals are declared before the subscriptions below and before any manager is built on
        // this bus.
        bus.DeclareSignal<kq::lib::backend::TitleDataReceivedSignal>();
        bus.DeclareSignal<kq::lib::audio::PlayAudioEventSignal>();
        bus.DeclareSignal<sig::VfxEffectStartedSignal>();
        bus.DeclareSignal<sig::VfxMatchedSignal>();
        bus.DeclareSignal<bs::grulkpowers::GrulkPowerConfigUpdatedSignal>();
        bs::DeclareViewSignals(bus);
        // The collection is created by its registered class name and then filled from JSON, the
        // way configuration data is read. A failure is reported with EXPECT because the fatal
        // ASSERT macros return from the function and cannot be used in a constructor.
        auto made = effecttest::EffectClasses().Create<kq::lib::configuration::IConfiguration>(
            "KQ.QB.BubbleShooter.VFXConfigurationCollection");
        std::string error;
        EXPECT_TRUE(made && effecttest::EffectClasses().Read(
                                nlohmann::json::parse(collection), *made, error))
            << error;
        // The order matters from here on: the provider reads from assets, the factory takes its
        // configuration from the provider, and the pools are created before the power-up service
        // receives the factory.
        assets.collection = made;
        // This goes into the asset served through the provider, which is how the power-up service
        // gets it. The config member below is a separate object, handed straight to the matching
        // and blast managers.
        assets.manager->colorRemoverTrailVfxConfig.duration = 0.5f;
        provider = std::make_unique<kq::lib::configuration::ConfigsProvider>(assets, bus, effecttest::EffectClasses());
        factory = std::make_unique<bs::VFXPoolFactory>(*provider, templates, scenes);
        factory->CreatePools({});
        powerUps = std::make_unique<bs::VFXPowerUpService>(*factory, bus, *provider);
        // Delays are per ring: 0.1 s for matches and 0.2 s for blasts. The 0.3 s is how long a
        // cell effect takes to dissolve. The times expected in the tests are built from these
        // numbers.
        config.rackMatchDistanceDelay = 0.1f;
        config.grulkPowerVfxConfiguration.cellBlastDistanceDelay = 0.2f;
        config.grulkPowerVfxConfiguration.blastAnimConfiguration.duration = 0.3f;

        bus.Subscribe<sig::EntityViewKillSignal>(this, &World::OnKill);
        bus.Subscribe<sig::EntityViewDropSignal>(this, &World::OnDrop);
        bus.Subscribe<sig::EntityViewDamageSignal>(this, &World::OnDamage);
        bus.Subscribe<sig::VfxEffectStartedSignal>(this, &World::OnStarted);
        bus.Subscribe<sig::VfxMatchedSignal>(this, &World::OnMatched);
    }
    // Mirrors the subscriptions one for one. The bus belongs to the base and outlives the members
    // declared here, so a handler left subscribed would point into a World that is partly
    // destroyed.
    ~World() {
        bus.Unsubscribe<sig::EntityViewKillSignal>(this, &World::OnKill);
        bus.Unsubscribe<sig::EntityViewDropSignal>(this, &World::OnDrop);
        bus.Unsubscribe<sig::EntityViewDamageSignal>(this, &World::OnDamage);
        bus.Unsubscribe<sig::VfxEffectStartedSignal>(this, &World::OnStarted);
        bus.Unsubscribe<sig::VfxMatchedSignal>(this, &World::OnMatched);
    }

    void OnKill(const sig::EntityViewKillSignal& s) { heard.push_back({"kill", s.Entity, frame}); }
    void OnDrop(const sig::EntityViewDropSignal& s) { heard.push_back({"drop", s.Entity, frame}); }
    void OnDamage(const sig::EntityViewDamageSignal& s) { heard.push_back({"damage", s.Entity, frame}); }
    // An announcement concerns a whole effect rather than one entity, so the entity is null and no
    // per-entity count or time can match it.
    void OnStarted(const sig::VfxEffectStartedSignal& s) { heard.push_back({"started", nullptr, frame, s.Duration, s.VfxManager}); }
    // Keeps the whole list in the order sent, because that order is part of what the matching test
    // checks.
    void OnMatched(const sig::VfxMatchedSignal& s) { matched.push_back(s.MatchedEntities); }

    // Adding 0.5 rounds to the nearest frame, so a product such as 41.999 does not lose one. The
    // counter goes up after the step: a signal sent before any stepping, or during the first step,
    // is stamped 0. This offset is one reason why the timing checks allow more than a frame.
    // Successive calls add up.
    void Seconds(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.0 + 0.5); i < n; ++i) {
            loop.RunFrame();
            ++frame;
        }
    }
    HexCellEntityPtr Put(Vector2Int cell) { return board.Put(cell); }

    std::vector<Heard> Of(const std::string& kind) const {
        std::vector<Heard> out;
        for (const Heard& h : heard) {
            if (h.kind == kind) out.push_back(h);
        }
        return out;
    }
    int Count(const std::string& kind, const HexCellEntityPtr& entity) const {
        int n = 0;
        // Adds 1 for each entry that matches both kind and entity, so a test can tell a single
        // signal from a repeated one.
        for (const Heard& h : heard) n += h.kind == kind && h.entity == entity;
        return n;
    }
    // The second the entity's first signal of that kind came in, or -1.
    double When(const std::string& kind, const HexCellEntityPtr& entity) const {
        // Entries are in arrival order, so the first match is the earliest. The -1 for no match
        // lies outside the tolerance of each time the tests expect, so a missing signal fails the
        // check rather than passing as time 0.
        for (const Heard& h : heard) {
            if (h.kind == kind && h.entity == entity) return h.frame / 60.0;
        }
        return -1.0;
    }

    // Declaration order is a dependency order: the camera rig is built from the board, and the
    // provider, factory and power-up service each lean on members above them. Reordering these
    // lines would break construction or leave a reference to a destroyed member.
    leveltest::Board board;
    Assets assets;
    Templates templates{scenes};
    std::unique_ptr<kq::lib::configuration::ConfigsProvider> provider;
    std::unique_ptr<bs::VFXPoolFactory> factory;
    std::unique_ptr<bs::VFXPowerUpService> powerUps;
    bs::CameraRigManager cameraRig{board.configuration, board.grid};
    bs::VfxManagerConfiguration config;
    // Tests hand their rule reports to the managers through this, tagged with the type of the
    // system that made them.
    Registry registry;
    Playbacks playbacks;
    std::vector<Heard> heard;
    std::vector<std::vector<HexCellEntityPtr>> matched;
    // Frames stepped so far through Seconds. Calling loop.RunFrame directly would not advance it,
    // and the recorded times would then be wrong.
    int frame = 0;
};

// The unit for timing tolerances. Events land on whole frames, so 1.5 frames covers rounding at
// either end of a delay without hiding a missed ring, which is at least six frames.
constexpr double kFrame = 1.0 / 60.0;

TEST(MatchingVfxManager, PopsRingsOutwardsFromTheCentreAndAnnouncesTheOuterRingsDelay) {
    struct Case {
        const char* name;
        kq::lib::registry::TypeId system;
    };
    // Both matching systems must lead to the same behaviour, so the whole scenario runs once for
    // each on a fresh World.
    const Case cases[] = {{"colour match", TypeIdOf<sys::ColorMatchingSystem>()},
                          {"multi match", TypeIdOf<sys::MultiMatchingSystem>()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        fx::MatchingVfxManager manager(w.bus, w.board.grid, w.config, w.registry);
        // Three neighbours in a row: a is the centre, b is one step away and d is two. The first
        // entity in a report is its centre.
        const HexCellEntityPtr a = w.Put({0, 0}), b = w.Put({1, 0}), d = w.Put({2, 0});
        // Reported with the centre first and the far end before the middle: rings follow the board.
        w.registry.Report(c.system, {a, d, b});
        w.registry.Report(c.system, {a, b});  // the same centre again: ignored
        EXPECT_EQ(manager.RememberedGroups(), 1u);
        // Only the centre's hit starts a group. Were a hit on any member enough, b would set off
        // the pops from the wrong place.
        w.bus.Fire(sig::HitRackTriggerSignal{b});  // not a centre
        EXPECT_TRUE(w.heard.empty());

        w.bus.Fire(sig::HitRackTriggerSignal{a});
        ASSERT_EQ(w.matched.size(), 1u);
        // Sent in ring order although the report listed d before b, which shows that the order is
        // worked out from the board.
        EXPECT_EQ(w.matched[0], (std::vector<HexCellEntityPtr>{a, b, d}));
        const auto started = w.Of("started");
        ASSERT_EQ(started.size(), 1u);
        // The outermost ring is number 2, so the announced length is 2 * 0.1 s: the time until the
        // last pop begins.
        EXPECT_FLOAT_EQ(started[0].duration, 0.2f);  // 2d
        EXPECT_EQ(started[0].manager, &manager);
        w.Seconds(0.5);
        // The centre has no delay and pops within the Fire call itself, hence the tighter
        // tolerance of half a frame.
        EXPECT_NEAR(w.When("kill", a), 0.0, kFrame / 2);
        EXPECT_NEAR(w.When("kill", b), 0.1, 1.5 * kFrame);
        EXPECT_NEAR(w.When("kill", d), 0.2, 1.5 * kFrame);
        EXPECT_EQ(w.Of("kill").size(), 3u);
        EXPECT_EQ(manager.RememberedGroups(), 0u);
        w.bus.Fire(sig::HitRackTriggerSignal{a});  // forgotten once started
        EXPECT_EQ(w.Of("kill").size(), 3u);
    }
}

TEST(MatchingVfxManager, AMemberReachedOnlyThroughANonMemberIsNotPopped) {
    World w;
    fx::MatchingVfxManager manager(w.bus, w.board.grid, w.config, w.registry);
    const HexCellEntityPtr a = w.Put({0, 0});
    w.Put({1, 0});  // the bridge, on the board but not matched
    // Two steps from the centre, with the unmatched bridge as the cell between them. Rings spread
    // from member to member, so the search stops at the bridge and never gets here.
    const HexCellEntityPtr far = w.Put({2, 0});
    w.registry.Report(TypeIdOf<sys::ColorMatchingSystem>(), {a, far});
    w.registry.Report(TypeIdOf<sys::DropEntitiesSystem>(), {far});  // another rule's report: not matching's
    w.bus.Fire(sig::HitRackTriggerSignal{a});
    w.Seconds(0.5);
    EXPECT_EQ(w.Count("kill", a), 1);
    EXPECT_EQ(w.Count("kill", far), 0);
    ASSERT_EQ(w.Of("started").size(), 1u);
    // Ring 0 is the only one found, so there is no outer delay to announce.
    EXPECT_FLOAT_EQ(w.Of("started")[0].duration, 0.0f);
}

// A horizontal blast of two cells each side of its centre, carrying the power given.
HexCellEntityPtr Blast(World& w, Vector2Int cell, bs::grulkpowers::GrulkPowerType power, bool withPower = true) {
    HexCellEntityPtr entity = w.Put(cell);
    // Entries 0 and 3 of the six neighbour offsets are opposite directions along a row. Doubling
    // them gives the second ring, so the shape covers columns -2 to +2 around the centre.
    const Vector3Int right = HexGridUtils::NEIGHBOUR_OFFSETS[0];
    const Vector3Int left = HexGridUtils::NEIGHBOUR_OFFSETS[3];
    entity->AddComponent<kq::lib::rack::components::BlastComponent>()->Offsets =
        std::make_shared<const kq::lib::rack::components::BlastComponent::OffsetList>(
            kq::lib::rack::components::BlastComponent::OffsetList{Vector3Int{}, right, left, right * 2, left * 2});
    // Without the component, the power argument has no effect and the entity is a blast with a
    // shape but no power.
    if (withPower) entity->AddComponent<kq::qb::rack::components::GrulkPowerComponent>()->PowerType = power;
    return entity;
}

TEST(GrulkPowerBlastVfxManager, ABlastPoppedByAnotherBlastGoesOffThenRingByRing) {
    World w(11, 6);
    fx::GrulkPowerBlastVfxManager manager(w.bus, w.board.grid, *w.factory, w.cameraRig, w.config, w.registry);
    using bs::grulkpowers::GrulkPowerType;
    const HexCellEntityPtr first = Blast(w, {2, 0}, GrulkPowerType::HorizontalBlast);
    const HexCellEntityPtr second = Blast(w, {4, 0}, GrulkPowerType::HorizontalBlast);
    const HexCellEntityPtr near = w.Put({3, 0}), left = w.Put({1, 0}), farRight = w.Put({6, 0});
    // The second blast is a victim in the first report and the centre of its own. Column 3 is in
    // both reports; the time checked for it is that of the earlier pop.
    w.registry.Report(TypeIdOf<sys::BlastSystem>(), {first, near, left, second});
    w.registry.Report(TypeIdOf<sys::BlastSystem>(), {second, near, farRight});
    EXPECT_EQ(manager.RememberedBlasts(), 2u);

    w.bus.Fire(sig::HitRackTriggerSignal{first});
    // An exact comparison is right here: the centre pops inside the Fire call, before any frame
    // has been stepped, so its stamp is frame 0.
    EXPECT_EQ(w.When("kill", first), 0.0);
    w.Seconds(1.0);
    EXPECT_NEAR(w.When("kill", near), 0.2, 1.5 * kFrame);
    EXPECT_NEAR(w.When("kill", left), 0.2, 1.5 * kFrame);
    // Two columns from the first centre, so ring 2 at 2 * 0.2 = 0.4 s. This kill is also what
    // triggers the second blast, with no hit signal of its own.
    EXPECT_NEAR(w.When("kill", second), 0.4, 1.5 * kFrame);
    // The second blast starts with its centre's kill: its outer ring 2 × 0.2 s later.
    EXPECT_NEAR(w.When("kill", farRight), 0.8, 2.5 * kFrame);
    const auto started = w.Of("started");
    ASSERT_EQ(started.size(), 2u);
    EXPECT_FLOAT_EQ(started[0].duration, 0.4f);
    EXPECT_EQ(manager.RememberedBlasts(), 0u);
}

TEST(GrulkPowerBlastVfxManager, ABlastWithoutAShowablePowerStillPopsItsRings) {
    using bs::grulkpowers::GrulkPowerType;
    struct Case {
        const char* name;
        bool withPower;
        GrulkPowerType power;
        const char* error;  // logged, or null
    };
    // The cases separate two reasons for showing no centre effect. A missing component is normal
    // and silent, while a power that has no centre effect assigned is logged as an error. The
    // rings must pop on time either way.
    const Case cases[] = {
        {"no power component", false, GrulkPowerType::None, nullptr},
        {"a power without a centre effect", true, GrulkPowerType::HazardHunter,
         "No central blast VFX pool assigned for HazardHunter."},
        {"a blast power", true, GrulkPowerType::HorizontalBlast, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w(11, 6);
        fx::GrulkPowerBlastVfxManager manager(w.bus, w.board.grid, *w.factory, w.cameraRig, w.config, w.registry);
        const HexCellEntityPtr centre = Blast(w, {5, 0}, c.power, c.withPower);
        // One column to the left and two to the right of the centre, so both sides and both rings
        // are covered: 0.2 s and 0.4 s.
        const HexCellEntityPtr ring1 = w.Put({4, 0}), ring2 = w.Put({7, 0});
        w.registry.Report(TypeIdOf<sys::BlastSystem>(), {centre, ring1, ring2});
        w.bus.Fire(sig::EntityViewDropSignal{centre});  // dropped by another effect: goes off too
        w.Seconds(0.6);
        // The trigger was a drop, yet the centre still gets one kill of its own from the blast.
        EXPECT_EQ(w.Count("kill", centre), 1);
        EXPECT_NEAR(w.When("kill", ring1), 0.2, 1.5 * kFrame);
        EXPECT_NEAR(w.When("kill", ring2), 0.4, 1.5 * kFrame);
        ASSERT_EQ(w.Of("started").size(), 1u);
        EXPECT_FLOAT_EQ(w.Of("started")[0].duration, 0.4f);
        if (c.error != nullptr) {
            EXPECT_TRUE(w.log.Contains(c.error, engine::LogLevel::Error));
        } else {
            // Searches for the start of the message without naming a power, so a complaint about
            // any power would fail the case.
            EXPECT_FALSE(w.log.Contains("No central blast VFX pool"));
        }
    }
}

TEST(GrulkPowerBlastVfxManager, ShowsTheCentreEffectForTwoSecondsAndACellBlastOnEachCellOfTheShape) {
    using bs::grulkpowers::GrulkPowerType;
    struct Case {
        const char* name;
        bool withPower;
        int centreEffects;  // shown at the start
    };
    const Case cases[] = {{"a blast power", true, 1}, {"no power component", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w(11, 6, kBlastPools);
        fx::GrulkPowerBlastVfxManager manager(w.bus, w.board.grid, *w.factory, w.cameraRig, w.config, w.registry);
        // The blast's left end leaves the board: its cells still get their effect.
        const HexCellEntityPtr centre = Blast(w, {1, 0}, GrulkPowerType::HorizontalBlast, c.withPower);
        w.registry.Report(TypeIdOf<sys::BlastSystem>(), {centre});
        w.bus.Fire(sig::HitRackTriggerSignal{centre});
        EXPECT_EQ(w.ActiveRoots("Centre"), c.centreEffects);
        EXPECT_EQ(w.ActiveRoots("Cell"), 0);  // no cell effect at the centre
        // The checks below fall at 0.25, 0.45, 0.95 and 2.15 s. Ring 1 dissolves from 0.2 to 0.5 s
        // and ring 2 from 0.4 to 0.7 s, so they overlap at the second check and are both gone at
        // the third. The centre effect lasts 2 s and is gone by the fourth.
        w.Seconds(0.25);
        EXPECT_EQ(w.ActiveRoots("Cell"), 2);  // ring 1, both sides
        w.Seconds(0.2);
        // Four at once from a pool that starts with two, so the pool has to grow when it runs out.
        EXPECT_EQ(w.ActiveRoots("Cell"), 4);  // ring 1 still dissolving, ring 2 started
        w.Seconds(0.5);
        EXPECT_EQ(w.ActiveRoots("Cell"), 0);  // each returned when its dissolve ended
        EXPECT_EQ(w.ActiveRoots("Centre"), c.centreEffects);
        w.Seconds(1.2);
        EXPECT_EQ(w.ActiveRoots("Centre"), 0);
    }
}

TEST(ColorRemoverVfxManager, TargetsWithinThreeOfEachOtherMakeOneProjectileExplodingAtItsFlightTime) {
    World w(11, 6);
    kq::lib::SubtractiveRandom presentation(3);
    fx::ColorRemoverVfxManager manager(w.bus, w.board.grid, *w.powerUps, nullptr, w.cameraRig, presentation, w.registry);
    // The two farthest apart are columns 0 and 3 of the same row, exactly three steps, so the
    // grouping limit includes three itself.
    const std::vector<HexCellEntityPtr> targets{w.Put({0, 0}), w.Put({2, 0}), w.Put({1, 1}), w.Put({3, 0})};
    w.registry.Report(TypeIdOf<sys::DestroyColorSystem>(), targets);
    // The launch signal carries no targets. The manager works from the targets it remembered, so
    // the report has to come first.
    w.bus.Fire(sig::PowerupLaunchVfxTriggerSignal{});
    const auto started = w.Of("started");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_FLOAT_EQ(started[0].duration, 0.5f + 0.7f);  // the trail's flight + the explosion
    // The checks stand on either side of the 0.5 s flight: nothing has popped at 0.4 s, and all
    // targets have by 0.6 s. The kills come at the impact, not at the end of the announced 1.2 s.
    w.Seconds(0.4);
    EXPECT_TRUE(w.Of("kill").empty());
    w.Seconds(0.2);
    for (const HexCellEntityPtr& target : targets) {
        EXPECT_EQ(w.Count("kill", target), 1);
        EXPECT_NEAR(w.When("kill", target), 0.5, 1.5 * kFrame);
    }
    EXPECT_EQ(manager.RemainingTargets(), 0u);
}

TEST(ColorRemoverVfxManager, ASeededSpreadGivesTheSameProjectilesEachRunAndLeavesTheBoardsGeneratorAlone) {
    // A row of eleven targets: how many projectiles it takes depends on the shuffle (two to four).
    const auto run = [](int seed) {
        World w(11, 6);
        kq::lib::SubtractiveRandom presentation(seed);
        fx::ColorRemoverVfxManager manager(w.bus, w.board.grid, *w.powerUps, nullptr, w.cameraRig, presentation,
                                           w.registry);
        std::vector<HexCellEntityPtr> targets;
        for (int column = 0; column < 11; ++column) targets.push_back(w.Put({column, 0}));
        w.registry.Report(TypeIdOf<sys::DestroyColorSystem>(), targets);
        // The shared generator is seeded, the launch runs, and one number is drawn. Seeding again
        // and drawing must give the same number. Had the launch taken even one value from the
        // shared generator, the first draw would come from further along the sequence. The range
        // of about a million makes a chance match very unlikely.
        kq::lib::RandomExtensions::SeedShared(99);
        w.bus.Fire(sig::PowerupLaunchVfxTriggerSignal{});
        const int boardDraw = kq::lib::RandomExtensions::Shared().Next(0, 1 << 20);
        kq::lib::RandomExtensions::SeedShared(99);
        EXPECT_EQ(boardDraw, kq::lib::RandomExtensions::Shared().Next(0, 1 << 20));
        w.Seconds(1.0);
        // Exactly one kill per target means that the groups cover the whole row and that no target
        // belongs to two projectiles.
        for (const HexCellEntityPtr& target : targets) EXPECT_EQ(w.Count("kill", target), 1);
        return static_cast<int>(w.Of("started").size());
    };
    for (int seed : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(seed);
        const int projectiles = run(seed);
        EXPECT_GE(projectiles, 2);
        EXPECT_LE(projectiles, 4);
        // The second run builds everything anew from the same seed, so a difference would mean
        // that the grouping depends on something besides the generator passed in.
        EXPECT_EQ(run(seed), projectiles);
    }
}

TEST(DamageVfxManager, DamagesARememberedEntityOnceOnItsFirstImpact) {
    World w;
    fx::DamageVfxManager manager(w.bus, w.registry);
    const HexCellEntityPtr hit = w.Put({1, 1}), other = w.Put({3, 1});
    w.registry.Report(TypeIdOf<sys::DamageSystem>(), {hit});
    // An impact on an entity that was never reported is ignored. The first impact on the reported
    // one sends the damage signal and forgets the entity, so the second finds nothing to do.
    w.bus.Fire(sig::EntityViewImpactSignal{other});
    w.bus.Fire(sig::EntityViewImpactSignal{hit});
    w.bus.Fire(sig::EntityViewImpactSignal{hit});
    EXPECT_EQ(w.Count("damage", hit), 1);
    EXPECT_EQ(w.Count("damage", other), 0);
    ASSERT_EQ(w.Of("started").size(), 1u);
    // World sets no damage duration and the manager receives just the bus and the registry, so
    // this length is the manager's own.
    EXPECT_FLOAT_EQ(w.Of("started")[0].duration, 0.5f);
    EXPECT_EQ(manager.RememberedEntities(), 0u);
}

TEST(PowerChargeVfxManager, FliesAChargingEntityToTheBarWhenItsViewPopsOnce) {
    World w;
    std::vector<HexCellEntityPtr> flights;
    // The flight is passed in as a callback, so the test records which entities would fly without
    // needing a power bar.
    fx::PowerChargeVfxManager manager(
        w.bus, [&flights](const HexCellEntityPtr& e) { flights.push_back(e); }, w.registry);
    const HexCellEntityPtr charging = w.Put({1, 1}), plain = w.Put({2, 1});
    w.registry.Report(TypeIdOf<kq::qb::rack::systems::PowerChargerSystem>(), {charging});
    // The test sends the kill signals itself, in place of the manager that would pop the views.
    // The entity that was not reported must not fly, and the repeated kill must not start a second
    // flight.
    w.bus.Fire(sig::EntityViewKillSignal{plain});
    w.bus.Fire(sig::EntityViewKillSignal{charging});
    w.bus.Fire(sig::EntityViewKillSignal{charging});
    EXPECT_EQ(flights, (std::vector<HexCellEntityPtr>{charging}));
    // The flight is not announced as an effect with a duration.
    EXPECT_TRUE(w.Of("started").empty());
}

TEST(DroppingVfxManager, AClusterFallsWhenItsLastHolderPopsAndChainsDepthFirst) {
    World w;
    fx::DroppingVfxManager manager(w.bus, w.board.grid, w.registry, w.playbacks);
    // Row 0 holds the board; (1, 1) hangs on (1, 0) and (2, 0); (1, 2) hangs only on (1, 1).
    const HexCellEntityPtr holderA = w.Put({1, 0}), holderB = w.Put({2, 0});
    const HexCellEntityPtr first = w.Put({1, 1});
    w.registry.Report(TypeIdOf<sys::DropEntitiesSystem>(), {first});
    // Added to the board after the first report, so the first cluster's holders are worked out
    // while this neighbour is absent. They are then just the two cells in row 0.
    const HexCellEntityPtr second = w.Put({1, 2});
    w.registry.Report(TypeIdOf<sys::DropEntitiesSystem>(), {second});
    ASSERT_EQ(manager.ClustersCount(), 2);
    EXPECT_EQ(manager.Clusters()[0].AttachmentsToRack.size(), 2u);
    // The second cluster hangs on a member of the first, and that link is what makes the chain:
    // the drop of one counts as the loss of a holder for the other.
    EXPECT_EQ(manager.Clusters()[1].AttachmentsToRack, (std::vector<HexCellEntityPtr>{first}));

    w.bus.Fire(sig::EntityViewKillSignal{holderA});
    EXPECT_TRUE(w.Of("drop").empty());  // still held by (2, 0)
    w.bus.Fire(sig::EntityViewKillSignal{holderB});
    // Both fall in the same call, the first cluster's drop releasing the second.
    EXPECT_EQ(w.Count("drop", first), 1);
    EXPECT_EQ(w.Count("drop", second), 1);
    EXPECT_EQ(w.Of("started").size(), 2u);
    for (const Heard& h : w.Of("started")) EXPECT_FLOAT_EQ(h.duration, 0.15f);
    // A cluster is removed once it has dropped, so later signals cannot drop it again.
    EXPECT_EQ(manager.ClustersCount(), 0);
}

TEST(DroppingVfxManager, AClusterWithoutHoldersWaitsForTheDropStepAndPlaybackEndsDropTheRest) {
    World w;
    fx::DroppingVfxManager manager(w.bus, w.board.grid, w.registry, w.playbacks);
    // A cluster with no holders has no last holder whose pop could release it. It stays remembered
    // until the drop step asks for it explicitly.
    const HexCellEntityPtr loose = w.Put({2, 3});  // no neighbour at all
    const HexCellEntityPtr holder = w.Put({0, 0}), hanging = w.Put({0, 1});
    w.registry.Report(TypeIdOf<sys::DropEntitiesSystem>(), {loose});
    w.registry.Report(TypeIdOf<sys::DropEntitiesSystem>(), {hanging});
    // Checks that a kill releases clusters through their own holders alone. A manager that looked
    // for empty holder lists on any kill would drop the loose one here.
    w.bus.Fire(sig::EntityViewKillSignal{w.Put({4, 5})});  // an unrelated pop drops nothing
    EXPECT_TRUE(w.Of("drop").empty());
    EXPECT_EQ(manager.ClustersCount(), 2);

    // Waiting members count as held, while the entity they hang from does not: it belongs to the
    // board and is not going to fall with them.
    EXPECT_TRUE(manager.HoldsEntity(loose));
    EXPECT_FALSE(manager.HoldsEntity(holder));
    manager.DropAllDisconnectedClusters();
    EXPECT_EQ(w.Count("drop", loose), 1);
    EXPECT_EQ(w.Count("drop", hanging), 0);  // its holder never popped on screen
    EXPECT_EQ(manager.ClustersCount(), 1);
    EXPECT_FALSE(manager.HoldsEntity(loose));
    EXPECT_TRUE(manager.HoldsEntity(hanging));

    // The end of playback is the last chance to drop what is still waiting, so the hanging entity
    // falls although its holder never popped.
    w.playbacks.finished.Invoke();
    EXPECT_EQ(w.Count("drop", hanging), 1);
    EXPECT_EQ(manager.ClustersCount(), 0);
    EXPECT_FALSE(manager.HoldsEntity(hanging));
    // The holder's pop comes too late. The cluster is already gone, so the drop count stays at
    // one.
    w.bus.Fire(sig::EntityViewKillSignal{holder});
    EXPECT_EQ(w.Count("drop", hanging), 1);
}

TEST(EscortModeRowsDestroyVfxManager, DropsARowsEntitiesWhenTheCameraReachesTheRowAbove) {
    World w;
    fx::EscortModeRowsDestroyVfxManager manager(w.bus, w.cameraRig);
    const HexCellEntityPtr a = w.Put({0, 3}), b = w.Put({1, 3}), c = w.Put({0, 4});
    // Two entities in row 3 and one in row 4, reported separately, to show that rows are
    // remembered and released independently.
    manager.ProcessSystemResolveSignal(TypeIdOf<sys::EscortModeRowDestroySystem>(), {a, b});
    manager.ProcessSystemResolveSignal(TypeIdOf<sys::EscortModeRowDestroySystem>(), {c});
    // A report from a different system, which must not add a third row.
    manager.ProcessSystemResolveSignal(TypeIdOf<sys::DropEntitiesSystem>(), {w.Put({2, 2})});
    EXPECT_EQ(manager.RememberedRows(), 2u);
    // Remembered rows are held for their fall: the replay's cleanup leaves their views alone.
    EXPECT_TRUE(manager.HoldsEntity(a));
    EXPECT_TRUE(manager.HoldsEntity(c));
    // The camera passes the index of the row it reached, and the row one higher is dropped: 3
    // releases row 4 and leaves row 3 waiting.
    w.cameraRig.RowUpdated.Invoke(3);  // row 4
    EXPECT_EQ(w.Of("drop").size(), 1u);
    EXPECT_EQ(w.Count("drop", c), 1);
    EXPECT_FALSE(manager.HoldsEntity(c));
    EXPECT_TRUE(manager.HoldsEntity(b));
    w.cameraRig.RowUpdated.Invoke(2);  // row 3
    EXPECT_EQ(w.Count("drop", a), 1);
    EXPECT_EQ(w.Count("drop", b), 1);
    // The same row again. It was forgotten when it dropped, so the total stays at three.
    w.cameraRig.RowUpdated.Invoke(2);
    EXPECT_EQ(w.Of("drop").size(), 3u);
    // A new row is remembered before disposal on purpose. Index 1 would release row 2, so the
    // unchanged count shows that the subscription has ended, not merely that there was nothing
    // left to drop.
    manager.ProcessSystemResolveSignal(TypeIdOf<sys::EscortModeRowDestroySystem>(), {w.Put({0, 2})});
    manager.Dispose();
    w.cameraRig.RowUpdated.Invoke(1);
    EXPECT_EQ(w.Of("drop").size(), 3u);  // no longer hears the camera
}

}  // namespace
