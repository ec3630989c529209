// The rotator rule: the turn of a cube offset, the search for the conveyor head, one rotator's turn
// in both directions, touching rotators handing entities over, and boards that must not turn.
#include <gtest/gtest.h>

#include <set>

#include "MotionFixture.hpp"
#include "board/systems/RotatorRingValidator.hpp"
#include "board/systems/RotatorSystem.hpp"
#include "platform/engine/Log.hpp"

namespace motiontest {
namespace {

using kq::lib::rack::RotatorRingValidator;
using kq::lib::rack::systems::RotatorSystem;
constexpr auto& kDirections = HexGridUtils::NEIGHBOUR_OFFSETS;  // 0 right, 1 UR, 2 UL, 3 L, 4 LL, 5 LR

Vector3Int CubeOf(int column, int row) { return HexGridUtils::ConvertToCubeCoordinates({column, row}); }

TEST(RotateOffsetVector, OneStepIsTheNextDirectionOnScreenAndSixStepsAreTheIdentity) {
    // CW on screen (rows grow downwards): right -> lower right -> lower left -> left ...
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(RotatorSystem::RotateOffsetVector(kDirections[i], Rotation::CW), kDirections[(i + 5) % 6]) << i;
        EXPECT_EQ(RotatorSystem::RotateOffsetVector(kDirections[i], Rotation::CCW), kDirections[(i + 1) % 6]) << i;
        EXPECT_EQ(RotatorSystem::RotateOffsetVector(kDirections[i], Rotation::None), kDirections[(i + 1) % 6]) << i;
    }
    for (const Vector3Int v : {Vector3Int{1, -1, 0}, Vector3Int{2, -1, -1}, Vector3Int{-3, 1, 2}, Vector3Int{}}) {
        for (const Rotation rotation : {Rotation::CW, Rotation::CCW, Rotation::None}) {
            Vector3Int turned = v;
            std::set<std::tuple<int, int, int>> seen;
            for (int step = 0; step < 6; ++step) {
                turned = RotatorSystem::RotateOffsetVector(turned, rotation);
                EXPECT_EQ(turned.x + turned.y + turned.z, 0);
                seen.insert({turned.x, turned.y, turned.z});
            }
            EXPECT_EQ(turned, v);
            EXPECT_EQ(seen.size(), v == Vector3Int{} ? 1u : 6u);
        }
    }
    EXPECT_EQ(RotatorSystem::Reverse(Rotation::CW), Rotation::CCW);
    EXPECT_EQ(RotatorSystem::Reverse(Rotation::CCW), Rotation::CW);
    EXPECT_EQ(RotatorSystem::Reverse(Rotation::None), Rotation::None);
}

TEST(RotatorSearch, FindEmptyOffsetTakesTheFirstRingCellWithoutARotatorInRingOrder) {
    // Ring order around (2,2): lower left (1,3), lower right (2,3), right (3,2), upper right (2,1),
    // upper left (1,1), left (1,2).
    struct Case {
        std::vector<std::string> picture;
        Vector3Int expected;
    };
    const std::vector<Case> cases = {
        {{". . . . .", ". . . .", ". . W . .", ". . . .", ". . . . ."}, kDirections[4]},
        {{". . . . .", ". . . .", ". . W . .", ". W . .", ". . . . ."}, kDirections[5]},
        {{". . . . .", ". . . .", ". . W 1 .", ". W W .", ". . . . ."}, kDirections[0]},
        {{". . . . .", ". W W .", ". . W W .", ". W W .", ". . . . ."}, kDirections[3]},
    };
    for (const Case& c : cases) {
        MotionBoard board(c.picture);
        RotatorSystem system(board.grid);
        EXPECT_EQ(system.FindEmptyOffset(board.At(2, 2)), c.expected) << c.picture[1] << " / " << c.picture[3];
    }
}

TEST(RotatorSearch, FindNeighbourRotatorSkipsTheStartingDirectionAndTurnsThroughTheOtherFive) {
    // Rotators at the right (3,2) and the upper left (1,1) of (2,2).
    MotionBoard board({". . . . .", ". W . .", ". . W W .", ". . . .", ". . . . ."});
    RotatorSystem system(board.grid);
    const auto center = board.At(2, 2);
    struct Case {
        Vector3Int lookup;
        Rotation rotation;
        Vector2Int expected;  // (-1, -1): none
    };
    const std::vector<Case> cases = {
        {kDirections[4], Rotation::CW, {1, 1}},    // from lower left: left, upper left
        {kDirections[4], Rotation::CCW, {3, 2}},   // from lower left: lower right, right
        {kDirections[0], Rotation::CW, {1, 1}},    // the right itself is never examined
        {kDirections[0], Rotation::CCW, {1, 1}},   // upper right, upper left
        {kDirections[2], Rotation::CW, {3, 2}},    // upper left skipped: upper right, right
    };
    for (const Case& c : cases) {
        const auto found = system.FindNeighbourRotator(center, c.lookup, c.rotation);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->OffsetPosition(), c.expected);
    }
    // A lone rotator, and one whose only rotator neighbour lies in the starting direction.
    MotionBoard lone({". . . . .", ". . . .", ". . W W .", ". . . .", ". . . . ."});
    RotatorSystem loneSystem(lone.grid);
    EXPECT_EQ(loneSystem.FindNeighbourRotator(lone.At(3, 2), kDirections[4], Rotation::CW), lone.At(2, 2));
    EXPECT_EQ(loneSystem.FindNeighbourRotator(lone.At(3, 2), kDirections[3], Rotation::CW), nullptr);
    EXPECT_EQ(loneSystem.FindNeighbourRotator(lone.At(3, 2), kDirections[3], Rotation::CCW), nullptr);
}

