/*
 * Runs tweens, delayed calls, sequences, paths and shakes frame by frame and checks their values,
 * their callbacks and the frame each event falls on. The fixture holds the frame loop and a tween
 * manager built on it; the free functions of the tween namespace take no manager, yet their tweens
 * advance with that loop and count in that manager. A frame stands for 1/60 s, so 0.5 s of delay
 * or duration is 30 frames. Handles returned at creation are used later to pause, kill, complete
 * or query a tween.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"
#include "platform/tween/Tweens.hpp"

namespace {

using engine::Vector3;

struct TweenFixture : ::testing::Test {
    // Declared before the manager, which takes a reference to it when constructed, and so also
    // destroyed after it.
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    float value = 0.0f;

    // The start value is not passed in: the tween reads it through the getter, so a test sets
    // value first. The linear ease makes midpoints easy to work out: from 2 to 12 in 1 s, 30
    // frames give 7.
    tween::Tween ValueTo(float end, float duration) {
        return tween::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(tween::Ease::Linear);
    }
    // Runs frames until the callback flag is set; returns the frame it was set on, or -1.
    int64_t FrameWhen(const bool& flag, int maxFrames) {
        // The flag is tested after a frame, so one that is already set still costs a frame. The
        // result is the loop's total count, not the frames run here; a caller that starts later
        // must subtract its own starting count.
        for (int i = 0; i < maxFrames; ++i) {
            loop.RunFrame();
            if (flag) return loop.FramesRun();
        }
        return -1;
    }
};

TEST_F(TweenFixture, AValueTweenRunsFromItsStartToItsEndAndCompletesOnce) {
    value = 2.0f;
    int completions = 0, updates = 0;
    auto t = ValueTo(12.0f, 1.0f).OnComplete([&] { ++completions; }).OnUpdate([&] { ++updates; });
    EXPECT_TRUE(t.IsActive());
    loop.RunFrames(30);
    EXPECT_NEAR(value, 7.0f, 1e-4f);
    loop.RunFrames(30);
    EXPECT_EQ(value, 12.0f);
    EXPECT_EQ(completions, 1);
    // The frame that completes the tween also counts as an update, so 1 s gives 60 and not 59.
    EXPECT_EQ(updates, 60);
    EXPECT_FALSE(t.IsActive());
    loop.RunFrames(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenFixture, VectorAndColourTweensReachTheirEnds) {
    engine::Vector2 v2;
    Vector3 v3{1, 1, 1};
    engine::Color color = engine::Color::Black();
    tween::To<engine::Vector2>([&] { return v2; }, [&](engine::Vector2 v) { v2 = v; }, {4, -2}, 0.5f);
    // This ease overshoots on its way, so only the final value is compared. It ends after 15
    // frames, and the 15 that follow must leave the value alone.
    tween::To<Vector3>([&] { return v3; }, [&](Vector3 v) { v3 = v; }, {0, 2, 3}, 0.25f).SetEase(tween::Ease::InOutBack);
    tween::To<engine::Color>([&] { return color; }, [&](engine::Color c) { color = c; }, engine::Color::Clear(), 0.5f);
    loop.RunFrames(30);
    EXPECT_EQ(v2, (engine::Vector2{4, -2}));
    EXPECT_EQ(v3, (Vector3{0, 2, 3}));
    EXPECT_EQ(color, engine::Color::Clear());
}

TEST_F(TweenFixture, DelayedCallsFireOnTheFrameTheirClockReachesTheDelay) {
    bool game = false, real = false, gameAtZero = false;
    tween::DelayedCall(0.5f, [&] { game = true; });
    // The loop is new, so the absolute frame number equals the delay: 0.5 s times 60 is 30.
    EXPECT_EQ(FrameWhen(game, 100), 30);

    engine::Time::SetTimeScale(0.0f);
    const int64_t start = loop.FramesRun();
    // The last argument puts this call on real time, which keeps running at time scale 0; the next
    // call stays on game time.
    tween::DelayedCall(0.5f, [&] { real = true; }, true);
    tween::DelayedCall(0.5f, [&] { gameAtZero = true; });
    EXPECT_EQ(FrameWhen(real, 100) - start, 30);
    loop.RunFrames(300);
    EXPECT_FALSE(gameAtZero) << "game time stands still at time scale 0";
}

TEST_F(TweenFixture, AKilledTweenNeverFiresAndKillWithCompleteCompletesOnce) {
    int fired = 0, killed = 0, completed = 0;
    // The delay is 12 frames. The kill comes after 5, and the 30 frames after it run well past the
    // moment the call would have fired.
    auto call = tween::DelayedCall(0.2f, [&] { ++fired; }).OnKill([&] { ++killed; });
    loop.RunFrames(5);
    call.Kill();
    loop.RunFrames(30);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(killed, 1);

    auto t = ValueTo(10.0f, 1.0f).OnComplete([&] { ++completed; });
    loop.RunFrames(3);
    // After 3 of 60 frames the value is about 0.5, so reaching 10 shows that the kill jumped to
    // the end. The second kill meets a tween that has ended and must not complete it again.
    t.Kill(true);
    t.Kill(true);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, KillAllRunsNoCompletionUnlessAsked) {
    int completed = 0, killed = 0;
    for (int i = 0; i < 3; ++i) tween::DelayedCall(1.0f, [&] { ++completed; }).OnKill([&] { ++killed; });
    EXPECT_EQ(tween::KillAll(), 3);
    loop.RunFrames(120);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 3);
    EXPECT_EQ(tweens.ActiveCount(), 0);

    for (int i = 0; i < 2; ++i) tween::DelayedCall(1.0f, [&] { ++completed; });
    // Completions run inside KillAll itself, so the count is checked without running another
    // frame.
    EXPECT_EQ(tween::KillAll(true), 2);
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenFixture, APausedTweenHoldsUntilPlayed) {
    auto t = ValueTo(1.0f, 1.0f);
    loop.RunFrames(15);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    const float held = value;
    // Paused frames do not count towards the duration: the 15 before the pause and the 45 after it
    // make up the 60 the tween needs.
    loop.RunFrames(100);
    EXPECT_EQ(value, held);
    t.Play();
    loop.RunFrames(45);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenFixture, LoopsRestartOrGoBackAndForth) {
    struct Case {
        tween::LoopType type;
        std::vector<float> expected;  // after 15, 30, 45, 60, 75, 90 frames... of a 0.5 s tween, 2 loops
    };
    // A loop lasts 30 frames and samples are 15 apart. At frame 30 Restart already reads 0 because
    // the second loop has begun; at frame 60 no loop follows, so it rests at 10. Yoyo spends its
    // second loop going from 10 back to 0. The fifth sample repeats the fourth because the tween
    // has ended.
    const Case cases[] = {
        {tween::LoopType::Restart, {5.0f, 0.0f, 5.0f, 10.0f, 10.0f}},
        {tween::LoopType::Yoyo, {5.0f, 10.0f, 5.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumNames<tween::LoopType>::Name(c.type));
        value = 0.0f;
        ValueTo(10.0f, 0.5f).SetLoops(2, c.type);
        std::vector<float> seen;
        for (int i = 0; i < 5; ++i) {
            loop.RunFrames(15);
            seen.push_back(value);
        }
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.expected[i], 1e-4f) << "sample " << i;
        // Restart jumps back to the start when a loop begins (sample 1 is exactly at the boundary).
    }
}

TEST_F(TweenFixture, DelayAndInfiniteLoops) {
    int completed = 0;
    auto t = ValueTo(1.0f, 0.25f).SetDelay(0.5f).SetLoops(-1).OnComplete([&] { ++completed; });
    loop.RunFrames(30);
    EXPECT_EQ(value, 0.0f) << "nothing moves during the delay";
    loop.RunFrames(600);
    EXPECT_TRUE(t.IsActive());
    // An endless tween has no finite length and reports -1. Complete still ends it, at its end
    // value.
    EXPECT_EQ(t.Duration(), -1.0f);
    t.Complete();
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, SequencesPlayAppendedJoinedAndInsertedItemsOnTheirTimeline) {
    std::vector<std::string> events;
    float other = 0.0f;
    auto seq = tween::NewSequence();
    // Append places an item at the end of the timeline, Join starts one together with the last
    // appended tween, and InsertCallback takes an absolute time. Here a falls at 0.5 s, both
    // tweens start there, the joined one ends at 0.75 s (frame 45), b falls at 0.25 s and c at 1
    // s.
    seq.AppendInterval(0.5f)
        .AppendCallback([&] { events.push_back("a@" + std::to_string(loop.FramesRun())); })
        .Append(ValueTo(1.0f, 0.5f))
        .Join(tween::To<float>([&] { return other; }, [&](float v) { other = v; }, 2.0f, 0.25f))
        .InsertCallback(0.25f, [&] { events.push_back("b@" + std::to_string(loop.FramesRun())); })
        .AppendCallback([&] { events.push_back("c@" + std::to_string(loop.FramesRun())); });
    seq.OnComplete([&] { events.push_back("done@" + std::to_string(loop.FramesRun())); });
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    loop.RunFrames(45);
    EXPECT_EQ(other, 2.0f);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    loop.RunFrames(30);
    EXPECT_EQ(value, 1.0f);
    // c and the completion share frame 60, and the sequence's own items must run before its
    // completion.
    EXPECT_EQ(events, (std::vector<std::string>{"b@15", "a@30", "c@60", "done@60"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenFixture, KillingASequenceKillsItsMembers) {
    auto member = ValueTo(1.0f, 1.0f);
    auto seq = tween::NewSequence();
    seq.Append(member);
    loop.RunFrames(10);
    seq.Kill();
    EXPECT_FALSE(member.IsActive());
    const float held = value;
    loop.RunFrames(60);
    EXPECT_EQ(value, held);
}

TEST_F(TweenFixture, PathsPassEveryWaypointInOrder) {
    Vector3 position{0, 0, 0};
    std::vector<std::string> reached;
    // The legs measure 1, 1 and 2, and speed is even along the whole length of 4, so the waypoints
    // fall at 1/4, 2/4 and 4/4 of a second. The starting position is not a waypoint: index 0 is
    // (1, 0, 0).
    tween::Path([&] { return position; }, [&](Vector3 p) { position = p; }, {{1, 0, 0}, {1, 1, 0}, {1, 3, 0}}, 1.0f)
        .OnWaypointChange([&](int i) { reached.push_back(std::to_string(i) + "@" + std::to_string(loop.FramesRun())); });
    loop.RunFrames(15);  // a quarter of the length 4: (1, 0, 0)
    EXPECT_NEAR(position.x, 1.0f, 1e-4f);
    EXPECT_NEAR(position.y, 0.0f, 1e-4f);
    loop.RunFrames(45);
    EXPECT_EQ(position, (Vector3{1, 3, 0}));
    EXPECT_EQ(reached, (std::vector<std::string>{"0@15", "1@30", "2@60"}));
}

TEST_F(TweenFixture, ShakesStayWithinTheirStrengthAndEndWhereTheyStarted) {
    Vector3 position{5, 5, 0};
    const Vector3 strength{1, 0.5f, 0};
    tween::Shake([&] { return position; }, [&](Vector3 p) { position = p; }, 1.0f, strength);
    bool moved = false;
    // Stops one frame short of the end, because frame 60 must put the position back exactly.
    // Without the moved flag, a shake that did nothing would pass.
    for (int i = 0; i < 59; ++i) {
        loop.RunFrame();
        EXPECT_LE(std::abs(position.x - 5.0f), strength.x + 1e-5f);
        EXPECT_LE(std::abs(position.y - 5.0f), strength.y + 1e-5f);
        EXPECT_EQ(position.z, 0.0f);
        moved = moved || position != Vector3{5, 5, 0};
    }
    EXPECT_TRUE(moved);
    loop.RunFrame();
    EXPECT_EQ(position, (Vector3{5, 5, 0}));
}

TEST_F(TweenFixture, ATweenOfAnOwnerThatEndedDoesNothing) {
    auto owner = std::make_unique<engine::Lifetime>();
    int calls = 0;
    ValueTo(1.0f, 1.0f).SetLink(owner->Token()).OnUpdate([&] { ++calls; }).OnKill([&] { ++calls; });
    tween::DelayedCall(0.1f, [&] { ++calls; }).SetLink(owner->Token());
    // Ending the owner drops its tweens silently: neither the update nor the kill callback runs,
    // and the delayed call never fires.
    owner.reset();
    loop.RunFrames(120);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenFixture, AStaleHandleDoesNotReachTheTweenThatReusedItsSlot) {
    auto first = tween::DelayedCall(1.0f, [] {});
    first.Kill();
    bool fired = false;
    auto second = tween::DelayedCall(0.1f, [&] { fired = true; });
    // If the old handle reached the newer tween, this kill or the pause after it would keep fired
    // from being set at frame 6.
    first.Kill();
    first.Pause();
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsPlaying());
    loop.RunFrames(6);
    EXPECT_TRUE(fired);
}

TEST_F(TweenFixture, CapacityPreSizesThePoolsSoNothingGrows) {
    engine::CaptureLogSink log;
    // The two capacities add up for delayed calls: 1000 + 300 take 1300 of them without a warning,
    // and one more logs it.
    tween::SetTweensCapacity(1000, 300);
    for (int i = 0; i < 1300; ++i) tween::DelayedCall(1.0f, [] {});
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    tween::DelayedCall(1.0f, [] {});
    EXPECT_TRUE(log.Contains("tween pool is full", engine::LogLevel::Warning));
}

}  // namespace

namespace {

TEST_F(TweenFixture, ADelayedCallMadeDuringAFrameCountsOnlyTheFramesAfterIt) {
    int64_t madeAt = 0, firedAt = 0;
    loop.AddHook([&] {
        // The call is made inside frame 10 and must fire at frame 40. If the frame in progress
        // counted towards the delay, the difference would be 29.
        if (loop.FramesRun() != 10) return;
        madeAt = loop.FramesRun();
        tween::DelayedCall(0.5f, [&] { firedAt = loop.FramesRun(); });
    });
    loop.RunFrames(60);
    EXPECT_EQ(firedAt - madeAt, 30);
}

TEST_F(TweenFixture, ASequencesSpeedFactorScalesItsWholeTimeline) {
    struct Case {
        float factor;
        int framesToFinish;  // the timeline is 1 s of interval, then a 1 s value tween
    };
    // Zero and negative factors are not taken over: the sequence keeps 1 and finishes in 120
    // frames.
    for (const auto& c : std::vector<Case>{{1.0f, 120}, {2.0f, 60}, {0.5f, 240}, {0.0f, 120}, {-3.0f, 120}}) {
        value = 0.0f;
        bool finished = false;
        auto sequence = tween::NewSequence();
        sequence.AppendInterval(1.0f).Append(ValueTo(10.0f, 1.0f));
        sequence.SetTimeScale(c.factor).OnComplete([&finished] { finished = true; });
        EXPECT_FLOAT_EQ(sequence.TimeScale(), c.factor > 0.0f ? c.factor : 1.0f);
        const int64_t start = loop.FramesRun();
        // With factor 2 this is 45 frames, or 1.5 s of timeline: the 1 s interval and half of the
        // tween, which gives 5.
        loop.RunFrames(c.framesToFinish * 3 / 4);  // half-way through the value tween
        EXPECT_NEAR(value, 5.0f, 0.2f) << c.factor;
        EXPECT_FALSE(finished) << c.factor;
        const int64_t at = FrameWhen(finished, c.framesToFinish);
        ASSERT_NE(at, -1) << c.factor;
        EXPECT_NEAR(static_cast<double>(at - start), c.framesToFinish, 1.0) << c.factor;
    }
}

}  // namespace
