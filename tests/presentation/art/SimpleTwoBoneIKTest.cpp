/*
 * Lays out a two-bone chain, lets SimpleTwoBoneIK solve it and checks where the bones end up, then
 * checks the IKGrounder that sets the solver's weight. BuildChain makes the transforms, hands them
 * to the solver and runs one frame for Start. The weight is still 0 at that point, so a test sets
 * one before it calls LateUpdate and expects a moved pose. The grounder tests join the two
 * components either by setIK or by the chain's own weightDriver.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "presentation/art/IKGrounder.hpp"
#include "presentation/art/SimpleTwoBoneIK.hpp"
#include "tests/presentation/art/RigFixture.hpp"

namespace arttest {
namespace {

using kq::art::IKGrounder;
using kq::art::SimpleTwoBoneIK;

// Degrees in a radian: the solver's angle is in degrees, while std::acos returns radians.
constexpr float kDegrees = 57.29578f;

class SimpleTwoBoneIKTest : public RigFixture {
protected:
    // These point into the scene as the latest BuildChain left it. They are null before the first
    // call and stale once ClearScene has run.
    engine::Transform* start = nullptr;
    engine::Transform* mid = nullptr;
    engine::Transform* end = nullptr;
    engine::Transform* handle = nullptr;
    engine::Transform* pole = nullptr;
    SimpleTwoBoneIK* ik = nullptr;

    // A chain start > mid > end under a rig root, its bones a and b long along boneAxis, the
    // solver on an object of its own; Start has run when this returns.
    void BuildChain(float a, float b, Vector3 boneAxis, Vector3 aimCorrection, Vector3 handleAt, Vector3 poleAt) {
        engine::Transform& rig = Make("rig", {0, 0, 0});
        start = &Make("start", {0, 0, 0}, &rig);
        // Offsets are local, so at rest mid lies a along boneAxis from the root and end lies a + b
        // along it.
        mid = &Make("mid", boneAxis * a, start);
        end = &Make("end", boneAxis * b, mid);
        handle = &Make("handle", handleAt);
        pole = &Make("pole", poleAt);
        ik = &Make("ik", {0, 0, 0}).GetGameObject().AddComponent<SimpleTwoBoneIK>();
        // The solver's object is active, so AddComponent has already woken it. The references are
        // set between waking and Start, which runs in the frame below and measures the chain from
        // them.
        ik->start = engine::ObjectRef<engine::Transform>(start);
        ik->mid = engine::ObjectRef<engine::Transform>(mid);
        ik->end = engine::ObjectRef<engine::Transform>(end);
        ik->handle = engine::ObjectRef<engine::Transform>(handle);
        ik->upVec = engine::ObjectRef<engine::Transform>(pole);
        ik->startDefaultRotation = aimCorrection;
        ik->midDefaultRotation = aimCorrection;
        loop.RunFrame();
    }

    void ExpectPoseFinite() const {
        for (const engine::Transform* t : {start, mid, end}) {
            EXPECT_TRUE(IsFinite(t->Position())) << t->GetGameObject().Name();
            EXPECT_TRUE(IsFinite(t->Rotation())) << t->GetGameObject().Name();
        }
    }
};

// The created objects form a nest of their own that repeats start > mid > end. It hangs from the
// solver's object and not from the rig.
TEST_F(SimpleTwoBoneIKTest, MadeWithoutItsSolverChainItCreatesOneUnderItsObject) {
    BuildChain(1, 1, Vector3::Forward(), {0, 0, 0}, {0, 0, 1.5f}, {0, 1, 0.75f});
    ASSERT_TRUE(ik->ikStart && ik->ikMid && ik->ikEnd);
    EXPECT_EQ(ik->ikStart->Name(), "ikStart");
    EXPECT_EQ(ik->ikStart->GetTransform().Parent(), &ik->GetTransform());
    EXPECT_EQ(ik->ikMid->GetTransform().Parent(), &ik->ikStart->GetTransform());
    EXPECT_EQ(ik->ikEnd->GetTransform().Parent(), &ik->ikMid->GetTransform());
    // Start copied the chain's layout and measured it.
    ExpectNear(ik->ikMid->GetTransform().LocalPosition(), {0, 0, 1});
    EXPECT_FLOAT_EQ(ik->totalLength, 2.0f);
    // The defaults of a chain with no driver: no effect.
    EXPECT_EQ(ik->Weight(), 0.0f);
}

TEST_F(SimpleTwoBoneIKTest, ReachesTowardsTheHandleWithinItsLimits) {
    struct Case {
        std::string name;
        float a, b;
        Vector3 boneAxis;
        Vector3 aimCorrection;  // start and mid default rotations
        Vector3 handle;
        float expectedDistance;  // the solver's target distance
        bool endOnHandle;
    };
    // The limits follow from the total length, 2 for two bones of 1: a handle 5 away gives 0.999 *
    // 2 = 1.998, one at the root gives 0.05 * 2 = 0.1. A turn of -90 about y carries +x onto +z,
    // which lines bones along x up with the aim. In the last two cases 0.5 lies within the limits,
    // but bones of 2 and 1 cannot bring their ends closer than 1, so the end is not expected on
    // the handle.
    const Case cases[] = {
        {"reachable, bones along z", 1, 1, Vector3::Forward(), {0, 0, 0}, {0, 0, 1.5f}, 1.5f, true},
        {"reachable, off axis", 1, 1, Vector3::Forward(), {0, 0, 0}, {0.6f, 0.2f, 1.0f}, std::sqrt(1.4f), true},
        {"reachable, bones along x turned onto the aim", 1, 1, Vector3::Right(), {0, -90, 0}, {0, 0, 1.5f}, 1.5f, true},
        {"beyond reach keeps 0.999 of the length", 1, 1, Vector3::Forward(), {0, 0, 0}, {0, 0, 5}, 1.998f, false},
        {"at the root counts as 0.05 of the length", 1, 1, Vector3::Forward(), {0, 0, 0}, {0, 0, 0}, 0.1f, false},
        {"long first bone, target closer than a - b", 2, 1, Vector3::Forward(), {0, 0, 0}, {0, 0, 0.5f}, 0.5f, false},
        {"long second bone, target closer than b - a", 1, 2, Vector3::Forward(), {0, 0, 0}, {0, 0, 0.5f}, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // BuildChain adds to what is there, so the chain of the previous case has to go first.
        ClearScene();
        BuildChain(c.a, c.b, c.boneAxis, c.aimCorrection, c.handle, {0, 1, 0.75f});
        ik->SetWeight(1.0f);
        // Called directly, so that one solve runs with the weight just set and no other part of a
        // frame takes part.
        ik->LateUpdate();

        ExpectPoseFinite();
        EXPECT_FALSE(std::isnan(ik->angle));
        // This is the distance after the limits are applied, not the distance to the handle.
        EXPECT_NEAR(ik->targetDistance, c.expectedDistance, 1e-4f);
        // The bones keep their lengths.
        EXPECT_NEAR(Vector3::Distance(start->Position(), mid->Position()), c.a, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(mid->Position(), end->Position()), c.b, 1e-4f);
        if (c.endOnHandle) {
            ExpectNear(end->Position(), c.handle, 1e-3f);
            // It bends towards the pole.
            EXPECT_GT(mid->Position().y, 0.0f);
        }
    }
}

TEST_F(SimpleTwoBoneIKTest, AHandleBeyondReachLeavesTheChainJustShortOfStraight) {
    // Equal bones put the foot of the joint halfway along the aim: 1.998 / 2 = 0.999 of the first
    // bone, whose arc cosine is about 2.56 degrees. The end then lies 1.998 from the root, under
    // the 1.9999 checked below.
    BuildChain(1, 1, Vector3::Forward(), {0, 0, 0}, {0, 0, 5}, {0, 1, 0.75f});
    ik->SetWeight(1.0f);
    ik->LateUpdate();
    EXPECT_NEAR(ik->angle, std::acos(0.999f) * kDegrees, 1e-3f);
    EXPECT_GT(ik->angle, 0.0f);
    EXPECT_LT(Vector3::Distance(start->Position(), end->Position()), 2.0f - 1e-4f);
}

// The law of cosines puts the joint (a * a - b * b + d * d) / (2 * d) along the aim. For bones 2
// and 1 with d = 0.5 that is 3.25, or 1.625 of the first bone; for 1 and 2 it is -2.75. The arc
// cosine of either is NaN, so the ratio has to be held to -1..1 first, which gives 0 and 180
// degrees.
TEST_F(SimpleTwoBoneIKTest, UnequalBonesCloseToTheRootClampTheAngleInsteadOfNaN) {
    struct Case {
        float a, b;
        float expectedAngle;
    };
    // adjacent / a is 1.625 and -2.75: clamped to a straight and a folded start.
    for (const Case& c : {Case{2, 1, 0.0f}, Case{1, 2, 180.0f}}) {
        ClearScene();
        BuildChain(c.a, c.b, Vector3::Forward(), {0, 0, 0}, {0, 0, 0.5f}, {0, 1, 0.75f});
        ik->SetWeight(1.0f);
        ik->LateUpdate();
        EXPECT_NEAR(ik->angle, c.expectedAngle, 1e-3f);
        ExpectPoseFinite();
    }
}

TEST_F(SimpleTwoBoneIKTest, WeightBlendsBetweenTheAnimatedPoseAndTheSolution) {
    BuildChain(1, 1, Vector3::Forward(), {0, 0, 0}, {0, 0, 1.5f}, {0, 1, 0.75f});
    const Vector3 animatedEnd = end->Position();
    ik->LateUpdate();  // weight 0
    ExpectNear(end->Position(), animatedEnd);
    ExpectSameRotation(start->LocalRotation(), Quaternion::Identity());

    // Nothing puts the bones back between the runs, so the full-weight run below starts from the
    // half-blended pose and must still land on the handle.
    ik->SetWeight(0.5f);
    ik->LateUpdate();
    const Vector3 halfway = end->Position();
    // The end must have left the animated pose and not yet have arrived: both distances have to be
    // more than a rounding error.
    EXPECT_GT(Vector3::Distance(halfway, animatedEnd), 1e-3f);
    EXPECT_GT(Vector3::Distance(halfway, {0, 0, 1.5f}), 1e-3f);

    // A weight above 1 blends no further than the solution.
    ik->SetWeight(3.0f);
    ik->LateUpdate();
    ExpectNear(end->Position(), {0, 0, 1.5f}, 1e-3f);
}

TEST_F(SimpleTwoBoneIKTest, TheEndTakesTheHandleRotationWhenAsked) {
    BuildChain(1, 1, Vector3::Forward(), {0, 0, 0}, {0.5f, 0, 1.2f}, {0, 1, 0.75f});
    handle->SetLocalRotation(Quaternion::Euler({0, 0, 45}));
    ik->endMatchesHandleRotation = true;
    ik->endDefaultRotation = {10, 0, 0};
    ik->SetWeight(1.0f);
    ik->LateUpdate();
    // The default rotation stands on the right of the product, so it turns the end within the
    // handle's frame. Swapped factors would give another rotation.
    ExpectSameRotation(end->Rotation(), Quaternion::Euler({0, 0, 45}) * Quaternion::Euler({10, 0, 0}));
}

TEST_F(SimpleTwoBoneIKTest, MissingPartsLeaveThePoseAlone) {
    BuildChain(1, 1, Vector3::Forward(), {0, 0, 0}, {0, 0, 1.5f}, {0, 1, 0.75f});
    ik->SetWeight(1.0f);
    // The weight is 1 here, so an unmoved end shows that the solve was skipped. The fixture's
    // handle pointer must not be used after this.
    scenes->DestroyImmediate(handle->GetGameObject());
    ik->LateUpdate();
    ExpectNear(end->Position(), {0, 0, 2});
}

// Inherits BuildChain and the chain's pointers. The tests of the base class are not run again
// under this name.
class IKGrounderTest : public SimpleTwoBoneIKTest {};

TEST_F(IKGrounderTest, WeightFallsFromOneInsideTheInnerRadiusToZeroBeyondTheOuter) {
    struct Case {
        Vector3 target;
        float expected;
    };
    // The bounds count by their length, here 0.05 and 0.1. Between them the weight falls in a
    // straight line: at 0.075 it is (0.1 - 0.075) / 0.05 = 0.5, at 0.09 it is 0.2.
    const Vector3 inner{0, 0.05f, 0};
    const Vector3 outer{0, 0.1f, 0};
    const Case cases[] = {
        {{0, 0, 0}, 1.0f},         {{0.03f, 0, 0}, 1.0f},     {{0, 0.05f, 0}, 1.0f}, {{0, 0, 0.075f}, 0.5f},
        {{0, -0.09f, 0}, 0.2f},    {{0.1f, 0, 0}, 0.0f},      {{0, 2, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(IKGrounder::DBF({0, 0, 0}, c.target, outer, inner), c.expected, 1e-5f) << c.target;
        // Only the distance from the origin counts.
        EXPECT_NEAR(IKGrounder::DBF({5, 5, 5}, c.target + Vector3{5, 5, 5}, outer, inner), c.expected, 1e-4f);
    }
    // Bounds of one length: 1 up to it, 0 beyond, never a division by zero.
    EXPECT_EQ(IKGrounder::DBF({0, 0, 0}, {0, 0.05f, 0}, outer, outer), 1.0f);
    EXPECT_EQ(IKGrounder::DBF({0, 0, 0}, {0, 0.2f, 0}, outer, outer), 0.0f);
}

TEST_F(IKGrounderTest, DrivesTheChainWeightFromWhereItsEndIs) {
    BuildChain(1, 1, Vector3::Forward(), {0, 0, 0}, {0, 0, 1.5f}, {0, 1, 0.75f});
    // The grounding point is a point of the grounder's space: its place, rotation and scale apply.
    engine::Transform& ground = Make("ground", {10, 0, 0});
    ground.SetLocalRotation(Quaternion::Euler({0, 0, 90}));
    ground.SetLocalScale({2, 2, 2});
    auto& grounder = ground.GetGameObject().AddComponent<IKGrounder>();
    grounder.position = {0, 1, 0};  // (8, 0, 0): (-2, 0, 0) once turned and scaled, from (10, 0, 0)
    grounder.setIK(*ik);

    struct Case {
        Vector3 endAt;
        float expected;
    };
    // The first three ends lie 0.02, 0.075 and 0.5 from the grounding point. The last is the
    // turned and scaled offset without the ground's place, so it would give 1 if that place were
    // left out.
    for (const Case& c : {Case{{8, 0.02f, 0}, 1.0f}, Case{{8, 0, 0.075f}, 0.5f}, Case{{8, 0.5f, 0}, 0.0f},
                         Case{{-2, 0, 0}, 0.0f}}) {
        end->SetPosition(c.endAt);
        grounder.LateUpdate();
        EXPECT_NEAR(grounder.weight, c.expected, 1e-4f) << c.endAt;
        EXPECT_NEAR(ik->Weight(), c.expected, 1e-4f);
    }
    // The test never sets the bounds, so these are the grounder's own values, on which the weights
    // above rest.
    EXPECT_EQ(grounder.innerBound, Vector3(0, 0.05f, 0));
    EXPECT_EQ(grounder.outerBound, Vector3(0, 0.1f, 0));
}

TEST_F(IKGrounderTest, AChainWithADriverRegistersItselfWhenItWakes) {
    engine::Transform& ground = Make("ground", {0, 0, 0});
    auto& grounder = ground.GetGameObject().AddComponent<IKGrounder>();
    // Built inactive, so that the driver is set before the chain wakes (as a template does).
    engine::Transform& holder = Make("ik", {0, 0, 0});
    // On an active object AddComponent would wake the chain at once, while its weightDriver was
    // still empty, and it would have no grounder to register with.
    holder.GetGameObject().SetActive(false);
    auto& chain = holder.GetGameObject().AddComponent<SimpleTwoBoneIK>();
    chain.weightDriver = grounder.Ref<IKGrounder>();
    // Setting the driver does not register anything by itself; the grounder learns of the chain
    // when SetActive wakes it.
    EXPECT_FALSE(grounder._ik);
    holder.GetGameObject().SetActive(true);
    EXPECT_EQ(grounder._ik.Get(), &chain);
}

}  // namespace
}  // namespace arttest