TEST(RotatorSearch, GetConveyorHeadWalksTheChainToItsFarEnd) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        Vector2Int start;
        Rotation rotation;
        Vector2Int head;
        Vector2Int startingCell;
    };
    const std::vector<Case> cases = {
        // A lone rotator is its own head and starts at its first ring cell (lower left).
        {"lone", {". . . . .", ". . . .", ". . W . .", ". . . .", ". . . . ."}, {2, 2}, Rotation::CW, {2, 2}, {1, 3}},
        // Touching exactly one other rotator: its own head, starting one step past that rotator
        // (CW: right -> lower right; CCW: right -> upper right).
        {"pair CW", {". . . . .", ". . . .", ". W W . .", ". . . .", ". . . . ."}, {1, 2}, Rotation::CW, {1, 2}, {1, 3}},
        {"pair CCW", {". . . . .", ". . . .", ". C C . .", ". . . .", ". . . . ."}, {1, 2}, Rotation::CCW, {1, 2}, {1, 1}},
        // A line of three: the middle one's head is the end the walk reaches; the ends are their own heads.
        {"line middle", {". . . . .", ". . . .", ". W W W .", ". . . .", ". . . . ."}, {2, 2}, Rotation::CW, {1, 2}, {1, 3}},
        {"line end", {". . . . .", ". . . .", ". W W W .", ". . . .", ". . . . ."}, {3, 2}, Rotation::CW, {3, 2}, {2, 1}},
        // A closed loop of three: the head is the rotator reached just before the start again.
        {"loop", {". . . . .", ". W . .", ". W W . .", ". . . .", ". . . . ."}, {1, 2}, Rotation::CW, {2, 2}, {2, 1}},
    };
    for (const Case& c : cases) {
        MotionBoard board(c.picture);
        RotatorSystem system(board.grid);
        Vector3Int startingCell;
        const auto head = system.GetConveyorHead(board.At(c.start.x, c.start.y), c.rotation, startingCell);
        ASSERT_NE(head, nullptr) << c.name;
        EXPECT_EQ(head->OffsetPosition(), c.head) << c.name;
        EXPECT_EQ(HexGridUtils::ConvertToOffsetCoordinates(startingCell), c.startingCell) << c.name;
    }
}

struct PassCase {
    const char* name;
    std::vector<std::string> before;
    std::vector<std::string> after;
    std::vector<std::string> reports;
};

