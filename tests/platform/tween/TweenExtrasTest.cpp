// Tween ids, custom eases and punches.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/FrameLoop.hpp"
#include "platform/tween/Tweens.hpp"

namespace {

using engine::Vector3;

// The manager is built on the loop, so loop has to stay declared before it.
struct TweenExtras : ::testing::Test {
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    float a = 0.0f, b = 0.0f, c = 0.0f;

    // The tween reads and writes target through references, so the variable must outlive it.
    tween::Tween Linear(float& target, float end, float duration) {
        return tween::To<float>([&target] { return target; }, [&target](float v) { target = v; }, end, duration)
            .SetEase(tween::Ease::Linear);
    }
};

TEST_F(TweenExtras, KillByIdEndsOnlyTheTaggedTweensWithoutCompletingThem) {
    int completed = 0, killed = 0;
    Linear(a, 1.0f, 1.0f).SetId(-7).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    Linear(b, 1.0f, 1.0f).SetId(-7).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    // The id 7 differs from -7 in sign only, so a kill that ignored the sign would end this tween
    // too.
    auto other = Linear(c, 1.0f, 1.0f).SetId(7);
    auto untagged = Linear(c, 2.0f, 1.0f);
    loop.RunFrames(10);
    // Ten frames leave the tweens of one second unfinished, so a value that kept moving after the
    // kill would show.
    const float aBefore = a;
    EXPECT_EQ(tween::Kill(-7), 2);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 2);
    EXPECT_TRUE(other.IsActive());
    EXPECT_TRUE(untagged.IsActive());
    loop.RunFrames(10);
    EXPECT_FLOAT_EQ(a, aBefore);  // no longer driven
    EXPECT_EQ(tween::Kill(-7), 0);
    EXPECT_EQ(tween::Kill(7, true), 1);  // completing: jumps to the end
    EXPECT_FLOAT_EQ(c, 1.0f);
}

TEST_F(TweenExtras, AnIdOnAReusedSlotDoesNotLeakToTheNextTween) {
    Linear(a, 1.0f, 0.05f).SetId(3);
    loop.RunFrames(30);  // completed: its slot is free again
    auto next = Linear(b, 1.0f, 1.0f);
    // The new tween was given no id, so a match here could only be the 3 left over from the
    // finished one.
    EXPECT_EQ(tween::Kill(3), 0);
    EXPECT_TRUE(next.IsActive());
}

TEST_F(TweenExtras, ACustomEaseShapesTheProgressAndAStandardEaseReplacesIt) {
    // A curve that overshoots to 1.5 in the middle and ends at 1.
    auto overshoot = [](float t) { return t < 0.5f ? 3.0f * t : 1.5f - (t - 0.5f); };
    float max = 0.0f;
    Linear(a, 10.0f, 1.0f).SetEase(overshoot).OnUpdate([&] { max = std::max(max, a); });
    loop.RunFrames(90);
    // The curve peaks at 1.5, so the value peaks near 10 * 1.5 = 15. The margin is there because
    // frames sample the curve and may miss its exact peak.
    EXPECT_NEAR(max, 15.0f, 0.5f);
    EXPECT_FLOAT_EQ(a, 10.0f);

    Linear(b, 10.0f, 1.0f).SetEase(overshoot).SetEase(tween::Ease::Linear).OnUpdate([&] { max = std::max(max, b); });
    max = 0.0f;
    loop.RunFrames(90);
    // With the overshoot still in force the maximum would be near 15; a plain linear run never
    // passes its end value.
    EXPECT_FLOAT_EQ(max, 10.0f);
}

TEST(PunchOffset, SwingsAroundRestAndSettlesOnIt) {
    struct Case {
        int vibrato;
        float elasticity;
        float minAllowed;  // the deepest swing back allowed, as a fraction of the punch
    };
    // In each case the allowed depth is the negative elasticity. The last case covers a vibrato of
    // zero, which must still give a usable swing.
    for (const Case& k : {Case{10, 1.0f, -1.0f}, Case{10, 0.0f, 0.0f}, Case{4, 0.5f, -0.5f}, Case{0, 1.0f, -1.0f}}) {
        SCOPED_TRACE(testing::Message() << "vibrato " << k.vibrato << " elasticity " << k.elasticity);
        EXPECT_FLOAT_EQ(tween::PunchOffset(0.0f, k.vibrato, k.elasticity), 0.0f);
        EXPECT_NEAR(tween::PunchOffset(1.0f, k.vibrato, k.elasticity), 0.0f, 1e-6f);
        float lowest = 0.0f, highest = 0.0f;
        for (int i = 0; i <= 1000; ++i) {
            const float o = tween::PunchOffset(static_cast<float>(i) / 1000.0f, k.vibrato, k.elasticity);
            lowest = std::min(lowest, o);
            highest = std::max(highest, o);
        }
        EXPECT_GE(lowest, k.minAllowed - 1e-6f);
        EXPECT_LE(highest, 1.0f);
        EXPECT_GT(highest, 0.5f);  // the first swing goes most of the way
        if (k.elasticity == 0.0f) {
            // Exactly zero, without a tolerance: with no elasticity the offset must not go below
            // rest at all.
            EXPECT_EQ(lowest, 0.0f);
        }
        // Checks that an elastic punch really swings back: past -0.1 for elasticity 1, past -0.05
        // for 0.5. The case with vibrato 0 is left out.
        if (k.vibrato >= 4 && k.elasticity > 0.0f) {
            EXPECT_LT(lowest, -0.1f * k.elasticity);
        }
    }
}

TEST(PunchScaleTween, SwingsAroundTheStartScaleAndEndsExactlyOnIt) {
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    Vector3 scale{2.0f, 2.0f, 2.0f};
    float biggest = 0.0f;
    bool done = false;
    tween::PunchScale([&] { return scale; }, [&](Vector3 s) { scale = s; }, Vector3::One() * 0.5f, 0.5f, 6, 1.0f)
        .OnUpdate([&] { biggest = std::max(biggest, scale.x); })
        .OnComplete([&] { done = true; });
    scale = {2.0f, 2.0f, 2.0f};
    loop.RunFrames(60);
    EXPECT_TRUE(done);
    // The start scale is 2 and the punch 0.5, so the top can't pass 2.5, and more than 0.3 of the
    // 0.5 has to be reached.
    EXPECT_GT(biggest, 2.3f);
    EXPECT_LE(biggest, 2.5f + 1e-5f);
    EXPECT_FLOAT_EQ(scale.x, 2.0f);
    EXPECT_FLOAT_EQ(scale.z, 2.0f);
}

}  // namespace
