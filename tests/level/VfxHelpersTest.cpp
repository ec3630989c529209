/*
 * Checks three kinds of level effect: the particles that fly from the charge bar to a new power's
 * cell, the highlights drawn over aimed-at cells, and the flight of a collectible to its counter.
 * The timed tests step a headless loop by whole frames, turning seconds into frames with
 * FramesFor, and look at the state between steps. The highlight test follows requests into their
 * lists, then into recorded calls and the graphics queue. Layers, highlight lists, materials and
 * queued draws are static state shared between tests, so a test that needs them prepares them
 * before use.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/RackAnchors.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "board/components/tags/HazardousBlockerTag.hpp"
#include "foundation/engine/LayerUtils.hpp"
#include "level/headless/ChargeBarController.hpp"
#include "level/headless/EffectPools.hpp"
#include "level/headless/TopBarView.hpp"
#include "foundation/curves/AnimationCurve.hpp"
#include "level/vfx/VfxCollectible.hpp"
#include "level/vfx/VfxGrulkPowers.hpp"
#include "level/vfx/VfxHighlights.hpp"
#include "platform/engine/Log.hpp"
#include "platform/render/Graphics.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "tests/level/HeadlessFixture.hpp"
#include "tests/level/LevelFixture.hpp"

namespace {

namespace s = kq::lib::bubbleshooter::signals;
using engine::Vector3;
using kq::lib::utils::LayerUtils;
using kq::qb::bubbleshooter::EffectPools;
using kq::qb::bubbleshooter::VfxHighlights;

// Fixture for the power spawn effect. GoogleTest builds a new one for each test, so the pools and
// both counters start from zero. The loop that the tests step comes from the HeadlessLevel base,
// which is constructed before the members below and outlives them.
class PowerSpawn : public ::testing::Test, protected headlesstest::HeadlessLevel {
protected:
    // The members, powers included, are already built when this body runs, so the timing in the
    // tests depends on powers seeing these values through the configuration afterwards. Both
    // delays count from the spawn: created is due at 0.5 s and visible at 1.0 s, not at 1.5 s.
    PowerSpawn() {
        board.configuration.grulkPowersCreatingDelay = 0.5f;
        board.configuration.delayBeforeGrulkPowerIsVisible = 1.0f;
        chargeBar.SetChargeBubbleTarget({3.0f, -4.0f, 0.0f});
    }
    // Runs the spawn and counts the callbacks.
    void Spawn(const kq::lib::rack::HexCellEntityPtr& entity) {
        // The callbacks capture the fixture and may run many frames later, so the fixture has to
        // live as long as the loop is being stepped. Counting, rather than setting a flag, would
        // also reveal a callback that fires twice.
        powers.Spawn(entity, [this] { ++created; }, [this] { ++visible; });
    }

    leveltest::Board board{6};
    EffectPools pools;
    kq::qb::bubbleshooter::ChargeBarController chargeBar;
    // Declared after pools, board and chargeBar because it is built from them; members are
    // constructed in declaration order and destroyed in reverse, so powers goes away before what
    // it was given.
    kq::qb::bubbleshooter::VfxGrulkPowers powers{pools, board.configuration, board.grid, &chargeBar};
    int created = 0;
    int visible = 0;
};

// Follows one effect through its whole life on a single running clock: started at 0 s, created at
// 0.5 s, visible at 1.0 s and returned after 5 s. Each step continues from the one before, so
// changing one frame count shifts the later checks.
TEST_F(PowerSpawn, AimsParticlesFromTheChargeBarAtTheCellAndCallsBackAfterTheDelays) {
    auto entity = board.Put({1, 2});
    Spawn(entity);
    ASSERT_EQ(pools.ActiveCount(EffectPools::PowerSpawn), 1);
    // Stops one frame short of the delay, so that the single frame run next pins the callback to
    // the exact frame instead of just some time before it.
    loop.RunFrames(headlesstest::FramesFor(0.5) - 1);
    EXPECT_EQ(created, 0);
    loop.RunFrames(1);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(visible, 0);
    // Another 0.5 s brings the clock to 1.0 s, the visible delay. The effect is still active then:
    // showing the power does not end it.
    loop.RunFrames(headlesstest::FramesFor(0.5));
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(pools.ActiveCount(EffectPools::PowerSpawn), 1);
    // 1.0 s have passed, so 4.0 s more reach 5 s, and the extra frame steps past that boundary.
    loop.RunFrames(headlesstest::FramesFor(4.0) + 1);
    EXPECT_EQ(pools.ActiveCount(EffectPools::PowerSpawn), 0);  // back in its pool after 5 s
    // The next spawn reuses it, reset and aimed anew.
    Spawn(board.Put({2, 3}));
    // Size counts the instance even while it is idle, so a total of 1 after two spawns shows that
    // the second one made no new instance.
    EXPECT_EQ(pools.Size(EffectPools::PowerSpawn), 1);
    EXPECT_EQ(pools.ActiveCount(EffectPools::PowerSpawn), 1);
}

// Looks at the instance straight after the spawn, before a frame has run: start position, target
// and playback must be set by the call itself and not by a later update.
TEST_F(PowerSpawn, TheInstanceStartsAtTheChargeBarAndTargetsTheCell) {
    auto entity = board.Put({1, 2});
    Spawn(entity);
    const auto active = pools.ActiveInstances(EffectPools::PowerSpawn);
    ASSERT_EQ(active.size(), 1u);
    // Without HUD and world cameras the charge bar's point is taken as a world point.
    EXPECT_EQ(active[0]->GetGameObject().GetTransform().Position(), chargeBar.ChargeBubbleTarget());
    const Vector3* target = active[0]->GetVector(kq::qb::bubbleshooter::TargetedParticles::TargetPositionProperty);
    ASSERT_NE(target, nullptr);
    // The expected target is asked of the grid instead of being written as numbers, so the check
    // holds wherever the rack is placed.
    EXPECT_EQ(*target, board.grid.ConvertOffsetToWorldCoordinates({1, 2}));
    EXPECT_TRUE(active[0]->IsPlaying());
}

// Covers two separate reasons to skip a spawn. The first call has a charge bar but a cell at the
// origin; the second has an ordinary cell but no charge bar. One set of zero checks at the end
// serves both, since either call going through would raise the pool size.
TEST_F(PowerSpawn, NothingHappensWithoutAChargeBarOrForACellAtExactlyTheOrigin) {
    auto entity = board.Put({1, 2});
    // Move the board so that cell (1, 2) stands exactly at the origin.
    kq::lib::rack::RackAnchors::RackPosition = kq::lib::rack::RackAnchors::RackPosition -
                                               board.grid.ConvertOffsetToWorldCoordinates({1, 2});
    // The skip needs an exact zero, so a rounding remainder from the shift above would make the
    // cell an ordinary one. The assertion stops the test there instead of letting it fail later
    // for an unclear reason.
    ASSERT_EQ(board.grid.ConvertOffsetToWorldCoordinates({1, 2}), (Vector3{0.0f, 0.0f, 0.0f}));
    Spawn(entity);
    powers.SetChargeBarController(nullptr);
    Spawn(board.Put({2, 3}));
    // 2.0 s is well past both delays (0.5 s and 1.0 s), so a callback that was only postponed
    // would have been counted by now.
    loop.RunFrames(headlesstest::FramesFor(2.0));
    EXPECT_EQ(pools.Size(EffectPools::PowerSpawn), 0);
    EXPECT_EQ(created, 0);
    EXPECT_EQ(visible, 0);
}

// Calls the static setup directly, without a VfxGrulkPowers object. A null instance must end in a
// logged error and not a crash; a real one must hold the target and be playing on return.
TEST(TargetedParticles, AMissingInstanceIsLoggedAndAPresentOneGetsItsTargetAndPlays) {
    engine::CaptureLogSink log;
    kq::qb::bubbleshooter::VfxGrulkPowers::SetupTargetedParticles({1.0f, 2.0f, 0.0f}, nullptr, nullptr);
    EXPECT_TRUE(log.Contains("Pfx instance is null", engine::LogLevel::Error));

    headlesstest::HeadlessLevel level;
    EffectPools pools;
    auto& instance = pools.Spawn(EffectPools::PowerSpawn, {});
    kq::qb::bubbleshooter::VfxGrulkPowers::SetupTargetedParticles({1.0f, 2.0f, 0.0f}, &instance, nullptr);
    // Uses the property's literal name where the fixture test uses the constant, so renaming the
    // property breaks this test.
    const Vector3* target = instance.GetVector("_TargetPos");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(*target, (Vector3{1.0f, 2.0f, 0.0f}));
    EXPECT_TRUE(instance.IsPlaying());
}

// Sorts nine requests into five lists, then draws them three times: with no materials set up by
// the test, with four of the five materials, and without instancing. The layers are registered
// first because the expected layer index is looked up by IndexOf.
TEST(VfxHighlights, RequestsGoToTheListOfTheirCellKindAndRoleAndDrawInOrder) {
    LayerUtils::ClearCache();
    LayerUtils::RegisterProjectLayers();
    auto bubble = leveltest::Bubble();
    auto hazard = std::make_shared<kq::lib::rack::HexCellEntity>();
    hazard->AddComponent<kq::lib::rack::components::tags::HazardousBlockerTag>();
    using T = s::VFXType;
    // Each request has its own x from 0 to 8, so the x values found in a list tell exactly which
    // requests went there and in what order.
    VfxHighlights::Setup({
        {nullptr, {0, 0, 0}, T::Highlighted},  // empty cells use the empty material whatever their type
        {nullptr, {1, 0, 0}, T::Origin},
        {nullptr, {2, 0, 0}, T::None},
        {bubble, {3, 0, 0}, T::Highlighted},
        {bubble, {4, 0, 0}, T::Origin},
        {hazard, {5, 0, 0}, T::Highlighted},
        {hazard, {6, 0, 0}, T::Origin},
        {hazard, {7, 0, 0}, T::None},  // nothing
        {bubble, {8, 0, 0}, T::None},  // nothing
    });
    auto xs = [](const VfxHighlights::Matrices& list) {
        std::vector<float> x;
        for (const auto& m : list) x.push_back(m.Position.x);
        return x;
    };
    EXPECT_EQ(xs(VfxHighlights::HighlightEmptyMatrices()), (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(xs(VfxHighlights::HighlightBubbleRegularMatrices()), (std::vector<float>{3}));
    EXPECT_EQ(xs(VfxHighlights::HighlightBubbleOriginMatrices()), (std::vector<float>{4}));
    EXPECT_EQ(xs(VfxHighlights::HighlightHazardRegularMatrices()), (std::vector<float>{5}));
    EXPECT_EQ(xs(VfxHighlights::HighlightHazardOriginMatrices()), (std::vector<float>{6}));

    kq::qb::bubbleshooter::HighlightVfxConfiguration config;
    config.billboardMesh = "billboard";
    config.hightlightEmptyMaterial = "empty";
    config.hightlightBubbleRegularMaterial = "bubble";
    config.hightlightBubbleOriginMaterial = "bubble_origin";
    config.hightlightHazardRegularMaterial = "hazard";
    config.hightlightHazardOriginMaterial = "hazard_origin";
    VfxHighlights::SetSupportsInstancing(true);
    VfxHighlights::Draw(config);
    std::vector<std::string> materials;
    // The recorded calls keep the material names as configured, so the order of the lists can be
    // checked here before this test has added a single material to the library.
    for (const auto& call : VfxHighlights::RecordedDrawCalls()) {
        materials.push_back(call.Material);
        EXPECT_EQ(call.Mesh, "billboard");
        EXPECT_TRUE(call.Instanced);
        EXPECT_FALSE(call.CastShadows);
        EXPECT_EQ(call.Layer, LayerUtils::IndexOf(LayerUtils::Layers::BubbleInRack));
    }
    EXPECT_EQ(materials, (std::vector<std::string>{"empty", "bubble", "bubble_origin", "hazard", "hazard_origin"}));

    // The queued draws: one instanced quad draw per list, except the material no one can load.
    std::map<const render::Material*, std::string> names;
    // Turns the graphics queue into pairs of material name and instance x values. It captures
    // names by reference, so it sees the entries added further down. A material that is not in the
    // map gets an empty name and fails the comparison. Reading does not empty the queue, hence the
    // ClearPending calls between draws.
    const auto pending = [&names] {
        std::vector<std::pair<std::string, std::vector<float>>> draws;
        for (const auto& draw : render::Graphics::Pending()) {
            std::vector<float> x;
            for (const auto& instance : draw.instances) x.push_back(instance.position.x);
            EXPECT_EQ(draw.mesh, render::Mesh::Quad());
            EXPECT_EQ(draw.layer, LayerUtils::IndexOf(LayerUtils::Layers::BubbleInRack));
            draws.emplace_back(names[draw.material.get()], x);
        }
        return draws;
    };
    // Drops whatever the first Draw queued, so the next reading holds only the second one.
    render::Graphics::ClearPending();
    render::TextureLibrary::Reset();
    for (const char* name : {"empty", "bubble", "bubble_origin", "hazard"}) {
        auto material = std::make_shared<render::Material>(render::ProgramId::Highlight);
        names[material.get()] = name;
        render::TextureLibrary::AddMaterial(name, material);
    }
    // No regular hazard is requested this time, so although its material is loaded, its empty list
    // must give no call.
    VfxHighlights::Setup({{nullptr, {0, 0, 0}, T::Highlighted}, {nullptr, {1, 0, 0}, T::Origin},
                          {bubble, {3, 0, 0}, T::Highlighted}, {bubble, {4, 0, 0}, T::Origin},
                          {hazard, {6, 0, 0}, T::Origin}});
    VfxHighlights::Draw(config);
    using Draws = std::vector<std::pair<std::string, std::vector<float>>>;
    EXPECT_EQ(pending(), (Draws{{"empty", {0, 1}}, {"bubble", {3}}, {"bubble_origin", {4}}}))
        << "hazard_origin names no material: recorded, not drawn";
    // Four lists have entries: empty, bubble, bubble_origin and hazard_origin. The count is 4 and
    // not 9, so each Draw starts its record afresh instead of adding to the five calls before.
    EXPECT_EQ(VfxHighlights::RecordedDrawCalls().size(), 4u);
    render::Graphics::ClearPending();

    // Without instancing: one call per billboard; an empty list draws nothing.
    VfxHighlights::SetSupportsInstancing(false);
    // Two requests in the same list, which instancing would merge into one call with two
    // transforms, must now give two calls with one transform each.
    VfxHighlights::Setup({{nullptr, {0, 0, 0}, T::Origin}, {nullptr, {1, 0, 0}, T::Origin}});
    VfxHighlights::Draw(config);
    ASSERT_EQ(VfxHighlights::RecordedDrawCalls().size(), 2u);
    for (const auto& call : VfxHighlights::RecordedDrawCalls()) {
        EXPECT_EQ(call.Material, "empty");
        EXPECT_EQ(call.Transforms.size(), 1u);
    }
    EXPECT_EQ(pending(), (Draws{{"empty", {0}}, {"empty", {1}}}));
    // The queue, the library, the instancing switch and the highlight lists outlive this test, so
    // they are reset for whichever test runs next in the process.
    render::Graphics::ClearPending();
    render::TextureLibrary::Reset();
    VfxHighlights::SetSupportsInstancing(true);
    VfxHighlights::ClearEntitiesHighlight();
}

// The animation scales up for 0.5 s and then flies for 1.0 s. Linear easing makes the expected
// positions simple fractions of the way from start to counter.
TEST(VfxCollectible, TheFlightFollowsTheCounterWhileItMovesAndLandsOnIt) {
    LayerUtils::ClearCache();
    LayerUtils::RegisterProjectLayers();
    headlesstest::HeadlessLevel level;
    kq::qb::bubbleshooter::VfxManagerConfiguration vfx;
    // A reference into vfx, so the values set below are the ones AnimateCollectible receives.
    auto& rescue = vfx.rescueCharacterVfxConfiguration;
    rescue.collectibleScaleUpDuration = 0.5f;
    rescue.collectibleFlightDuration = 1.0f;
    rescue.collectibleFlightEasing = tween::Ease::Linear;
    rescue.collectibleFadeOutEasing = kq::lib::curves::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    kq::qb::bubbleshooter::TopBarView topBar;
    topBar.SetCollectibleCounterPosition({0.0f, 10.0f, 0.0f});
    auto& view = level.scenes.CreateObject("collectible");
    auto& child = level.scenes.CreateObject("glow", view.GetTransform());
    view.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    bool finished = false;
    kq::qb::bubbleshooter::VfxCollectible::AnimateCollectible(view, vfx, topBar, [&] { finished = true; });
    const int front = LayerUtils::IndexOf(LayerUtils::Layers::BubbleShooterHopper);
    // Both the view and its child must change layer at once, before any frame runs; moving only
    // the parent would leave the glow behind on its old layer.
    EXPECT_EQ(view.Layer(), front);
    EXPECT_EQ(child.Layer(), front);

    // Halfway through the flight the counter moves; the collectible re-aims at once.
    level.loop.RunFrames(headlesstest::FramesFor(0.5 + 0.5));
    const Vector3 halfway = view.GetTransform().Position();
    EXPECT_NEAR(halfway.y, 5.0f, 0.2f);
    topBar.SetCollectibleCounterPosition({8.0f, 10.0f, 0.0f});
    level.loop.RunFrames(1);
    // Half of 8 is 4: the position is worked out between the original start and the counter's
    // present place. A flight that kept its first target would still have x = 0.
    EXPECT_NEAR(view.GetTransform().Position().x, 4.0f, 0.2f);  // half of the way to the new place
    EXPECT_GT(level.FramesUntil([&] { return finished; }), 0);
    // The landing is compared exactly, so the last step has to set the end position itself and not
    // merely come close to it.
    EXPECT_EQ(view.GetTransform().Position(), (Vector3{8.0f, 10.0f, 0.0f}));
    EXPECT_NEAR(view.GetTransform().LocalScale().x, 0.2f, 1e-4f);
    EXPECT_EQ(view.Layer(), LayerUtils::IndexOf(LayerUtils::Layers::BubbleInRack));
}

}  // namespace
