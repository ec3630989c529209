// The pinned sequences of the seeded generator: level seeds reproduce boards and launcher bags only
// while these hold bit for bit.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "foundation/utils/RandomExtensions.hpp"
#include "foundation/utils/SubtractiveRandom.hpp"

using kq::lib::SubtractiveRandom;

namespace {

// Starts a new generator for each call, so the result depends on the seed and the count alone.
std::vector<int> Draws(int seed, std::size_t count) {
    SubtractiveRandom random(seed);
    std::vector<int> out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(random.Next());
    return out;
}

}  // namespace

TEST(SubtractiveRandomVectors, NextPerSeed) {
    struct Case { int seed; std::vector<int> expected; };
    const std::vector<int> seed0{1559595546, 1755192844, 1649316166, 1198642031,
                                 442452829,  1200195957, 1945678308, 949569752};
    const std::vector<int> seed1{534011718,  237820880, 1002897798, 1657007234,
                                 1412011072, 929393559, 760389092,  2026928803};
    const std::vector<int> seed7{822959691, 1871007331, 1419354884};
    // Nearly seed0 but not a copy of it: the third value is 6 higher and the sixth 2 lower.
    const std::vector<int> seedMax{1559595546, 1755192844, 1649316172, 1198642031, 442452829, 1200195955};
    // The sign of a seed is ignored, so -7 repeats 7. INT_MIN has no positive int counterpart and
    // shares the sequence of INT_MAX.
    const Case cases[] = {
        {0, seed0},      {1, seed1},           {-1, seed1},       {7, seed7},
        {-7, seed7},     {INT_MAX, seedMax},   {INT_MIN, seedMax},
        {1000000000, {1965755388, 874852998, 527432995}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Draws(c.seed, c.expected.size()), c.expected) << "seed " << c.seed;
    }
}

TEST(SubtractiveRandomVectors, RangedDrawsAndDoubles) {
    // Equal seeds, so both ranges scale the same draws. The first, 1559595546 of 2147483647, is
    // about 0.726: times 6 gives 4, and 3 plus 0.726 times 8 gives 8. The upper bound is
    // exclusive.
    SubtractiveRandom a(0), b(0);
    std::vector<int> zeroToSix, threeToEleven;
    for (int i = 0; i < 20; ++i) {
        zeroToSix.push_back(a.Next(0, 6));
        threeToEleven.push_back(b.Next(3, 11));
    }
    EXPECT_EQ(zeroToSix, (std::vector<int>{4, 4, 4, 3, 1, 3, 5, 2, 5, 1, 1, 2, 3, 2, 5, 0, 5, 5, 4, 1}));
    EXPECT_EQ(threeToEleven, (std::vector<int>{8, 9, 9, 7, 4, 7, 10, 6, 10, 5, 5, 6, 8, 6, 10, 3, 9, 10, 8, 5}));
    SubtractiveRandom c(7);
    // The first draw of seed 7, 822959691, divided by 2147483647.
    EXPECT_DOUBLE_EQ(c.NextDouble(), 0.38322046929189024);
}

TEST(SubtractiveRandomVectors, ShuffleOfTenPerSeed) {
    struct Case { int seed; std::vector<int> expected; };
    const Case cases[] = {{7, {4, 1, 8, 6, 9, 2, 0, 5, 7, 3}}, {0, {0, 4, 5, 8, 2, 1, 3, 6, 9, 7}}};
    for (const Case& c : cases) {
        std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        SubtractiveRandom random(c.seed);
        kq::lib::RandomExtensions::Shuffle(list, &random);
        EXPECT_EQ(list, c.expected) << "seed " << c.seed;
        // The same steps written out with the single-bound draw give the same order.
        std::vector<int> byHand{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        SubtractiveRandom again(c.seed);
        // Fills the list from the back, with nine draws for ten items. For seed 7 the first draw
        // is 3, which swaps places 3 and 9, so the 3 ends up last and is not touched again as n
        // shrinks.
        for (int n = 10; n > 1; --n) std::swap(byHand[static_cast<std::size_t>(again.Next(n))], byHand[static_cast<std::size_t>(n - 1)]);
        EXPECT_EQ(byHand, c.expected) << "seed " << c.seed;
    }
}
