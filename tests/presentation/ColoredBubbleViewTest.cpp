/*
 * Checks how a coloured bubble's view answers signals: which states it stacks, where flights and
 * moves take it, and when it is released. A test makes an entity, gives it a view on the board or
 * in the launcher, fires signals on the container's bus, and reads the outcome from the state
 * stack, the transform, the recorded effect calls or the frame-stamped trace. Frames are run by
 * hand, and drop, power and leftover effects last until the test calls Finish, so the states in
 * between can be looked at. A landing also writes RackAnchors::LastRackImpact, which is static and
 * outlives the scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/engine/LayerUtils.hpp"
#include "tests/presentation/EntityViewsFixture.hpp"

namespace {

using namespace viewtest;
using engine::Vector3;

// Frames of 1/60 s a flight of that many seconds takes to its end (the frame it completes in).
int FrameOf(float seconds) { return static_cast<int>(std::ceil(seconds * 60.0f - 1e-4f)); }

TEST(ColoredBubbleView, LifecycleStacks) {
    ViewsScene s;
    const auto board = s.Entity<tags::ColoredBubbleTag>({1, 1});
    s.manager->CreateView(board);
    EXPECT_EQ(s.Stack(board), "InitState,IdleState");

    const auto loaded = s.Entity<tags::ColoredBubbleTag>({0, 0}, BubbleColor::Color2);
    s.IntoLauncher(loaded, {0.5f, -8.0f, 0.0f});
    EXPECT_EQ(s.Stack(loaded), "InitState,IdleState,HopperInitState,HopperIdleState");
    EXPECT_EQ(s.View(loaded)->GetTransform().Position(), (Vector3{0.5f, -8.0f, 0.0f}));
    // The scale is 0 while the bubble sits in the launcher and must be back at 1 once it idles as
    // a board bubble, which is checked after the shot below.
    EXPECT_EQ(*s.View(loaded)->PropBlock().GetFloat(render::Shader::PropertyToID("_AnimScale")), 0.0f);

    // A colour change in the launcher pushes, recolours and pops back.
    loaded->GetComponent<kq::lib::rack::components::BubbleColorComponent>()->Color = BubbleColor::Color3;
    // The signal names the entity and carries no colour, so the component has to change first. The
    // red channel tells the colours apart: 0.3 for Color3, 0.2 for Color2.
    s.container.Bus().Fire(sig::EntityViewColorChangedSignal{loaded});
    EXPECT_EQ(s.Stack(loaded), "InitState,IdleState,HopperInitState,HopperIdleState");
    EXPECT_FLOAT_EQ(s.View(loaded)->PropBlock().GetColor(render::Shader::PropertyToID("_Color"))->r, 0.3f);
    // The same on the board.
    board->GetComponent<kq::lib::rack::components::BubbleColorComponent>()->Color = BubbleColor::Color2;
    s.container.Bus().Fire(sig::EntityViewColorChangedSignal{board});
    EXPECT_EQ(s.Stack(board), "InitState,IdleState");
    EXPECT_FLOAT_EQ(s.View(board)->PropBlock().GetColor(render::Shader::PropertyToID("_Color"))->r, 0.2f);

    // A shot from the launcher PushPops; the removed-from-launcher signal PushPops back to idle.
    s.container.Bus().Fire(s.Shot(loaded, {0, 2}, {s.grid.ConvertOffsetToWorldCoordinates({0, 2})}));
    // A PushPop swaps the top state, so the stack stays four deep and HopperInitState remains
    // underneath when the shot and then the idle state take the top.
    EXPECT_EQ(s.Stack(loaded), "InitState,IdleState,HopperInitState,ShotState");
    s.container.Bus().Fire(sig::EntityViewRemovedFromHopperSignal{loaded});
    EXPECT_EQ(s.Stack(loaded), "InitState,IdleState,HopperInitState,IdleState");
    EXPECT_EQ(*s.View(loaded)->PropBlock().GetFloat(render::Shader::PropertyToID("_AnimScale")), 1.0f);

    // Refused requests change nothing: a shot on the board, a move in the launcher.
    const auto waiting = s.Entity<tags::ColoredBubbleTag>({0, 0});
    s.IntoLauncher(waiting, {});
    s.container.Bus().Fire(s.Shot(board, {0, 2}, {Vector3{}}));
    s.container.Bus().Fire(sig::EntityViewPositionChangedSignal{waiting, 0.5f, tween::Ease::Linear});
    EXPECT_EQ(s.Stack(board), "InitState,IdleState");
    EXPECT_EQ(s.Stack(waiting), "InitState,IdleState,HopperInitState,HopperIdleState");

    // The end: a kill pushes the pop, which releases the view at once with pop and burst.
    s.effects.calls.clear();
    s.container.Bus().Fire(sig::EntityViewKillSignal{board});
    EXPECT_EQ(s.View(board), nullptr);
    // The cell centre comes from the grid because the killed entity no longer has a view to ask.
    const Vector3 cell = s.grid.ConvertOffsetToWorldCoordinates({1, 1});
    EXPECT_EQ(s.effects.calls, (std::vector<std::string>{"pop at " + RecordingEffects::Point(cell), "burst [1,1]",
                                                         "score [1,1] at " + RecordingEffects::Point(cell)}));
}

TEST(ColoredBubbleView, ShotFlightsCases) {
    struct Case {
        const char* name;
        std::vector<Vector3> waypoints;  // the last is replaced by the landing cell's centre
        int bounces;
    };
    const Vector3 start{0.0f, -10.0f, 0.0f};
    // The bounces are the waypoints between the first and the last: five points give 3, two give
    // 0. In the last case the repeated start is such a middle point, so it counts as a bounce
    // although its leg has no length.
    const Case cases[] = {
        {"straight in: two waypoints, no bounce", {start, {0.3f, -1.2f, 0.0f}}, 0},
        {"three bounces", {start, {-4.0f, -7.0f, 0.0f}, {4.0f, -4.0f, 0.0f}, {-4.0f, -2.0f, 0.0f}, {0.4f, -1.1f, 0.0f}}, 3},
        {"a zero-length first leg", {start, start, {1.0f, -1.0f, 0.0f}}, 1},
    };
    for (const Case& c : cases) {
        ViewsScene s;
        const auto bubble = s.Entity<tags::ColoredBubbleTag>({0, 0});
        s.IntoLauncher(bubble, start);
        auto shot = s.Shot(bubble, {1, 2}, c.waypoints);
        // Keeps hold of the same waypoint list the signal carries, taken before the shot is fired,
        // so the change made to its last point can be seen from outside.
        const auto shared = shot.EntityShotModel.Waypoints;
        const Vector3 centre = s.grid.ConvertOffsetToWorldCoordinates({1, 2});
        std::vector<Vector3> path = c.waypoints;
        // The expected path must end at the cell centre before the legs are measured; measured to
        // the aimed point, the last leg would give a slightly different landing time.
        path.back() = centre;
        float seconds = 0.0f;
        for (const float leg : bs::views::general::ShotState::LegDurations(start, path)) seconds += leg;

        // The trace stamps its lines with frames counted from here, so it starts right before the
        // shot.
        s.StartTrace();
        s.container.Bus().Fire(shot);
        // The shared list already ends at the cell centre, for every holder of the model.
        EXPECT_EQ(shared->back(), centre) << c.name;
        // Two frames beyond the expected landing let a late or second hit show up in the trace.
        s.Frames(FrameOf(seconds) + 2);

        int sounds = 0, idles = 0, hits = 0;
        std::string hitLine;
        for (const std::string& line : s.trace) {
            sounds += line.find("sound fx_bubble_rack") != std::string::npos;
            idles += line.find("idle [0,0]") != std::string::npos;
            if (line.find(" hit ") != std::string::npos) {
                ++hits;
                hitLine = line;
            }
        }
        EXPECT_EQ(sounds, c.bounces) << c.name;
        EXPECT_EQ(idles, c.bounces) << c.name;
        EXPECT_EQ(hits, 1) << c.name;
        // The hit lands on the frame Σ legs / 50 falls in, at the cell centre.
        EXPECT_EQ(hitLine, std::to_string(FrameOf(seconds)) + " hit " + RecordingEffects::Point(centre)) << c.name;
        EXPECT_EQ(s.View(bubble)->GetTransform().Position(), centre) << c.name;
        EXPECT_EQ(s.View(bubble)->GetTransform().Parent(), &s.rack->GetTransform()) << c.name;
        // A layer without an index would give a negative number; the expected layer is then 0.
        EXPECT_EQ(s.View(bubble)->GetGameObject().Layer(),
                  std::max(0, kq::lib::utils::LayerUtils::IndexOf(kq::lib::utils::LayerUtils::Layers::BubbleInRack)))
            << c.name;
        // With a bounce the view idles from the first wall on; without, it waits in the shot state.
        EXPECT_EQ(s.Stack(bubble), c.bounces > 0 ? "InitState,IdleState,HopperInitState,IdleState"
                                                 : "InitState,IdleState,HopperInitState,ShotState")
            << c.name;
        EXPECT_EQ(kq::lib::rack::RackAnchors::LastRackImpact, centre) << c.name;
    }
}

TEST(ColoredBubbleView, ZeroLengthLegTakesNoTime) {
    // There is one leg per waypoint, the first measured from the start point. The second leg is 10
    // units long, and at 50 units per second that takes 0.2 s.
    const auto legs = bs::views::general::ShotState::LegDurations({1.0f, 1.0f, 0.0f}, {{1.0f, 1.0f, 0.0f}, {1.0f, 11.0f, 0.0f}});
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_EQ(legs[0], 0.0f);
    EXPECT_FLOAT_EQ(legs[1], 0.2f);
}

TEST(ColoredBubbleView, RotatorMovesCases) {
    ViewsScene s;
    const auto bubble = s.Entity<tags::ColoredBubbleTag>({1, 1});
    s.manager->CreateView(bubble);
    const Vector3 from = s.grid.ConvertOffsetToWorldCoordinates({1, 1});
    const Vector3 first = s.grid.ConvertOffsetToWorldCoordinates({2, 1});
    // A move to the new cell; a second move while it runs is dropped, the view ends at the first target.
    bubble->GetComponent<kq::lib::rack::components::PositionComponent>()->Offset = {2, 1};
    s.container.Bus().Fire(sig::EntityViewPositionChangedSignal{bubble, 0.5f, tween::Ease::Linear});
    EXPECT_EQ(s.Stack(bubble), "InitState,IdleState,PositionChangedState");
    // Six frames are 0.1 s of the 0.5 s move, so the second request comes while it runs. The 40
    // frames after it would be enough for that move to finish too, so a view at the first target
    // proves it was dropped.
    s.Frames(6);
    bubble->GetComponent<kq::lib::rack::components::PositionComponent>()->Offset = {3, 1};
    s.container.Bus().Fire(sig::EntityViewPositionChangedSignal{bubble, 0.5f, tween::Ease::Linear});
    s.Frames(40);
    EXPECT_EQ(s.View(bubble)->GetTransform().Position(), first);
    EXPECT_EQ(s.Stack(bubble), "InitState,IdleState");

    // A kill during a move stops it where the view stands and releases the view at once.
    const auto moving = s.Entity<tags::ColoredBubbleTag>({0, 3});
    // The raw pointer is kept because the lookup by entity gives null after the kill, while the
    // pooled object itself is still there to be read.
    bs::EntityViewBehaviour* view = s.manager->CreateEntityView(moving);
    const Vector3 start = view->GetTransform().Position();
    EXPECT_EQ(start, (Vector3{0.5f, -2.25f, 0.0f}));
    moving->GetComponent<kq::lib::rack::components::PositionComponent>()->Offset = {4, 3};
    s.container.Bus().Fire(sig::EntityViewPositionChangedSignal{moving, 1.0f, tween::Ease::Linear});
    // 15 frames are a quarter of the one-second move, so the view stands between the two cells
    // when the kill arrives.
    s.Frames(15);
    s.effects.calls.clear();
    s.container.Bus().Fire(sig::EntityViewKillSignal{moving});
    const Vector3 stoppedAt = view->GetTransform().Position();
    EXPECT_NE(stoppedAt, start);
    EXPECT_EQ(s.View(moving), nullptr);
    ASSERT_FALSE(s.effects.calls.empty());
    EXPECT_EQ(s.effects.calls.front(), "pop at " + RecordingEffects::Point(stoppedAt));
    s.Frames(60);
    EXPECT_EQ(view->GetTransform().Position(), stoppedAt);  // no leftover move writes into the pooled view
    (void)from;
}

TEST(ColoredBubbleView, DropFallsThenBurstsAndReleases) {
    ViewsScene s;
    const auto bubble = s.Entity<tags::ColoredBubbleTag>({2, 2});
    s.manager->CreateView(bubble);
    s.container.Bus().Fire(sig::EntityViewDropSignal{bubble});
    EXPECT_EQ(s.Stack(bubble), "InitState,IdleState,ColoredDropState");
    EXPECT_EQ(s.effects.calls, (std::vector<std::string>{"drop [2,2]"}));
    // Started after the drop signal, so the trace holds just what Finish causes. No frame runs in
    // between, which is why the release is stamped 0.
    s.StartTrace();
    s.effects.Finish();
    EXPECT_EQ(s.View(bubble), nullptr);
    EXPECT_EQ(s.effects.calls[1], "burst [2,2]");
    EXPECT_EQ(s.trace, (std::vector<std::string>{"0 destroy [2,2]"}));
}

TEST(ColoredBubbleView, PowerArrivalAndHiddenRendererAndTheLeftoverLaunch) {
    ViewsScene s;
    const auto bubble = s.Entity<tags::ColoredBubbleTag>({1, 0});
    s.manager->CreateView(bubble);
    s.container.Bus().Fire(sig::EntityViewDisableRendererSignal{bubble});
    EXPECT_FALSE(s.View(bubble)->MeshRenderer()->Enabled());
    EXPECT_EQ(s.Stack(bubble), "InitState,IdleState");
    s.container.Bus().Fire(sig::EntityViewSpawnGrulkPowerAddedSignal{bubble});
    EXPECT_EQ(s.Stack(bubble), "InitState,IdleState,AddGrulkPowerState");
    s.effects.Finish();
    EXPECT_EQ(s.Stack(bubble), "InitState,IdleState");

    const auto leftover = s.Entity<tags::ColoredBubbleTag>({0, 0});
    s.IntoLauncher(leftover, {0.0f, -9.0f, 0.0f});
    s.container.Bus().Fire(sig::EntityViewRemainingInHopperLaunchSignal{leftover});
    EXPECT_EQ(s.Stack(leftover), "InitState,IdleState,HopperInitState,RemainingInHopperLaunchState");
    // Forgets the launch's own calls, so the indices below count from the end of the effect.
    s.effects.calls.clear();
    s.effects.Finish();
    EXPECT_EQ(s.View(leftover), nullptr);
    ASSERT_GE(s.effects.calls.size(), 3u);
    EXPECT_EQ(s.effects.calls[0], "pop at (0.00, -9.00)");
    // rfind with position 0 matches at the very start or not at all, so this tests for the prefix
    // and leaves the rest of the line open.
    EXPECT_EQ(s.effects.calls[2].rfind("scoreText ", 0), 0u);
}

}  // namespace
