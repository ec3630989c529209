/*
 * Checks that position, rotation and scale can be read back out of a 4 x 4 matrix. A shared table
 * of poses is first turned into matrices directly, and then into a chain of nested transforms
 * whose world and parent-relative matrices are taken apart. One further case pins down how scale
 * is measured, using columns that no ordinary transform would have.
 */
#include <gtest/gtest.h>

#include "presentation/art/MatrixExtensions.hpp"
#include "tests/presentation/art/RigFixture.hpp"

namespace arttest {
namespace {

using engine::Matrix4x4;
using kq::art::MatrixExtensions;

struct Pose {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The scales are all positive, because scale is read as a column length and a length cannot bring
// back a minus sign.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},        {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-4, 0.5f, 9}, {30, 45, 60}, {2, 2, 2}}, {{0, -1, 0}, {-90, 180, 0}, {1, 3, 0.5f}},
    {{7, 7, -7}, {0, -90, 270}, {0.25f, 1, 4}}, {{0, 0, 1}, {170, -20, 5}, {1, 1, 1}},
};

TEST(MatrixExtensions, TransformValuesRoundTripThroughAMatrix) {
    for (const Pose& p : kPoses) {
        const Quaternion q = Quaternion::Euler(p.euler);
        const Matrix4x4 m = Matrix4x4::TRS(p.position, q, p.scale);
        SCOPED_TRACE(::testing::Message() << p.euler);
        ExpectNear(MatrixExtensions::ExtractPosition(m), p.position, 1e-5f);
        ExpectSameRotation(MatrixExtensions::ExtractRotation(m), q);
        ExpectNear(MatrixExtensions::ExtractScale(m), p.scale, 1e-5f);
        const Quaternion r = MatrixExtensions::ExtractRotation(m);
        EXPECT_NEAR(kq::art::Dot(r, r), 1.0f, 1e-5f);
    }
}

TEST(MatrixExtensions, ScaleCountsAllFourRowsOfAColumn) {
    Matrix4x4 m = Matrix4x4::Identity();
    // The fourth row counts too: the length of (3, 0, 0, 4) is 5, where the upper three rows alone
    // would give 3.
    m.SetColumn(0, {3, 0, 0, 4});
    m.SetColumn(1, {0, 0, 0, 2});
    EXPECT_EQ(MatrixExtensions::ExtractScale(m), Vector3(5, 2, 1));
}

using MatrixExtensionsOnTransforms = RigFixture;

TEST_F(MatrixExtensionsOnTransforms, AWorldMatrixGivesTheTransformsWorldPlace) {
    engine::Transform* parent = nullptr;
    for (const Pose& p : kPoses) {
        // Four of the six poses have a uniform scale and go on to form the chain.
        if (p.scale.x != p.scale.y || p.scale.y != p.scale.z) continue;  // lossy under rotation
        engine::Transform& t = Make("level", p.position, parent);
        t.SetLocalRotation(Quaternion::Euler(p.euler));
        t.SetLocalScale(p.scale);
        // Each level becomes the parent of the next, so rotations, scales and offsets add up with
        // depth.
        parent = &t;
        const Matrix4x4 toWorld = t.LocalToWorldMatrix();
        ExpectNear(MatrixExtensions::ExtractPosition(toWorld), t.Position(), 1e-3f);
        ExpectSameRotation(MatrixExtensions::ExtractRotation(toWorld), t.Rotation());
        ExpectNear(MatrixExtensions::ExtractScale(toWorld), t.LossyScale(), 1e-4f);
        // And relative to another transform, as a solver blends in its parent's space.
        const Matrix4x4 relative = t.Parent() == nullptr ? toWorld : t.Parent()->WorldToLocalMatrix() * toWorld;
        // Multiplying by the parent's inverse takes the levels above out again, which leaves just
        // the local pose.
        ExpectNear(MatrixExtensions::ExtractPosition(relative), t.LocalPosition(), 1e-3f);
        ExpectSameRotation(MatrixExtensions::ExtractRotation(relative), t.LocalRotation());
    }
}

}  // namespace
}  // namespace arttest
