/*
 * Each builder collects the states that fit this return as candidates, and SetupStates then
 * arranges them by the panel's configuration. The order of the push_back calls is therefore not
 * the play order. Conditions such as a reached reward or an unlocked chapter are checked once,
 * while the chain is built, and not again when it plays. Setup must have supplied the views before
 * BuildSequence, which otherwise returns an empty list. All states of a chain that request input
 * share the builder's ledger.
 */
#include "ui/sequences/ReturnSequenceBuilders.hpp"

#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace qb::ui::sequences {

namespace {
// The entry or exit state for the main screen.
template <class T>
std::shared_ptr<T> Switch(SequenceInputLedger& input, IMetagameScreen& screen) {
    // Entry and exit receive the same ledger, so what one requests the other can settle.
    auto state = std::make_shared<T>(input);
    state->Setup(screen);
    return state;
}
// An unset check counts as inactive; calling an empty std::function would throw.
bool Active(const std::function<bool()>& check) { return check && check(); }
}  // namespace

// Adds the chest update in any case, and the unlock and reward states only when the chest is due.
// Callers must have checked views_ first, as it is dereferenced here.
void VillageSequenceBuilderBase::AddLevelChestStates(StateList& candidates) {
    auto& s = services_;
    auto update = Make<LevelChestUpdateState>(s.signalBus, s.playerProgress, s.rewardChestService);
    update->Setup(views_->levelRewardView);
    candidates.push_back(update);
    const int nextLevel = s.playerProgress.CurrentLevel() + 1;
    const std::optional<int> nextChestLevel = s.rewardChestService.GetLevelRewardNextLevel(nextLevel);
    // With the current level at 11, nextLevel is 12. If the service answers 12, the chest is due
    // and the two states below are added; if it answers 15 or nothing, only the update remains.
    if (!nextChestLevel || *nextChestLevel != nextLevel) return;
    auto unlocked = Make<LevelChestUnlockedState>(input_);
    unlocked->Setup(views_->metagameCanvasController);
    candidates.push_back(unlocked);
    // Needs no Setup, because it works from services alone: the doobering service and the
    // configured reward flights.
    candidates.push_back(Make<LevelChestRewardsDooberingState>(s.dooberingService, s.chestRewardsSequence));
}

std::shared_ptr<StarChestUpdateState> VillageSequenceBuilderBase::MakeStarChest() {
    auto& s = services_;
    auto state = Make<StarChestUpdateState>(s.configsProvider, s.currencyInventory, s.signalBus, s.rewardChestService);
    state->Setup(views_->starRewardView);
    return state;
}

std::shared_ptr<UpdateLevelButtonState> VillageSequenceBuilderBase::MakeLevelButton() {
    auto state = Make<UpdateLevelButtonState>(services_.playerProgress, services_.signalBus);
    state->Setup(views_->playButtonView);
    return state;
}

std::shared_ptr<ChapterProgressUpdateState> VillageSequenceBuilderBase::MakeChapterProgress() {
    auto& s = services_;
    auto state = Make<ChapterProgressUpdateState>(s.playerProgress, s.chaptersService, s.collection, s.signalBus);
    state->Setup(views_->chapterProgressView);
    return state;
}

