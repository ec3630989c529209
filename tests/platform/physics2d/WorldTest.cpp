// The collider world: ids and revisions, layers, ties, moves, and the broad phase against brute force.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

#include "platform/physics2d/World.hpp"

namespace physics2d {
namespace {

using engine::Vector2;

constexpr float kInf = std::numeric_limits<float>::infinity();
const Vector2 kUp{0.0f, 1.0f};
const Vector2 kRight{1.0f, 0.0f};

TEST(WorldTest, HitReportsTheColliderItsLayerAndOwner) {
    World world;
    // A decoy beside the path: it reaches x = -2, while the moving circle sweeps from 0 to 1.
    world.Add(Circle{{-3.0f, 10.0f}, 1.0f}, 2, 11);
    // The lower face is at 10 - 1 = 9, so a radius of 0.5 stops the centre at 8.5. The last two
    // arguments are the layer and the owner, which the hit hands back.
    const ColliderId box = world.Add(Box{{0.0f, 10.0f}, {4.0f, 2.0f}}, 7, 42);

    const auto hit = world.CircleCast({0.5f, 0.0f}, 0.5f, kUp);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box);
    EXPECT_EQ(hit->layer, 7);
    EXPECT_EQ(hit->owner, 42u);
    EXPECT_EQ(hit->normal, Vector2(0.0f, -1.0f));
    EXPECT_FLOAT_EQ(hit->distance, 8.5f);
    EXPECT_EQ(hit->centroid, Vector2(0.5f, 8.5f));
    EXPECT_EQ(hit->point, Vector2(0.5f, 9.0f));
}

TEST(WorldTest, LayerMaskChoosesWhichCollidersAreSeen) {
    World world;
    // Met after 3.5, the box behind it after 9. A mask that leaves this one out must let the cast
    // pass through to the box.
    const ColliderId near = world.Add(Circle{{0.0f, 5.0f}, 1.0f}, 3);
    // Layer 31 is the highest one and uses the top bit of the 32-bit mask.
    const ColliderId far = world.Add(Box{{0.0f, 10.0f}, {4.0f, 1.0f}}, 31);
    struct MaskCase {
        const char* name;
        uint32_t mask;
        std::optional<ColliderId> expected;
    };
    const MaskCase cases[] = {
        {"every layer", kAllLayers, near},
        {"only the near layer", LayerBit(3), near},
        {"only the far layer", LayerBit(31), far},
        {"both layers", LayerBit(3) | LayerBit(31), near},
        {"other layers", ~(LayerBit(3) | LayerBit(31)), std::nullopt},
        {"no layer", 0u, std::nullopt},
    };
    for (const MaskCase& c : cases) {
        const auto hit = world.CircleCast({0.0f, 0.0f}, 0.5f, kUp, kInf, c.mask);
        ASSERT_EQ(hit.has_value(), c.expected.has_value()) << c.name;
        if (hit) {
            EXPECT_EQ(hit->collider, *c.expected) << c.name;
        }
    }
}

TEST(WorldTest, EqualDistancesGoToTheColliderAddedFirst) {
    // The box's top face and the circle's top are both at y = 0: the cast from above meets them at the
    // same distance.
    World world;
    // Added before the box, and ties go by that order. Both contacts come after 5 - 0.5 = 4.5.
    const ColliderId circle = world.Add(Circle{{0.0f, -1.0f}, 1.0f}, 0);
    const ColliderId box = world.Add(Box{{0.0f, -1.0f}, {2.0f, 2.0f}}, 0);
    const Vector2 origin{0.0f, 5.0f};
    const Vector2 down{0.0f, -1.0f};
    auto hit = world.CircleCast(origin, 0.5f, down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, circle);
    EXPECT_EQ(hit->distance, 4.5f);

    // Re-added, the circle reuses its old slot (a lower index than the box) but is now the later one.
    ASSERT_TRUE(world.Remove(circle));
    const ColliderId readded = world.Add(Circle{{0.0f, -1.0f}, 1.0f}, 0);
    // The slot is the same again, so a tie broken by slot index would pick the circle below. The
    // expected box shows that the time of adding decides.
    EXPECT_EQ(readded.index, circle.index);
    hit = world.CircleCast(origin, 0.5f, down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box);
    EXPECT_EQ(hit->distance, 4.5f);

    // The same order decides between colliders overlapping at the start.
    hit = world.CircleCast({0.0f, -1.0f}, 0.5f, down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box);
    // The overlap query has to settle ties by the same rule as the cast.
    EXPECT_EQ(world.OverlapCircle({0.0f, -1.0f}, 0.5f), box);
}

TEST(WorldTest, StaleIdsAreDetected) {
    World world;
    const ColliderId first = world.Add(Circle{{0.0f, 5.0f}, 1.0f}, 0, 1);
    EXPECT_TRUE(world.Contains(first));
    // A default id refers to no collider, so it can stand for "none".
    EXPECT_FALSE(world.Contains(ColliderId{}));
    ASSERT_TRUE(world.Remove(first));

    // From here on, a removed id makes each call report failure through its return value: false, a
    // null shape or an empty optional.
    EXPECT_FALSE(world.Contains(first));
    EXPECT_FALSE(world.Remove(first));
    EXPECT_FALSE(world.MoveTo(first, {0.0f, 0.0f}));
    EXPECT_FALSE(world.SetShape(first, Circle{{0.0f, 5.0f}, 1.0f}));
    EXPECT_FALSE(world.SetLayer(first, 1));
    EXPECT_EQ(world.GetShape(first), nullptr);
    EXPECT_FALSE(world.GetLayer(first));
    EXPECT_FALSE(world.GetOwner(first));
    EXPECT_FALSE(world.CircleCast({0.0f, 0.0f}, 0.5f, kUp));

    // A new collider in the same slot is not reachable through the old id.
    const ColliderId second = world.Add(Circle{{0.0f, 5.0f}, 1.0f}, 0, 2);
    EXPECT_EQ(second.index, first.index);
    // The index is equal, so the ids must differ in another part, and that is what lets the world
    // tell old from new.
    EXPECT_NE(second, first);
    EXPECT_FALSE(world.Remove(first));
    // Had this moved the new collider, the cast up the y axis below would miss it.
    EXPECT_FALSE(world.MoveTo(first, {50.0f, 0.0f}));
    EXPECT_TRUE(world.Contains(second));
    EXPECT_EQ(world.GetOwner(second), 2u);
    const auto hit = world.CircleCast({0.0f, 0.0f}, 0.5f, kUp);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, second);
    EXPECT_EQ(world.Count(), 1u);
}

