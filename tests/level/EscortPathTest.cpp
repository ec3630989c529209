#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/signals/EscortModeCharacterPositionChangedSignal.hpp"
#include "board/systems/EntityCleanupSystem.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/escort/EscortModeCharacterVfxManager.hpp"
#include "level/signals/DestroyViewSignal.hpp"
#include "level/signals/EscortModeInitializedSignal.hpp"
#include "level/signals/EscortObjectMovementSignal.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "tests/level/LevelFixture.hpp"

namespace {

namespace s = kq::lib::bubbleshooter::signals;
using engine::Vector2Int;
using kq::qb::bubbleshooter::EscortModeCharacterVfxManager;
using Cells = std::vector<Vector2Int>;

class FakeRackAnimations final : public kq::qb::bubbleshooter::IRackAnimationsManager {
public:
    ::input::Event<>& RackAnimationStarted() override { return started; }
    ::input::Event<>& RackAnimationFinished() override { return finished; }
    ::input::Event<> started;
    ::input::Event<> finished;
};

// A board of five columns drawn row by row from the top: 'o' a bubble, '.' an empty cell (odd
// rows are one cell shorter). The escort object stands on `start`.
class EscortPath : public ::testing::Test {
protected:
    static bool Declare(di::SignalBus& bus) {
        bus.DeclareSignal<s::EscortModeInitializedSignal>();
        bus.DeclareSignal<s::EscortObjectMovementSignal>();
        bus.DeclareSignal<s::DestroyViewSignal>();
        bus.DeclareSignal<kq::qb::level::EscortModeCharacterPositionChangedSignal>();
        return true;
    }

    EscortPath() {
        bus.Subscribe<s::EscortObjectMovementSignal>(this, &EscortPath::OnMovement);
        bus.Subscribe<kq::qb::level::EscortModeCharacterPositionChangedSignal>(this, &EscortPath::OnPosition);
        scenes.RegisterScene("Level", 0, [](engine::Scene) {});
        scenes.LoadScene("Level");
        loop.RunFrame();
    }

    void Draw(const std::vector<std::string>& rows) {
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            for (int column = 0; column < static_cast<int>(rows[static_cast<std::size_t>(row)].size()); ++column) {
                const char c = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
                if (c == 'o') board.Put({column, row});
            }
        }
    }

    // A fresh board of six rows, nothing heard yet, the escort object on `start`.
    void NewLevel(const std::vector<std::string>& rows, Vector2Int start) {
        board.grid.CreateHexGrid(5);
        Draw(rows);
        movements.clear();
        positions.clear();
        Start(start);
    }
    void Start(Vector2Int cell) { StartAt(board.grid.ConvertOffsetToWorldCoordinates(cell)); }
    void StartAt(engine::Vector3 world) {
        auto& escort = scenes.CreateObject("EscortObject");
        escort.GetTransform().SetPosition(world);
        bus.Fire(s::EscortModeInitializedSignal{&escort, nullptr, nullptr});
    }
    // A shot's board animations: started, then finished.
    void Shot() {
        rack.started.Invoke();
        rack.finished.Invoke();
    }
    void OnMovement(const s::EscortObjectMovementSignal& m) {
        movements.push_back(m.CellWaypoints);
        for (std::size_t i = 0; i < m.CellWaypoints.size(); ++i) {
            EXPECT_EQ(m.Waypoints[i], board.grid.ConvertOffsetToWorldCoordinates(m.CellWaypoints[i]));
        }
    }
    void OnPosition(const kq::qb::level::EscortModeCharacterPositionChangedSignal& p) { positions.push_back(p.Position); }

    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    di::SignalBus bus;
    bool declared = Declare(bus);
    leveltest::Board board{6};
    FakeRackAnimations rack;
    kq::qb::bubbleshooter::CameraRigManager camera{board.configuration, board.grid};
    EscortModeCharacterVfxManager manager{bus, board.grid, rack, camera};
    std::vector<Cells> movements;
    Cells positions;
};

struct TargetCase {
    const char* name;
    std::vector<std::string> rows;
    Vector2Int start;
    Cells path;  // expected steps, the last one the new cell
};

