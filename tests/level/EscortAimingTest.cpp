#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/level/FakeEscortViews.hpp"
#include "tests/level/LevelStatesFixture.hpp"

namespace {

using namespace statestest;

// An escort level in play with the escort object standing on cell (2, 3).
class EscortAiming : public ::testing::Test {
protected:
    static constexpr Vector2Int kEscortCell{2, 3};

    EscortAiming() {
        escort.GetTransform().SetPosition(flow.board.grid.ConvertOffsetToWorldCoordinates(kEscortCell));
        flow.bus.Fire(s::EscortModeInitializedSignal{&escort, nullptr, nullptr});
        flow.ReachPlay();
    }
    // Touches down and drags up the board without lifting the finger; every aim predicts `landing`.
    void AimAt(Vector2Int landing) {
        flow.prediction.landing = landing;
        const int f = flow.Frame();
        flow.script.Down(f, flow.Aim({0.2f, 1.0f, 0.0f}, 2.0f));
        flow.script.Drag(f + 1, 6, flow.Aim({0.2f, 1.0f, 0.0f}, 4.0f));
        flow.RunFrames(8);
    }
    // Drags on to a new direction; the aims now predict `landing`.
    void DragTo(Vector2Int landing, Vector3 direction) {
        flow.prediction.landing = landing;
        const int f = flow.Frame();
        flow.script.Drag(f, 6, flow.Aim(direction, 4.0f));
        flow.RunFrames(7);
    }
    void Release() {
        flow.script.Up(flow.Frame());
        flow.RunFrames(2);
    }
    bool Ghost() const { return view.IsGhost(); }

    LevelFlow flow{Kind::Escort};
    engine::GameObject& escort = flow.launcher.scenes.CreateObject("Escort");
    bs::FakeEscortObjectView& view = escort.AddComponent<bs::FakeEscortObjectView>();
};

TEST_F(EscortAiming, GhostedExactlyWhileThePredictedCellIsTheEscortObjectsCell) {
    struct Case {
        Vector2Int landing;
        bool ghost;
    };
    const std::vector<Case> cases{{{2, 3}, true},  {{3, 3}, false}, {{1, 3}, false}, {{2, 2}, false},
                                  {{2, 4}, false}, {{2, 3}, true},  {{3, 2}, false}};
    AimAt({0, 0});
    ASSERT_TRUE(flow.IsCurrent(flow.aimingState));
    ASSERT_FALSE(flow.prediction.aims.empty());
    EXPECT_FALSE(Ghost());
    float x = 0.1f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.landing.x) + "," + std::to_string(c.landing.y));
        const std::size_t aims = flow.prediction.aims.size();
        x = -x;  // a new direction each time, so the state aims again
        DragTo(c.landing, {x * (1.0f + static_cast<float>(aims % 3)), 1.0f, 0.0f});
        ASSERT_GT(flow.prediction.aims.size(), aims);
        EXPECT_EQ(Ghost(), c.ghost);
    }
}

TEST_F(EscortAiming, LiftingTheFingerEndsTheGhostingWhetherItShootsOrCancels) {
    for (const bool shoots : {true, false}) {
        SCOPED_TRACE(shoots ? "shot" : "cancelled");
        AimAt(kEscortCell);
        ASSERT_TRUE(Ghost());
        // Dragged below the launcher the aim is given up; the object stays ghosted until the finger lifts.
        if (!shoots) {
            const int cancellations = flow.aimingCancelled;
            DragTo(kEscortCell, {0.3f, -1.0f, 0.0f});
            ASSERT_GT(flow.aimingCancelled, cancellations);
            EXPECT_TRUE(Ghost());
        }
        Release();
        EXPECT_FALSE(Ghost());
        if (shoots) {
            EXPECT_TRUE(flow.IsCurrent(flow.fly));
            flow.bus.Fire(s::BubbleHitRackSignal{});
        } else {
            EXPECT_TRUE(flow.IsCurrent(flow.interaction));
        }
        ASSERT_TRUE(flow.IsCurrent(flow.interaction)) << "ready for the next aim";
    }
}

}  // namespace