TEST(WorldTest, MovedAndReshapedCollidersAreFoundWhereTheyAreNow) {
    // The argument is the grid's cell size. A small one makes the moves below cross many cells.
    World world(1.0f);
    const ColliderId id = world.Add(Circle{{0.0f, 5.0f}, 1.0f}, 0);
    const Vector2 origin{0.0f, 0.0f};
    ASSERT_TRUE(world.CircleCast(origin, 0.5f, kUp));

    // Far across the grid (it grows), then back into the path at another distance.
    ASSERT_TRUE(world.MoveTo(id, {300.0f, 5.0f}));
    // The collider has to be gone from its old cells, not merely present in the new ones.
    EXPECT_FALSE(world.CircleCast(origin, 0.5f, kUp));
    auto hit = world.CircleCast({300.0f, 0.0f}, 0.5f, kUp);
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->distance, 3.5f);

    ASSERT_TRUE(world.MoveTo(id, {0.0f, 9.0f}));
    hit = world.CircleCast(origin, 0.5f, kUp);
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->distance, 7.5f);

    // The box spans x from -3 to 3. The cast at x = 2.5 lies beyond the 1.5 the old circle could
    // be reached from, so a hit shows that the lookup uses the new extent. The lower face at 8
    // gives 7.5.
    ASSERT_TRUE(world.SetShape(id, Box{{0.0f, 9.0f}, {6.0f, 2.0f}}));
    hit = world.CircleCast({2.5f, 0.0f}, 0.5f, kUp);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->normal, Vector2(0.0f, -1.0f));
    EXPECT_FLOAT_EQ(hit->distance, 7.5f);

    // A segment moves by its midpoint.
    ASSERT_TRUE(world.SetShape(id, Segment{{-1.0f, 0.0f}, {1.0f, 0.0f}}));
    // The midpoint goes from (0, 0) to (0, 4), so both ends shift by 4 and the segment keeps its
    // length and direction.
    ASSERT_TRUE(world.MoveTo(id, {0.0f, 4.0f}));
    const Shape* shape = world.GetShape(id);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(std::get<Segment>(*shape).start, Vector2(-1.0f, 4.0f));
    EXPECT_EQ(std::get<Segment>(*shape).end, Vector2(1.0f, 4.0f));

    ASSERT_TRUE(world.SetLayer(id, 9));
    EXPECT_FALSE(world.CircleCast(origin, 0.5f, kUp, kInf, ~LayerBit(9)));
    ASSERT_TRUE(world.CircleCast(origin, 0.5f, kUp, kInf, LayerBit(9)));

    world.Clear();
    EXPECT_EQ(world.Count(), 0u);
    // Clearing must also make the ids handed out earlier stale.
    EXPECT_FALSE(world.Contains(id));
    EXPECT_FALSE(world.CircleCast(origin, 0.5f, kUp));
}

