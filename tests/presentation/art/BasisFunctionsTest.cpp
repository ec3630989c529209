/*
 * Checks a distance-based falloff and a set of signed distance functions against values worked out
 * by hand. The falloff goes from 1 at the inner bound to 0 at the outer one, and both of its
 * variants run through the same table. The distance functions are called while their table is
 * being built, and one loop then compares the results. Both tables cover the degenerate or
 * boundary places where a formula changes branch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "presentation/art/BasisFunctions.hpp"
#include "tests/presentation/art/RigFixture.hpp"

namespace arttest {
namespace {

using kq::art::BasisFunctions;

TEST(BasisFunctions, DbfFallsOffFromTheInnerToTheOuterBound) {
    struct Case {
        std::string name;
        Vector3 origin, target, outer, inner;
        float expected;
    };
    // The falloff is 1 minus the distance past the inner bound divided by the width between the
    // bounds, held between 0 and 1. With the origin moved to x = 1, the target is 2 out and the
    // bounds are at 1 and 3, which gives 1 - (2 - 1) / 2 = 0.5.
    const Case cases[] = {
        {"inside the inner bound", {0, 0, 0}, {0, 0.5f, 0}, {0, 2, 0}, {0, 1, 0}, 1.0f},
        {"on the inner bound", {0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 1, 0}, 1.0f},
        {"halfway out", {0, 0, 0}, {0, 1.5f, 0}, {0, 2, 0}, {0, 1, 0}, 0.5f},
        {"on the outer bound", {0, 0, 0}, {0, 2, 0}, {0, 2, 0}, {0, 1, 0}, 0.0f},
        {"beyond the outer bound", {0, 0, 0}, {0, 9, 0}, {0, 2, 0}, {0, 1, 0}, 0.0f},
        // r = 1 (target beyond |i|), q = (1, 0, 0) - (0, 1, 0): |q| = sqrt 2 over a width of 2.
        {"off the bound axis", {0, 0, 0}, {1, 0, 0}, {0, 3, 0}, {0, 1, 0}, 1.0f - std::sqrt(2.0f) / 2.0f},
        {"bounds beside a moved origin", {1, 0, 0}, {1, 2, 0}, {1, 3, 0}, {1, 1, 0}, 0.5f},
        {"inner bound at the origin", {0, 0, 0}, {0, 0.5f, 0}, {0, 2, 0}, {0, 0, 0}, 0.75f},
        {"zero width, no distance", {0, 0, 0}, {0, 0.5f, 0}, {0, 1, 0}, {0, 1, 0}, 1.0f},
        {"zero width, some distance", {0, 0, 0}, {0, 3, 0}, {0, 1, 0}, {0, 1, 0}, 0.0f},
        {"everything at the origin", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1.0f},
        {"bounds at the origin, target away", {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float expected = c.expected;
        const float dbf = BasisFunctions::DBF(c.origin, c.target, c.outer, c.inner);
        // Rows of zero width would divide by zero in the plain formula, so a finite result shows
        // that they are handled separately.
        EXPECT_TRUE(std::isfinite(dbf));
        EXPECT_NEAR(dbf, expected, 1e-5f);
        // The single-axis variant must agree on every row, including the one whose target lies off
        // the axis of the bounds.
        EXPECT_NEAR(BasisFunctions::SingleAxisDBF(c.origin, c.target, c.outer, c.inner), expected, 1e-5f);
    }
}

TEST(BasisFunctions, SignedDistancesAreNegativeInsideAndCombine) {
    EXPECT_EQ(BasisFunctions::Vector3Abs({-1, 2, -3}), Vector3(1, 2, 3));

    struct Case {
        std::string name;
        float actual;
        float expected;
    };
    // Half extents, not full sizes: the faces lie at x = ±1, y = ±2 and z = ±3, so the centre is 1
    // away from the nearest face.
    const Vector3 box{1, 2, 3};
    // Outside the box, the distance is the length of the overshoot: (4, 6, 0) passes the faces by
    // (3, 4, 0), which gives 5. A plane is the dot product with its normal plus w, and the normal
    // is not normalised: 2 + 4 + 0.5 = 6.5. Intersection takes the larger value and union the
    // smaller; difference is the larger of a and -b, so (-3, -1) gives 1.
    const Case cases[] = {
        {"sphere outside", BasisFunctions::SphereSDF({3, 4, 0}, 2), 3},
        {"sphere inside", BasisFunctions::SphereSDF({0, 0.5f, 0}, 2), -1.5f},
        {"box centre", BasisFunctions::BoxSDF({0, 0, 0}, box), -1},
        {"box inside near a face", BasisFunctions::BoxSDF({0, 0, -2.5f}, box), -0.5f},
        {"box outside a face", BasisFunctions::BoxSDF({-3, 0, 0}, box), 2},
        {"box outside an edge", BasisFunctions::BoxSDF({4, 6, 0}, box), 5},
        {"box outside a corner", BasisFunctions::BoxSDF({2, 4, 5}, box), 3},
        {"plane above", BasisFunctions::PlaneSDF({1, 5, 0}, {0, 1, 0, -2}), 3},
        {"plane below", BasisFunctions::PlaneSDF({1, -5, 0}, {0, 1, 0, -2}), -7},
        {"plane tilted", BasisFunctions::PlaneSDF({2, 3, 4}, {1, 0, 1, 0.5f}), 6.5f},
        {"intersect", BasisFunctions::intersectSDF(-1, 2), 2},
        {"union", BasisFunctions::unionSDF(-1, 2), -1},
        {"difference", BasisFunctions::differenceSDF(-1, 2), -1},
        {"difference carves", BasisFunctions::differenceSDF(-3, -1), 1},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-5f) << c.name;
}

}  // namespace
}  // namespace arttest