// Adds the full set of village states after a win. The chapter unlock states and the plain chapter
// progress update exclude each other, so the chapter bar is handled by one of them.
StateList VillageWinStateSequenceBuilder::BuildSequence() {
    if (!views_) return {};
    auto& s = services_;
    auto& v = *views_;
    StateList candidates;
    candidates.push_back(Switch<ReturnSequenceEntryState>(input_, v.metagameCanvasController));
    candidates.push_back(MakeStarChest());
    candidates.push_back(Make<ResetLevelResultState>(s.resetLevelResults));
    candidates.push_back(Switch<ReturnSequenceExitState>(input_, v.metagameCanvasController));
    // Once the funnel's end is reached, the play button's crown is left out.
    if (!s.playerProgress.HasReachedFunnelEnd()) {
        auto glitter = Make<LevelButtonGlitterFeverState>();
        glitter->Setup(v.glitterFeverOverlayController);
        candidates.push_back(glitter);
    }
    AddLevelChestStates(candidates);
    candidates.push_back(MakeLevelButton());
    // A freshly unlocked chapter brings its whole group of states: overview, intro, environment,
    // outro, progress, and showing and hiding the UI. They are added together.
    if (s.chaptersService.WasChapterJustUnlocked()) {
        auto overview = Make<ChapterUnlockOverviewUpdateState>(s.environment);
        overview->Setup(v.metagameCanvasController, v.villageCanvasController);
        candidates.push_back(overview);
        candidates.push_back(Make<ChapterUnlockGrulkIntroState>(s.environment));
        candidates.push_back(Make<ChapterUnlockEnvironmentUpdateState>(s.environment, s.playerProgress, s.signalBus));
        auto outro = Make<ChapterUnlockGrulkOutroState>(s.environment, s.dooberingService, s.playerProgress,
                                                        s.chaptersService, s.signalBus);
        outro->Setup(v.villageCanvasController, v.metagameCanvasController);
        candidates.push_back(outro);
        auto progress = Make<ChapterUnlockProgressUpdateState>(s.playerProgress, s.chaptersService, s.collection, s.signalBus);
        progress->Setup(v.chapterProgressView);
        candidates.push_back(progress);
        // Show is added before hide, which has no effect on when they play; the configuration
        // places them.
        auto show = Make<ChapterUnlockShowUI>();
        show->Setup(v.metagameCanvasController, v.villageCanvasController);
        candidates.push_back(show);
        auto hide = Make<ChapterUnlockHideUI>();
        hide->Setup(v.metagameCanvasController);
        candidates.push_back(hide);
    } else {
        candidates.push_back(MakeChapterProgress());
    }
    return SetupStates<VillageFSMSequenceConfiguration>(candidates);
}

// Used for every village return that is not a main-funnel win. The star chest, the level button
// and the chapter progress are still created, but go to AddPassive and not into the candidates.
StateList VillageLoseStateSequenceBuilder::BuildSequence() {
    if (!views_) return {};
    auto& s = services_;
    auto& v = *views_;
    StateList candidates;
    candidates.push_back(Switch<ReturnSequenceEntryState>(input_, v.metagameCanvasController));
    auto glitter = Make<LevelButtonGlitterFeverState>();
    glitter->Setup(v.glitterFeverOverlayController);
    candidates.push_back(glitter);
    candidates.push_back(Switch<ReturnSequenceExitState>(input_, v.metagameCanvasController));
    // The level chest belongs to the main funnel, so its states are left out while another
    // progress provider is selected, or when the check is unset.
    if (s.mainFunnelSelected && s.mainFunnelSelected()) AddLevelChestStates(candidates);
    if (s.dailyBonusService.HasDailyBonus()) {
        auto bonus = Make<DailyBonusUnlockState>();
        bonus->Setup(v.metagameCanvasController);
        candidates.push_back(bonus);
    }
    AddPassive(MakeStarChest());
    AddPassive(MakeLevelButton());
    AddPassive(MakeChapterProgress());
    return SetupStates<VillageFSMSequenceConfiguration>(candidates);
}

// Compares the collected count with the price of the current reward step; both challenge builders
// use it to decide on the collect state.
bool IsRewardStepReached(const ISequenceCollectionEvent& event) {
    const int rewardIndex = event.CurrentRewardIndex();
    const std::vector<int> prices = event.RewardPrices();
    // The range check must come before the lookup. With three prices the valid indexes are 0 to 2;
    // index 3 would read past the end, and -1 would become a huge number when cast to size_t.
    if (rewardIndex < 0 || rewardIndex >= static_cast<int>(prices.size())) {
        engine::Log::Warning(kq::lib::Format("Return sequence: reward step {0} lies outside the event's {1} rewards; not reached",
                                             std::to_string(rewardIndex), std::to_string(prices.size())));
        return false;
    }
    // Reaching the price exactly is enough: at a price of 10, a count of 10 is reached and 9 is
    // not.
    return event.CollectiblesCount() >= prices[static_cast<size_t>(rewardIndex)];
}