TEST(WorldTest, EndlessCastsReachFarCollidersAndEndWhenNothingIsThere) {
    World world(1.0f);
    world.Add(Circle{{0.0f, 0.0f}, 1.0f}, 0);
    // The left face is at 1999, so a cast from x = 5 with radius 0.5 travels 1993.5. The circle at
    // the origin lies behind that start.
    const ColliderId far = world.Add(Box{{2000.0f, 0.0f}, {2.0f, 2.0f}}, 0);
    // Too far out for the grid: still found, through the list every cast tests.
    const ColliderId remote = world.Add(Circle{{0.0f, 3.0e7f}, 1.0f}, 0);

    auto hit = world.CircleCast({5.0f, 0.0f}, 0.5f, kRight);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far);
    EXPECT_FLOAT_EQ(hit->distance, 1993.5f);

    hit = world.CircleCast({0.0f, 5.0f}, 0.5f, kUp);
    ASSERT_TRUE(hit);
    // Just the collider is compared: at 3.0e7 neighbouring floats are 2 apart, too coarse for an
    // exact distance.
    EXPECT_EQ(hit->collider, remote);

    // An endless cast into empty space has to come to an end and report a miss. The next one stops
    // half a unit short of the box.
    EXPECT_FALSE(world.CircleCast({5.0f, 5.0f}, 0.5f, {1.0f, 1.0f}));
    EXPECT_FALSE(world.CircleCast({5.0f, 0.0f}, 0.5f, kRight, 1993.0f));
}

