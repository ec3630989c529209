// The narrow phase as case tables: one moving circle against one shape, expected contact beside it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/physics2d/ShapeCast.hpp"

namespace physics2d {
namespace {

using engine::Vector2;

// As a maximum distance it makes a cast endless.
constexpr float kInf = std::numeric_limits<float>::infinity();
// Absolute, not relative. The tables use single-digit coordinates, where neighbouring floats lie
// less than 1e-6 apart, so this leaves room for a few rounding steps.
constexpr float kTolerance = 1e-5f;
const float kHalfRoot2 = std::sqrt(0.5f);

// For a regular contact, centroid is the moving circle's centre when it touches, point lies on the
// shape, and centroid = point + normal * radius. A start that already overlaps has distance 0, the
// origin as centroid and the reversed direction as normal.
struct Expected {
    float distance;
    Vector2 centroid;
    Vector2 normal;
    Vector2 point;
};

// A case without an expected contact is one that must miss.
struct CastCase {
    std::string name;
    Shape shape;
    Vector2 origin;
    float radius;
    Vector2 direction;  // normalised by the table runner
    float maxDistance;
    std::optional<Expected> expected;
    // The normal must be exactly this vector (axis-aligned faces), not only close to it.
    bool exactNormal = false;
};

void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

void RunCases(const std::vector<CastCase>& cases) {
    for (const CastCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Normalising here lets a table write (-1, -1) for a diagonal while distances still count
        // in world units.
        const CircleCastInput input{c.origin, c.radius, c.direction.Normalized(), c.maxDistance};
        const auto hit = CastCircle(c.shape, input);
        // A failed ASSERT returns from this function, so the remaining cases of the same table are
        // not run. It also guards the access to c.expected below.
        ASSERT_EQ(hit.has_value(), c.expected.has_value());
        if (!hit) {
            continue;
        }
        EXPECT_NEAR(hit->distance, c.expected->distance, kTolerance);
        ExpectNear(hit->centroid, c.expected->centroid, "centroid");
        ExpectNear(hit->point, c.expected->point, "point");
        if (c.exactNormal) {
            // Compared without tolerance: a flat face has to give its axis itself, with no
            // rounding left over from a division.
            EXPECT_EQ(hit->normal, c.expected->normal);
        } else {
            ExpectNear(hit->normal, c.expected->normal, "normal");
        }
        EXPECT_NEAR(hit->normal.Magnitude(), 1.0f, kTolerance) << "normal is a unit vector";
    }
}

// A 2 x 2 box at the origin; the circle has radius 0.5 unless a case says otherwise.
TEST(ShapeCastTest, BoxCases) {
    // The second pair is the full size, so the faces lie at -1 and 1. For a radius of 0.5 the
    // centre stops at 1.5 from the middle: coming from y = -5 it travels 3.5.
    const Shape box = Box{{0.0f, 0.0f}, {2.0f, 2.0f}};
    const Vector2 up{0.0f, 1.0f};
    const Vector2 obliqueDown = Vector2{0.3f, -1.0f}.Normalized();
    // The centre has to sink from y = 5 to 1.5, and each unit of travel lowers it by
    // -obliqueDown.y. That gives about 3.654 along the slant with a sideways drift of 1.05, so
    // contact is at x = -0.95, still over the face.
    const float obliqueDistance = 3.5f / -obliqueDown.y;
    // Corners act as rounded. At x = 1.375 the centre is 0.375 past the corner, so radius 0.625
    // touches at height sqrt(0.390625 - 0.140625) = 0.5, with normal (0.375, 0.5) / 0.625 = (0.6,
    // 0.8). The maximum distance is inclusive: 3.5 hits and 3.4 does not. A start that merely
    // touches hits at distance 0 if the direction points against the normal, as (0.6, 0.8) does
    // against (0, -1); sliding along or leaving is a miss.
    RunCases({
        {"lower face from below", box, {0.3f, -5.0f}, 0.5f, up, kInf,
         Expected{3.5f, {0.3f, -1.5f}, {0.0f, -1.0f}, {0.3f, -1.0f}}, true},
        {"left face", box, {-5.0f, 0.2f}, 0.5f, {1.0f, 0.0f}, kInf,
         Expected{3.5f, {-1.5f, 0.2f}, {-1.0f, 0.0f}, {-1.0f, 0.2f}}, true},
        {"upper face at a slant", box, {-2.0f, 5.0f}, 0.5f, obliqueDown, kInf,
         Expected{obliqueDistance, {-2.0f + obliqueDown.x * obliqueDistance, 1.5f}, {0.0f, 1.0f},
                  {-2.0f + obliqueDown.x * obliqueDistance, 1.0f}},
         true},
        {"corner head-on", box, {3.0f, 3.0f}, 0.5f, {-1.0f, -1.0f}, kInf,
         Expected{2.0f * std::sqrt(2.0f) - 0.5f, {1.0f + 0.5f * kHalfRoot2, 1.0f + 0.5f * kHalfRoot2},
                  {kHalfRoot2, kHalfRoot2}, {1.0f, 1.0f}}},
        {"corner off its diagonal gives a radial normal", box, {1.375f, 4.0f}, 0.625f, {0.0f, -1.0f}, kInf,
         Expected{2.5f, {1.375f, 1.5f}, {0.6f, 0.8f}, {1.0f, 1.0f}}},
        {"ray into the lower face", box, {0.3f, -5.0f}, 0.0f, up, kInf,
         Expected{4.0f, {0.3f, -1.0f}, {0.0f, -1.0f}, {0.3f, -1.0f}}, true},
        {"passes beside", box, {2.0f, -5.0f}, 0.5f, up, kInf, std::nullopt},
        {"slides along the grown side", box, {1.5f, -5.0f}, 0.5f, up, kInf, std::nullopt},
        {"moving away behind", box, {0.0f, 5.0f}, 0.5f, up, kInf, std::nullopt},
        {"short of the max distance", box, {0.3f, -5.0f}, 0.5f, up, 3.4f, std::nullopt},
        {"exactly at the max distance", box, {0.3f, -5.0f}, 0.5f, up, 3.5f,
         Expected{3.5f, {0.3f, -1.5f}, {0.0f, -1.0f}, {0.3f, -1.0f}}, true},
        {"overlapping at the start", box, {0.0f, -1.2f}, 0.5f, {1.0f, 0.0f}, kInf,
         Expected{0.0f, {0.0f, -1.2f}, {-1.0f, 0.0f}, {0.0f, -1.0f}}, true},
        {"starting inside", box, {0.2f, 0.1f}, 0.5f, up, kInf,
         Expected{0.0f, {0.2f, 0.1f}, {0.0f, -1.0f}, {0.2f, 0.1f}}, true},
        {"overlapping at the start with no distance to go", box, {0.0f, -1.2f}, 0.5f, up, 0.0f,
         Expected{0.0f, {0.0f, -1.2f}, {0.0f, -1.0f}, {0.0f, -1.0f}}, true},
        {"touching the face, moving away", box, {0.0f, -1.5f}, 0.5f, {0.0f, -1.0f}, kInf, std::nullopt},
        {"touching the face, sliding along it", box, {0.0f, -1.5f}, 0.5f, {1.0f, 0.0f}, kInf, std::nullopt},
        {"touching the face, moving into it", box, {0.0f, -1.5f}, 0.5f, {0.6f, 0.8f}, kInf,
         Expected{0.0f, {0.0f, -1.5f}, {0.0f, -1.0f}, {0.0f, -1.0f}}, true},
        {"touching the corner, moving away", box, {1.375f, 1.5f}, 0.625f, {0.6f, 0.8f}, kInf, std::nullopt},
        {"touching the corner, moving in", box, {1.375f, 1.5f}, 0.625f, {-0.8f, -0.6f}, kInf,
         Expected{0.0f, {1.375f, 1.5f}, {0.6f, 0.8f}, {1.0f, 1.0f}}},
    });
}

// A circle of radius 1 at the origin; the moving circle has radius 0.5.
TEST(ShapeCastTest, CircleCases) {
    // The cast behaves like a ray against a circle of radius 1 + 0.5 = 1.5. At y = 0.9 it is met
    // at x = -sqrt(2.25 - 0.81) = -1.2, so the travel is 3.8 and the normal (-1.2, 0.9) / 1.5 =
    // (-0.8, 0.6). At y = 1.5 it is a tangent, which counts as a miss.
    const Shape circle = Circle{{0.0f, 0.0f}, 1.0f};
    const Vector2 right{1.0f, 0.0f};
    // When the start overlaps, the point is the nearest one of the shape: (1, 0) for a centre at
    // (1.2, 0), but the centre itself once that lies inside. The touching cases follow the sign of
    // direction times normal: 1 and 0 miss, -0.6 hits.
    RunCases({
        {"head-on", circle, {-5.0f, 0.0f}, 0.5f, right, kInf,
         Expected{3.5f, {-1.5f, 0.0f}, {-1.0f, 0.0f}, {-1.0f, 0.0f}}, true},
        {"off-centre", circle, {-5.0f, 0.9f}, 0.5f, right, kInf,
         Expected{3.8f, {-1.2f, 0.9f}, {-0.8f, 0.6f}, {-0.8f, 0.6f}}},
        {"grazing tangent", circle, {-5.0f, 1.5f}, 0.5f, right, kInf, std::nullopt},
        {"beyond the max distance", circle, {-5.0f, 0.0f}, 0.5f, right, 3.0f, std::nullopt},
        {"overlapping at the start", circle, {1.2f, 0.0f}, 0.5f, {0.0f, 1.0f}, kInf,
         Expected{0.0f, {1.2f, 0.0f}, {0.0f, -1.0f}, {1.0f, 0.0f}}, true},
        {"starting at the centre", circle, {0.0f, 0.0f}, 0.5f, right, kInf,
         Expected{0.0f, {0.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 0.0f}}, true},
        {"touching, moving away", circle, {1.5f, 0.0f}, 0.5f, right, kInf, std::nullopt},
        {"touching, moving sideways", circle, {1.5f, 0.0f}, 0.5f, {0.0f, 1.0f}, kInf, std::nullopt},
        {"touching, moving in", circle, {1.5f, 0.0f}, 0.5f, {-0.6f, 0.8f}, kInf,
         Expected{0.0f, {1.5f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}}},
    });
}

// A segment from (-2, 0) to (2, 0) unless a case says otherwise; the circle has radius 0.5.
TEST(ShapeCastTest, SegmentCases) {
    // Grown by 0.5 the segment becomes a capsule: flat sides at y = 0.5 and -0.5, round caps at
    // the ends. At x = 2.3 the centre is 0.3 past the end, so it stops at height sqrt(0.25 - 0.09)
    // = 0.4 after falling 2.6.
    const Shape segment = Segment{{-2.0f, 0.0f}, {2.0f, 0.0f}};
    const Shape diagonal = Segment{{0.0f, 0.0f}, {2.0f, 2.0f}};
    // Both ends are equal, so there is no direction to derive a side normal from. The circle must
    // stop one radius above the point, at y = 1.5.
    const Shape point = Segment{{1.0f, 1.0f}, {1.0f, 1.0f}};
    // Unit vector at right angles to the diagonal. The slanted case starts 3 units along it from
    // the midpoint (1, 1) and stops one radius short, after 2.5.
    const Vector2 across{-kHalfRoot2, kHalfRoot2};
    const Vector2 down{0.0f, -1.0f};
    // A radius of 0 turns the cast into a ray. It hits the segment from either side with the
    // normal facing back to where it came from, but running along the segment's own line is a
    // miss, even when it meets the end.
    RunCases({
        {"upper side", segment, {0.5f, 3.0f}, 0.5f, down, kInf,
         Expected{2.5f, {0.5f, 0.5f}, {0.0f, 1.0f}, {0.5f, 0.0f}}, true},
        {"lower side", segment, {-1.0f, -3.0f}, 0.5f, {0.0f, 1.0f}, kInf,
         Expected{2.5f, {-1.0f, -0.5f}, {0.0f, -1.0f}, {-1.0f, 0.0f}}, true},
        {"end cap along the axis", segment, {5.0f, 0.0f}, 0.5f, {-1.0f, 0.0f}, kInf,
         Expected{2.5f, {2.5f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}}},
        {"end cap off the axis", segment, {2.3f, 3.0f}, 0.5f, down, kInf,
         Expected{2.6f, {2.3f, 0.4f}, {0.6f, 0.8f}, {2.0f, 0.0f}}},
        {"slides along the grown side", segment, {-5.0f, 0.5f}, 0.5f, {1.0f, 0.0f}, kInf, std::nullopt},
        {"overlapping at the start", segment, {0.0f, 0.3f}, 0.5f, {1.0f, 0.0f}, kInf,
         Expected{0.0f, {0.0f, 0.3f}, {-1.0f, 0.0f}, {0.0f, 0.0f}}, true},
        {"touching, moving away", segment, {0.0f, 0.5f}, 0.5f, {0.0f, 1.0f}, kInf, std::nullopt},
        {"touching, moving in", segment, {0.0f, 0.5f}, 0.5f, {0.6f, -0.8f}, kInf,
         Expected{0.0f, {0.0f, 0.5f}, {0.0f, 1.0f}, {0.0f, 0.0f}}, true},
        {"ray crossing", segment, {1.0f, -3.0f}, 0.0f, {0.0f, 1.0f}, kInf,
         Expected{3.0f, {1.0f, 0.0f}, {0.0f, -1.0f}, {1.0f, 0.0f}}, true},
        {"ray along its line", segment, {-5.0f, 0.0f}, 0.0f, {1.0f, 0.0f}, kInf, std::nullopt},
        {"ray passing the end", segment, {2.5f, -3.0f}, 0.0f, {0.0f, 1.0f}, kInf, std::nullopt},
        {"slanted side", diagonal, Vector2{1.0f, 1.0f} + across * 3.0f, 0.5f, -across, kInf,
         Expected{2.5f, Vector2{1.0f, 1.0f} + across * 0.5f, across, {1.0f, 1.0f}}},
        {"zero length acts as a point", point, {1.0f, 5.0f}, 0.5f, down, kInf,
         Expected{3.5f, {1.0f, 1.5f}, {0.0f, 1.0f}, {1.0f, 1.0f}}},
    });
}

TEST(ShapeCastTest, OverlapIsStrictAndTouchingIsNot) {
    struct OverlapCase {
        const char* name;
        Shape shape;
        Vector2 center;
        float radius;
        bool overlaps;
    };
    const Shape box = Box{{0.0f, 0.0f}, {2.0f, 2.0f}};
    const Shape circle = Circle{{0.0f, 0.0f}, 1.0f};
    const Shape segment = Segment{{-2.0f, 0.0f}, {2.0f, 0.0f}};
    // The touching cases use values that binary floats hold exactly, such as 0.375² + 0.5² =
    // 0.625², so they test the strict comparison and not a rounding error. The point (1.4, 1.4) is
    // inside the box widened by 0.5 on each side, yet sqrt(0.32), about 0.566, from the corner, so
    // the corner has to be rounded.
    const OverlapCase cases[] = {
        {"box face, touching", box, {0.0f, -1.5f}, 0.5f, false},
        {"box face, just inside", box, {0.0f, -1.49f}, 0.5f, true},
        {"box corner, touching", box, {1.375f, 1.5f}, 0.625f, false},
        {"box corner, just inside", box, {1.375f, 1.49f}, 0.625f, true},
        {"box corner region, clear of the rounding", box, {1.4f, 1.4f}, 0.5f, false},
        {"circle, touching", circle, {1.5f, 0.0f}, 0.5f, false},
        {"circle, inside", circle, {0.5f, 0.5f}, 0.5f, true},
        {"segment side, touching", segment, {0.0f, 0.5f}, 0.5f, false},
        {"segment end, inside", segment, {2.3f, 0.0f}, 0.5f, true},
        {"negative radius", circle, {0.0f, 0.0f}, -1.0f, false},
    };
    for (const OverlapCase& c : cases) {
        EXPECT_EQ(OverlapsCircle(c.shape, c.center, c.radius), c.overlaps) << c.name;
    }
}

TEST(ShapeCastTest, RejectsInvalidInputs) {
    const Shape circle = Circle{{0.0f, 0.0f}, 1.0f};
    // The same cast with radius 0.5 and no limit would hit after 3.5, so the miss comes from the
    // one bad value in each line.
    EXPECT_FALSE(CastCircle(circle, {{-5.0f, 0.0f}, -0.5f, {1.0f, 0.0f}, kInf}));
    EXPECT_FALSE(CastCircle(circle, {{-5.0f, 0.0f}, 0.5f, {1.0f, 0.0f}, -1.0f}));
    // NaN makes ordinary comparisons false, so a plain check for a negative distance would let it
    // pass.
    EXPECT_FALSE(CastCircle(circle, {{-5.0f, 0.0f}, 0.5f, {1.0f, 0.0f}, std::nanf("")}));
}

}  // namespace
}  // namespace physics2d
