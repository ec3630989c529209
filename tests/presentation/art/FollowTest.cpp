/*
 * Checks a component that copies chosen position and rotation components from a leader transform
 * to its own. The fixture builds both objects, runs one frame so that the component starts, and
 * then puts the follower back in place. After that the tests set the flags and call LateUpdate
 * directly, so each result comes from a single call. They also cover a copy that leaves no usable
 * rotation and a leader that is absent or destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "presentation/art/Follow.hpp"
#include "tests/presentation/art/RigFixture.hpp"

namespace arttest {
namespace {

using kq::art::Follow;

class FollowTest : public RigFixture {
protected:
    // These pointers belong to the latest Build; an earlier set is gone once the scene is cleared.
    engine::Transform* leader = nullptr;
    engine::Transform* follower = nullptr;
    Follow* follow = nullptr;

    void Build(bool withParent = true) {
        ClearScene();
        leader = &Make("leader", {1, 2, 3});
        leader->SetLocalRotation(Quaternion::Euler({0, 90, 0}));
        follower = &Make("follower", {-4, -5, -6});
        follower->SetLocalRotation(Quaternion::Euler({30, 0, 0}));
        follow = &follower->GetGameObject().AddComponent<Follow>();
        if (withParent) follow->parent = engine::ObjectRef<engine::Transform>(leader);
        // The component settles in this frame whether it has a parent, so the reference must be
        // assigned before it.
        loop.RunFrame();
        // That frame's late hook already ran Follow once, with its default axes: put the follower
        // back where every case starts from, so each case sees only the call it makes.
        follower->SetPosition({-4, -5, -6});
        follower->SetLocalRotation(Quaternion::Euler({30, 0, 0}));
    }
};

TEST_F(FollowTest, CopiesTheFlaggedPositionAxes) {
    struct Case {
        bool tx, ty, tz;
        Vector3 expected;
    };
    const Case cases[] = {
        {true, true, true, {1, 2, 3}},   {true, false, false, {1, -5, -6}}, {false, true, false, {-4, 2, -6}},
        {false, false, true, {-4, -5, 3}}, {false, false, false, {-4, -5, -6}},
    };
    for (const Case& c : cases) {
        Build();
        follow->tx = c.tx;
        follow->ty = c.ty;
        follow->tz = c.tz;
        follow->LateUpdate();
        EXPECT_EQ(follower->Position(), c.expected);
        // The component also keeps the combined position, with its own values on the axes that are
        // not flagged.
        EXPECT_EQ(follow->update_position, c.expected);
        // Rotation is off by default.
        ExpectSameRotation(follower->Rotation(), Quaternion::Euler({30, 0, 0}));
    }
}

TEST_F(FollowTest, CopiedRotationComponentsAreNormalisedBackToARotation) {
    struct Case {
        std::string name;
        bool rx, ry, rz;
    };
    // The leader is (0, 0.707, 0, 0.707) and the follower (0.259, 0, 0, 0.966). Copying only y
    // gives (0.259, 0.707, 0, 0.966), whose length is about 1.22, so it is no rotation until it is
    // divided by that.
    const Case cases[] = {{"y only", false, true, false}, {"x only", true, false, false}, {"x and y", true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        follow->translation = false;
        follow->rotation = true;
        follow->rx = c.rx;
        follow->ry = c.ry;
        follow->rz = c.rz;
        // Both rotations are read before the call, since LateUpdate overwrites the follower's.
        const Quaternion own = follower->Rotation();
        const Quaternion followed = leader->Rotation();
        follow->LateUpdate();

        // No flag covers w, so it stays the follower's own in each case.
        const Quaternion mixed{c.rx ? followed.x : own.x, c.ry ? followed.y : own.y, c.rz ? followed.z : own.z, own.w};
        ExpectSameRotation(follower->Rotation(), kq::art::Normalized(mixed));
        const Quaternion result = follow->update_rotation;
        EXPECT_NEAR(kq::art::Dot(result, result), 1.0f, 1e-5f);
        // A rotation keeps the axes square and unit long: the object is not skewed.
        const engine::Matrix4x4 m = follower->LocalToWorldMatrix();
        for (int col = 0; col < 3; ++col) {
            EXPECT_NEAR(m.GetColumn(col).Magnitude(), 1.0f, 1e-5f);
            EXPECT_NEAR(engine::Vector4::Dot(m.GetColumn(col), m.GetColumn((col + 1) % 3)), 0.0f, 1e-5f);
        }
        ExpectNear(follower->Position(), {-4, -5, -6});
    }
}

TEST_F(FollowTest, ACopyThatLeavesNoRotationKeepsTheOwnOne) {
    Build();
    // With w at 0, x is the only component that is not zero. Copying the leader's x of 0 over it
    // leaves a quaternion of length 0, which cannot be normalised.
    follower->SetLocalRotation({1, 0, 0, 0});  // half a turn about x: w = 0
    follow->translation = false;
    follow->rotation = true;
    follow->rx = true;  // the leader's x is 0
    follow->LateUpdate();
    ExpectSameRotation(follower->Rotation(), {1, 0, 0, 0});
    EXPECT_TRUE(IsFinite(follower->Rotation()));
}

TEST_F(FollowTest, WithoutAParentItNeverMoves) {
    Build(false);
    EXPECT_FALSE(follow->isValid);
    follow->LateUpdate();
    EXPECT_EQ(follower->Position(), Vector3(-4, -5, -6));

    // A parent gone after the start is not followed either.
    Build();
    EXPECT_TRUE(follow->isValid);
    // The validity found at the start is still true here, so LateUpdate must notice by itself that
    // the object behind the reference is gone. The leader pointer must not be used after this.
    scenes->DestroyImmediate(leader->GetGameObject());
    follow->LateUpdate();
    EXPECT_EQ(follower->Position(), Vector3(-4, -5, -6));
}

}  // namespace
}  // namespace arttest
