/*
 * Checks when a mesh counts as valid and where its bounding box lies once it is placed. Both tests
 * start from one small triangle and change only the part under test. The first varies the number
 * of tangents and uses the drawn geometry as a second witness of validity. The second gives the
 * mesh its own box, then compares the placed box with values worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/render/MeshRenderer.hpp"

namespace {

using engine::Bounds;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;
using render::Mesh;
using render::MeshRenderer;

Mesh Triangle() {
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.triangles = {0, 1, 2};
    return mesh;
}

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Mesh, TangentsAreAbsentOrOnePerVertex) {
    struct Case {
        std::string name;
        size_t tangents;
        bool valid;
    };
    const Case cases[] = {{"none", 0, true}, {"one per vertex", 3, true}, {"too few", 2, false}, {"too many", 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh = Triangle();
        // The triangle has three vertices, so only 0 or 3 tangents fit; a count of 0 leaves the
        // list empty, which is the valid "absent" case.
        mesh.tangents.assign(c.tangents, Vector4(1, 2, 3, 4));
        EXPECT_EQ(mesh.IsValid(), c.valid);
        // A mesh that is not valid adds nothing to the drawing.
        render::Geometry geometry;
        MeshRenderer::AppendMesh(mesh, {}, Quaternion::Identity(), {1, 1, 1}, geometry);
        EXPECT_EQ(geometry.vertices.size(), c.valid ? 3u : 0u);
    }
}

TEST(Mesh, GivenBoundsReplaceTheVerticesBoundsAndArePlacedWhole) {
    struct Case {
        std::string name;
        Vector3 position;
        Vector3 euler;
        Vector3 scale;
        // Already scaled but not yet rotated or moved: x = 1 at scale 2 is listed as 2, and the
        // check below adds the rotation and position.
        Vector3 localCentre;  // of the given box, before placing
        Vector3 extents;      // the placed box's
    };
    // The given box: centre (1, 0, 0), half sizes (1, 2, 3).
    const Case cases[] = {
        {"in place", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {1, 2, 3}},
        {"moved and scaled", {0, 0, 5}, {0, 0, 0}, {2, 2, 2}, {2, 0, 0}, {2, 4, 6}},
        {"a quarter turn about z swaps x and y", {0, 0, 5}, {0, 0, 90}, {2, 2, 2}, {2, 0, 0}, {4, 2, 6}},
        {"half a turn about y keeps the sizes", {3, 0, 0}, {0, 180, 0}, {1, 1, 1}, {1, 0, 0}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh = Triangle();
        mesh.vertices.assign(3, Vector3::Zero());  // a shader places them: the vertices show nothing
        mesh.bounds = Bounds{{1, 0, 0}, {1, 2, 3}};
        EXPECT_EQ(mesh.LocalBounds(), *mesh.bounds);
        const Quaternion rotation = Quaternion::Euler(c.euler);
        const Bounds placed = MeshRenderer::PlacedBounds(mesh, c.position, rotation, c.scale);
        ExpectNear(placed.center, c.position + rotation.Rotate(c.localCentre));
        ExpectNear(placed.extents, c.extents);
    }
    // Without given bounds the vertices decide, as before.
    const Mesh plain = Triangle();
    // The triangle is flat, so its box has no depth in z; doubled and moved 2 along z it runs from
    // (0, 0, 2) to (2, 2, 2).
    EXPECT_EQ(plain.LocalBounds(), Bounds::FromMinMax({0, 0, 0}, {1, 1, 0}));
    const Bounds placed = MeshRenderer::PlacedBounds(plain, {0, 0, 2}, Quaternion::Identity(), {2, 2, 2});
    ExpectNear(placed.Min(), {0, 0, 2});
    ExpectNear(placed.Max(), {2, 2, 2});
}

}  // namespace