TEST(WorldTest, CastInputsThatCannotHitReturnNone) {
    World world;
    world.Add(Circle{{0.0f, 5.0f}, 1.0f}, 0);
    world.Add(Circle{{0.0f, 0.0f}, 1.0f}, 0);
    // Midway between the two circles, with a gap of 1.5 to each. Radius 0.5 leaves both clear and
    // 1.6 overlaps them.
    const Vector2 origin{0.0f, 2.5f};
    EXPECT_FALSE(world.CircleCast(origin, 0.5f, {0.0f, 0.0f}));
    EXPECT_FALSE(world.CircleCast(origin, 0.5f, {std::nanf(""), 1.0f}));
    EXPECT_FALSE(world.CircleCast(origin, -0.5f, kUp));
    EXPECT_FALSE(world.CircleCast(origin, 0.5f, kUp, -1.0f));
    EXPECT_FALSE(world.CircleCast({kInf, 0.0f}, 0.5f, kUp));
    // With no distance to travel only a start overlap can hit.
    EXPECT_FALSE(world.CircleCast(origin, 0.5f, kUp, 0.0f));
    EXPECT_TRUE(world.CircleCast(origin, 1.6f, kUp, 0.0f));

    // Any non-zero length of direction: distances are measured along its unit vector.
    const auto hit = world.CircleCast(origin, 0.5f, {0.0f, 10.0f});
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->distance, 1.0f);
    EXPECT_EQ(hit->normal, Vector2(0.0f, -1.0f));
}

TEST(WorldTest, InvalidCollidersAreRefused) {
    World world;
    // Layers run from 0 to 31, one for each bit of the mask.
    EXPECT_THROW(world.Add(Circle{{0.0f, 0.0f}, 1.0f}, 32), std::invalid_argument);
    EXPECT_THROW(world.Add(Circle{{0.0f, 0.0f}, 1.0f}, -1), std::invalid_argument);
    EXPECT_THROW(world.Add(Circle{{0.0f, 0.0f}, -1.0f}, 0), std::invalid_argument);
    EXPECT_THROW(world.Add(Box{{0.0f, std::nanf("")}, {1.0f, 1.0f}}, 0), std::invalid_argument);
    // A refused Add must leave nothing behind in the world.
    EXPECT_EQ(world.Count(), 0u);
    EXPECT_THROW(World(0.0f), std::invalid_argument);
}

TEST(WorldTest, OverlapCircleFindsStrictOverlapsOnTheMask) {
    World world;
    const ColliderId box = world.Add(Box{{0.0f, 0.0f}, {2.0f, 2.0f}}, 1);
    const ColliderId circle = world.Add(Circle{{3.0f, 0.0f}, 1.0f}, 2);
    EXPECT_FALSE(world.OverlapCircle({0.0f, -1.5f}, 0.5f));  // touching the box's lower face
    EXPECT_EQ(world.OverlapCircle({0.0f, -1.4f}, 0.5f), box);
    // The box's right face and the circle's left edge are both 0.5 from this centre, closer than
    // 0.75. Both overlap, and the box wins because it was added first; the mask in the next line
    // leaves the circle alone.
    EXPECT_EQ(world.OverlapCircle({1.5f, 0.0f}, 0.75f), box);
    EXPECT_EQ(world.OverlapCircle({1.5f, 0.0f}, 0.75f, LayerBit(2)), circle);
    EXPECT_FALSE(world.OverlapCircle({1.5f, 0.0f}, 0.75f, LayerBit(5)));
}

// A seeded random field of colliders: the grid must find exactly what testing every collider finds.
class BroadPhaseAgreement : public ::testing::TestWithParam<float> {};

