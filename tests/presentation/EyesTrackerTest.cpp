/*
 * Checks how eye bones are turned towards a target: first the pure angle calculation, then the
 * tracker on a head with two eyes. StartTracking fades the intensity up and StopTracking fades it
 * down, and each frame in between turns the bones from the pose they have been given, within each
 * eye's limits. The tests step the loop and compare local rotations, so the pose, the clamps and
 * the fade are all seen in the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/tween/TweenManager.hpp"
#include "presentation/scene/EyesTracker.hpp"

namespace {

using kq::qb::bubbleshooter::view::EyesTracker;

// q and −q are the same rotation, so two unit quaternions match when the size of their dot product
// is 1, whatever its sign.
void ExpectSameRotation(engine::Quaternion a, engine::Quaternion b) {
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5f) << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs ("
                                             << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

TEST(EyesTrackerAngles, AreFiniteForEveryDirectionIncludingStraightAhead) {
    struct Case {
        engine::Vector3 v;
        float pitch, yaw;
    };
    // In the last case the pitch is atan(2 / 1) = 63.43°; with the true z of 0.5 it would be
    // atan(2 / 0.5), about 76°.
    const std::vector<Case> cases = {
        {{0, 0, 5}, 0, 0},     // on the viewer's axis: 0 / 0 would be NaN
        {{0, 0, 0}, 0, 0},     // at the viewer itself
        {{2, 0, 0}, 0, 90},    // to the side with |v.y| = 0
        {{-2, 0, 0}, 0, -90},  //
        {{1, 1, 0}, -45, 45},  // above: a − 90°
        {{0, -1, 1}, 45, 0},   // below: 90° − a
        {{0, -2, 0.5f}, 63.434948f, 0},  // max(1, v.z) holds z at 1
    };
    for (const auto& c : cases) {
        const auto angles = EyesTracker::LookAngles(c.v);
        EXPECT_TRUE(std::isfinite(angles.x) && std::isfinite(angles.y)) << c.v.x << " " << c.v.y << " " << c.v.z;
        EXPECT_NEAR(angles.x, c.pitch, 1e-3f) << c.v.x << " " << c.v.y << " " << c.v.z;
        EXPECT_NEAR(angles.y, c.yaw, 1e-3f) << c.v.x << " " << c.v.y << " " << c.v.z;
    }
}

class EyesTrackerTest : public ::testing::Test {
protected:
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    std::unique_ptr<engine::SceneManager> scenes = std::make_unique<engine::SceneManager>(loop);
    EyesTracker* tracker = nullptr;
    engine::Transform* eyeA = nullptr;
    engine::Transform* eyeB = nullptr;
    engine::Transform* target = nullptr;

    void SetUp() override {
        scenes->RegisterScene("eyes", 1, {});
        scenes->LoadScene("eyes");
        loop.RunFrame();
        auto& head = scenes->CreateObject("Head");
        eyeA = &scenes->CreateObject("EyeA", head.GetTransform()).GetTransform();
        eyeB = &scenes->CreateObject("EyeB", head.GetTransform()).GetTransform();
        target = &scenes->CreateObject("Target").GetTransform();
        tracker = &head.AddComponent<EyesTracker>();
        tracker->viewer = &head.GetTransform();
        tracker->transitionTime = 0.5f;
        // The last number limits the pitch, to 10° for eyeA and 30° for eyeB. The order of the
        // list matters, because the angle clamped for one eye is handed on to the next.
        tracker->elements = {{eyeA, 30.0f, 10.0f}, {eyeB, 30.0f, 30.0f}};
    }
};

TEST_F(EyesTrackerTest, TheFirstClampCarriesOverAndTheTurnDoesNotGrowFrameByFrame) {
    target->SetPosition({0.0f, -1.0f, 1.0f});  // pitch 45°
    tracker->StartTracking(target);
    // The fade takes 0.5 s, or 30 frames, so 40 reach full intensity.
    loop.RunFrames(40);  // past the fade-in
    EXPECT_FLOAT_EQ(tracker->Intensity(), 1.0f);
    const auto expected = engine::Quaternion::Euler({10.0f, 0.0f, 0.0f});
    ExpectSameRotation(eyeA->LocalRotation(), expected);
    ExpectSameRotation(eyeB->LocalRotation(), expected);  // 10, not 30: the first clamp carries over
    // If each frame turned the bone further from its last result, the angle would grow past 10°
    // here.
    loop.RunFrames(5);
    ExpectSameRotation(eyeB->LocalRotation(), expected);
    // A pose written by the animation is turned from, not the tracker's own result.
    eyeA->SetLocalRotation(engine::Quaternion::Euler({0.0f, 0.0f, 20.0f}));
    loop.RunFrame();
    // The tracker's turn stands on the right of the pose, so it acts within the eye's own posed
    // axes.
    ExpectSameRotation(eyeA->LocalRotation(), engine::Quaternion::Euler({0.0f, 0.0f, 20.0f}) * expected);
}

TEST_F(EyesTrackerTest, StopTrackingMidFadeRestartsFromFullIntensityAndKeepsTheTarget) {
    target->SetPosition({0.0f, -1.0f, 1.0f});
    EXPECT_FALSE(tracker->IsTracking());
    tracker->StartTracking(target);
    // Six frames are 0.1 s of the 0.5 s fade, so the intensity is still between its ends.
    loop.RunFrames(6);
    const float partway = tracker->Intensity();
    EXPECT_GT(partway, 0.0f);
    EXPECT_LT(partway, 1.0f);
    // The fade-out starts from 1, not from the value reached so far, so the intensity jumps up
    // before it falls. The target is kept because the eyes still follow it during the fade.
    tracker->StopTracking();
    EXPECT_FLOAT_EQ(tracker->Intensity(), 1.0f);
    EXPECT_EQ(tracker->Target(), target);
    loop.RunFrames(6);
    EXPECT_LT(tracker->Intensity(), 1.0f);
    EXPECT_TRUE(tracker->IsTracking());
    // 46 frames since the stop are more than the 30 of the fade.
    loop.RunFrames(40);
    EXPECT_FLOAT_EQ(tracker->Intensity(), 0.0f);
    EXPECT_FALSE(tracker->IsTracking());
    // Faded out: the bones are left as they are.
    eyeA->SetLocalRotation(engine::Quaternion::Identity());
    loop.RunFrame();
    ExpectSameRotation(eyeA->LocalRotation(), engine::Quaternion::Identity());
}

}  // namespace
