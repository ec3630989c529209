/*
 * These tests check the easing curves at their ends, for each value of the Ease enum, and at
 * chosen points inside against known numbers.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.hpp"

namespace {

using tween::Ease;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease ease : engine::EnumNames<Ease>::Values()) {
        SCOPED_TRACE(engine::EnumNames<Ease>::Name(ease));
        // The tolerance is tight at the exact ends and looser just inside them, where some curves
        // are steep: a circular ease-out at 1e-6 has already risen to about 0.0014.
        EXPECT_NEAR(tween::Evaluate(ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(tween::Evaluate(ease, 1.0f), 1.0f, 1e-6f);
        // Just inside the ends the curves are continuous.
        EXPECT_NEAR(tween::Evaluate(ease, 1e-6f), 0.0f, 0.01f);
        EXPECT_NEAR(tween::Evaluate(ease, 1.0f - 1e-6f), 1.0f, 0.01f);
    }
    // Pins the size of the enum that the loop walks through, so adding a curve means changing this
    // number too.
    EXPECT_EQ(engine::EnumNames<Ease>::Count(), 31u);
}

// The values follow from the formulas: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125. In and Out
// curves mirror each other, so their values at 0.5 add up to 1, as with 0.234375 and 0.765625 for
// the bounce. Back and elastic curves may leave the range from 0 to 1.
TEST(Ease, KnownValuesInside) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},     {Ease::InOutQuint, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 0.29289322f},   {Ease::OutSine, 0.5f, 0.70710677f},
        {Ease::InOutSine, 0.5f, 0.5f},       {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InCirc, 0.5f, 0.13397460f},
        {Ease::OutCirc, 0.5f, 0.86602540f},  {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},   {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InElastic, 0.5f, -0.015625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumNames<Ease>::Name(c.ease));
        EXPECT_NEAR(tween::Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

}  // namespace
