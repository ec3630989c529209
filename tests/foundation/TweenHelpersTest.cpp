/*
 * Checks delayed callbacks, safe killing and action sequences by the exact frame in which each
 * callback runs. A test schedules work through the tween helpers, advances the fixture's loop by
 * whole frames and compares the log that Note fills. The loop runs 60 frames per second, so a
 * delay of 0.5 s ends 30 frames after it was scheduled.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/tween/SafeTweenExtensions.hpp"
#include "foundation/tween/TweenActionSequencerComponent.hpp"
#include "foundation/tween/TweenUtils.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Time.hpp"

namespace {

using kq::lib::tween::SafeTweenExtensions;
using kq::lib::tween::TweenActionSequencerComponent;
using kq::lib::tween::TweenUtils;

struct TweenHelpers : ::testing::Test {
    engine::FrameLoop loop;
    // Declared after the loop it is built on, so it is destroyed first.
    tween::TweenManager tweens{loop};
    std::vector<std::string> log;
    std::function<void()> Note(std::string what) {
        // The frame number is read when the callback runs, not when Note is called.
        return [this, what] { log.push_back(what + "@" + std::to_string(loop.FramesRun())); };
    }
};

TEST_F(TweenHelpers, DelayedExecuteRunsAtOnceForNoDelayAndLaterOtherwise) {
    const auto now = TweenUtils::DelayedExecute(0.0f, Note("zero"));
    const auto negative = TweenUtils::DelayedExecute(-1.0f, Note("negative"));
    EXPECT_TRUE(now.IsNone());
    EXPECT_TRUE(negative.IsNone());
    EXPECT_TRUE(TweenUtils::DelayedExecute(0.0f, nullptr).IsNone());
    EXPECT_EQ(log, (std::vector<std::string>{"zero@0", "negative@0"}));

    log.clear();
    auto killed = TweenUtils::DelayedExecute(0.5f, Note("killed"));
    TweenUtils::DelayedExecute(0.5f, Note("game"));
    TweenUtils::DelayedExecute(0.5f, nullptr);
    EXPECT_TRUE(killed.IsActive());
    loop.RunFrames(10);
    // Frame 10 is well before the callback's due frame, 30, so only the untouched delay gets to
    // log.
    killed.Kill();
    loop.RunFrames(60);
    EXPECT_EQ(log, std::vector<std::string>{"game@30"});
}

TEST_F(TweenHelpers, DelayedExecuteOnRealTimeRunsWhileTheGameIsStopped) {
    engine::Time::SetTimeScale(0.0f);
    TweenUtils::DelayedExecute(0.25f, Note("real"), true);
    TweenUtils::DelayedExecute(0.25f, Note("game"), false);
    loop.RunFrames(120);
    EXPECT_EQ(log, std::vector<std::string>{"real@15"});
}

// The second argument chooses whether the kill also completes the tween: with true the callback
// runs at once, without it the callback is dropped. An empty tween is accepted and ignored.
TEST_F(TweenHelpers, SafeKillKillsOnlyAPlayingTween) {
    int completed = 0;
    auto paused = TweenUtils::DelayedExecute(1.0f, Note("paused"));
    paused.Pause();
    SafeTweenExtensions::SafeKill(paused, true);
    EXPECT_TRUE(paused.IsActive());

    auto playing = TweenUtils::DelayedExecute(1.0f, [&] { ++completed; });
    SafeTweenExtensions::SafeKill(playing, true);
    SafeTweenExtensions::SafeKill(playing, true);  // finished now: left alone
    EXPECT_FALSE(playing.IsActive());
    EXPECT_EQ(completed, 1);

    auto silent = TweenUtils::DelayedExecute(1.0f, Note("silent"));
    SafeTweenExtensions::SafeKill(silent);
    SafeTweenExtensions::SafeKill(tween::Tween{});
    loop.RunFrames(120);
    EXPECT_TRUE(log.empty());
    paused.Play();
    loop.RunFrames(60);
    // The paused delay used up none of its second during the first 120 frames, so it ends at 120 +
    // 60 = 180.
    EXPECT_EQ(log, std::vector<std::string>{"paused@180"});
}

TEST_F(TweenHelpers, SequencerWaitsPreDelayFiresAndWaitsPostDelayBeforeTheNextElement) {
    TweenActionSequencerComponent sequencer;
    sequencer.sequenceElements = {{"first", 1.0f, Note("first"), 2.0f}, {"second", 0.0f, Note("second"), 0.0f},
                                  {"third", 0.5f, Note("third"), 0.0f}};
    const auto sequence = sequencer.Play();
    // Both delays of each element add up: 1 + 2, then 0, then 0.5. The second action runs at 60 +
    // 120 = 180 and the third 30 frames later.
    EXPECT_FLOAT_EQ(sequence.Duration(), 3.5f);
    loop.RunFrames(300);
    EXPECT_EQ(log, (std::vector<std::string>{"first@60", "second@180", "third@210"}));
}

TEST_F(TweenHelpers, EachPlayBuildsAFreshSequenceAndLeavesTheRunningOne) {
    TweenActionSequencerComponent sequencer;
    sequencer.sequenceElements = {{"", 1.0f, Note("action"), 0.0f}};
    sequencer.Play();
    loop.RunFrames(30);
    sequencer.Play();
    loop.RunFrames(120);
    // The first sequence still ends at frame 60, and the one started at frame 30 ends at 90.
    EXPECT_EQ(log, (std::vector<std::string>{"action@60", "action@90"}));
}

TEST_F(TweenHelpers, ADestroyedSequencersActionsNeverRun) {
    auto sequencer = std::make_unique<TweenActionSequencerComponent>();
    sequencer->sequenceElements = {{"", 0.5f, Note("action"), 0.0f}};
    sequencer->Play();
    loop.RunFrames(10);
    sequencer.reset();
    loop.RunFrames(60);
    EXPECT_TRUE(log.empty());
    // The pending sequence is gone from the manager too, not just silenced.
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
