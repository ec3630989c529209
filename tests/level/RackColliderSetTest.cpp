#include "level/shot/RackColliderSet.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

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

// The set's own cast gives exactly the world's hit (the same collider, distance, contact and normal)
// on every aim of a sweep from several points, on boards with holes, a shifted set, a set built from
// rows of a model, a named object off the board, and aims that meet two bubbles at the same distance.
TEST(RackColliderSet, OwnCastGivesTheWorldsHitOnEveryAim) {
    struct Case {
        const char* name;
        std::vector<engine::Vector2Int> cells;
        engine::Vector3 offset;
        bool built;  // from the model's rows 1 to 3 instead of the grid
        bool namedObject;
    };
    const std::vector<Case> cases = {
        {"empty board", {}, {}, false, false},
        {"full board", {}, {}, false, false},
        {"holes and a lone bubble", {{0, 0}, {1, 0}, {3, 0}, {0, 1}, {2, 1}, {3, 1}, {4, 2}, {1, 3}, {2, 5}}, {}, false, false},
        {"shifted set", {{1, 0}, {2, 0}, {3, 1}, {0, 2}, {2, 3}}, {7.0f, -1.5f, 0.0f}, false, false},
        {"built from rows 1 to 3", {{1, 0}, {2, 1}, {0, 2}, {3, 2}, {1, 3}, {4, 4}}, {}, true, false},
        {"named object below the board", {{1, 0}, {2, 0}, {3, 2}}, {}, false, true},
    };
    const float radius = 0.4f;
    const auto mask = static_cast<std::uint32_t>(
        physics2d::LayerBit(leveltest::kBorderLayer) | physics2d::LayerBit(leveltest::kEntitiesLayer) | physics2d::LayerBit(3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board board;
        if (std::string(c.name) == "full board") {
            for (int row = 0; row < 4; ++row) board.FillRow(row);
        }
        for (const engine::Vector2Int& cell : c.cells) board.Put(cell);
        board.colliders.SetOffset(c.offset);
        if (c.namedObject) board.colliders.AddObject("Obstacle", Circle{{0.3f, 2.2f}, 0.35f}, 3);
        if (c.built) {
            board.colliders.Build(*board.grid.GetHexGridModel(), 1, 3);
        } else {
            board.colliders.Synchronise();
        }
        std::vector<std::pair<Vector2, Vector2>> aims;
        for (const float x : {-2.3f, -0.5f, 0.0f, 0.77f, 2.1f}) {
            for (const float y : {0.9f, 2.6f, 5.0f}) {
                const Vector2 origin{x + c.offset.x, y + c.offset.y};
                for (int step = 0; step < 144; ++step) {  // all round, 2.5 degrees apart
                    const float angle = 0.0436332f * static_cast<float>(step);
                    aims.push_back({origin, {std::cos(angle), std::sin(angle)}});
                }
                aims.push_back({origin, {0.0f, 1.0f}});
                aims.push_back({origin, {0.0f, -3.0f}});  // not of unit length
            }
        }
        int cellHits = 0;
        int hits = 0;
        for (const auto& [origin, direction] : aims) {
            const auto own = board.colliders.CircleCast(origin, radius, direction, mask);
            const auto world =
                board.colliders.World().CircleCast(origin, radius, direction, std::numeric_limits<float>::infinity(), mask);
            ASSERT_EQ(own.has_value(), world.has_value()) << origin << " " << direction;
            if (!own) continue;
            ++hits;
            cellHits += own->layer == leveltest::kEntitiesLayer;
            ASSERT_EQ(own->collider, world->collider) << origin << " " << direction;
            EXPECT_EQ(own->layer, world->layer);
            EXPECT_EQ(own->owner, world->owner);
            EXPECT_EQ(own->distance, world->distance);
            EXPECT_EQ(own->centroid, world->centroid);
            EXPECT_EQ(own->point, world->point);
            EXPECT_EQ(own->normal, world->normal);
        }
        EXPECT_GT(hits, 0);
        if (!std::string(c.name).starts_with("empty")) {
            EXPECT_GT(cellHits, 0);
        }
    }
}

}  // namespace
