// The village chains: which states each builder makes for a return, and how the win, chest,
// lose and daily bonus chains play with fixture views and screens.
#include "tests/ui/sequences/SequenceFixture.hpp"

#include "ui/doobering/DooberTrigger.hpp"

namespace {

using namespace seqtest;

class VillageSequenceTest : public SequenceFixture {};

TEST_F(VillageSequenceTest, BuildersMakeTheStatesOfEachKindOfReturn) {
    struct Case {
        const char* what;
        bool win;
        bool mainFunnel;
        bool funnelEnd;
        std::optional<int> nextChest;
        bool dailyBonus;
        bool chapterUnlocked;
        std::vector<std::string> chain;
    };
    // The fixture's next level is 5, so a chest at 5 is due and a chest at 9 is not. In the second
    // case the daily bonus is ready too, yet the win chain has no state for it. A completed
    // chapter swaps the progress state for the unlock states between hide and show, and the end of
    // the funnel drops the glitter state.
    const std::vector<Case> cases = {
        {"won main level, chest further on", true, true, false, 9, false, false,
         {"ReturnSequenceEntryState", "StarChestUpdateState", "LevelChestUpdateState", "ChapterProgressUpdateState",
          "UpdateLevelButtonState", "LevelButtonGlitterFeverState", "ResetLevelResultState", "ReturnSequenceExitState"}},
        {"won main level, chest due at the next level", true, true, false, 5, true, false,
         {"ReturnSequenceEntryState", "StarChestUpdateState", "LevelChestUpdateState", "LevelChestUnlockedState",
          "LevelChestRewardsDooberingState", "ChapterProgressUpdateState", "UpdateLevelButtonState",
          "LevelButtonGlitterFeverState", "ResetLevelResultState", "ReturnSequenceExitState"}},
        {"won last main level", true, true, true, std::nullopt, false, false,
         {"ReturnSequenceEntryState", "StarChestUpdateState", "LevelChestUpdateState", "ChapterProgressUpdateState",
          "UpdateLevelButtonState", "ResetLevelResultState", "ReturnSequenceExitState"}},
        {"won level that completed a chapter", true, true, false, std::nullopt, false, true,
         {"ReturnSequenceEntryState", "StarChestUpdateState", "LevelChestUpdateState", "ChapterUnlockHideUI",
          "ChapterUnlockOverviewUpdateState", "ChapterUnlockGrulkIntroState", "ChapterUnlockGrulkOutroState",
          "ChapterUnlockEnvironmentUpdateState", "ChapterUnlockProgressUpdateState", "UpdateLevelButtonState",
          "LevelButtonGlitterFeverState", "ChapterUnlockShowUI", "ResetLevelResultState", "ReturnSequenceExitState"}},
        {"lost main level", false, true, false, 9, false, false,
         {"ReturnSequenceEntryState", "LevelChestUpdateState", "LevelButtonGlitterFeverState", "ReturnSequenceExitState"}},
        {"fresh start with a chest due and a daily bonus", false, true, false, 5, true, false,
         {"ReturnSequenceEntryState", "LevelChestUpdateState", "LevelChestUnlockedState", "LevelChestRewardsDooberingState",
          "DailyBonusUnlockState", "LevelButtonGlitterFeverState", "ReturnSequenceExitState"}},
        {"won event level", false, false, false, 5, false, false,
         {"ReturnSequenceEntryState", "LevelButtonGlitterFeverState", "ReturnSequenceExitState"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's values are set before the services and the builder are made, so the
        // builder works with the values of its own case.
        mainFunnel = c.mainFunnel;
        progress.funnelEnd = c.funnelEnd;
        chests.nextChest = c.nextChest;
        bonus.ready = c.dailyBonus;
        chapters.unlocked = c.chapterUnlocked;
        services.emplace(Services());
        std::unique_ptr<VillageSequenceBuilderBase> built;
        // The flag picks the builder. The event level case has win false and so goes through the
        // lose builder, which leaves out the chest states there although a chest stands at 5.
        if (c.win) {
            built = std::make_unique<VillageWinStateSequenceBuilder>(*services, ledger);
        } else {
            built = std::make_unique<VillageLoseStateSequenceBuilder>(*services, ledger);
        }
        built->Setup(Village());
        EXPECT_EQ(Names(built->BuildSequence()), c.chain);
        // The lose builder keeps the refreshing states alive without running them; the win builder has none.
        const std::vector<std::string> passive =
            c.win ? std::vector<std::string>{}
                  : std::vector<std::string>{"StarChestUpdateState", "UpdateLevelButtonState", "ChapterProgressUpdateState"};
        EXPECT_EQ(Names(built->PassiveStates()), passive);
    }
}

// Follows a win from level 4 to 5 with 12 stars. The chain holds at the star state until the
// fixture's view reports that the stars have landed, then plays on to the exit.
TEST_F(VillageSequenceTest, WinChainCountsStarsBumpsTheButtonAndGivesInputBackAtTheEnd) {
    currency.stars = 12;
    playButton.number = 4;  // the level just won
    chests.nextChest = 9;
    // Keeps the star animation open until the test calls finish itself, which makes the waiting
    // visible.
    starReward.finishAtOnce = false;
    Run<VillageWinStateSequenceBuilder>(Village());
    EXPECT_FALSE(input.IsUiEnabled());
    EXPECT_FALSE(input.AreGesturesEnabled());
    RunSeconds(0.25);
    EXPECT_TRUE(journal.Has("stars animate 12/30"));
    EXPECT_EQ(Current(), "StarChestUpdateState");  // waits for the stars to land
    RunSeconds(2.0);
    EXPECT_EQ(Current(), "StarChestUpdateState");
    starReward.finish();
    RunSeconds(3.0);
    EXPECT_EQ(Current(), "ReturnSequenceExitState");
    // The whole journal is compared, so an extra refresh or a changed order fails as well. The hud
    // lines of the entry and exit states frame the rest, and the sound comes before the bump it
    // belongs to.
    const std::vector<std::string> expected = {"hud off",           "stars animate 12/30", "chest locked",
                                               "chest level 9",     "bar 5 0/6",           "sound ui_play_button_bump",
                                               "button bump 5",     "crown",               "result reset",
                                               "hud on"};
    EXPECT_EQ(journal.lines, expected);
    EXPECT_TRUE(input.IsUiEnabled());
    EXPECT_TRUE(input.AreGesturesEnabled());
}

// The state compares the number on the button with the next level, 5. A shown 4 is lower and gives
// sound and bump; 5 and 7 are just set to 5 in silence; at the funnel's end the button is left
// untouched.
TEST_F(VillageSequenceTest, PlayButtonBumpsWithItsSoundOnlyWhenItShowsALowerNumber) {
    struct Case {
        int shown;
        bool funnelEnd;
        std::vector<std::string> seen;
    };
    for (const Case& c : {Case{4, false, {"sound ui_play_button_bump", "button bump 5"}}, Case{5, false, {"button set 5"}},
                          Case{7, false, {"button set 5"}}, Case{4, true, {}}}) {
        SCOPED_TRACE(c.shown);
        journal.lines.clear();
        playButton.number = c.shown;
        progress.funnelEnd = c.funnelEnd;
        UpdateLevelButtonState state(progress, bus);
        state.Setup(playButton);
        state.Enter();
        std::vector<std::string> seen;
        for (const auto& line : journal.lines) {
            if (line.rfind("button", 0) == 0 || line.rfind("sound", 0) == 0) seen.push_back(line);
        }
        EXPECT_EQ(seen, c.seen);
    }
}

// Walks the waiting chest state through its two conditions in order: the reward screen must be
// opened from the main screen, and the main screen must then appear again.
TEST_F(VillageSequenceTest, DueChestWaitsUntilTheRewardScreenOpenedAndClosed) {
    chests.nextChest = 5;
    Run<VillageWinStateSequenceBuilder>(Village());
    RunSeconds(1.5);
    EXPECT_EQ(Current(), "LevelChestUnlockedState");
    EXPECT_TRUE(journal.Has("chest unlocked"));
    // The panel's buttons work while gestures stay off.
    EXPECT_TRUE(input.IsUiEnabled());
    EXPECT_FALSE(input.AreGesturesEnabled());
    // Another screen opening is ignored.
    mainScreen.screen->OnPrepareForStoryboardTransition.Invoke({mainScreen.screen, overview.screen, "Metagame->Other"});
    mainScreen.screen->OnDidAppear.Invoke(*mainScreen.screen);
    RunSeconds(1.0);
    EXPECT_EQ(Current(), "LevelChestUnlockedState");
    EXPECT_FALSE(input.AreGesturesEnabled());
    // The chest tapped: the reward screen opens, gestures come back until the main screen is back.
    mainScreen.screen->OnPrepareForStoryboardTransition.Invoke({mainScreen.screen, mainScreen.reward, "Metagame->Reward"});
    EXPECT_TRUE(input.AreGesturesEnabled());
    RunSeconds(1.0);
    EXPECT_EQ(Current(), "LevelChestUnlockedState");
    mainScreen.screen->OnDidAppear.Invoke(*mainScreen.screen);
    RunSeconds(0.25);
    // Leaving takes both back, so the chain holds its lock until the exit state.
    EXPECT_EQ(Current(), "LevelChestRewardsDooberingState");
    EXPECT_FALSE(input.IsUiEnabled());
    EXPECT_FALSE(input.AreGesturesEnabled());
    RunSeconds(4.0);
    EXPECT_EQ(Current(), "ReturnSequenceExitState");
    // No listener may be left on the main screen, or a later transition would call into a state of
    // a finished chain.
    EXPECT_EQ(mainScreen.screen->OnDidAppear.ListenerCount(), 0u);
    EXPECT_EQ(mainScreen.screen->OnPrepareForStoryboardTransition.ListenerCount(), 0u);
}

TEST_F(VillageSequenceTest, LeavingThroughPlayWhileTheChestWaitsCarriesNoLockIntoTheLevel) {
    chests.nextChest = 5;
    Run<VillageWinStateSequenceBuilder>(Village());
    RunSeconds(1.5);
    ASSERT_EQ(Current(), "LevelChestUnlockedState");
    // The waiting state has already given the UI back, so one gesture lock is what the chain still
    // holds.
    EXPECT_EQ(input.GesturesDisableRequests(), 1);
    // The metagame scene ends: the panel gives back what its chain still holds.
    ledger.Balance();
    // Balance must release what is held and no more: the UI count was already 0 and has to stay
    // there.
    EXPECT_EQ(input.UiDisableRequests(), 0);
    EXPECT_EQ(input.GesturesDisableRequests(), 0);
    EXPECT_TRUE(input.AreGesturesEnabled());
}

TEST_F(VillageSequenceTest, DailyBonusChainWaitsForThePresentationToFinish) {
    bonus.ready = true;
    Run<VillageLoseStateSequenceBuilder>(Village());
    RunSeconds(1.0);
    EXPECT_EQ(Current(), "DailyBonusUnlockState");
    EXPECT_TRUE(journal.Has("daily bonus opened"));
    RunSeconds(2.0);
    EXPECT_EQ(Current(), "DailyBonusUnlockState");
    // ASSERT ends the test here if no callback was handed over, since calling an empty one on the
    // next line would not be a plain test failure.
    ASSERT_TRUE(mainScreen.bonusFinish);
    mainScreen.bonusFinish();
    RunSeconds(1.0);
    EXPECT_EQ(Current(), "ReturnSequenceExitState");
    // A lost level's chain neither counts stars nor bumps nor resets the result.
    EXPECT_FALSE(journal.Has("result reset"));
    EXPECT_FALSE(journal.Has("button bump 5"));
    EXPECT_FALSE(journal.Has("stars animate 0/30"));
}

TEST_F(VillageSequenceTest, RefreshingStatesFollowTheirSignalsAlsoWhenTheyNeverRun) {
    using qb::ui::framework::NoGameObjectDataFoundSignal;
    currency.stars = 7;
    chests.nextChest = 9;
    Run<VillageLoseStateSequenceBuilder>(Village());
    // The chain gets two seconds to play and the journal is then emptied, so the lines below come
    // from the signals alone.
    RunSeconds(2.0);
    journal.lines.clear();
    // The signal carries the type of the view concerned, and the state that serves a view of this
    // type refreshes. The star, button and chapter bar states are the lose chain's passive ones,
    // which react without being entered.
    bus.Fire(NoGameObjectDataFoundSignal(std::type_index(typeid(FakePlayButton))));
    bus.Fire(NoGameObjectDataFoundSignal(std::type_index(typeid(FakeStarReward))));
    bus.Fire(NoGameObjectDataFoundSignal(std::type_index(typeid(FakeChapterBar))));
    bus.Fire(NoGameObjectDataFoundSignal(std::type_index(typeid(FakeLevelReward))));
    bus.Fire(NoGameObjectDataFoundSignal(std::type_index(typeid(int))));  // another view's
    // Four signals give five lines because the chest refresh writes two; the signal for int adds
    // none.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"button set 5", "stars 7/30 at once", "bar 5 0/6", "chest locked",
                                                       "chest level 9"}));
    // Inventory changes refresh the chest of the kind opened last.
    struct Case {
        meta::RewardChestType opened;
        std::vector<std::string> seen;
    };
    for (const Case& c : {Case{meta::RewardChestType::Star, {"stars 7/30 at once"}},
                          Case{meta::RewardChestType::Level, {"chest locked", "chest level 9"}},
                          Case{meta::RewardChestType::None, {}}}) {
        journal.lines.clear();
        chests.lastOpen = c.opened;
        bus.Fire(kq::lib::backend::InventoryUpdatedSignal{});
        EXPECT_EQ(journal.lines, c.seen) << static_cast<int>(c.opened);
    }
    journal.lines.clear();
    bus.Fire(qb::ui::framework::StarsCollectedSignal{});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"stars 7/30 at once"}));
}

