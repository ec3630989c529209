/*
 * Checks the hex board model together with the coordinate helpers it relies on. Cells are
 * addressed by column and row or by cube coordinates, and placing an entity writes both forms into
 * its position component. The model also tracks its lowest row, which bounds cloning and walking,
 * and keeps counts of certain component classes so that MayHold can answer for the board. Those
 * counts must stay right when a component is changed on a placed entity without a call to the
 * model. Copies, whether deep or on write, must leave the source board and its entities as they
 * were.
 */
#include "board/grid/HexGridModel.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "BoardFixture.hpp"
#include "board/components/CounterComponent.hpp"
#include "board/components/GateComponent.hpp"
#include "board/components/RotatorComponent.hpp"
#include "board/components/SpawnerComponent.hpp"
#include "board/grid/HexGridUtils.hpp"

namespace {

using boardtest::Bubble;
using engine::Vector2Int;
using engine::Vector3Int;
using kq::lib::rack::HexGridModel;
using kq::lib::rack::HexGridUtils;
using kq::lib::rack::components::PositionComponent;
using kq::lib::rack::CountedComponent;
using kq::lib::rack::HexCellEntityPtr;
using kq::lib::rack::components::CounterComponent;
using kq::lib::rack::components::GateComponent;

// The pairs follow x = column - floor(row / 2), z = row, y = -x - z. For (-1, -3) the floor is -2,
// so x = 1 and y = 2. Division that truncates toward zero would give -1 and x = 0, which is why
// negative rows are in the table.
TEST(HexGridUtils, OffsetAndCubeConvertBothWaysIncludingNegativeRows) {
    struct Case {
        Vector2Int offset;
        Vector3Int cube;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0, 0}},   {{0, 1}, {0, -1, 1}},  {{3, 2}, {2, -4, 2}},  {{2, 3}, {1, -4, 3}},
        {{0, -1}, {1, 0, -1}}, {{4, -2}, {5, -3, -2}}, {{-1, -3}, {1, 2, -3}}, {{10, 29}, {-4, -25, 29}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexGridUtils::ConvertToCubeCoordinates(c.offset), c.cube) << c.offset;
        EXPECT_EQ(HexGridUtils::ConvertToOffsetCoordinates(c.cube), c.offset) << c.cube;
        // Cube coordinates must sum to zero; this guards the table itself against a mistyped
        // entry.
        EXPECT_EQ(c.cube.x + c.cube.y + c.cube.z, 0);
    }
}

TEST(HexGridUtils, DistanceAndNeighbourTable) {
    // Two steps, although the cells look diagonal: (1, 1) is cube (1, -2, 1), whose largest
    // component is 2. From an even row, the neighbours below lie in the same column and the one to
    // its left, as the next two lines show.
    EXPECT_EQ(HexGridUtils::Distance(Vector2Int{0, 0}, Vector2Int{1, 1}), 2);
    EXPECT_EQ(HexGridUtils::Distance(Vector2Int{0, 0}, Vector2Int{0, 1}), 1);
    EXPECT_EQ(HexGridUtils::Distance(Vector2Int{0, 0}, Vector2Int{-1, 1}), 1);
    EXPECT_EQ(HexGridUtils::Distance(Vector2Int{4, 2}, Vector2Int{3, 4}), 2);
    // Each direction is one step, and opposite directions cancel (0/3, 1/4, 2/5).
    for (int i = 0; i < 6; ++i) {
        // Measuring from the zero cube gives the length of the table entry itself.
        EXPECT_EQ(HexGridUtils::Distance(Vector3Int{}, HexGridUtils::NEIGHBOUR_OFFSETS[i]), 1);
        EXPECT_EQ(HexGridUtils::NEIGHBOUR_OFFSETS[i] + HexGridUtils::NEIGHBOUR_OFFSETS[(i + 3) % 6], Vector3Int{});
    }
    // Direction 0 is right, 4 lower left, 5 lower right (seen from an even row).
    const Vector3Int origin = HexGridUtils::ConvertToCubeCoordinates({2, 2});
    EXPECT_EQ(HexGridUtils::ConvertToOffsetCoordinates(origin + HexGridUtils::NEIGHBOUR_OFFSETS[0]), Vector2Int(3, 2));
    // Cell (2, 2) is cube (1, -3, 2) and direction 4 leads to (0, -3, 3), which is column 0 + 1 =
    // 1 in row 3. From an odd row the same direction keeps the column: (2, 3) leads to (2, 4).
    // Columns must therefore not be stepped by hand without looking at the row.
    EXPECT_EQ(HexGridUtils::ConvertToOffsetCoordinates(origin + HexGridUtils::NEIGHBOUR_OFFSETS[4]), Vector2Int(1, 3));
    EXPECT_EQ(HexGridUtils::ConvertToOffsetCoordinates(origin + HexGridUtils::NEIGHBOUR_OFFSETS[5]), Vector2Int(2, 3));
}

