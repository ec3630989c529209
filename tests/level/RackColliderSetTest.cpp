#include "level/shot/RackColliderSet.hpp"

#include <gtest/gtest.h>

#include <string>

#include "LevelFixture.hpp"

namespace {

using engine::Vector2;
using leveltest::Board;
using leveltest::Bubble;
using physics2d::Box;
using physics2d::Circle;

Box BoxOf(const Board& board, const std::string& name) {
    const auto id = board.colliders.Border(name);
    EXPECT_TRUE(id.has_value()) << name;
    return id ? std::get<Box>(*board.colliders.World().GetShape(*id)) : Box{};
}

// The borders stand where the board's views put them: the ceiling half a cell above row 0 spanning the
// rack and 0.25 on each side, the walls' inner faces on the outer edges of the first and last column,
// reaching down to world height h/2.
TEST(RackColliderSet, BordersUnderTheRackAnchor) {
    Board board;
    board.colliders.Synchronise();
    // Cell (0, 0) at (-2, 8.75); the rack is 5 wide.
    const Box top = BoxOf(board, "ColliderTop");
    EXPECT_EQ(top.center, (Vector2{-2.0f + 2.0f, 8.75f + 0.5f}));
    EXPECT_EQ(top.size, (Vector2{5.5f, 0.25f}));
    const Box left = BoxOf(board, "ColliderLeft");
    EXPECT_EQ(left.size, (Vector2{0.25f, 8.75f}));
    EXPECT_FLOAT_EQ(left.center.x + left.size.x / 2, -2.5f);        // inner face on column 0's left edge
    EXPECT_FLOAT_EQ(left.center.y - left.size.y / 2, 0.5f);         // bottom at h/2
    EXPECT_FLOAT_EQ(left.center.y + left.size.y / 2, 8.75f + 0.5f);  // top half a cell above row 0
    const Box right = BoxOf(board, "ColliderRight");
    EXPECT_FLOAT_EQ(right.center.x - right.size.x / 2, 2.5f);  // inner face on column 4's right edge
    EXPECT_EQ(right.center.y, left.center.y);
    for (const char* name : {"ColliderTop", "ColliderLeft", "ColliderRight"}) {
        EXPECT_EQ(board.colliders.World().GetLayer(*board.colliders.Border(name)), leveltest::kBorderLayer);
    }
}

// Circles follow the model: spawns and removals between casts are seen at the next Synchronise, and
// nothing is rebuilt while the grid is unchanged.
TEST(RackColliderSet, CirclesFollowTheGridModel) {
    Board board;
    board.Put({1, 0});
    board.Put({2, 1});
    board.colliders.Synchronise();
    EXPECT_EQ(board.colliders.World().Count(), 3u + 2u);

    const auto hit = board.colliders.World().CircleCast({-0.5f, 0.0f}, 0.1f, {0.0f, 1.0f});
    ASSERT_TRUE(hit.has_value());
    const auto info = board.colliders.Describe(hit->collider);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->Cell, (engine::Vector2Int{1, 0}));
    EXPECT_EQ(info->Name, "Entity_1_0");
    EXPECT_EQ(info->Position, (engine::Vector3{-1.0f, 8.75f, 0.0f}));
    EXPECT_EQ(hit->layer, leveltest::kEntitiesLayer);
    EXPECT_EQ(std::get<Circle>(*board.colliders.World().GetShape(hit->collider)).radius, 0.5f);

    // A bubble spawned in front of it is hit first once the set is brought up to date.
    board.Put({1, 3});
    board.grid.ClearCoordinate(engine::Vector2Int{2, 1});
    board.colliders.Synchronise();
    EXPECT_EQ(board.colliders.World().Count(), 3u + 2u);
    const auto nearer = board.colliders.World().CircleCast({-0.5f, 0.0f}, 0.1f, {0.0f, 1.0f});
    ASSERT_TRUE(nearer.has_value());
    EXPECT_EQ(board.colliders.Describe(nearer->collider)->Cell, (engine::Vector2Int{1, 3}));
}

// A second copy of the board 40 units to the right: the same model, every collider shifted.
TEST(RackColliderSet, OffsetCopyStandsBesideTheFirst) {
    Board board;
    board.Put({0, 0});
    kq::lib::bubbleshooter::RackColliderSet copy(board.configuration, board.grid, {40.0f, 0.0f, 0.0f});
    board.colliders.Synchronise();
    copy.Synchronise();
    const Box top = BoxOf(board, "ColliderTop");
    const Box shiftedTop = std::get<Box>(*copy.World().GetShape(*copy.Border("ColliderTop")));
    EXPECT_EQ(shiftedTop.center, (top.center + Vector2{40.0f, 0.0f}));
    const auto hit = copy.World().CircleCast({38.0f, 0.0f}, 0.1f, {0.0f, 1.0f});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(copy.Describe(hit->collider)->Position, (engine::Vector3{38.0f, 8.75f, 0.0f}));

    // Moving the copy moves it back onto the board.
    copy.SetOffset({});
    copy.Synchronise();
    EXPECT_EQ(std::get<Box>(*copy.World().GetShape(*copy.Border("ColliderTop"))).center, top.center);
}

}  // namespace
