// The chapter unlock celebration and the challenges panel's chains, with fixture screens, platforms
// and event views.
#include "tests/ui/sequences/SequenceFixture.hpp"

#include "ui/doobering/DooberPayloads.hpp"
#include "ui/sequences/PanelReturnSequence.hpp"

namespace {

using namespace seqtest;
using kq::lib::registry::TypeIdOf;

// Plays the chains of states that follow a return to the village or the challenges panel, and
// checks which states are built, what they do and what they wait for. A test sets the fixture's
// fields, lets a builder make the chain, and moves it on by running time, firing bus signals or
// invoking a screen's events. The fixture's fakes write what happens to one journal, so comparing
// its lines checks the order across screens, sounds and flights. Some tests enter a single state
// directly, without a builder.
class ChapterUnlockTest : public SequenceFixture {
protected:
    ChapterUnlockTest() {
        // With a chapter unlocked and no next chest, the village's win chain leads to the unlock
        // celebration with no chest to deal with.
        chapters.unlocked = true;
        chests.nextChest = std::nullopt;
    }
    // The unlock states only, around entry and exit, with these delays.
    void ConfigureUnlock(float pre, float post) {
        // Each entry is a state type with its pre-delay and post-delay in seconds. The caller's
        // delays go to the intro, environment and outro alone, so the rest adds no waiting time to
        // what a test counts.
        Configure<VillageFSMSequenceConfiguration>({{TypeIdOf<ReturnSequenceEntryState>(), 0, 0},
                                                    {TypeIdOf<ChapterUnlockHideUI>(), 0, 0},
                                                    {TypeIdOf<ChapterUnlockOverviewUpdateState>(), 0, 0},
                                                    {TypeIdOf<ChapterUnlockGrulkIntroState>(), pre, post},
                                                    {TypeIdOf<ChapterUnlockEnvironmentUpdateState>(), pre, post},
                                                    {TypeIdOf<ChapterUnlockGrulkOutroState>(), pre, post},
                                                    {TypeIdOf<ChapterUnlockProgressUpdateState>(), 0, 0},
                                                    {TypeIdOf<ChapterUnlockShowUI>(), 0, 0},
                                                    {TypeIdOf<ReturnSequenceExitState>(), 0, 0}});
    }
};

TEST_F(ChapterUnlockTest, OverviewWaitsUntilThePlayerClosesItThenTheUnlockPlaysInOneFrameWithZeroDelays) {
    ConfigureUnlock(0, 0);
    Run<VillageWinStateSequenceBuilder>(Village());
    EXPECT_EQ(Current(), "ChapterUnlockOverviewUpdateState");
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"hud off", "main hide", "overview opened", "overview unlock"}));
    // The fixture's screen does not appear by itself, so the test raises its events by hand. This
    // one makes the chain hide what lies beneath the overview and prepare the old environment.
    overview.screen->OnDidAppear.Invoke(*overview.screen);
    EXPECT_TRUE(journal.Has("main hide top instantly"));
    EXPECT_TRUE(journal.Has("village hide"));
    EXPECT_TRUE(journal.Has("old prepared"));
    // Passing time must not move the chain on: this state waits for the screen's event, not for a
    // delay.
    RunSeconds(2.0);
    EXPECT_EQ(Current(), "ChapterUnlockOverviewUpdateState");  // still open
    // Drops the lines of the opening, so the exact comparison below covers what closing the
    // overview sets off and nothing earlier.
    journal.lines.clear();
    const int frame = loop.FramesRun();
    overview.screen->OnWillDisappear.Invoke(*overview.screen);
    // Intro, environment and outro act within this one frame, the flight's sparkle included.
    EXPECT_EQ(loop.FramesRun(), frame);
    // The order is part of the check. The environment changes to chapter 5 before the character of
    // the completed chapter 4 flies, the bar turns to 5 with 0 of 6 after the flight's sparkle,
    // and the interface comes back last.
    const std::vector<std::string> expected = {"old grulk intro",
                                               "transition to 5",
                                               "sound ui_world_transition",
                                               "new grulk hidden",
                                               "instantiate 3DGrulkRendererChapterUnlock",
                                               "spawn 4 16",
                                               "presented 4 variation 0",
                                               "sound ui_grulk_book_sparkle",
                                               "bar 5 0/6",
                                               "bar unlock animation",
                                               "main show",
                                               "village show",
                                               "hud on"};
    EXPECT_EQ(journal.lines, expected);
    EXPECT_EQ(Current(), "ReturnSequenceExitState");
    // Both listeners are gone once the chain has left the overview. One left behind would call
    // into a state that is no longer current.
    EXPECT_EQ(overview.screen->OnWillDisappear.ListenerCount(), 0u);
    EXPECT_EQ(overview.screen->OnDidAppear.ListenerCount(), 0u);
}

