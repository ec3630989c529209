/*
 * Checks the three-bone solver TwoBoneIK in stages, from the measured chain and the aim basis
 * through the solved triangle to the pose of the bones, and then the IKUpVecPosition that keeps a
 * pole beside the bend. BuildChain empties the scene, makes the bones, target and pole, fills in
 * the solver and runs one frame for Start. Tests of the pose then set a weight and call LateUpdate
 * themselves. The expected poses rest on world positions, since the solver's own frames may be
 * laid out in any of several axis orders.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "presentation/art/IKUpVecPosition.hpp"
#include "presentation/art/MatrixExtensions.hpp"
#include "presentation/art/TwoBoneIK.hpp"
#include "tests/presentation/art/RigFixture.hpp"

namespace arttest {
namespace {

using kq::art::solutionAlignment;
using kq::art::solutionSign;
using kq::art::Triangle;
using kq::art::TwoBoneIK;

constexpr double kPi = 3.14159265358979323846;

class TwoBoneIKTest : public RigFixture {
protected:
    // Filled anew by BuildChain, root first. Like the pointers below, the entries are stale as
    // soon as the scene is cleared.
    std::vector<engine::Transform*> bones;
    engine::Transform* target = nullptr;
    engine::Transform* pole = nullptr;
    TwoBoneIK* ik = nullptr;

    // A chain of `count` bones along x (offsets given), a target and a pole, and the solver on an
    // object of its own; Start has run when this returns.
    void BuildChain(std::vector<Vector3> offsets, Vector3 targetAt, Vector3 poleAt,
                    solutionAlignment alignment = solutionAlignment::xyup, solutionSign handedness = solutionSign::positive,
                    bool mirror = false) {
        // Clearing here lets a test call BuildChain once for each case without any cleanup of its
        // own.
        ClearScene();
        bones.clear();
        engine::Transform* parent = nullptr;
        for (size_t i = 0; i < offsets.size(); ++i) {
            // An offset is local to the bone before it; the first one places the root in the
            // world.
            bones.push_back(&Make("bone" + std::to_string(i), offsets[i], parent));
            parent = bones.back();
        }
        target = &Make("target", targetAt);
        pole = &Make("pole", poleAt);
        ik = &Make("ik", {0, 0, 0}).GetGameObject().AddComponent<TwoBoneIK>();
        for (engine::Transform* b : bones) ik->boneChain.emplace_back(b);
        // The solver woke in AddComponent and, having no targets then, made an endEffector and an
        // upVector for itself. These assignments replace both before Start runs.
        ik->endEffector = engine::ObjectRef<engine::Transform>(target);
        ik->upVector = engine::ObjectRef<engine::Transform>(pole);
        ik->solutionAxis = alignment;
        ik->sign = handedness;
        ik->mirror = mirror;
        loop.RunFrame();
    }
};

TEST_F(TwoBoneIKTest, AChainOfOtherThanThreeBonesNeverRuns) {
    // One bone too few and one too many. The weight is set to 1 below, so the unmoved bones come
    // from the rejected chain and not from a weight of 0.
    const std::vector<std::vector<Vector3>> chains = {
        {{0, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}},
    };
    for (const auto& chain : chains) {
        BuildChain(chain, {0, 1.5f, 0}, {0, 0, 1});
        ik->setWeight(1.0f);
        ik->LateUpdate();
        EXPECT_FALSE(ik->isIKValid);
        EXPECT_TRUE(ik->resultTransforms.empty());
        EXPECT_FALSE(scenes->GetSceneByName("rig").GetRootGameObjects().empty());
        for (size_t i = 0; i < bones.size(); ++i) ExpectNear(bones[i]->LocalPosition(), chain[i]);
        ExpectSameRotation(bones[0]->Rotation(), Quaternion::Identity());
    }
}

TEST_F(TwoBoneIKTest, ThreeBonesAreMeasuredAndGetSevenNestedFrames) {
    // The last bone points down while the others run along x: the lengths are distances between
    // joints, whatever the direction.
    BuildChain({{0, 0, 0}, {1.5f, 0, 0}, {0, -0.5f, 0}}, {1, 1, 0}, {0, 0, 1});
    EXPECT_TRUE(ik->isIKValid);
    EXPECT_FLOAT_EQ(ik->femurLength, 1.5f);
    EXPECT_FLOAT_EQ(ik->tibiaLength, 0.5f);
    ASSERT_EQ(ik->resultTransforms.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        ASSERT_TRUE(ik->resultTransforms[i]);
        EXPECT_EQ(ik->resultTransforms[i]->Name(), "go" + std::to_string(i));
        const engine::Transform* parent = ik->resultTransforms[i]->GetTransform().Parent();
        // The first frame is a root, not a child of the solver's object, so it would not go away
        // merely because that object does.
        if (i == 0) {
            EXPECT_EQ(parent, nullptr);
        } else {
            EXPECT_EQ(parent, &ik->resultTransforms[i - 1]->GetTransform());
        }
    }
    // The frames end with the solver (destroyed at the end of the frame in which the solver is).
    const auto frame = ik->resultTransforms[0];
    scenes->Destroy(ik->GetGameObject());
    // Destroy takes effect at the end of a frame, so frames have to run before the reference is
    // checked.
    loop.RunFrames(2);
    EXPECT_FALSE(frame);
}

TEST_F(TwoBoneIKTest, AimBasisPlacesTheChainPoleAndThirdAxesByAlignment) {
    // Root at 0, target along +x, pole above: n = +x, u = -y (away from the pole), n x u = -z.
    const Vector3 n{1, 0, 0}, u{0, -1, 0}, t{0, 0, -1};
    struct Case {
        solutionAlignment alignment;
        solutionSign sign;
        Vector3 c0, c1, c2;
    };
    // The first letter of an alignment names the column that gets the chain axis and the second
    // the column that gets the pole axis; n x u fills the one left over. For yzup that is n in
    // column 1, u in column 2 and t in column 0. A negative sign turns the third axis round and
    // leaves the other two.
    const Case cases[] = {
        {solutionAlignment::xyup, solutionSign::positive, n, u, t}, {solutionAlignment::xzup, solutionSign::positive, n, t, u},
        {solutionAlignment::yxup, solutionSign::positive, u, n, t}, {solutionAlignment::yzup, solutionSign::positive, t, n, u},
        {solutionAlignment::zxup, solutionSign::positive, u, t, n}, {solutionAlignment::zyup, solutionSign::positive, t, u, n},
        {solutionAlignment::xyup, solutionSign::negative, n, u, -t}, {solutionAlignment::zyup, solutionSign::negative, -t, u, n},
    };
    for (const Case& c : cases) {
        // The pole lies (1.5, 4, 0) from the root. Its part along the aim must drop out, which
        // leaves the y axis alone.
        BuildChain({{0.5f, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {3, 0, 0}, {2, 4, 0}, c.alignment, c.sign);
        const engine::Matrix4x4 basis = ik->AimBasis(*bones[0], *target, *pole);
        // A number that tells the cases apart in a failure message: alignment in the tens, sign in
        // the units.
        SCOPED_TRACE(static_cast<int>(c.alignment) * 10 + static_cast<int>(c.sign));
        ExpectNear(basis.GetColumn(0).XYZ(), c.c0);
        ExpectNear(basis.GetColumn(1).XYZ(), c.c1);
        ExpectNear(basis.GetColumn(2).XYZ(), c.c2);
        // The first three columns are directions, with 0 in the last row, and the fourth is the
        // root's position with 1, so the matrix carries points from the chain's frame into the
        // world.
        for (int col = 0; col < 3; ++col) EXPECT_EQ(basis(3, col), 0.0f);
        EXPECT_EQ(basis.GetColumn(3), engine::Vector4(0.5f, 0, 0, 1));
    }
    // Mirrored: the chain axis points back at the root.
    BuildChain({{0.5f, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {3, 0, 0}, {2, 4, 0}, solutionAlignment::xyup,
               solutionSign::positive, true);
    ExpectNear(ik->AimBasis(*bones[0], *target, *pole).GetColumn(0).XYZ(), -n);
}

// beta lies between a and c, gamma between a and b, alpha is the rest of pi. For 3-4-5 the cosine
// of beta is (9 + 25 - 16) / (2 * 3 * 5) = 0.6.
TEST_F(TwoBoneIKTest, SolvesTheTriangleWithoutDividingByZero) {
    struct Case {
        std::string name;
        float a, b, distance;
        float c;
        double beta, gamma;
    };
    // A distance beyond a + b is cut to it: 3 becomes 2 for bones of 1. With a side of 0 a divisor
    // such as 2 * a * c is 0, and the table fixes the angle expected instead: pi / 2 for beta, 0
    // for gamma. In the last case the cosines come out as 1.625 and 1.1875, so they have to be
    // held to 1, which gives two angles of 0.
    const Case cases[] = {
        {"right angle at the joint", 1, 1, std::sqrt(2.0f), std::sqrt(2.0f), kPi / 4, kPi / 2},
        {"3-4-5", 3, 4, 5, 5, std::acos(3.0 / 5.0), kPi / 2},
        {"beyond reach: straight", 1, 1, 3, 2, 0, kPi},
        {"just at reach: straight", 0.7f, 0.3f, 1.0f, 1.0f, 0, kPi},
        {"target at the root", 1, 1, 0, 0, kPi / 2, 0},
        {"no first bone", 0, 1, 0.5f, 0.5f, kPi / 2, 0},
        {"no second bone", 1, 0, 0.5f, 0.5f, 0, 0},
        {"closer than a - b", 2, 1, 0.5f, 0.5f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Triangle tri = TwoBoneIK::SolveTwoBoneIK(c.a, c.b, c.distance);
        EXPECT_FLOAT_EQ(tri.a, c.a);
        EXPECT_FLOAT_EQ(tri.b, c.b);
        EXPECT_FLOAT_EQ(tri.c, c.c);
        // Near a straight joint the arc cosine magnifies rounding: an error of 1e-7 in the cosine
        // moves the angle by about 4.5e-4, which a tolerance of 1e-3 still takes in.
        EXPECT_NEAR(tri.beta, c.beta, 1e-3);
        EXPECT_NEAR(tri.gamma, c.gamma, 1e-3);
        EXPECT_NEAR(tri.alpha + tri.beta + tri.gamma, kPi, 1e-6);
        for (float v : {tri.sin_alpha, tri.cos_alpha, tri.sin_beta, tri.cos_beta, tri.sin_gamma, tri.cos_gamma}) {
            EXPECT_TRUE(std::isfinite(v));
        }
        EXPECT_NEAR(tri.cos_beta, std::cos(c.beta), 1e-3);
        EXPECT_NEAR(tri.cos_gamma, std::cos(c.gamma), 1e-3);
    }
}

TEST_F(TwoBoneIKTest, ReachesAReachableTargetInEveryRightHandedAlignment) {
    struct Case {
        solutionAlignment alignment;
        solutionSign sign;
        bool mirror;
    };
    // These pairs of alignment and sign give a basis with determinant +1, a plain rotation. In the
    // orders xy, yz and zx that needs the positive sign; in yx, zy and xz the third axis has to be
    // turned round. Any other pair is a reflection, which no bone rotation can express.
    const Case cases[] = {
        {solutionAlignment::xyup, solutionSign::positive, false}, {solutionAlignment::yzup, solutionSign::positive, false},
        {solutionAlignment::zxup, solutionSign::positive, false}, {solutionAlignment::yxup, solutionSign::negative, false},
        {solutionAlignment::zyup, solutionSign::negative, false}, {solutionAlignment::xzup, solutionSign::negative, false},
        {solutionAlignment::xyup, solutionSign::positive, true},
    };
    // About 1.36 from the root, between the 0.2 and the 1.8 that bones of 1 and 0.8 can span, so
    // the end must land on it.
    const Vector3 goal{0.4f, 1.2f, 0.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment) * 100 + static_cast<int>(c.sign) * 10 + (c.mirror ? 1 : 0));
        BuildChain({{0, 0, 0}, {1, 0, 0}, {0.8f, 0, 0}}, goal, {0, 0, -2}, c.alignment, c.sign, c.mirror);
        ik->setWeight(1.0f);
        ik->LateUpdate();
        ExpectNear(bones[0]->Position(), {0, 0, 0});
        ExpectNear(bones[2]->Position(), goal, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(bones[0]->Position(), bones[1]->Position()), 1.0f, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(bones[1]->Position(), bones[2]->Position()), 0.8f, 1e-3f);
        // The solved frames: object 1 the root, 4 the middle joint, 6 the end.
        ExpectNear(ik->resultTransforms[4]->GetTransform().Position(), bones[1]->Position());
        // At full weight the end bone takes over the target's rotation as well as its position.
        ExpectSameRotation(bones[2]->Rotation(), target->Rotation());
    }
}

TEST_F(TwoBoneIKTest, ATargetBeyondReachLaysTheChainStraightAlongTheAim) {
    // The bones rest along x and the target lies along z, so the chain has to turn by a right
    // angle as well as stay straight.
    BuildChain({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {0, 0, 5}, {0, 3, 1});
    ik->setWeight(1.0f);
    ik->LateUpdate();
    EXPECT_NEAR(ik->rigid_tri.gamma, kPi, 1e-6);
    // The measured distance stays 5; the cut to the reach of 2 happens within the triangle.
    EXPECT_FLOAT_EQ(ik->start2endDistance, 5.0f);
    // Frames 3 and 4 add no rotation.
    for (size_t i : {3u, 4u}) ExpectSameRotation(ik->resultTransforms[i]->GetTransform().LocalRotation(), Quaternion::Identity());
    ExpectNear(bones[1]->Position(), {0, 0, 1}, 1e-4f);
    ExpectNear(bones[2]->Position(), {0, 0, 2}, 1e-4f);
}

TEST_F(TwoBoneIKTest, DegenerateTargetsGiveAFinitePose) {
    struct Case {
        std::string name;
        Vector3 targetAt;
        Vector3 poleAt;
    };
    // The first target leaves no aim direction at all. In the other two the pole lies on the line
    // of the aim, so no part of it points sideways. Either way a vector of length 0 would have to
    // be normalised.
    const Case cases[] = {
        {"target at the root", {0, 0, 0}, {0, 1, 0}},
        {"pole on the aim line", {1, 0, 0}, {2, 0, 0}},
        {"pole at the target", {1, 1, 0}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildChain({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, c.targetAt, c.poleAt);
        ik->setWeight(1.0f);
        ik->LateUpdate();
        // No single pose is right for such input, so the test asks just for numbers that are
        // finite.
        for (const engine::Transform* b : bones) {
            EXPECT_TRUE(IsFinite(b->Position()));
            EXPECT_TRUE(IsFinite(b->Rotation()));
        }
    }
}

TEST_F(TwoBoneIKTest, WeightZeroLeavesTheAnimatedPose) {
    BuildChain({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {0.5f, 1, 0}, {0, 0, 1});
    // No weight has been set: a solver from BuildChain starts at 0.
    ik->LateUpdate();
    ExpectNear(bones[1]->Position(), {1, 0, 0});
    ExpectNear(bones[2]->Position(), {2, 0, 0});
    ik->setWeight(0.5f);
    ik->LateUpdate();
    EXPECT_GT(Vector3::Distance(bones[2]->Position(), {2, 0, 0}), 1e-2f);
}

TEST_F(TwoBoneIKTest, MadeWithoutItsTargetsItCreatesThemWithAPoleThatFollowsTheBend) {
    engine::Transform& holder = Make("ik", {0, 0, 0});
    // No frame runs in this test, so the targets must exist as soon as AddComponent returns.
    auto& made = holder.GetGameObject().AddComponent<TwoBoneIK>();
    ASSERT_TRUE(made.endEffector && made.upVector);
    EXPECT_EQ(made.endEffector->GetGameObject().Name(), "endEffector");
    EXPECT_EQ(made.upVector->GetGameObject().Name(), "upVector");
    EXPECT_EQ(made.endEffector->Parent(), &holder);
    // This component is what moves the created pole along with the bend.
    EXPECT_NE(made.upVector->GetGameObject().GetComponent<kq::art::IKUpVecPosition>(), nullptr);
}

class IKUpVecPositionTest : public RigFixture {};

TEST_F(IKUpVecPositionTest, KeepsThePoleBesideTheMiddleJointAlongTheBend) {
    struct Case {
        std::string name;
        Vector3 p0, p1Local, p2Local;
        float offset;
        Vector3 expected;
        float rootScale = 1.0f;
    };
    // The pole is the joint plus offset times the vector to the joint from its foot on the line p0
    // to p2; that vector is not normalised. For the moved root the joint is (5, 0, 3) and the foot
    // (5.4, 0, 2.8), so the pole is (4.6, 0, 3.2). In the stretched case the joint is (2, 2, 0)
    // and the foot lies 2 sqrt 2 along the line instead of 2, which gives (4 - 2 sqrt 2, 4, 0).
    const Case cases[] = {
        {"bent chain", {0, 0, 0}, {1, 1, 0}, {1, -1, 0}, 2, {1, 3, 0}},
        {"no offset sits on the joint", {0, 0, 0}, {1, 1, 0}, {1, -1, 0}, 0, {1, 1, 0}},
        {"moved root", {5, 0, 2}, {0, 0, 1}, {1, 0, 1}, 1, {4.6f, 0, 3.2f}},
        {"collapsed chain does not move", {3, 3, 3}, {0, 0, 0}, {0, 0, 0}, 2, {7, 7, 7}},
        // Scaled up, the chain spans 4 but its bones only 2 sqrt 2: the bend is measured against those.
        {"stretched beyond its bone lengths", {0, 0, 0}, {1, 1, 0}, {1, -1, 0}, 1, {4 - 2 * std::sqrt(2.0f), 4, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScene();
        engine::Transform& p0 = Make("p0", c.p0);
        // Scaling the root moves the joints apart in the world while their local offsets stay as
        // they were.
        p0.SetLocalScale({c.rootScale, c.rootScale, c.rootScale});
        engine::Transform& p1 = Make("p1", c.p1Local, &p0);
        engine::Transform& p2 = Make("p2", c.p2Local, &p1);
        // A place that differs from the expected poles, so that the collapsed chain can be seen to
        // leave it alone.
        engine::Transform& poleObject = Make("pole", {7, 7, 7});
        auto& up = poleObject.GetGameObject().AddComponent<kq::art::IKUpVecPosition>();
        up.boneChain = {engine::ObjectRef<engine::Transform>(p0), engine::ObjectRef<engine::Transform>(p1),
                        engine::ObjectRef<engine::Transform>(p2)};
        up.offset = c.offset;
        up.LateUpdate();
        EXPECT_TRUE(IsFinite(poleObject.Position()));
        ExpectNear(poleObject.Position(), c.expected);
    }
}

TEST_F(IKUpVecPositionTest, AChainOfOtherThanThreeDoesNothing) {
    engine::Transform& p0 = Make("p0", {0, 0, 0});
    engine::Transform& p1 = Make("p1", {1, 1, 0}, &p0);
    engine::Transform& poleObject = Make("pole", {7, 7, 7});
    auto& up = poleObject.GetGameObject().AddComponent<kq::art::IKUpVecPosition>();
    // With two entries there is no middle joint between two ends, so the pole must stay at (7, 7,
    // 7) in spite of the offset.
    up.boneChain = {engine::ObjectRef<engine::Transform>(p0), engine::ObjectRef<engine::Transform>(p1)};
    up.offset = 1;
    up.LateUpdate();
    ExpectNear(poleObject.Position(), {7, 7, 7});
}

}  // namespace
}  // namespace arttest