TEST(RotatorSystemPass, ALoneRotatorMovesItsRingOneStepInItsDirection) {
    const std::vector<PassCase> cases = {
        {"CW",
         {". . . . .", ". 3 2 .", ". 4 W 1 .", ". . . .", ". . . . ."},
         {". . . . .", ". 4 3 .", ". . W 2 .", ". . 1 .", ". . . . ."},
         {" 1,1 2,1 3,2 2,3", " 2,2"}},
        {"CCW",
         {". . . . .", ". 3 2 .", ". 4 C 1 .", ". . . .", ". . . . ."},
         {". . . . .", ". 2 1 .", ". 3 C . .", ". 4 . .", ". . . . ."},
         {" 2,1 1,1 1,2 1,3", " 2,2"}},
        {"full ring CW",
         {". . . . .", ". 3 2 .", ". 4 W 1 .", ". 5 6 .", ". . . . ."},
         {". . . . .", ". 4 3 .", ". 5 W 2 .", ". 6 1 .", ". . . . ."},
         {" 1,2 1,1 2,1 3,2 2,3 1,3", " 2,2"}},
        {"nothing to move", {". . . . .", ". . . .", ". . W . .", ". . . .", ". . . . ."},
         {". . . . .", ". . . .", ". . W . .", ". . . .", ". . . . ."}, {}},
    };
    for (const PassCase& c : cases) {
        MotionBoard board(c.before);
        RotatorSystem system(board.grid);
        ReportLog log(system);
        system.Trigger();
        EXPECT_EQ(board.Picture(), c.after) << c.name;
        EXPECT_EQ(log.reports, c.reports) << c.name;
    }
}

TEST(RotatorSystemPass, WithoutSubscribersNothingIsReportedButTheRingStillTurns) {
    MotionBoard board({". . . . .", ". 3 2 .", ". 4 W 1 .", ". . . .", ". . . . ."});
    RotatorSystem system(board.grid);
    system.Trigger();
    EXPECT_EQ(board.Picture(), (std::vector<std::string>{". . . . .", ". 4 3 .", ". . W 2 .", ". . 1 .", ". . . . ."}));
}

TEST(RotatorSystemPass, TwoTouchingRotatorsTurnAsOneConveyorFromTheHeadFoundOnce) {
    MotionBoard board({". . . . . .", ". 1 2 . .", ". 6 W W 3 .", ". 5 4 . .", ". . . . . ."});
    RotatorSystem system(board.grid);
    ReportLog log(system);
    const auto first = board.At(2, 2);
    const auto second = board.At(3, 2);
    system.Trigger();

    // The first rotator scanned is its own head; the second turned through the hand-over and never
    // looked for a head of its own.
    auto& firstState = *first->GetComponent<RotatorComponent>();
    EXPECT_EQ(firstState.HeadRotator.lock(), first);
    EXPECT_EQ(HexGridUtils::ConvertToOffsetCoordinates(firstState.StartingCell), (Vector2Int{2, 3}));
    EXPECT_EQ(second->GetComponent<RotatorComponent>()->HeadRotator.lock(), nullptr);
    ASSERT_EQ(log.reports.size(), 2u);
    EXPECT_EQ(log.reports[1], " 2,2 3,2");
    EXPECT_EQ(system.TurnedRotators(), (std::vector<HexCellEntityPtr>{first, second}));
    EXPECT_EQ(board.EntityCount(), 8);  // nothing lost, nothing doubled
    EXPECT_TRUE(firstState.Incoming.empty());

    // The cached pair is used as it stands in later passes and never searched again: a starting cell
    // moved to the upper left stays there (a new search would give the lower right again).
    firstState.StartingCell = CubeOf(1, 1);
    system.Trigger();
    EXPECT_EQ(firstState.HeadRotator.lock(), first);
    EXPECT_EQ(HexGridUtils::ConvertToOffsetCoordinates(firstState.StartingCell), (Vector2Int{1, 1}));
    EXPECT_EQ(log.reports.size(), 4u);
    EXPECT_EQ(log.reports[3], " 2,2 3,2");
}