TEST_F(ChapterUnlockTest, NewAndCompletedLevelsFollowTheFunnelEnd) {
    struct Case {
        int current;
        bool funnelEnd;
        int newLevel, completedLevel;
    };
    // Away from the funnel's end, level 4 gives 5 as new and 4 as completed. At its end there is
    // no further level to move to, so level 9 is itself the new one and 8 the completed one.
    for (const Case c : {Case{4, false, 5, 4}, Case{9, true, 9, 8}}) {
        progress.level = c.current;
        progress.funnelEnd = c.funnelEnd;
        EXPECT_EQ(NewChapterLevel(progress), c.newLevel);
        EXPECT_EQ(CompletedChapterLevel(progress), c.completedLevel);
    }
    // At the funnel's end the environment moves to CurrentLevel and the character of CurrentLevel - 1 flies.
    progress.level = 5;
    progress.funnelEnd = true;
    ChapterUnlockEnvironmentUpdateState environmentState(environment, progress, bus);
    // The states are entered directly, without a machine. Level 5 at the funnel's end gives new 5
    // and completed 4, the same pair that level 4 gives away from it.
    environmentState.Enter();
    ChapterUnlockGrulkOutroState outro(environment, dooberingService, progress, chapters, bus);
    outro.Setup(village, mainScreen);
    outro.Enter();
    EXPECT_TRUE(journal.Has("transition to 5"));
    EXPECT_TRUE(journal.Has("spawn 4 16"));
}

TEST_F(ChapterUnlockTest, OutroFinishesOnItsPostDelayCountedFromTheFlightsStart) {
    ConfigureUnlock(0, 0.5f);
    Run<VillageWinStateSequenceBuilder>(Village());
    overview.screen->OnWillDisappear.Invoke(*overview.screen);
    // Intro and environment wait 0.5 s each; the outro flies at 1.0 s and finishes 0.5 s later.
    RunSeconds(1.05);
    EXPECT_EQ(Current(), "ChapterUnlockGrulkOutroState");
    EXPECT_TRUE(journal.Has("spawn 4 16"));
    // Brings the total to 1.55 s, just past the 1.5 s at which the outro ends. The extra 0.05 s
    // keeps both checks clear of the exact moment of a change.
    RunSeconds(0.5);
    EXPECT_EQ(Current(), "ReturnSequenceExitState");
}

TEST_F(ChapterUnlockTest, ProgressStartsFromTheCompletedChapterWhenNothingWasStored) {
    ChapterUnlockProgressUpdateState state(progress, chapters, collection, bus);
    state.Setup(chapterBar);
    // Says that no stored data was found for this type of bar. The state answers without having
    // been entered: it fills the bar for the completed chapter, 4 with 5 of 5, as the starting
    // point.
    bus.Fire(qb::ui::framework::NoGameObjectDataFoundSignal(std::type_index(typeid(FakeChapterBar))));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"bar 4 5/5"}));
}

class EventSequenceTest : public SequenceFixture {
protected:
    EventSequenceTest() { starsCollected = 0; }
    void StoreCollectibles(int amount) {
        // Leaves the amount where the reward progress state looks for it. A flight uses the
        // payload up.
        dooberingService.AddPayload(
            std::make_shared<qb::ui::doobering::CollectiblesDooberPayload>(amount));
    }
    int starsCollected;
};