// The constructor takes rows before columns, while cells are written column first. Odd rows are
// one cell shorter, so with 11 columns, column 10 exists in rows 0, 2 and 4 but not in rows 1, 3
// and 5.
TEST(HexGridModel, BoundsOfElevenColumns) {
    const HexGridModel model(6, 11);
    struct Case {
        Vector2Int cell;
        bool inBounds;
    };
    const Case cases[] = {
        {{10, 0}, true}, {{10, 1}, false}, {{9, 1}, true}, {{0, 5}, true},  {{0, 6}, false},
        {{-1, 0}, false}, {{0, -1}, false}, {{11, 0}, false}, {{10, 4}, true}, {{10, 5}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model.IsInBounds(c.cell), c.inBounds) << c.cell;
        // The cube overload must agree with the offset one, including for cells outside the board,
        // where the conversion still yields coordinates.
        EXPECT_EQ(model.IsInBounds(HexGridUtils::ConvertToCubeCoordinates(c.cell)), c.inBounds) << c.cell;
    }
}

// A refused Set returns nullptr, the same as a successful Set into an empty cell, so the result
// alone does not tell a caller whether the entity was placed.
TEST(HexGridModel, SetOutOfBoundsChangesNothing) {
    HexGridModel model(4, 11);
    const auto entity = Bubble();
    EXPECT_EQ(model.Set(10, 1, entity), nullptr);
    EXPECT_EQ(model.Set(Vector2Int{0, 4}, entity), nullptr);
    // The bounds have to be checked before the entity is touched; otherwise it would carry a
    // position for a cell it never occupied.
    EXPECT_FALSE(entity->HasComponent<PositionComponent>());
    EXPECT_EQ(model.CurrentLowestRow(), 0);
    EXPECT_FALSE(model.Clear(10, 1));
    EXPECT_EQ(model.Get(10, 1), nullptr);
}

TEST(HexGridModel, SetReturnsThePreviousOccupantUntouched) {
    HexGridModel model(4, 11);
    const auto first = Bubble();
    const auto second = Bubble();
    EXPECT_EQ(model.Set(3, 2, first), nullptr);
    // Set supplies the position component and fills both coordinate forms, so they cannot disagree
    // after a placement.
    EXPECT_EQ(first->OffsetPosition(), Vector2Int(3, 2));
    EXPECT_EQ(first->CubePosition(), Vector3Int(2, -4, 2));
    EXPECT_EQ(model.CurrentLowestRow(), 2);

    EXPECT_EQ(model.Set(Vector2Int{3, 2}, second), first);
    EXPECT_EQ(model.Get(3, 2), second);
    // The displaced entity still names cell (3, 2), though second is there now. A position does
    // not prove that the entity is on the board; only Get on that cell does.
    EXPECT_EQ(first->OffsetPosition(), Vector2Int(3, 2));

    // Moving an entity does not empty its former cell; the position follows the last placement.
    EXPECT_EQ(model.Set(HexGridUtils::ConvertToCubeCoordinates({1, 1}), second), nullptr);
    EXPECT_EQ(model.Get(3, 2), second);
    EXPECT_EQ(second->OffsetPosition(), Vector2Int(1, 1));
    // The lowest row stays 2 because second still occupies (3, 2) as well as (1, 1). A caller that
    // means to move an entity has to clear its old cell itself.
    EXPECT_EQ(model.CurrentLowestRow(), 2);
}

