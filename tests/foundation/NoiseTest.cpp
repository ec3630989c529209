// The effects' noise and random points.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/utils/Noise.hpp"
#include "foundation/utils/SubtractiveRandom.hpp"

namespace {

using kq::lib::PerlinNoise;

// Samples a grid of 401 by 41 points, with x from -27.4 to 27.4 and y from about -5.8 to 5.8, so
// negative coordinates and many cell borders are covered.
TEST(PerlinNoise, StaysInZeroToOneIsHalfOnTheLatticeAndVariesSmoothly) {
    float lowest = 1.0f, highest = 0.0f;
    for (int i = -200; i <= 200; ++i) {
        for (int j = -20; j <= 20; ++j) {
            const float x = static_cast<float>(i) * 0.137f, y = static_cast<float>(j) * 0.291f;
            const float n = PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
            // A small step changes the value a little (no jumps at the cell borders).
            EXPECT_LT(std::abs(PerlinNoise(x + 0.001f, y) - n), 0.01f);
        }
    }
    EXPECT_LT(lowest, 0.25f);  // it really varies
    EXPECT_GT(highest, 0.75f);
    // Whole coordinates give the midpoint 0.5, below zero as well as above.
    for (int x : {-3, 0, 1, 17, 300}) EXPECT_FLOAT_EQ(PerlinNoise(static_cast<float>(x), 5.0f), 0.5f);
    // The permutation is fixed: a point gives one value, and neighbouring cells differ.
    EXPECT_EQ(PerlinNoise(1.3f, 2.7f), PerlinNoise(1.3f, 2.7f));
    // Both points have the same offsets (0.3, 0.7) inside their cells, so the difference comes
    // from the cell.
    EXPECT_NE(PerlinNoise(1.3f, 2.7f), PerlinNoise(2.3f, 2.7f));
}

TEST(RandomPoints, LieInTheCircleOrOnTheSphereAndFollowTheGenerator) {
    // The second generator has the same seed but stays unused until the loop is over, so its first
    // draw can be checked below.
    kq::lib::SubtractiveRandom random(11), again(11);
    double sumX = 0.0;
    int outerHalf = 0;
    for (int i = 0; i < 2000; ++i) {
        const engine::Vector2 p = kq::lib::InsideUnitCircle(random);
        const float r = std::sqrt(p.x * p.x + p.y * p.y);
        ASSERT_LE(r, 1.0f + 1e-6f);
        outerHalf += r > std::sqrt(0.5f) ? 1 : 0;  // uniform over the area: half lies outside r = √½
        sumX += p.x;
        const engine::Vector3 s = kq::lib::OnUnitSphere(random);
        ASSERT_NEAR(std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z), 1.0f, 1e-5f);
    }
    // With 2000 points the share has a standard deviation of about 0.011, so 0.05 leaves more than
    // four of them. The same holds for the mean of x. The fixed seed makes the result repeatable.
    EXPECT_NEAR(outerHalf / 2000.0, 0.5, 0.05);
    EXPECT_NEAR(sumX / 2000.0, 0.0, 0.05);
    const engine::Vector2 first = kq::lib::InsideUnitCircle(again);
    // A third generator with the same seed must give the same first point as the second one.
    kq::lib::SubtractiveRandom third(11);
    const engine::Vector2 same = kq::lib::InsideUnitCircle(third);
    EXPECT_EQ(first.x, same.x);
    EXPECT_EQ(first.y, same.y);
}

TEST(RandomRange, DrawsWithinTheRangeAndGivesMinForAnEmptyOne) {
    kq::lib::SubtractiveRandom random(3);
    for (int i = 0; i < 500; ++i) {
        const float v = kq::lib::RandomRange(random, 0.1f, 0.4f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.4f);
    }
    EXPECT_EQ(kq::lib::RandomRange(random, 2.0f, 2.0f), 2.0f);
    // A reversed range counts as empty, so the result is the first bound and the bounds are not
    // swapped.
    EXPECT_EQ(kq::lib::RandomRange(random, 3.0f, 1.0f), 3.0f);
}

}  // namespace
