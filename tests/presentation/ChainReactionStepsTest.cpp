// The chain steps' timing: the minimum wait, the unchecked first frame, announced effects raising
// the wait, the drop step's immediate end and its cluster drop, and a level left mid-step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/grid/HexGridService.hpp"
#include "board/systems/ColorMatchingSystem.hpp"
#include "board/systems/DestroyColorSystem.hpp"
#include "board/systems/HitRackSystem.hpp"
#include "level/signals/VfxSignals.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "presentation/animation/ChainReactionSteps.hpp"
#include "presentation/views/signals/HitRackTriggerSignal.hpp"
#include "presentation/views/signals/PowerupLaunchVfxTriggerSignal.hpp"

namespace {

namespace anim = kq::qb::bubbleshooter::animation;
namespace systems = kq::lib::rack::systems;
namespace signals = kq::lib::bubbleshooter::signals;
namespace registry = kq::lib::registry;
using kq::lib::rack::HexCellEntity;
using systems::ResolvedEntities;

// Counts calls instead of dropping anything. A drop empties the clusters, so ClustersCount returns
// 0 from then on.
class Drops final : public kq::qb::bubbleshooter::IDroppingVfxManager {
public:
    int ClustersCount() const override { return clusters; }
    void DropAllDisconnectedClusters() override {
        ++dropCalls;
        clusters = 0;
    }
    int clusters = 0;
    int dropCalls = 0;
};

// What a step needs around it, with a record of what it fires: the cells it triggers, in order,
// and the number of launches. With announceOnTrigger above 0, each trigger or launch is answered
// from within its handler by an effect of that many seconds, which is how a test lengthens the
// wait.
struct Level {
    Level() {
        bus.DeclareSignal<signals::VfxEffectStartedSignal>();
        bus.DeclareSignal<signals::HitRackTriggerSignal>();
        bus.DeclareSignal<signals::PowerupLaunchVfxTriggerSignal>();
        bus.Subscribe<signals::HitRackTriggerSignal>(this, [this](const signals::HitRackTriggerSignal& s) {
            triggered.push_back(s.Entity);
            if (announceOnTrigger > 0.0f) bus.Fire(signals::VfxEffectStartedSignal{nullptr, announceOnTrigger});
        });
        bus.Subscribe<signals::PowerupLaunchVfxTriggerSignal>(this, [this](const signals::PowerupLaunchVfxTriggerSignal&) {
            ++launches;
            if (announceOnTrigger > 0.0f) bus.Fire(signals::VfxEffectStartedSignal{nullptr, announceOnTrigger});
        });
    }

    // Starts the step and runs frames until it completes (or the limit): the frame it completed in,
    // 0 when it completed within Start, nothing when it never did.
    std::optional<int> Play(anim::IRackAnimationStep& step, int announceAtFrame = -1, float announced = 0.0f) {
        bool done = false;
        step.Start([&done] { done = true; });
        // A step may call back inside Start, before any frame; that has to be told apart from
        // ending in frame 1.
        if (done) return 0;
        for (int frame = 1; frame <= 600; ++frame) {
            // Fired before the frame runs, so the announcement is already out when the step is
            // next advanced.
            if (frame == announceAtFrame) bus.Fire(signals::VfxEffectStartedSignal{nullptr, announced});
            loop.RunFrame();
            if (done) return frame;
        }
        return std::nullopt;
    }