// The lowest row is recomputed when a cell in that row is cleared, by looking upwards for a row
// that still holds something. Clears higher up leave it alone, and an empty board reports 0, the
// same as one with entities in row 0 only.
TEST(HexGridModel, LowestRowFollowsClearsOfTheLowestRowOnly) {
    // Entities in rows 0, 2 and 4.
    auto make = [] {
        auto model = std::make_unique<HexGridModel>(6, 11);
        model->Set(0, 0, Bubble());
        model->Set(5, 2, Bubble());
        model->Set(7, 4, Bubble());
        return model;
    };
    auto model = make();
    EXPECT_EQ(model->CurrentLowestRow(), 4);
    model->Clear(5, 2);
    EXPECT_EQ(model->CurrentLowestRow(), 4) << "clearing above the lowest row changes nothing";
    model->Clear(7, 4);
    // Row 2 was emptied earlier without moving the value, so the scan has to pass rows 4, 3, 2 and
    // 1 before it settles on 0.
    EXPECT_EQ(model->CurrentLowestRow(), 0) << "only row 0 is left, and the scan stops at row 1";

    model = make();
    model->Clear(7, 4);
    EXPECT_EQ(model->CurrentLowestRow(), 2);
    model->Clear(0, 2);  // an empty cell of the lowest row still rescans
    EXPECT_EQ(model->CurrentLowestRow(), 2);

    model->ClearAll();
    EXPECT_EQ(model->CurrentLowestRow(), 0);
    EXPECT_EQ(model->Get(0, 0), nullptr);
}

// Both copy modes must look the same from outside: same size, same lowest row, separate entities.
// They differ in when the components are duplicated, which is why the checks on positions run for
// each mode.
TEST(HexGridModel, CloneCopiesRowsUpToTheLowestRowDeeply) {
    for (const HexGridModel::EntityCopy mode : {HexGridModel::EntityCopy::Deep, HexGridModel::EntityCopy::OnWrite}) {
        SCOPED_TRACE(mode == HexGridModel::EntityCopy::Deep ? "deep" : "on write");
        HexGridModel model(6, 5);
        const auto top = Bubble();
        model.Set(1, 0, top);
        const auto middle = Bubble();
        model.Set(2, 3, middle);
        model.Set(0, 5, Bubble());
        model.SetCurrentLowestRow(3);  // lowered by hand: row 5 falls out of the copy

        const auto copy = model.Clone(mode);
        EXPECT_EQ(copy->Rows(), 6);
        EXPECT_EQ(copy->Columns(), 5);
        EXPECT_EQ(copy->CurrentLowestRow(), 3);
        // The copy still has six rows; row 5 exists in it but is empty, because copying ended at
        // the lowest row set above.
        EXPECT_EQ(copy->Get(0, 5), nullptr);
        ASSERT_NE(copy->Get(1, 0), nullptr);
        EXPECT_NE(copy->Get(1, 0), top);
        EXPECT_EQ(copy->Get(1, 0)->OffsetPosition(), Vector2Int(1, 0));
        EXPECT_NE(copy->Get(1, 0)->Position(), top->Position());

        // The copy's entity moved to another cell names that cell; the original keeps its own.
        const auto moved = copy->Get(2, 3);
        ASSERT_NE(moved, nullptr);
        // Set writes the new cell into the entity's position. In the on-write copy that component
        // may still be borrowed, so it has to become the copy's own first, or middle would report
        // (3, 2) as well.
        copy->Set(3, 2, moved);
        EXPECT_EQ(moved->OffsetPosition(), Vector2Int(3, 2));
        EXPECT_EQ(moved->CubePosition(), HexGridUtils::ConvertToCubeCoordinates({3, 2}));
        EXPECT_EQ(middle->OffsetPosition(), Vector2Int(2, 3));

        copy->Clear(1, 0);
        EXPECT_EQ(model.Get(1, 0), top);
    }
}

