// The baked effect spawner on a small scene: the scatter, its seed, the per-frame rebuild rules,
// the colours and start times of the property block, and the instanced draw it queues.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/utils/RandomExtensions.hpp"
#include "platform/engine/Time.hpp"
#include "platform/render/Graphics.hpp"
#include "presentation/art/BakedVfxSpawner.hpp"
#include "presentation/art/MatrixExtensions.hpp"
#include "tests/presentation/art/RigFixture.hpp"

namespace arttest {
namespace {

using kq::art::MatrixExtensions;
using kq::art::vfx::bakedvfx::scripts::Spawner;

// Each test builds its spawner through Make, which leaves it already set up, so the matrices and
// the property block can be read without running a frame first.
class BakedVfxSpawnerTest : public RigFixture {
protected:
    // Transform of the spawner that Make built last. ClearScene leaves it stale until the next
    // Make.
    engine::Transform* holder = nullptr;

    // The queue of pending draws is static, so draws left here would still be counted by the next
    // test.
    void TearDown() override { render::Graphics::ClearPending(); }

    // A spawner at (2, 3, 0) with the fields set by `configure` before it is enabled.
    template <class Configure>
    Spawner& Make(Configure configure) {
        // The qualified name is needed because the template below shares its name with the
        // fixture's Make and hides it.
        holder = &RigFixture::Make("spawner", {2, 3, 0});
        // The object is inactive while the component is added and its fields are filled in, so
        // set-up runs once with the final values and not with the defaults.
        holder->GetGameObject().SetActive(false);
        Spawner& s = holder->GetGameObject().AddComponent<Spawner>();
        s.mesh = render::Mesh::Quad();
        s.count = 20;
        s.spawnPositionRange = {0.5f, 1.5f};
        configure(s);
        // Switching the object on is what runs the set-up; the fields must all be in place by now.
        holder->GetGameObject().SetActive(true);
        return s;
    }
    // The positions are in world space, because the matrices already include the spawner's own
    // place.
    static std::vector<Vector3> Positions(const Spawner& s) {
        std::vector<Vector3> out;
        for (const auto& m : s.matrices) out.push_back(MatrixExtensions::ExtractPosition(m));
        return out;
    }
};

TEST_F(BakedVfxSpawnerTest, ScattersItsCopiesAroundItselfWithinTheDistanceRange) {
    Spawner& s = Make([](Spawner&) {});
    ASSERT_EQ(s.matrices.size(), 20u);
    // The start values lie outside the range from 0.5 to 1.5, so the first copy replaces both.
    float nearest = 10.0f, farthest = 0.0f;
    for (const Vector3& p : Positions(s)) {
        const float d = Vector3::Distance(p, {2, 3, 0});
        nearest = std::min(nearest, d);
        farthest = std::max(farthest, d);
    }
    EXPECT_GE(nearest, 0.5f - 1e-4f);
    EXPECT_LE(farthest, 1.5f + 1e-4f);
    // The range is 1.0 wide, so copies all sitting at one distance would pass the two bounds above
    // but fail here.
    EXPECT_GT(farthest - nearest, 0.3f) << "the distances are spread over the range";
    for (const auto& m : s.matrices) {
        ExpectSameRotation(MatrixExtensions::ExtractRotation(m), Quaternion::Identity());
        ExpectNear(MatrixExtensions::ExtractScale(m), {1, 1, 1});
    }
}

TEST_F(BakedVfxSpawnerTest, RotationAndScaleFollowTheirSwitches) {
    struct Case {
        const char* what;
        bool useSpawnerScale, useRandomRotation;
        float randomness;
        bool rotated;
        Vector3 scale;
    };
    const Case cases[] = {
        {"plain", false, false, 1.0f, false, {1, 1, 1}},
        {"the spawner's scale", true, false, 1.0f, false, {2, 0.5f, 1}},
        {"random rotations", false, true, 1.0f, true, {1, 1, 1}},
        {"random rotations at no randomness", false, true, 0.0f, false, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        // Removes the previous case's spawner, so each row starts from a scene of its own.
        ClearScene();
        Spawner& s = Make([&c](Spawner& s) {
            s.useSpawnerScale = c.useSpawnerScale;
            s.useRandomRotation = c.useRandomRotation;
            s.rotationRandomness = c.randomness;
        });
        // The scale changes after the set-up has already built matrices at scale 1, so SetMatrices
        // has to be called for it to show.
        holder->SetLocalScale({2, 0.5f, 1});
        s.SetMatrices();
        int turned = 0;
        for (const auto& m : s.matrices) {
            ExpectNear(MatrixExtensions::ExtractScale(m), c.scale);
            // For unit quaternions the absolute dot product is the cosine of half the angle
            // between them, and the inner fabs makes q and -q count as the same rotation. The
            // threshold of 0.001 is passed at a turn of about 5 degrees.
            if (std::fabs(std::fabs(kq::art::Dot(MatrixExtensions::ExtractRotation(m), Quaternion::Identity())) - 1.0f) > 1e-3f) ++turned;
        }
        // More than half of the 20 copies must be turned, since a random rotation may happen to
        // fall close to none.
        EXPECT_EQ(turned > 10, c.rotated) << c.what << ": " << turned << " of 20 turned";
    }
}

TEST_F(BakedVfxSpawnerTest, OneSeedGivesOneScatterAndTheSharedGeneratorIsUntouched) {
    // Seeding with 5 twice gives the value that the shared generator must return next if the
    // set-up in between has drawn nothing from it.
    kq::lib::RandomExtensions::SeedShared(5);
    const int expected = kq::lib::RandomExtensions::Shared().Next();
    kq::lib::RandomExtensions::SeedShared(5);
    Spawner& first = Make([](Spawner&) {});
    const std::vector<Vector3> scatter = Positions(first);
    EXPECT_EQ(kq::lib::RandomExtensions::Shared().Next(), expected) << "the spawner draws from its own generator";
    first.Setup();
    EXPECT_EQ(Positions(first), scatter) << "seed 0 again: the same scatter";

    // Seeded by the frame count, set-ups in other frames scatter differently.
    first.useRandomSeedOnEachSetup = true;
    // Moves the frame count on, so that the seed taken from it differs from the 0 used so far.
    loop.RunFrame();
    first.Setup();
    // Setup writes the seed it picked back into the field, where it can be read afterwards.
    EXPECT_EQ(first.overrideRandomSeed, static_cast<int>(engine::Time::FrameCount()));
    EXPECT_NE(Positions(first), scatter);
}

TEST_F(BakedVfxSpawnerTest, KeepsItsScatterBetweenFramesUnlessAskedAndRebuildsWhenTheCountChanges) {
    struct Case {
        const char* what;
        bool everyFrame;
        Vector3 shift;  // how far the copies move when the object moves by (1, 0, 0)
    };
    const Case cases[] = {{"kept", false, {0, 0, 0}}, {"rebuilt every frame", true, {1, 0, 0}}};
    for (const Case& c : cases) {
        ClearScene();
        Spawner& s = Make([&c](Spawner& s) { s.updateMatricesEveryFrame = c.everyFrame; });
        const std::vector<Vector3> before = Positions(s);
        // The spawner moves from (2, 3, 0) to (3, 3, 0), a shift of (1, 0, 0).
        holder->SetPosition({3, 3, 0});
        loop.RunFrame();
        const std::vector<Vector3> after = Positions(s);
        ASSERT_EQ(after.size(), before.size());
        // Copies are compared index by index, so a rebuild must repeat the same scatter around the
        // new place. A fresh scatter would move each copy by a different amount.
        for (std::size_t i = 0; i < after.size(); ++i) ExpectNear(after[i] - before[i], c.shift);
        SCOPED_TRACE(c.what);
    }
    Spawner& s = Make([](Spawner&) {});
    // The per-frame rebuild is off here, so the changed count alone must trigger the new matrices.
    s.count = 7;
    loop.RunFrame();
    EXPECT_EQ(s.matrices.size(), 7u);
    // The arrays in the property block must be as long as the matrix list, since each copy takes
    // its start time and colour by its index.
    EXPECT_EQ(s.materialPropertyBlock.GetFloatArray(Spawner::StartTimeId())->size(), 7u);
    EXPECT_EQ(s.materialPropertyBlock.GetVectorArray(Spawner::ColorId())->size(), 7u);
    s.count = -3;
    loop.RunFrame();
    EXPECT_TRUE(s.matrices.empty()) << "a count below 1 gives no copies";
}

TEST_F(BakedVfxSpawnerTest, ColoursAndStartTimesGoToThePropertyBlock) {
    Spawner& s = Make([](Spawner& s) { s.randomTimeOffset = 0.4f; });
    const auto colors = s.materialPropertyBlock.GetVectorArray(Spawner::ColorId());
    ASSERT_TRUE(colors.has_value());
    for (const render::Vector4& c : *colors) EXPECT_EQ(c, (render::Vector4{1, 1, 1, 1})) << "white without random colours";
    const auto times = s.materialPropertyBlock.GetFloatArray(Spawner::StartTimeId());
    ASSERT_EQ(times->size(), 20u);
    // No frame runs between the set-up and this read, so the clock still shows the time the
    // offsets were added to.
    const float now = static_cast<float>(engine::Time::GameTime());
    for (float t : *times) {
        EXPECT_GE(t, now);
        EXPECT_LE(t, now + 0.4f);
    }
    // A red-to-blue gradient takes effect at the next set-up.
    s.SetColor(kq::lib::curves::Gradient({{{1, 0, 0, 1}, 0.0f}, {{0, 0, 1, 1}, 1.0f}}, {}));
    EXPECT_TRUE(s.useRandomColors);
    // SetColor only stores the gradient and turns the switch on; the block keeps its white until
    // Setup fills it again.
    EXPECT_EQ((*s.materialPropertyBlock.GetVectorArray(Spawner::ColorId()))[0], (render::Vector4{1, 1, 1, 1}));
    s.Setup();
    const auto graded = s.materialPropertyBlock.GetVectorArray(Spawner::ColorId());
    ASSERT_TRUE(graded.has_value());
    // Along this gradient red falls as blue rises, so their sum stays 1 and green stays 0. A
    // quarter of the way along, the colour is (0.75, 0, 0.25, 1).
    for (const render::Vector4& c : *graded) {
        EXPECT_NEAR(c.x + c.z, 1.0f, 1e-4f) << "a colour of the gradient";
        EXPECT_EQ(c.y, 0.0f);
    }
}

TEST_F(BakedVfxSpawnerTest, QueuesOneInstancedDrawOnItsLayerEachFrame) {
    Spawner& s = Make([](Spawner&) {});
    // Drops whatever was queued before, so the count below covers exactly one frame.
    render::Graphics::ClearPending();
    loop.RunFrame();
    ASSERT_EQ(render::Graphics::Pending().size(), 1u);
    const render::InstancedDraw& draw = render::Graphics::Pending()[0];
    EXPECT_EQ(draw.layer, kq::lib::utils::LayerUtils::IndexOf(kq::lib::utils::LayerUtils::Layers::BubbleShooterOverlay));
    ASSERT_EQ(draw.instances.size(), 20u);
    // One copy from the middle of the list shows that the instances keep the order of the
    // matrices.
    ExpectNear(draw.instances[3].position, MatrixExtensions::ExtractPosition(s.matrices[3]));
    EXPECT_TRUE(draw.block.GetFloatArray(Spawner::StartTimeId()).has_value());
    render::Graphics::ClearPending();
    // The queue was emptied just before, so a draw found after this frame could only come from the
    // spawner without a mesh.
    s.mesh.reset();
    loop.RunFrame();
    EXPECT_TRUE(render::Graphics::Pending().empty()) << "nothing to draw without a mesh";
}

}  // namespace
}  // namespace arttest