TEST_F(EscortPath, GoesToTheNearestCellOfTheHighestReachableRowAlongTheRebuiltPath) {
    const TargetCase cases[] = {
        // (0, 2) is 4 away by the left, (3, 2) 3 away: the nearer one wins although its column is higher.
        {"nearer beats lower column",
         {"ooooo", "oooo", ".oo.o", ".o.o", "...oo", "oooo"}, {2, 4}, {{2, 3}, {3, 2}}},
        // (1, 2) and (3, 2) are both 3 away: the lower column wins.
        {"tie keeps the lower column",
         {"ooooo", "oooo", "o.o.o", "o..o", "oo.oo", "oooo"}, {2, 4}, {{1, 3}, {1, 2}}},
        // A winding way up to row 0.
        {"long path",
         {"o.ooo", "o.oo", "oo.oo", "oo.o", "oo.oo", "oooo"}, {2, 4}, {{2, 3}, {2, 2}, {1, 1}, {1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewLevel(c.rows, c.start);
        Shot();
        EXPECT_EQ(manager.CharacterPosition(), c.path.back());
        EXPECT_EQ(positions, (Cells{c.path.back()}));
        EXPECT_EQ(movements, (std::vector<Cells>{c.path}));
    }
}

TEST_F(EscortPath, AShotOpeningNoWayUpKeepsTheCellAndSignalsNothing) {
    Draw({"ooooo", "oooo", "ooooo", "oooo", "oo.oo", "oooo"});
    Start({2, 4});
    Shot();
    EXPECT_EQ(manager.CharacterPosition(), (Vector2Int{2, 4}));
    EXPECT_TRUE(positions.empty());
    EXPECT_TRUE(movements.empty());
}

TEST_F(EscortPath, EachShotThatOpensAWayMovesTheCellOnceWithOneSignal) {
    Draw({"ooooo", "oooo", "oo.oo", "oooo", "oo.oo", "oooo"});
    Start({2, 4});
    Shot();  // walled in
    board.grid.ClearCoordinate(Vector2Int{2, 3});
    Shot();  // (2, 3) popped: up to (2, 2)
    Shot();  // nothing new
    board.grid.ClearCoordinate(Vector2Int{1, 1});
    board.grid.ClearCoordinate(Vector2Int{1, 0});
    Shot();
    EXPECT_EQ(positions, (Cells{{2, 2}, {1, 0}}));
    EXPECT_EQ(movements, (std::vector<Cells>{{{2, 3}, {2, 2}}, {{1, 1}, {1, 0}}}));
}

TEST_F(EscortPath, TheSearchGoesNoLowerThanTheLowestRowPlusOneUnlessTheCharacterIsLower) {
    struct Case {
        int lowestRow;
        Vector2Int start;
        int limit;
    };
    for (const Case c : {Case{1, {2, 0}, 2}, Case{0, {2, 4}, 4}, Case{2, {2, 2}, 3}}) {
        SCOPED_TRACE(c.limit);
        board.grid.CreateHexGrid(7);
        board.FillRow(0);
        for (int row = 1; row <= c.lowestRow; ++row) board.Put({0, row});
        board.grid.ClearCoordinate(c.start);
        ASSERT_EQ(board.grid.CurrentLowestRow(), c.lowestRow);
        manager.FillGridWithMovePoints(c.start);
        EXPECT_GT(manager.Distance({3, c.limit}), 0);
        EXPECT_EQ(manager.Distance({3, c.limit + 1}), 0);
    }
}

TEST_F(EscortPath, ABubbleInTheCharactersCellMakesTheViewStepAsideAlongTheFirstFreeAxis) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Vector2Int start;
        Vector2Int aside;
    };
    // The bubble landed in the start cell; every other cell not drawn empty holds a bubble.
    const Case cases[] = {
        {"left before right", {"ooooo", "oooo", "ooooo", "oooo", "o...o", "oooo"}, {2, 4}, {1, 4}},
        {"upper left first", {"ooooo", "oooo", "ooooo", "o..o", "oo.oo", "oooo"}, {2, 4}, {1, 3}},
        {"upper right before right", {"ooooo", "oooo", "ooooo", "oo.o", "oo..o", "oooo"}, {2, 4}, {2, 3}},
        {"lower right before lower left", {"ooooo", "oooo", "ooooo", "oooo", "oo.oo", "o..o"}, {2, 4}, {2, 5}},
        {"distance 1 before distance 2", {"ooooo", "oooo", "ooooo", "oooo", ".o.oo", "o.oo"}, {2, 4}, {1, 5}},
        {"distance 2 along the left", {"ooooo", "oooo", "ooooo", "oooo", ".o.oo", "oooo"}, {2, 4}, {0, 4}},
        // At the left edge the cells off the board are no way out: the first free one is 4 to the right.
        {"left edge", {"ooooo", "oooo", "ooooo", "oooo", ".ooo.", "oooo"}, {0, 4}, {4, 4}},
        {"nowhere free keeps the cell", {"ooooo", "oooo", "ooooo", "oooo", ".oooo", "oooo"}, {0, 4}, {0, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewLevel(c.rows, c.start);
        board.Put(c.start);  // the shot's bubble lands on the character
        rack.started.Invoke();
        EXPECT_TRUE(movements.empty());  // the view waits for the board animations
        rack.finished.Invoke();
        // The step aside comes first; a free cell above may then also open a way up.
        ASSERT_EQ(movements.size(), 1u);
        EXPECT_EQ(movements[0].front(), c.aside);
        if (c.aside.y >= c.start.y) {
            EXPECT_EQ(movements[0].size(), 1u);
            EXPECT_EQ(manager.CharacterPosition(), c.start);  // only the view stepped aside
            EXPECT_TRUE(positions.empty());
        }
    }
}

TEST_F(EscortPath, StepsWaitAtACellWhoseBubbleIsStillAnimatingAndGoOnInOneSignal) {
    Draw({"o.ooo", "o.oo", "oo.oo", "oo.o", "oo.oo", "oooo"});
    Start({2, 4});
    // This shot removed the bubbles of (2, 2) and (1, 0): the model is already empty there.
    auto first = board.Put({2, 2});
    auto second = board.Put({1, 0});
    auto stray = board.Put({1, 0}, leveltest::Bubble());  // a later report for the same cell loses
    board.grid.ClearCoordinate(Vector2Int{2, 2});
    board.grid.ClearCoordinate(Vector2Int{1, 0});
    const auto cleanup = kq::lib::registry::TypeIdOf<kq::lib::rack::systems::EntityCleanupSystem>();
    manager.ProcessSystemResolveSignal(kq::lib::registry::TypeIdOf<int>(), {first});  // not the cleanup: ignored
    manager.ProcessSystemResolveSignal(cleanup, {second});
    manager.ProcessSystemResolveSignal(cleanup, {first, stray});

    rack.started.Invoke();
    EXPECT_EQ(positions, (Cells{{1, 0}}));  // the logical cell moves at once
    rack.finished.Invoke();
    EXPECT_EQ(movements, (std::vector<Cells>{{{2, 3}}}));
    EXPECT_TRUE(manager.AwaitingForPathToClear());

    bus.Fire(s::DestroyViewSignal{stray});   // not on the path
    bus.Fire(s::DestroyViewSignal{second});  // on the path, but not the first waiting step
    camera.RowUpdated.Invoke(3);             // the camera passing a row sends what is free: nothing yet
    EXPECT_EQ(movements.size(), 1u);
    bus.Fire(s::DestroyViewSignal{first});
    EXPECT_EQ(movements, (std::vector<Cells>{{{2, 3}}, {{2, 2}, {1, 1}, {1, 0}}}));
    EXPECT_FALSE(manager.AwaitingForPathToClear());
}

TEST_F(EscortPath, AnEscortObjectOffTheBoardIsLoggedAndItsCellClamped) {
    engine::CaptureLogSink log;
    Draw({"ooooo", "oooo", "ooooo", "oooo", "oooo.", "oooo"});
    StartAt(board.grid.ConvertOffsetToWorldCoordinates({7, 4}));
    EXPECT_TRUE(log.Contains("outside the grid", engine::LogLevel::Error));
    EXPECT_EQ(manager.CharacterPosition(), (Vector2Int{4, 4}));
    Shot();  // searches from the clamped cell without leaving the map
    EXPECT_TRUE(positions.empty());
}

TEST_F(EscortPath, IdleUntilTheEscortModeStarts) {
    Draw({"o.ooo", "o.oo", "oo.oo", "oo.o", "oo.oo", "oooo"});
    Shot();
    camera.RowUpdated.Invoke(2);
    EXPECT_TRUE(positions.empty());
    EXPECT_TRUE(movements.empty());
    EXPECT_FALSE(manager.Started());
}

}  // namespace