// At the start the lowest row is 1. Placing an entity at (2, 3) during row 0 moves it to 3, so the
// walk goes on through the empty row 2 and reaches the new entity. A limit fixed at the start
// would end the walk after (1, 1).
TEST(HexGridModel, GetEntitiesRereadsTheLowestRowBeforeEachRow) {
    HexGridModel model(6, 4);
    model.Set(0, 0, Bubble());
    model.Set(1, 1, Bubble());
    std::vector<Vector2Int> seen;
    for (const auto& entity : model.GetEntities(0)) {
        seen.push_back(entity->OffsetPosition());
        if (seen.size() == 1) {
            model.Set(2, 3, Bubble());  // deepens the board while the walk is in row 0
        }
    }
    EXPECT_EQ(seen, (std::vector<Vector2Int>{{0, 0}, {1, 1}, {2, 3}}));
    // The argument is the first row of the walk, so the entities in rows 0 and 1 are left out.
    EXPECT_EQ(boardtest::Cells(model.GetEntities(2)), (std::vector<Vector2Int>{{2, 3}}));
}

// The counts behind MayHold: each step changes the board one way and names what it must then answer
// for counters and gates. A count that lags a change would make the counter and gate rules skip
// entities they must update (or walk boards that hold none).
TEST(HexGridModel, MayHoldFollowsPlacementsAndComponentsChangedInPlace) {
    // The steps share one board and build on each other, so they cannot be reordered or run alone.
    // Some call the model; others change a placed entity behind its back, and the answer must
    // follow in both cases.
    HexGridModel model(4, 11);
    const HexCellEntityPtr gate = Bubble();
    gate->AddComponent<GateComponent>();
    const HexCellEntityPtr counter = Bubble();
    counter->AddComponent<CounterComponent>();
    const HexCellEntityPtr plain = Bubble();
    struct Step {
        const char* what;
        std::function<void()> change;
        bool counters;
        bool gates;
    };
    // The gate stands in two cells for a while, so emptying (1, 0) must not turn the answer to
    // false. Only when the counter overwrites (2, 0) is the last gate gone.
    const std::vector<Step> steps = {
        {"an empty model", [] {}, false, false},
        {"a plain bubble placed", [&] { model.Set(0, 0, plain); }, false, false},
        {"a gate placed", [&] { model.Set(1, 0, gate); }, false, true},
        {"the same gate in a second cell", [&] { model.Set(2, 0, gate); }, false, true},
        {"one of its cells emptied", [&] { model.Clear(1, 0); }, false, true},
        {"its other cell overwritten by a counter", [&] { model.Set(2, 0, counter); }, true, false},
        {"a gate added to the placed plain bubble", [&] { plain->AddComponent<GateComponent>(); }, true, true},
        {"the counter removed in place", [&] { counter->RemoveComponent<CounterComponent>(); }, false, true},
        {"the counter's cell emptied", [&] { model.Clear(2, 0); }, false, true},
        {"the gate removed in place", [&] { plain->RemoveComponent<GateComponent>(); }, false, false},
        {"a counter placed below the lowest row by hand", [&] {
             // The entity lost its counter in an earlier step, so it is placed plain and given a
             // new one in place. Pulling the lowest row back to 0 then leaves it in row 3, below
             // the limit, and the answer must still be true.
             model.Set(5, 3, counter);
             counter->AddComponent<CounterComponent>();
             model.SetCurrentLowestRow(0);
         }, true, false},
        {"everything emptied", [&] { model.ClearAll(); }, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Asked twice: the first answer may count again, the second reads the counts it left.
        for (int ask = 0; ask < 2; ++ask) {
            EXPECT_EQ(model.MayHold(CountedComponent::Counter), step.counters);
            EXPECT_EQ(model.MayHold(CountedComponent::Gate), step.gates);
        }
    }
}

// The gate is added before the entity is placed, so it reaches the counts through Set and not
// through a change in place.
HexCellEntityPtr GateBubble() {
    HexCellEntityPtr gate = Bubble();
    gate->AddComponent<GateComponent>();
    return gate;
}

// A clone needs counts of its own that match its content from the start and then follow its own
// changes. With only one gate on the board, clearing its cell in the copy must turn the copy's
// answer to false while the source's stays true.
TEST(HexGridModel, CopiesCountWhatTheyHold) {
    HexGridModel model(4, 11);
    model.Set(3, 1, GateBubble());
    model.Set(4, 1, Bubble());
    for (const HexGridModel::EntityCopy mode : {HexGridModel::EntityCopy::Deep, HexGridModel::EntityCopy::OnWrite}) {
        SCOPED_TRACE(mode == HexGridModel::EntityCopy::Deep ? "deep" : "on write");
        const auto copy = model.Clone(mode);
        EXPECT_TRUE(copy->MayHold(CountedComponent::Gate));
        EXPECT_FALSE(copy->MayHold(CountedComponent::Counter));
        copy->Clear(3, 1);
        EXPECT_FALSE(copy->MayHold(CountedComponent::Gate)) << "the copy's own cell emptied";
        EXPECT_TRUE(model.MayHold(CountedComponent::Gate)) << "the original keeps its gate";
    }
}

// CopyOf fills an existing model instead of making a new one, so beyond what Clone must do it has
// to let go of the old entities, rebuild the counts and report the change.
TEST(HexGridModel, CopyOfRefillsAModelOfTheSameSizeInPlace) {
    HexGridModel source(6, 5);
    const HexCellEntityPtr gate = GateBubble();
    source.Set(1, 0, gate);
    source.Set(2, 3, Bubble());
    source.Set(0, 5, Bubble());
    source.SetCurrentLowestRow(3);  // row 5 falls out of the copy, as with Clone

    for (const HexGridModel::EntityCopy mode : {HexGridModel::EntityCopy::Deep, HexGridModel::EntityCopy::OnWrite}) {
        SCOPED_TRACE(mode == HexGridModel::EntityCopy::Deep ? "deep" : "on write");
        HexGridModel target(6, 5);
        HexCellEntityPtr old = Bubble();
        old->AddComponent<CounterComponent>();
        // The weak pointer watches the entity without keeping it alive. Moving old into Set on the
        // next line gives up the test's own reference, so expiry then depends on the model alone.
        const std::weak_ptr<kq::lib::rack::HexCellEntity> oldAlive = old;
        target.Set(4, 4, std::move(old));
        // This cell is filled in the source too, so the copy has to replace an occupant here,
        // while (4, 4) has to be emptied.
        target.Set(2, 3, Bubble());
        const std::uint64_t before = target.ChangeCount();

        ASSERT_TRUE(target.CopyOf(source, mode));
        EXPECT_TRUE(oldAlive.expired()) << "the entities the model held are let go";
        EXPECT_EQ(target.Get(4, 4), nullptr);
        EXPECT_EQ(target.Get(0, 5), nullptr);
        // The target's own lowest row was 4; the value must come from the source, not be the
        // larger of the two.
        EXPECT_EQ(target.CurrentLowestRow(), 3);
        // Anyone who remembered the earlier count must be able to tell that the content has
        // changed. The new value only has to differ, so no particular step is expected.
        EXPECT_NE(target.ChangeCount(), before);
        for (const Vector2Int cell : {Vector2Int{1, 0}, Vector2Int{2, 3}}) {
            const HexCellEntityPtr copied = target.Get(cell);
            ASSERT_NE(copied, nullptr);
            EXPECT_NE(copied, source.Get(cell));
            EXPECT_EQ(copied->OffsetPosition(), cell);
            EXPECT_EQ(copied->CubePosition(), HexGridUtils::ConvertToCubeCoordinates(cell));
        }
        EXPECT_TRUE(target.MayHold(CountedComponent::Gate));
        EXPECT_FALSE(target.MayHold(CountedComponent::Counter)) << "the old counter is no longer counted";
        // Removing the only gate checks that the counts were rebuilt exactly; a leftover from the
        // previous content would keep the answer true.
        target.Clear(1, 0);
        EXPECT_FALSE(target.MayHold(CountedComponent::Gate));
        EXPECT_EQ(source.Get(1, 0), gate);
        EXPECT_TRUE(source.MayHold(CountedComponent::Gate));
    }

    // Another size or the model itself: refused, nothing changed.
    HexGridModel other(5, 5);
    // The column counts match and only the rows differ, 5 against 6, which is already enough for a
    // refusal. The bubble shows that the refusal comes before anything is emptied.
    other.Set(0, 0, Bubble());
    EXPECT_FALSE(other.CopyOf(source, HexGridModel::EntityCopy::Deep));
    EXPECT_NE(other.Get(0, 0), nullptr);
    const std::uint64_t stamp = source.ChangeCount();
    // Source and target are the same board here, so letting go of the target's entities first
    // would lose the content to be copied. The unchanged count shows that the call stops before
    // any change.
    EXPECT_FALSE(source.CopyOf(source, HexGridModel::EntityCopy::Deep));
    EXPECT_EQ(source.Get(1, 0), gate);
    EXPECT_EQ(source.ChangeCount(), stamp);
}

// Each counted class answers for itself alone, and an entity holding several is counted under each.
TEST(HexGridModel, EachCountedClassIsCountedOnItsOwn) {
    using kq::lib::rack::components::RotatorComponent;
    using kq::lib::rack::components::SpawnerComponent;
    // The lambdas take a generic parameter, so the type of e depends on a template argument and
    // the calls need the template keyword to parse.
    const std::vector<std::pair<CountedComponent, std::function<void(kq::lib::rack::HexCellEntity&)>>> kinds = {
        {CountedComponent::Counter, [](auto& e) { e.template AddComponent<CounterComponent>(); }},
        {CountedComponent::Gate, [](auto& e) { e.template AddComponent<GateComponent>(); }},
        {CountedComponent::Rotator, [](auto& e) { e.template AddComponent<RotatorComponent>(); }},
        {CountedComponent::Spawner, [](auto& e) { e.template AddComponent<SpawnerComponent>(); }},
    };
    for (const auto& [kind, add] : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        HexGridModel model(3, 11);
        const HexCellEntityPtr entity = Bubble();
        add(*entity);
        model.Set(2, 1, entity);
        // One entity with one counted class is checked against all four, so a count booked under
        // the wrong class shows up as a true answer for another.
        for (const auto& [other, unused] : kinds) EXPECT_EQ(model.MayHold(other), other == kind);
        model.Clear(2, 1);
        EXPECT_FALSE(model.MayHold(kind));
    }
    HexGridModel model(3, 11);
    const HexCellEntityPtr every = Bubble();
    // One entity now carries all four classes, so counting must not stop at the first one it
    // finds.
    for (const auto& [kind, add] : kinds) add(*every);
    model.Set(0, 0, every);
    for (const auto& [kind, unused] : kinds) EXPECT_TRUE(model.MayHold(kind));
}

}  // namespace
