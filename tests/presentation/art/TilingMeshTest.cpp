/*
 * Checks the quad meshes that CreateTilingMesh builds, first through its static functions and then
 * as a component that hands its mesh to a MeshRenderer, and the vertex count ShowMeshStats reads
 * from such a renderer. The quads have no extent of their own: all vertices lie at the origin, uv
 * tells the corners apart and the tangents tell the quads apart. The component does its work in a
 * frame, so those tests set its fields first and then call RunFrame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "foundation/utils/SubtractiveRandom.hpp"
#include "platform/engine/Log.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "presentation/art/CreateTilingMesh.hpp"
#include "presentation/art/ShowMeshStats.hpp"
#include "tests/presentation/art/RigFixture.hpp"

namespace arttest {
namespace {

using kq::art::CreateTilingMesh;
using render::Mesh;
using kq::lib::tools::animationtotexture::ShowMeshStats;

// Shared by the tests of both builders; the tangents differ between them, so here just their
// number is checked. A failing ASSERT leaves this helper, and the calling test goes on.
void ExpectQuadLayout(const Mesh& mesh, int quads) {
    // Sizes come first, because the loops below index the arrays by quad.
    ASSERT_EQ(mesh.vertices.size(), static_cast<size_t>(quads) * 4);
    ASSERT_EQ(mesh.uv.size(), mesh.vertices.size());
    ASSERT_EQ(mesh.tangents.size(), mesh.vertices.size());
    ASSERT_EQ(mesh.triangles.size(), static_cast<size_t>(quads) * 6);
    EXPECT_TRUE(mesh.colors.empty());
    EXPECT_TRUE(mesh.IsValid());  // the renderer draws nothing of a mesh that is not
    for (const Vector3& p : mesh.vertices) ASSERT_EQ(p, Vector3::Zero());
    const engine::Vector2 uvs[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // The two triangles share the edge from corner 1 to corner 2. Indices count through the whole
    // mesh, so quad 2 uses 8, 10, 9 and 9, 10, 11.
    const int tris[] = {0, 2, 1, 1, 2, 3};
    for (int q = 0; q < quads; ++q) {
        for (int k = 0; k < 4; ++k) ASSERT_EQ(mesh.uv[static_cast<size_t>(q * 4 + k)], uvs[k]);
        for (int j = 0; j < 6; ++j) ASSERT_EQ(mesh.triangles[static_cast<size_t>(q * 6 + j)], tris[j] + q * 4);
    }
}

TEST(CreateTilingMesh, CreateMesh2BuildsQuadsNumberedInTheirTangents) {
    struct Case {
        int count;
        int quads;
        bool warns;
    };
    // The count is held to 0..10000. A negative count gives an empty mesh without a word, while
    // 10001 gives 10000 quads and a warning.
    const Case cases[] = {{-5, 0, false}, {0, 0, false}, {1, 1, false}, {3, 3, false}, {10000, 10000, false}, {10001, 10000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // A new sink for each case, so that the count below covers this case's warnings alone.
        engine::CaptureLogSink log;
        const Mesh mesh = CreateTilingMesh::CreateMesh2(c.count);
        ExpectQuadLayout(mesh, c.quads);
        for (int q = 0; q < c.quads; ++q) {
            const auto i = static_cast<float>(q);
            // The quad's number stands in all four components of all four corners. Exact
            // comparison works because a float holds whole numbers of this size without rounding.
            for (int k = 0; k < 4; ++k) ASSERT_EQ(mesh.tangents[static_cast<size_t>(q * 4 + k)], engine::Vector4(i, i, i, i));
        }
        ASSERT_TRUE(mesh.bounds.has_value());
        EXPECT_EQ(mesh.bounds->center, Vector3::Zero());
        EXPECT_EQ(mesh.bounds->Size(), Vector3(10, 10, 10));
        // The message names the count that was asked for, 10001, and not the 10000 that were
        // built.
        EXPECT_EQ(log.Contains("Vertex count is over the allowed limit: " + std::to_string(c.count), engine::LogLevel::Warning),
                  c.warns);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warns ? 1u : 0u);
    }
}

TEST(CreateTilingMesh, BaseMeshGivesEachQuadOneRandomTangent) {
    kq::lib::SubtractiveRandom random(7);
    Mesh mesh;
    // The size is the side of a square: 3 gives 3 * 3 = 9 quads and 36 vertices.
    CreateTilingMesh::BaseMesh(3, mesh, random);
    ExpectQuadLayout(mesh, 9);
    std::set<float> firsts;
    for (int q = 0; q < 9; ++q) {
        const engine::Vector4 t = mesh.tangents[static_cast<size_t>(q * 4)];
        // All corners of a quad carry the same four random numbers, so any one of them identifies
        // it.
        for (int k = 1; k < 4; ++k) EXPECT_EQ(mesh.tangents[static_cast<size_t>(q * 4 + k)], t);
        for (float v : {t.x, t.y, t.z, t.w}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
        }
        // The seed is fixed, so this finds the same nine numbers in every run and cannot fail by
        // chance.
        firsts.insert(t.x);
    }
    EXPECT_EQ(firsts.size(), 9u);  // the quads differ

    // One seed, one mesh; another seed, another.
    kq::lib::SubtractiveRandom same(7);
    kq::lib::SubtractiveRandom other(8);
    EXPECT_EQ(CreateTilingMesh::CreateMesh(3, same).tangents, mesh.tangents);
    EXPECT_NE(CreateTilingMesh::CreateMesh(3, other).tangents, mesh.tangents);

    // A size of 0 is allowed and leaves the mesh empty.
    Mesh none;
    CreateTilingMesh::BaseMesh(0, none, random);
    EXPECT_TRUE(none.vertices.empty());
    EXPECT_TRUE(none.triangles.empty());
}

using TilingMeshComponents = RigFixture;

TEST_F(TilingMeshComponents, CreateMeshCentresItsBoundsAtTheGivenTransform) {
    engine::Transform& parent = Make("parent", {1, 1, 1});
    // Its world position is (1, 1, 1) + (2, 0, -3) = (3, 1, -2). The bounds must be centred there
    // and not at the local position.
    engine::Transform& centre = Make("centre", {2, 0, -3}, &parent);
    kq::lib::SubtractiveRandom random(1);
    const Mesh mesh = CreateTilingMesh::CreateMesh(2, centre, random);
    EXPECT_EQ(mesh.vertices.size(), 16u);
    ASSERT_TRUE(mesh.bounds.has_value());
    EXPECT_EQ(mesh.bounds->center, Vector3(3, 1, -2));
    EXPECT_EQ(mesh.bounds->Size(), Vector3(10, 10, 10));
    EXPECT_EQ(CreateTilingMesh::CreateMesh(2, random).bounds->center, Vector3::Zero());
}

TEST_F(TilingMeshComponents, TheComponentBuildsOnItsFirstFrameIntoItsMeshRenderer) {
    engine::GameObject& o = Make("tiles", {2, 0, 0}).GetGameObject();
    auto& renderer = o.AddComponent<render::MeshRenderer>();
    auto& tiling = o.AddComponent<CreateTilingMesh>();
    // Set after AddComponent and before the first frame, which is when it is read. It counts
    // quads, so 12 gives 48 vertices.
    tiling.PointCount = 12;
    EXPECT_EQ(renderer.GetMesh(), nullptr);
    loop.RunFrame();
    ASSERT_NE(renderer.GetMesh(), nullptr);
    EXPECT_EQ(renderer.GetMesh()->vertices.size(), 48u);
    EXPECT_EQ(tiling.BuiltMesh(), renderer.GetMesh());
    // The flag is a request: it is down once the mesh has been built, and raising it below asks
    // for another.
    EXPECT_FALSE(tiling.CreateMeshNow);
    // Every vertex sits at the origin, so the renderer culls by the mesh's own box, placed at the object.
    EXPECT_EQ(renderer.WorldBounds().center, Vector3(2, 0, 0));
    EXPECT_EQ(renderer.WorldBounds().Size(), Vector3(10, 10, 10));
    // Built once: later frames leave it.
    const auto first = renderer.GetMesh();
    // A changed PointCount has no effect until a build is asked for; then 3 quads give 12
    // vertices.
    tiling.PointCount = 3;
    loop.RunFrame();
    EXPECT_EQ(renderer.GetMesh(), first);
    // Asked again, it builds again.
    tiling.CreateMeshNow = true;
    loop.RunFrame();
    EXPECT_EQ(renderer.GetMesh()->vertices.size(), 12u);
}

TEST_F(TilingMeshComponents, WithoutAMeshRendererTheBuildIsReported) {
    engine::CaptureLogSink log;
    engine::GameObject& o = Make("tiles", {0, 0, 0}).GetGameObject();
    o.AddComponent<CreateTilingMesh>().PointCount = 2;
    loop.RunFrame();
    EXPECT_TRUE(log.Contains("CreateTilingMesh has no mesh renderer", engine::LogLevel::Error));
    // The error does not stop the build: the component still holds its mesh of 2 * 4 vertices,
    // though no renderer shows it.
    EXPECT_EQ(o.GetComponent<CreateTilingMesh>()->BuiltMesh()->vertices.size(), 8u);
}

TEST_F(TilingMeshComponents, MeshStatsReportTheVertexCountOfTheObjectsMesh) {
    struct Case {
        std::string name;
        bool withRenderer;
        int quads;  // -1: a renderer without a mesh of its own
        std::string expected;
    };
    const Case cases[] = {
        {"no renderer", false, 0, "Vertex count : 0"},
        {"renderer without a mesh", true, -1, "Vertex count : 0"},
        {"ten quads", true, 10, "Vertex count : 40"},
        {"the largest mesh", true, 10000, "Vertex count : 40000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScene();
        engine::GameObject& o = Make("mesh", {0, 0, 0}).GetGameObject();
        if (c.withRenderer) {
            auto& renderer = o.AddComponent<render::MeshRenderer>();
            // Left out for -1, so that the renderer exists but has no mesh to count.
            if (c.quads >= 0) renderer.SetMesh(std::make_shared<const Mesh>(CreateTilingMesh::CreateMesh2(c.quads)));
        }
        auto& stats = o.AddComponent<ShowMeshStats>();
        // The renderer is picked up during the first frame, so even the cases with a full mesh
        // read 0 here.
        EXPECT_EQ(stats.GetMeshInfo(), "Vertex count : 0");  // before its first frame it has no renderer
        loop.RunFrame();
        EXPECT_EQ(stats.GetMeshInfo(), c.expected);
    }
    // A null mesh counts as one without vertices.
    EXPECT_EQ(ShowMeshStats::GetVertexCount(nullptr), 0);
}

}  // namespace
}  // namespace arttest
