/*
 * Checks the matrix type against the quaternion and transform code, which reach the same results
 * by another path. The first tests fix the storage layout and compare TRS with scaling, rotating
 * and translating a point by hand. The later ones build scene objects and compare their world and
 * local matrices with TransformPoint and InverseTransformPoint, including a scale of zero that has
 * no true inverse.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Matrix4x4.hpp"
#include "tests/platform/engine/SceneFixture.hpp"

namespace scenetest {
namespace {

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

// Compares each axis by itself, so a failure names the component that is off. The tolerance leaves
// room for float rounding over several products.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Matrix4x4, ElementsAreStoredColumnMajorWithTheTranslationInColumnThree) {
    const Matrix4x4 m = Matrix4x4::Translate({1, 2, 3});
    // The index is column * 4 + row, so column 3 starts at 12.
    EXPECT_EQ(m.values[12], 1.0f);
    EXPECT_EQ(m.values[13], 2.0f);
    EXPECT_EQ(m.values[14], 3.0f);
    EXPECT_EQ(m(0, 3), 1.0f);
    EXPECT_EQ(m.GetColumn(3), engine::Vector4(1, 2, 3, 1));
    // A row cuts across the columns: its last element is the x translation.
    EXPECT_EQ(m.GetRow(0), engine::Vector4(1, 0, 0, 1));
}

TEST(Matrix4x4, TrsMovesPointsLikeScaleThenRotationThenTranslation) {
    struct Case {
        Vector3 position;
        Vector3 euler;
        Vector3 scale;
        Vector3 point;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}},
        {{5, -1, 2}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}},
        {{0, 0, 0}, {30, 45, 60}, {2, 3, 0.5f}, {1, -1, 2}},
        {{-3, 4, 7}, {-90, 180, 0}, {1, 2, 1}, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::Euler(c.euler);
        const Matrix4x4 m = Matrix4x4::TRS(c.position, q, c.scale);
        // The expected value is worked out without a matrix: scale first, then rotate, then add
        // the position. Another order gives other points once the scale is uneven or the position
        // is not zero.
        ExpectNear(m.MultiplyPoint3x4(c.point), c.position + q.Rotate(Vector3::Scale(c.scale, c.point)));
        // A vector is a direction, so the position must not enter the result.
        ExpectNear(m.MultiplyVector(c.point), q.Rotate(Vector3::Scale(c.scale, c.point)));
        ExpectNear(Matrix4x4::Rotate(q).MultiplyVector(c.point), q.Rotate(c.point));
        // The product applies the right-hand matrix first.
        const Matrix4x4 composed = Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(c.scale);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(composed.values[static_cast<size_t>(i)], m.values[static_cast<size_t>(i)], 1e-5f);
    }
}

using TransformMatrices = SceneFixture;

TEST_F(TransformMatrices, LocalToWorldAndBackAgreeWithTransformPoint) {
    LoadEmpty();
    struct Level {
        Vector3 position;
        Vector3 euler;
        Vector3 scale;
    };
    const Level levels[] = {{{1, 2, 3}, {0, 30, 0}, {2, 2, 2}}, {{0, -1, 4}, {45, 0, 10}, {1, 3, 1}},
                            {{2, 0, 0}, {0, 0, -60}, {0.5f, 1, 1}}};
    // Each object becomes the parent of the next, so the checks run at depths one, two and three.
    engine::Transform* parent = nullptr;
    for (const Level& l : levels) {
        engine::GameObject& o = parent == nullptr ? scenes->CreateObject("level") : scenes->CreateObject("level", *parent);
        o.GetTransform().SetLocalPosition(l.position);
        // A rotated child under an uneven scale shears, which no single position, rotation and
        // scale can express. The matrices must therefore combine the whole parent chain.
        o.GetTransform().SetLocalRotation(Quaternion::Euler(l.euler));
        o.GetTransform().SetLocalScale(l.scale);
        parent = &o.GetTransform();

        const Matrix4x4 toWorld = parent->LocalToWorldMatrix();
        const Matrix4x4 toLocal = parent->WorldToLocalMatrix();
        for (const Vector3 point : {Vector3{0, 0, 0}, Vector3{1, -2, 0.5f}, Vector3{-3, 1, 4}}) {
            ExpectNear(toWorld.MultiplyPoint3x4(point), parent->TransformPoint(point));
            ExpectNear(toLocal.MultiplyPoint3x4(point), parent->InverseTransformPoint(point));
            // The round trip must give the point back; this holds because none of the scales is
            // zero.
            ExpectNear(toLocal.MultiplyPoint3x4(toWorld.MultiplyPoint3x4(point)), point);
        }
    }
}

TEST_F(TransformMatrices, AZeroScaleMapsToZeroOnTheWayBackInsteadOfInfinity) {
    LoadEmpty();
    engine::GameObject& o = scenes->CreateObject("flat");
    o.GetTransform().SetLocalPosition({1, 1, 1});
    o.GetTransform().SetLocalScale({0, 2, 1});
    const Matrix4x4 toLocal = o.GetTransform().WorldToLocalMatrix();
    // A plain 1 / scale would put infinity in the matrix, and infinity times zero would then give
    // NaN.
    for (float v : toLocal.values) EXPECT_TRUE(std::isfinite(v));
    ExpectNear(toLocal.MultiplyPoint3x4({3, 5, 2}), o.GetTransform().InverseTransformPoint({3, 5, 2}));
    // Taking off the position gives (2, 4, 1). Dividing by the scale gives 4 / 2 = 2 for y and 1
    // for z, while x, whose scale is 0, becomes 0.
    ExpectNear(toLocal.MultiplyPoint3x4({3, 5, 2}), {0, 2, 1});
}

}  // namespace
}  // namespace scenetest