    engine::FrameLoop loop;
    di::Container container;
    di::SignalBus& bus = container.Bus();
    // On the heap so that a test can destroy it while the loop lives on; declared after the loop,
    // whose routines it is built from.
    std::unique_ptr<anim::RackAnimationRoutineHost> host = std::make_unique<anim::RackAnimationRoutineHost>(loop.Routines());
    kq::qb::bubbleshooter::BubbleShooterConfiguration configuration;
    kq::lib::rack::HexGridService grid{configuration};
    kq::qb::bubbleshooter::CameraRigManager camera{configuration, grid};  // no rig view: no camera move
    Drops drops;
    float announceOnTrigger = 0.0f;
    std::vector<kq::lib::rack::HexCellEntityPtr> triggered;
    int launches = 0;
};

// Builds the input for Init: for every listed system, that many new cells. Each cell is its own
// object, so a later comparison of pointers tells them apart.
anim::RackResolvedSystems Reports(std::vector<std::pair<registry::TypeId, std::size_t>> reports) {
    anim::RackResolvedSystems resolved;
    for (auto [type, count] : reports) {
        ResolvedEntities entities;
        for (std::size_t i = 0; i < count; ++i) entities.push_back(std::make_shared<HexCellEntity>());
        resolved.Add(type, entities);
    }
    return resolved;
}

// Frames (of 1/60 s) a wait of `seconds` lasts after the unchecked first frame.
int FramesFor(float seconds) { return 1 + static_cast<int>(std::ceil(seconds * 60.0f - 1e-3f)); }

enum class Kind { HitRack, Powerup, Drop };

struct TimingCase {
    const char* name;
    Kind kind;
    float announceOnTrigger;  // duration announced by the effects the step's trigger sets off
    int announceAtFrame;      // a later announcement (frame, duration), -1 for none
    float announced;
    int clusters;             // prepared falling clusters (drop step)
    int expectedFrame;        // 0: within Start
};

class ChainStepTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(ChainStepTiming, EndsAfterItsMinimumAndEveryAnnouncedEffect) {
    const TimingCase& c = GetParam();
    Level level;
    level.announceOnTrigger = c.announceOnTrigger;
    level.drops.clusters = c.clusters;
    // Declared after the level, so it is destroyed first, while the bus and host it was given
    // still exist.
    std::unique_ptr<anim::IRackAnimationStep> step;
    anim::RackResolvedSystems reports;
    switch (c.kind) {
        case Kind::HitRack:
            step = std::make_unique<anim::HitRackChainReaction>(level.bus, *level.host);
            reports = Reports({{registry::TypeIdOf<systems::HitRackSystem>(), 3}});
            break;
        case Kind::Powerup:
            step = std::make_unique<anim::PowerupUsage>(level.bus, *level.host);
            reports = Reports({{registry::TypeIdOf<systems::DestroyColorSystem>(), 2}});
            break;
        case Kind::Drop:
            // Reports stay empty for this step, and its Init must accept them, unlike the other
            // two.
            step = std::make_unique<anim::DropAfterPassiveSystemsChain>(level.bus, *level.host, level.drops, level.camera);
            break;
    }
    ASSERT_TRUE(step->Init(reports));
    const std::optional<int> frame = level.Play(*step, c.announceAtFrame, c.announced);
    ASSERT_TRUE(frame.has_value()) << "never completed";
    // One frame of slack for the float sum of the frame steps.
    EXPECT_GE(*frame, c.expectedFrame);
    // An expected 0 gets no slack: the step has to finish inside Start. Otherwise one frame late
    // is allowed, so 31 accepts 31 or 32.
    EXPECT_LE(*frame, c.expectedFrame == 0 ? 0 : c.expectedFrame + 1);
    if (c.kind == Kind::Drop) {
        EXPECT_EQ(level.drops.dropCalls, c.clusters > 0 ? 1 : 0);
    }
    if (c.kind == Kind::HitRack) {
        // Compares pointers: the very cells that were reported, in the same order.
        EXPECT_EQ(level.triggered, *reports.Find(registry::TypeIdOf<systems::HitRackSystem>()));
    }
    if (c.kind == Kind::Powerup) {
        // One launch for the whole step, though two cells were reported.
        EXPECT_EQ(level.launches, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChainStepTiming,
    ::testing::Values(TimingCase{"HitRackNoEffect", Kind::HitRack, 0.0f, -1, 0.0f, 0, FramesFor(0.05f)},
                      TimingCase{"HitRackEffectOnTrigger", Kind::HitRack, 0.5f, -1, 0.0f, 0, FramesFor(0.5f)},
                      TimingCase{"HitRackLaterLongerEffect", Kind::HitRack, 0.0f, 2, 0.3f, 0, 2 + FramesFor(0.3f) - 1},
                      TimingCase{"HitRackLaterShorterEffect", Kind::HitRack, 0.5f, 5, 0.1f, 0, FramesFor(0.5f)},
                      TimingCase{"PowerupNoEffect", Kind::Powerup, 0.0f, -1, 0.0f, 0, 1},
                      TimingCase{"PowerupProjectiles", Kind::Powerup, 0.7f, -1, 0.0f, 0, FramesFor(0.7f)},
                      TimingCase{"DropNothingToDo", Kind::Drop, 0.0f, -1, 0.0f, 0, 0},
                      TimingCase{"DropWaitsForClusters", Kind::Drop, 0.0f, -1, 0.0f, 2, FramesFor(0.15f)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChainSteps, DeclineWithoutTheirReports) {
    Level level;
    anim::HitRackChainReaction hit(level.bus, *level.host);
    anim::PowerupUsage powerup(level.bus, *level.host);
    const auto matches = Reports({{registry::TypeIdOf<systems::ColorMatchingSystem>(), 3}});
    EXPECT_FALSE(hit.Init(matches));
    EXPECT_FALSE(powerup.Init(matches));
    // Reports of other systems do not get in the way as long as the step's own is there.
    EXPECT_TRUE(hit.Init(Reports({{registry::TypeIdOf<systems::ColorMatchingSystem>(), 3},
                                  {registry::TypeIdOf<systems::HitRackSystem>(), 1}})));
}

TEST(ChainSteps, AnEffectAnnouncedAfterTheStepEndedIsNotCounted) {
    Level level;
    anim::PowerupUsage step(level.bus, *level.host);
    ASSERT_TRUE(step.Init(Reports({{registry::TypeIdOf<systems::DestroyColorSystem>(), 1}})));
    ASSERT_EQ(level.Play(step), 1);
    // Had the ended step still been listening, this would leave 5 seconds on its wait.
    level.bus.Fire(signals::VfxEffectStartedSignal{nullptr, 5.0f});
    EXPECT_FALSE(step.IsWaiting());
    EXPECT_LE(step.TimeLeft(), 0.0f);
    // Played again, it starts from its own minimum.
    EXPECT_EQ(level.Play(step), 1);
}

TEST(ChainSteps, ALevelLeftMidStepEndsTheWaitWithoutCallingBack) {
    Level level;
    auto step = std::make_unique<anim::HitRackChainReaction>(level.bus, *level.host);
    level.announceOnTrigger = 1.0f;
    ASSERT_TRUE(step->Init(Reports({{registry::TypeIdOf<systems::HitRackSystem>(), 1}})));
    bool done = false;
    step->Start([&done] { done = true; });
    // A wait of 1 s takes 61 frames, so after 5 the step is well inside it.
    level.loop.RunFrames(5);
    ASSERT_TRUE(step->IsWaiting());
    // The level's context goes: its groups' steps first, then the routine host they depend on.
    step.reset();
    level.host.reset();
    // Two seconds, more than the rest of the wait, so a routine that had survived would have
    // called back by now.
    level.loop.RunFrames(120);
    EXPECT_FALSE(done);
    EXPECT_EQ(level.loop.Routines().RunningCount(), 0u);
}

}  // namespace