TEST(RotatorSystemPass, AChainOfThreeHandsEntitiesAlongOverSeveralPasses) {
    MotionBoard board({". . . . . . .", ". 1 2 3 . .", ". 6 W W W 4 .", ". 5 . . . .", ". . . . . . ."});
    RotatorSystem system(board.grid);
    ReportLog log(system);
    std::vector<std::vector<std::string>> pictures;
    for (int pass = 0; pass < 6; ++pass) {
        system.Trigger();
        pictures.push_back(board.Picture());
        // Every rotator of the chain turns once per pass, in one conveyor.
        EXPECT_EQ(system.TurnedRotators().size(), 3u) << pass;
        ASSERT_EQ(log.reports.size(), 2u * static_cast<std::size_t>(pass + 1)) << pass;
        EXPECT_EQ(log.reports.back(), " 2,2 3,2 4,2") << pass;
    }
    // Hand-overs to a rotator that has already turned wait in its Incoming until its next turn, so
    // between passes an entity may be on no cell; none is ever lost for good or doubled.
    EXPECT_EQ(board.EntityCount() + board.WaitingCount(), 9);
    // The whole chain turns like one belt round its three rings: the top moves right, the right end
    // down, the bottom left, the left end up.
    using Picture = std::vector<std::string>;
    EXPECT_EQ(pictures[0], (Picture{". . . . . . .", ". 6 1 2 3 .", ". 5 W W W . .", ". . . . 4 .", ". . . . . . ."}));
    EXPECT_EQ(pictures[1], (Picture{". . . . . . .", ". 5 6 1 2 .", ". . W W W 3 .", ". . . 4 . .", ". . . . . . ."}));
    EXPECT_EQ(pictures[5], (Picture{". . . . . . .", ". 4 . . . .", ". . W W W 5 .", ". 3 2 1 6 .", ". . . . . . ."}));
}

TEST(RotatorSystemPass, ARotatorSurroundedByRotatorsIsLoggedAndLeftAloneInsteadOfStoppingThePass) {
    // The centre (3,2) is surrounded; the six around it each have free cells.
    MotionBoard board({". . . . . . .", ". 1 W W . .", ". . W W W . .", ". . W W . .", ". . . . . . ."}, 0);
    engine::CaptureLogSink logs;
    RotatorSystem system(board.grid);
    ReportLog log(system);
    const auto centre = board.At(3, 2);
    // The centre is scanned before the lower rotators; force the scan to start with it.
    EXPECT_EQ(system.FindEmptyOffset(centre), std::nullopt);
    Vector3Int startingCell;
    EXPECT_EQ(system.GetConveyorHead(centre, Rotation::CW, startingCell), nullptr);
    EXPECT_TRUE(logs.Contains("Rotator entity at (2, -4, 2) surrounded by the rotator entities! This is spinning out "
                              "of control.",
                              engine::LogLevel::Error));
    EXPECT_NO_THROW(system.Trigger());
    EXPECT_EQ(board.EntityCount() + board.WaitingCount(), 8);
    EXPECT_EQ(RotatorRingValidator::Validate(board.grid).value_or(""),
              "Rotator entity at (3, 2) is surrounded by rotator entities; its ring needs a cell without a rotator.");
}

TEST(RotatorRingValidator, RefusesRingsOffTheBoardAndAcceptsSoundBoards) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        std::string error;  // empty: valid
    };
    const std::vector<Case> cases = {
        {"sound", {". . . . .", ". 1 . .", ". . W W .", ". . . .", ". . . . ."}, ""},
        {"no rotators", {"1 2 . . .", ". . . .", ". . . . .", ". . . .", ". . . . ."}, ""},
        {"left edge", {". . . . .", ". . . .", "W . . . .", ". . . .", ". . . . ."},
         "Rotator entity at (0, 2) has ring cells off the board; a rotator's six neighbour cells must lie on the board."},
        {"top row", {". . W . .", ". . . .", ". . . . .", ". . . .", ". . . . ."},
         "Rotator entity at (2, 0) has ring cells off the board; a rotator's six neighbour cells must lie on the board."},
        {"bottom row", {". . . . .", ". . . .", ". . . . .", ". . . .", ". . W . ."},
         "Rotator entity at (2, 4) has ring cells off the board; a rotator's six neighbour cells must lie on the board."},
        {"odd row right end", {". . . . .", ". . . .", ". . . . .", ". . . W", ". . . . ."},
         "Rotator entity at (3, 3) has ring cells off the board; a rotator's six neighbour cells must lie on the board."},
    };
    for (const Case& c : cases) {
        MotionBoard board(c.picture);
        EXPECT_EQ(RotatorRingValidator::Validate(board.grid).value_or(""), c.error) << c.name;
    }
}

}  // namespace
}  // namespace motiontest