std::shared_ptr<EventCollectRewardState> ChallengeSequenceBuilderBase::MakeCollect() {
    // The collect state gets the shared ledger because it lets the panel's buttons work while it
    // waits.
    auto state = Make<EventCollectRewardState>(services_.signalBus, input_);
    state->Setup(views_->eventCollectButtonController, views_->eventRewardProgressController);
    return state;
}

std::shared_ptr<EventLevelButtonGlitterFeverState> ChallengeSequenceBuilderBase::MakeGlitterFever() {
    auto state = Make<EventLevelButtonGlitterFeverState>();
    state->Setup(views_->glitterFeverOverlayController);
    return state;
}

// After a won event level the star chest and the reward progress are always updated; the collect,
// play button and crown states depend on the event.
StateList ChallengeWinSequenceBuilder::BuildSequence() {
    if (!views_) return {};
    auto& s = services_;
    auto& v = *views_;
    StateList candidates;
    candidates.push_back(Switch<ReturnSequenceEntryState>(input_, v.metagameCanvasController));
    auto stars = Make<EventUpdateStarRewardState>(s.signalBus);
    stars->Setup(v.eventStarRewardController);
    candidates.push_back(stars);
    auto progress = Make<EventUpdateRewardProgressState>(s.dooberingService);
    progress->Setup(v.eventRewardProgressController);
    candidates.push_back(progress);
    if (IsRewardStepReached(v.collectionEvent)) candidates.push_back(MakeCollect());
    // Kept in a variable because both the play button and the crown depend on it: with no event
    // level left, neither is added.
    const bool funnelOpen = !v.collectionEvent.HasReachedFunnelEnd();
    if (funnelOpen) {
        auto button = Make<EventUpdateLevelButtonState>(s.signalBus);
        button->Setup(v.eventPlayButtonController, v.collectionEvent);
        candidates.push_back(button);
    }
    if (funnelOpen && Active(s.glitterFeverActive)) candidates.push_back(MakeGlitterFever());
    candidates.push_back(Make<ResetLevelResultState>(s.resetLevelResults));
    candidates.push_back(Switch<ReturnSequenceExitState>(input_, v.metagameCanvasController));
    return SetupStates<ChallengeFSMSequenceConfiguration>(candidates);
}

// Without a win there is nothing new to count, so the star, progress and play button states are
// left out. The collect state can still appear, for a reward that was reached earlier and not yet
// claimed.
StateList ChallengeLoseSequenceBuilder::BuildSequence() {
    if (!views_) return {};
    auto& s = services_;
    auto& v = *views_;
    StateList candidates;
    candidates.push_back(Switch<ReturnSequenceEntryState>(input_, v.metagameCanvasController));
    const int rewardIndex = v.collectionEvent.CurrentRewardIndex();
    const std::vector<int> prices = v.collectionEvent.RewardPrices();
    // Guards the price lookup in the log line only; an index outside the list is logged as "none".
    // The decision below makes its own check.
    const bool known = rewardIndex >= 0 && rewardIndex < static_cast<int>(prices.size());
    engine::Log::Info(kq::lib::Format("CollectRewardState setup {0} == {1} index: {2}",
                                      known ? std::to_string(prices[static_cast<size_t>(rewardIndex)]) : std::string("none"),
                                      std::to_string(v.collectionEvent.CollectiblesCount()), std::to_string(rewardIndex)));
    if (IsRewardStepReached(v.collectionEvent)) {
        candidates.push_back(MakeCollect());
    } else if (Active(s.glitterFeverActive)) {
        candidates.push_back(MakeGlitterFever());
    }
    // Added after a loss too, so the stored level result is cleared on either path.
    candidates.push_back(Make<ResetLevelResultState>(s.resetLevelResults));
    candidates.push_back(Switch<ReturnSequenceExitState>(input_, v.metagameCanvasController));
    return SetupStates<ChallengeFSMSequenceConfiguration>(candidates);
}

}  // namespace qb::ui::sequences
