/*
 * Feeds known errors and time steps to the scalar controller, its vector counterpart and the pose
 * smoothing built on them. The controllers carry their integral and last error from one update to
 * the next, so the expected numbers depend on the order of the calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/pid/Pid.hpp"
#include "foundation/pid/Pid3.hpp"
#include "foundation/pid/TransformSmoothing.hpp"

namespace {

using engine::Vector3;
using kq::lib::pid::Pid;
using kq::lib::pid::Pid3;
using kq::lib::pid::Pose;
using kq::lib::pid::TransformSmoothing;

TEST(Pid, CombinesErrorIntegralAndDerivative) {
    Pid pid;
    EXPECT_EQ(pid.Kp + pid.Ki + pid.Kd, 0.0f);
    pid.Kp = 2.0f;
    pid.Ki = 0.5f;
    pid.Kd = 0.1f;
    // error 4: integral 2, derivative 8 -> 8 + 1 + 0.8
    EXPECT_FLOAT_EQ(pid.Update(1.0f, 5.0f, 0.5f), 9.8f);
    // error 2: integral 3, derivative -4 -> 4 + 1.5 - 0.4
    EXPECT_FLOAT_EQ(pid.Update(3.0f, 5.0f, 0.5f), 5.1f);
    // The integral is the running sum of error times duration: 4 * 0.5 + 2 * 0.5 = 3. The next
    // update would start from these two values.
    EXPECT_FLOAT_EQ(pid.integral, 3.0f);
    EXPECT_FLOAT_EQ(pid.lastError, 2.0f);
}

TEST(Pid3, UsesTheCommonGainAndKeepsItsOutput) {
    Pid3 pid;
    EXPECT_EQ(pid.K, 1.0f);
    EXPECT_EQ(pid.Kp, 0.2f);
    EXPECT_EQ(pid.Ki, 0.2f);
    EXPECT_EQ(pid.Kd, 0.0f);
    pid.K = 2.0f;
    const Vector3 out = pid.Update({0, 0, 0}, {1, -2, 0}, 0.5f);
    // per component: 2 * (0.2 e + 0.2 * 0.5 e) = 0.6 e
    EXPECT_FLOAT_EQ(out.x, 0.6f);
    // Each component is handled on its own: 0.6 * -2 = -1.2.
    EXPECT_FLOAT_EQ(out.y, -1.2f);
    EXPECT_EQ(out, pid.output);
}

TEST(TransformSmoothing, MovesAndTurnsTowardsItsTarget) {
    Pose target{{10, 0, 0}, engine::Quaternion::LookRotation({1, 0, 0})};
    Pose self;
    TransformSmoothing smoothing;
    // Smoothing keeps the address, so the target must outlive it.
    smoothing.target = &target;
    // 600 steps of 1/60 s are ten simulated seconds, enough to settle within the tolerances below.
    for (int i = 0; i < 600; ++i) smoothing.Step(self, 1.0f / 60.0f);
    EXPECT_NEAR(self.position.x, 10.0f, 0.05f);
    EXPECT_NEAR(self.Forward().x, 1.0f, 0.01f);
}

TEST(TransformSmoothing, AFrameOfDurationZeroLeavesTheObjectWhereItIsEvenWithADerivativeGain) {
    Pose target{{10, 5, 0}, engine::Quaternion::LookRotation({1, 0, 0})};
    Pose self;
    TransformSmoothing smoothing;
    smoothing.target = &target;
    smoothing.pidPos.Kd = 0.5f;
    smoothing.pidFwAxis.Kd = 0.5f;
    // This normal step stores a last error, so the later change of target gives the derivative
    // something to divide by zero.
    smoothing.Step(self, 1.0f / 60.0f);
    const Pose before = self;
    target.position = {12, 6, 0};  // the error changed: its derivative over 0 s is infinite
    target.rotation = engine::Quaternion::LookRotation({0, 1, 0});
    smoothing.Step(self, 0.0f);
    EXPECT_EQ(self.position, before.position);
    EXPECT_EQ(self.rotation, before.rotation);
    EXPECT_TRUE(std::isfinite(self.position.x));

    // One non-finite component discards the whole vector; the valid 1 is lost too.
    EXPECT_EQ(TransformSmoothing::FiniteOrZero({1, INFINITY, 0}), Vector3::Zero());
    EXPECT_EQ(TransformSmoothing::FiniteOrZero({NAN, 0, 0}), Vector3::Zero());
    EXPECT_EQ(TransformSmoothing::FiniteOrZero({1, -2, 3}), (Vector3{1, -2, 3}));
}

}  // namespace