TEST_F(VillageSequenceTest, LevelChestAndChapterRefreshRules) {
    struct ChestCase {
        std::optional<int> nextChest;
        std::vector<std::string> seen;
    };
    // With the next level at 5, no chest hides the view, a chest at 5 is unlocked, and one at 8 is
    // locked and shows its level.
    for (const ChestCase& c : {ChestCase{std::nullopt, {"chest hidden"}}, ChestCase{5, {"chest unlocked"}},
                               ChestCase{8, {"chest locked", "chest level 8"}}}) {
        journal.lines.clear();
        chests.nextChest = c.nextChest;
        LevelChestUpdateState state(bus, progress, chests);
        state.Setup(levelReward);
        state.Refresh();
        EXPECT_EQ(journal.lines, c.seen);
    }
    struct ChapterCase {
        const char* what;
        bool funnelEnd;
        std::vector<std::string> seen;
        const char* warning;
    };
    // Entries 6 and 7 are prepared for the last loop: a chapter with no character is accepted
    // quietly, one whose character cannot be found is warned about.
    chapters.chapters[6].Grulk = GrulkCharacter::None;
    chapters.chapters[7].Grulk = static_cast<GrulkCharacter>(40);  // not in the collection
    // Normally the bar shows the chapter of the next level, still at 0 of 6. At the funnel's end
    // it shows the last chapter, full at 5 of 5.
    for (const ChapterCase& c : {ChapterCase{"the next level's chapter", false, {"bar 5 0/6"}, nullptr},
                                 ChapterCase{"the last chapter at the funnel's end", true, {"bar 4 5/5"}, nullptr}}) {
        SCOPED_TRACE(c.what);
        journal.lines.clear();
        progress.funnelEnd = c.funnelEnd;
        ChapterProgressUpdateState state(progress, chapters, collection, bus);
        state.Setup(chapterBar);
        state.Refresh();
        EXPECT_EQ(journal.lines, c.seen);
    }
    struct LeftOpen {
        int level;
        bool warned;
    };
    // In these three cases the bar is left as it is; they differ in the warning. A chapter without
    // a character is a valid setting and gives none, the other two give exactly one.
    for (const LeftOpen c : {LeftOpen{6, false}, LeftOpen{7, true}, LeftOpen{99, true}}) {
        journal.lines.clear();
        log.Clear();
        RefreshChapterProgress(chapterBar, chapters, collection, c.level);
        EXPECT_TRUE(journal.lines.empty()) << c.level;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warned ? 1u : 0u) << c.level;
    }
}

}  // namespace