TEST_F(EventSequenceTest, BuildersMakeTheStatesOfEachReturn) {
    struct Case {
        const char* what;
        bool win;
        int collectibles;
        int rewardIndex;
        bool funnelEnd;
        bool glitter;
        std::vector<std::string> chain;
    };
    // The first reward costs 10, so 10 collectibles reach it and 9 do not. Index 2 lies past the
    // two rewards, so even 99 collect nothing. After a win the funnel's end drops the level button
    // and its glitter. On a return the glitter depends on the flag, but is left out when a reward
    // is collected.
    const std::vector<Case> cases = {
        {"won, step reached", true, 10, 0, false, true,
         {"ReturnSequenceEntryState", "EventUpdateStarRewardState", "EventUpdateRewardProgressState", "EventCollectRewardState",
          "EventUpdateLevelButtonState", "EventLevelButtonGlitterFeverState", "ResetLevelResultState", "ReturnSequenceExitState"}},
        {"won, below the step", true, 9, 0, false, false,
         {"ReturnSequenceEntryState", "EventUpdateStarRewardState", "EventUpdateRewardProgressState",
          "EventUpdateLevelButtonState", "ResetLevelResultState", "ReturnSequenceExitState"}},
        {"won the last event level", true, 25, 1, true, true,
         {"ReturnSequenceEntryState", "EventUpdateStarRewardState", "EventUpdateRewardProgressState", "EventCollectRewardState",
          "ResetLevelResultState", "ReturnSequenceExitState"}},
        {"won, step past the rewards", true, 99, 2, false, false,
         {"ReturnSequenceEntryState", "EventUpdateStarRewardState", "EventUpdateRewardProgressState",
          "EventUpdateLevelButtonState", "ResetLevelResultState", "ReturnSequenceExitState"}},
        {"return, step reached", false, 20, 1, true, true,
         {"ReturnSequenceEntryState", "EventCollectRewardState", "ResetLevelResultState", "ReturnSequenceExitState"}},
        {"return below the price with a challenge", false, 3, 0, true, true,
         {"ReturnSequenceEntryState", "EventLevelButtonGlitterFeverState", "ResetLevelResultState", "ReturnSequenceExitState"}},
        {"return below the price", false, 3, 0, false, false,
         {"ReturnSequenceEntryState", "ResetLevelResultState", "ReturnSequenceExitState"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the log so that the warning check below sees this case's messages alone.
        log.Clear();
        event.collectibles = c.collectibles;
        event.rewardIndex = c.rewardIndex;
        event.funnelEnd = c.funnelEnd;
        glitterFever = c.glitter;
        // Made anew after the event's fields and the glitter flag have been set, so that the
        // builder works from this case's values.
        services.emplace(Services());
        std::unique_ptr<ChallengeSequenceBuilderBase> built;
        if (c.win) {
            built = std::make_unique<ChallengeWinSequenceBuilder>(*services, ledger);
        } else {
            built = std::make_unique<ChallengeLoseSequenceBuilder>(*services, ledger);
        }
        built->Setup(Challenge());
        EXPECT_EQ(Names(built->BuildSequence()), c.chain);
        // Works both ways: the warning must appear for index 2 and must be absent for the valid
        // indexes.
        EXPECT_EQ(log.Contains("lies outside the event's 2 rewards", engine::LogLevel::Warning), c.rewardIndex >= 2);
    }
    event.collectibles = 12;
    event.rewardIndex = 0;
    ChallengeLoseSequenceBuilder lose(*services, ledger);
    lose.Setup(Challenge());
    lose.BuildSequence();
    // The message carries the price of 10, the 12 collectibles held and the reward's index.
    EXPECT_TRUE(log.Contains("CollectRewardState setup 10 == 12 index: 0", engine::LogLevel::Info));
}

TEST_F(EventSequenceTest, WonEventLevelFliesCollectiblesThenWaitsForTheCollection) {
    event.collectibles = 10;
    bus.Subscribe<qb::ui::framework::StarsCollectedSignal>(this, [this] { ++starsCollected; });
    StoreCollectibles(4);
    // Keeps the button's animation running until Finish is called, which lets the test look at the
    // input in between.
    collectButton.atOnce = false;
    Run<ChallengeWinSequenceBuilder>(Challenge());
    RunSeconds(1.5);
    EXPECT_EQ(Current(), "EventCollectRewardState");
    EXPECT_EQ(starsCollected, 1);
    // The payload has been taken, so a later return cannot fly the same collectibles again.
    EXPECT_FALSE(dooberingService.IsPayloadAvailable<qb::ui::doobering::CollectiblesDooberPayload>());
    EXPECT_TRUE(journal.Has("sound ui_chest_button_unlock"));
    EXPECT_TRUE(journal.Has("progress hidden"));
    // UI comes back only once the button's animation has ended; gestures stay off.
    EXPECT_FALSE(input.IsUiEnabled());
    collectButton.Finish();
    EXPECT_TRUE(input.IsUiEnabled());
    EXPECT_FALSE(input.AreGesturesEnabled());
    // Even with the animation over, the state stays until the backend answers, however much time
    // passes.
    RunSeconds(2.0);
    EXPECT_EQ(Current(), "EventCollectRewardState");
    bus.Fire(kq::lib::backend::RewardsReceivedSignal{});
    // Short enough to catch the chain after it has left the collecting state but before its exit,
    // where the UI is still locked.
    RunSeconds(0.25);
    EXPECT_FALSE(input.IsUiEnabled());  // the state gave its UI request back when it left
    RunSeconds(2.0);
    EXPECT_EQ(Current(), "ReturnSequenceExitState");
    EXPECT_TRUE(journal.Has("sound ui_play_button_bump"));
    EXPECT_TRUE(journal.Has("event button"));
    EXPECT_TRUE(journal.Has("result reset"));
}

TEST_F(EventSequenceTest, AFailedCollectionEndsTheWaitLikeASuccess) {
    event.collectibles = 10;
    // The losing builder goes straight from the entry to the collection, so half a second is
    // enough to get there and no flight is needed.
    Run<ChallengeLoseSequenceBuilder>(Challenge());
    RunSeconds(0.5);
    EXPECT_EQ(Current(), "EventCollectRewardState");
    bus.Fire(qb::ui::framework::RewardsFailedSignal{});
    RunSeconds(0.5);
    EXPECT_EQ(Current(), "ReturnSequenceExitState");
    // A later signal reaches no state any more.
    journal.lines.clear();
    bus.Fire(kq::lib::backend::RewardsReceivedSignal{});
    EXPECT_EQ(Current(), "ReturnSequenceExitState");
}

TEST_F(EventSequenceTest, ProgressGoesOnWithoutAFlightWhenTheLevelGaveNoCollectiblesOrNoEmitterIsRegistered) {
    struct Case {
        const char* what;
        int stored;  // 0: nothing stored
    };
    // The first round finds no payload. The second stores 3 collectibles but registers nothing for
    // them to fly from. Both must move on instead of waiting for a flight that can't end.
    for (const Case c : {Case{"nothing stored", 0}, Case{"stored but no emitter", 3}}) {
        SCOPED_TRACE(c.what);
        if (c.stored > 0) StoreCollectibles(c.stored);
        EventUpdateRewardProgressState state(dooberingService);
        state.Setup(rewardProgress);
        int finished = 0;
        // Stands in for the following state and counts its entries, so a count of 1 shows that the
        // transition was taken, and taken once.
        struct Next final : kq::lib::fsm::AbstractState {
            explicit Next(int& n) : count(n) {}
            void Enter() override { ++count; }
            int& count;
        };
        // The machine wants a shared pointer but the state lives on the stack, so the deleter does
        // nothing. The state is declared before the machine and therefore outlives it.
        auto self = std::shared_ptr<EventUpdateRewardProgressState>(&state, [](auto*) {});
        auto next = std::make_shared<Next>(finished);
        kq::lib::fsm::FiniteStateMachine fsm;
        fsm.AddState(self);
        fsm.AddState(next);
        state.SetFinished(kq::lib::fsm::Transition(&state, next.get(), kq::lib::fsm::Mode::PushPop));
        // No frames are run here: the progress state has to finish within Start itself.
        fsm.Start();
        EXPECT_EQ(finished, 1);
    }
}

TEST_F(EventSequenceTest, LevelButtonPlaysItsSoundInBothCases) {
    EventUpdateLevelButtonState state(bus);
    state.Setup(eventButton, event);
    state.Enter();
    // Comparing the whole journal also fixes the order, with the sound before the button's change.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"sound ui_play_button_bump", "event button"}));
}

}  // namespace

namespace {

using namespace seqtest;

class EventPanelTest : public SequenceFixture {};

TEST_F(EventPanelTest, BuildsOncePerSceneOnlyForAnEventWithARewardLeft) {
    struct Case {
        int rewardIndex;
        bool won;
        const char* second;  // the state after the entry, or "none" without a machine
    };
    // Index -1 means that no reward is left, so no machine is built. With index 0 and no
    // collectibles, a win still goes through the star reward, while a return has nothing to
    // collect and goes from the entry to the reset.
    for (const Case c : {Case{-1, true, "none"}, Case{0, true, "EventUpdateStarRewardState"}, Case{0, false, "ResetLevelResultState"}}) {
        SCOPED_TRACE(c.rewardIndex);
        event.rewardIndex = c.rewardIndex;
        event.collectibles = 0;
        services.emplace(Services());
        EventPanelController panel(*services, bus);
        panel.SetupActiveEvent(Challenge(), c.won, mainScreen.screen);
        if (std::string(c.second) == "none") {
            EXPECT_EQ(panel.StateMachine(), nullptr);
            // Without a machine there is nothing to start or end, so the remaining checks do not
            // apply.
            continue;
        }
        auto* built = panel.StateMachine();
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->CanvasController(), mainScreen.screen);
        // Fatal, because the next line reads the second state by index.
        ASSERT_GE(built->States().size(), 2u);
        EXPECT_EQ(Short(built->States()[1].get()), c.second);
        // A second call finds the machine and changes nothing.
        panel.SetupActiveEvent(Challenge(), !c.won, mainScreen.screen);
        EXPECT_EQ(panel.StateMachine(), built);
        EXPECT_EQ(Short(built->States()[1].get()), c.second);
        built->Start();
        if (c.won) {
            // Left unfinished (the star chest waits its pre-delay): the scene's end gives the input back.
            EXPECT_FALSE(input.IsUiEnabled());
            // Ending the panel in the middle of the chain must release the input the running state
            // has locked, or the next scene would start without it.
            panel.End();
        } else {
            // Nothing to show: entry, reset and exit in one go.
            EXPECT_EQ(Short(built->CurrentState()), "ReturnSequenceExitState");
        }
        // Holds for both ways out: the chain cut short by End and the one that ran to its exit.
        EXPECT_TRUE(input.IsUiEnabled());
    }
}

}  // namespace

namespace {

using namespace seqtest;

class ChapterOverviewTest : public SequenceFixture {};

TEST_F(ChapterOverviewTest, AnOverviewThatCannotOpenDoesNotHoldTheChain) {
    chapters.unlocked = true;
    // The overview fails to open, so no event of its screen will ever come to release the state
    // that waits for it.
    village.overviewOpens = false;
    Run<VillageWinStateSequenceBuilder>(Village());
    // This test keeps the fixture's own delays, so it allows plenty of time for the whole chain to
    // run out.
    RunSeconds(8.0);
    EXPECT_EQ(Current(), "ReturnSequenceExitState");
    // The chain reaches its exit without playing the unlock on an overview that isn't there.
    EXPECT_FALSE(journal.Has("overview unlock"));
}

}  // namespace