TEST_P(BroadPhaseAgreement, GridCastsMatchTestingEveryCollider) {
    // The seed is fixed and the standard defines this generator's output, so a failing cast comes
    // back with the same index on each run.
    std::mt19937 random(20240611u);
    // Scales the raw numbers by hand, because the output of the standard distributions may differ
    // between libraries. The result starts at lo and stays a millionth of the range below hi,
    // before rounding.
    const auto uniform = [&](float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(random() % 1000000u) / 1000000.0f;
    };
    const auto point = [&] { return Vector2{uniform(-20.0f, 20.0f), uniform(-20.0f, 20.0f)}; };
    World world(GetParam());
    std::vector<ColliderId> ids;
    for (int i = 0; i < 300; ++i) {
        const int layer = static_cast<int>(random() % 4u);
        const Vector2 at = point();
        // Of 300 colliders this makes 30 boxes, 30 segments and 240 circles.
        if (i % 10 == 0) {
            ids.push_back(world.Add(Box{at, {uniform(0.0f, 6.0f), uniform(0.0f, 3.0f)}}, layer, i));
        } else if (i % 10 == 1) {
            ids.push_back(world.Add(Segment{at, at + Vector2{uniform(-8.0f, 8.0f), uniform(-8.0f, 8.0f)}}, layer, i));
        } else {
            ids.push_back(world.Add(Circle{at, uniform(0.1f, 1.0f)}, layer, i));
        }
    }
    // A few exact duplicates and a long wall make ties and multi-cell entries.
    ids.push_back(world.Add(Circle{{1.0f, 1.0f}, 0.5f}, 0));
    ids.push_back(world.Add(Circle{{1.0f, 1.0f}, 0.5f}, 0));
    ids.push_back(world.Add(Box{{0.0f, 25.0f}, {60.0f, 1.0f}}, 1));

    int hits = 0;
    // Runs one random query through both searches. It is called before and after the world
    // changes, and hits adds up over both runs. A failed ASSERT leaves just this lambda.
    const auto castMany = [&](int count) {
        for (int i = 0; i < count; ++i) {
            CircleCastQuery query;
            query.origin = Vector2{uniform(-30.0f, 30.0f), uniform(-30.0f, 30.0f)};
            query.radius = (i % 7 == 0) ? 0.0f : uniform(0.0f, 2.5f);
            const float angle = uniform(0.0f, 6.2831853f);
            // Each fifth cast runs straight along the y axis, down for even i and up for odd,
            // where the x step is exactly zero. The angle is drawn either way, so the sequence of
            // random numbers stays the same.
            query.direction = (i % 5 == 0) ? Vector2{0.0f, (i % 2) ? 1.0f : -1.0f} : Vector2{std::cos(angle), std::sin(angle)};
            query.maxDistance = (i % 3 == 0) ? kInf : uniform(0.0f, 40.0f);
            // Four bits cover the layers 0 to 3 in use. The value 0 can come up too, and then both
            // searches must miss.
            query.layerMask = (i % 4 == 0) ? kAllLayers : static_cast<uint32_t>(random() % 16u);
            const auto grid = world.CircleCast(query);
            const auto all = world.CircleCastAll(query);
            ASSERT_EQ(grid.has_value(), all.has_value()) << "cast " << i;
            if (grid) {
                ++hits;
                EXPECT_EQ(grid->collider, all->collider) << "cast " << i;
                // Compared exactly, without tolerance: the grid may narrow down the candidates but
                // must not change the numbers.
                EXPECT_EQ(grid->distance, all->distance) << "cast " << i;
                EXPECT_EQ(grid->normal, all->normal) << "cast " << i;
            }
        }
    };
    castMany(3000);

    // Move a third of the colliders, remove a sixth, add a few more, and agree again.
    for (size_t i = 0; i < ids.size(); i += 3) {
        ASSERT_TRUE(world.MoveTo(ids[i], point()));
    }
    // These indices leave remainder 1 when divided by 3, so none of them was moved above. 51 of
    // the 303 colliders go, which leaves free slots for the ones added next.
    for (size_t i = 1; i < ids.size(); i += 6) {
        ASSERT_TRUE(world.Remove(ids[i]));
    }
    for (int i = 0; i < 20; ++i) {
        world.Add(Circle{point(), uniform(0.1f, 1.0f)}, 0);
    }
    castMany(3000);
    // Guards against a field so sparse that two searches agree simply by finding nothing.
    EXPECT_GT(hits, 1000) << "the field is dense enough for most casts to hit";
}

// With 0.37 a collider can spread over many cells, while with 4.0 several share one. The results
// must not depend on it.
INSTANTIATE_TEST_SUITE_P(CellSizes, BroadPhaseAgreement, ::testing::Values(0.37f, 1.0f, 4.0f));

}  // namespace
}  // namespace physics2d
