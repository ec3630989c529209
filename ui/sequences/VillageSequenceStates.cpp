/*
 * Carries out the Village panel's steps of a return sequence: an Act updates a view, starts an
 * animation or opens a screen, and Complete then lets the chain move on. Several states also
 * subscribe to bus signals in Setup, so their views are redrawn outside the chain as well. Setup
 * therefore has to come before Act, which completes at once when the view or screen it needs was
 * not set. Levels and balances are read from the services at each update and not stored here.
 */
#include "ui/sequences/VillageSequenceStates.hpp"

#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/backend/InventoryUpdatedSignal.hpp"
#include "platform/engine/Log.hpp"
#include "ui/framework/signals/NoGameObjectDataFoundSignal.hpp"
#include "ui/framework/signals/StarsCollectedSignal.hpp"

namespace qb::ui::sequences {

using kq::lib::backend::Currency;
using kq::lib::backend::InventoryUpdatedSignal;
using framework::NoGameObjectDataFoundSignal;
using metagame::RewardChestType;

StarChestUpdateState::StarChestUpdateState(kq::lib::configuration::ConfigsProvider& configsProvider,
                                           kq::lib::backend::ICurrencyInventory& currencyInventory,
                                           di::SignalBus& signalBus,
                                           const metagame::IRewardChestService& rewardChestService)
    : configsProvider_(configsProvider),
      currencyInventory_(currencyInventory),
      signalBus_(signalBus),
      rewardChestService_(rewardChestService) {}

StarChestUpdateState::~StarChestUpdateState() {
    // The handlers capture this, so they must leave a running bus before the state goes; an ended
    // bus is not touched.
    if (signalBus_.IsEnded()) return;
    signalBus_.TryUnsubscribe<NoGameObjectDataFoundSignal>(this);
    signalBus_.TryUnsubscribe<InventoryUpdatedSignal>(this);
    signalBus_.TryUnsubscribe<framework::StarsCollectedSignal>(this);
}

StarChestUpdateState& StarChestUpdateState::Setup(IStarRewardView& starRewardView) {
    view_ = &starRewardView;
    signalBus_.Subscribe<NoGameObjectDataFoundSignal>(this, [this](const NoGameObjectDataFoundSignal& signal) {
        // Nothing was stored for this view, so it is filled from the current balance. Signals
        // about other view types are ignored.
        if (view_ != nullptr && signal.Type == view_->KeptType()) Refresh();
    });
    signalBus_.Subscribe<InventoryUpdatedSignal>(this, [this] {
        // An inventory change redraws the stars only if a star chest was opened last. Redrawing on
        // other changes would show the new balance early and leave Act nothing to count up.
        if (rewardChestService_.LastOpenChestType() == RewardChestType::Star) Refresh();
    });
    signalBus_.Subscribe<framework::StarsCollectedSignal>(this, [this] { Refresh(); });
    return *this;
}

int StarChestUpdateState::StarsToOpen() {
    const auto config = configsProvider_.Get<kq::qb::playfab::RewardChestsConfiguration>();
    // Without a configuration the threshold is 0.
    return config ? config->StarsToOpenStarChest() : 0;
}

void StarChestUpdateState::Refresh() {
    if (view_ == nullptr) return;
    view_->UpdateView(currencyInventory_.GetCurrencyBalance(Currency::ST), StarsToOpen(), true);
}

void StarChestUpdateState::Act() {
    if (view_ == nullptr) {
        Complete();
        return;
    }
    // No per-star callback is passed. The chain waits for the view's final callback, which the
    // guard turns into nothing if the state is gone by then.
    view_->AnimateStars(currencyInventory_.GetCurrencyBalance(Currency::ST), StarsToOpen(), nullptr,
                        Guard([this] { Complete(); }));
}

LevelChestUpdateState::LevelChestUpdateState(di::SignalBus& signalBus, const Progress& playerProgress,
                                             const metagame::IRewardChestService& rewardChestService)
    : signalBus_(signalBus), playerProgress_(playerProgress), rewardChestService_(rewardChestService) {}

LevelChestUpdateState::~LevelChestUpdateState() {
    if (signalBus_.IsEnded()) return;
    signalBus_.TryUnsubscribe<NoGameObjectDataFoundSignal>(this);
    signalBus_.TryUnsubscribe<InventoryUpdatedSignal>(this);
}

LevelChestUpdateState& LevelChestUpdateState::Setup(ILevelRewardView& levelRewardView) {
    view_ = &levelRewardView;
    signalBus_.Subscribe<NoGameObjectDataFoundSignal>(this, [this](const NoGameObjectDataFoundSignal& signal) {
        if (view_ != nullptr && signal.Type == view_->KeptType()) Refresh();
    });
    signalBus_.Subscribe<InventoryUpdatedSignal>(this, [this] {
        // Only the opening of a level chest changes what this view shows; other inventory updates
        // are skipped.
        if (rewardChestService_.LastOpenChestType() == RewardChestType::Level) Refresh();
    });
    return *this;
}

void LevelChestUpdateState::Refresh() {
    if (view_ == nullptr) return;
    const int nextLevel = playerProgress_.CurrentLevel() + 1;
    // With CurrentLevel 9, nextLevel is 10. An answer of 10 unlocks the chest, 15 shows it locked
    // with 15 as its level, and no answer hides it.
    const std::optional<int> nextChestLevel = rewardChestService_.GetLevelRewardNextLevel(nextLevel);
    if (!nextChestLevel) {
        view_->SetLevelChestActive(false);
    } else if (*nextChestLevel == nextLevel) {
        view_->UnlockChest(true);
    } else {
        view_->UnlockChest(false);
        view_->SetChestLevel(*nextChestLevel);
    }
}

void LevelChestUnlockedState::Act() {
    // Only UI input is given back here, so the player can press the chest button; the empty
    // optional keeps the gesture lock.
    input_.Request(true, std::nullopt);
    uiGiven_ = true;
    if (screen_ == nullptr) {
        Complete();
        return;
    }
    auto& canvas = screen_->Canvas();
    listened_ = engine::ObjectRef<framework::BaseCanvasController>(&canvas);
    // The wait has two stages: first for a transition to the reward screen, then for the main
    // screen to appear again. Without a screen there is nothing to wait for, hence the early
    // Complete above.
    transitionListener_ = canvas.OnPrepareForStoryboardTransition.AddListener(
        [this, token = Token()](const storyboard::StoryboardTransition& transition) {
            if (token.Expired() || transition.destination == nullptr) return;
            // Other destinations leave this listener in place, so the player can visit another
            // screen first and still open the chest later.
            if (!screen_->IsRewardScreen(*transition.destination)) return;
            auto* screen = listened_.Get();
            if (screen == nullptr) return;
            input_.Request(std::nullopt, true);
            gesturesGiven_ = true;
            // Removed after the first match, so that a second transition cannot give back the same
            // gesture lock twice.
            screen->OnPrepareForStoryboardTransition.RemoveListener(*transitionListener_);
            transitionListener_.reset();
            // Added only after the chest transition, so an earlier appearance of the main screen
            // cannot complete the state.
            appearListener_ = screen->OnDidAppear.AddListener([this, token](framework::BaseCanvasController&) {
                if (token.Expired()) return;
                StopListening();
                Complete();
            });
        });
}

void LevelChestUnlockedState::StopListening() {
    // If the canvas no longer exists, there is nothing to remove and only the handles are cleared.
    if (auto* canvas = listened_.Get()) {
        if (transitionListener_) canvas->OnPrepareForStoryboardTransition.RemoveListener(*transitionListener_);
        if (appearListener_) canvas->OnDidAppear.RemoveListener(*appearListener_);
    }
    transitionListener_.reset();
    appearListener_.reset();
}

void LevelChestUnlockedState::Leave() {
    StopListening();
    // Takes back what this state gave, so the entry state's lock holds until the exit state.
    std::optional<bool> ui, gestures;
    // For example, the entry state's lock makes the UI count 1, Act lowers it to 0, this raises it
    // to 1 again, and the exit state brings it to 0. Gestures are relocked only if the reward
    // transition was seen.
    if (uiGiven_) ui = false;
    if (gesturesGiven_) gestures = false;
    // Clearing both flags makes a second call request nothing, so no lock is added twice.
    uiGiven_ = gesturesGiven_ = false;
    if (ui || gestures) input_.Request(ui, gestures);
}

void LevelChestRewardsDooberingState::Act() {
    // The state stays current until the service reports the end of the sequence through the
    // guarded callback.
    dooberingService_.TriggerSequence(sequence_, nullptr, Guard([this] { Complete(); }));
}

UpdateLevelButtonState::UpdateLevelButtonState(const Progress& playerProgress, di::SignalBus& signalBus)
    : playerProgress_(playerProgress), signalBus_(signalBus) {}

UpdateLevelButtonState::~UpdateLevelButtonState() { if (!signalBus_.IsEnded()) signalBus_.TryUnsubscribe<NoGameObjectDataFoundSignal>(this); }

UpdateLevelButtonState& UpdateLevelButtonState::Setup(IPlayButtonView& playButton) {
    view_ = &playButton;
    signalBus_.Subscribe<NoGameObjectDataFoundSignal>(this, [this](const NoGameObjectDataFoundSignal& signal) {
        // At the funnel end there is no next level to show, so the label is left as it is.
        if (view_ == nullptr || signal.Type != view_->KeptType() || playerProgress_.HasReachedFunnelEnd()) return;
        view_->SetLevelNumber(playerProgress_.CurrentLevel() + 1);
    });
    return *this;
}

void UpdateLevelButtonState::Act() {
    if (view_ != nullptr && !playerProgress_.HasReachedFunnelEnd()) {
        const int level = playerProgress_.CurrentLevel() + 1;
        // With CurrentLevel 4 the target is 5: a button showing 4 plays the sound and bump, while
        // one showing 5 or more is set to 5 without either.
        if (view_->LevelNumber() < level) {
            signalBus_.Fire(kq::lib::audio::PlayAudioEventSignal(BumpSound));
            view_->PlayLevelUpdateAnimation(level);
        } else {
            view_->SetLevelNumber(level);
        }
    }
    // Called without waiting for the bump animation, so only PostDelay holds the chain while it
    // plays.
    Complete();
}

// Updates the view only when the level has a chapter and that chapter's character is in the
// collection; every other case returns with the view untouched.
void RefreshChapterProgress(IChapterProgressView& view, const metagame::IChaptersService& chaptersService,
                            const metagame::IGrulksCollectionService& collection, int level) {
    const auto* chapter = chaptersService.GetChapterProgressionConfiguration(level);
    if (chapter == nullptr) {
        engine::Log::Warning("Return sequence: level " + std::to_string(level) +
                             " lies in no chapter; the chapter progress stays as it is");
        return;
    }
    // A chapter without a character is an expected case, so it is passed over without a warning.
    if (chapter->Grulk == kq::qb::bubbleshooter::GrulkCharacter::None) return;
    const auto* entry = collection.GetGrulk(chapter->Grulk);
    if (entry == nullptr) {
        engine::Log::Warning("Return sequence: the character of the chapter of level " + std::to_string(level) +
                             " is not in the collection; the chapter progress stays as it is");
        return;
    }
    view.UpdateView(entry->Character, entry->StickersCollected, entry->StickersToOpen);
}

ChapterProgressUpdateState::ChapterProgressUpdateState(const Progress& playerProgress,
                                                       const metagame::IChaptersService& chaptersService,
                                                       const metagame::IGrulksCollectionService& collection,
                                                       di::SignalBus& signalBus)
    : playerProgress_(playerProgress), chaptersService_(chaptersService), collection_(collection), signalBus_(signalBus) {}

ChapterProgressUpdateState::~ChapterProgressUpdateState() {
    if (signalBus_.IsEnded()) return;
    signalBus_.TryUnsubscribe<NoGameObjectDataFoundSignal>(this);
}

ChapterProgressUpdateState& ChapterProgressUpdateState::Setup(IChapterProgressView& view) {
    view_ = &view;
    signalBus_.Subscribe<NoGameObjectDataFoundSignal>(this, [this](const NoGameObjectDataFoundSignal& signal) {
        if (view_ != nullptr && signal.Type == view_->KeptType()) Refresh();
    });
    return *this;
}

void ChapterProgressUpdateState::Refresh() {
    if (view_ == nullptr) return;
    const int current = playerProgress_.CurrentLevel();
    // With CurrentLevel 19 the chapter of level 20 is shown; at the funnel end it is the chapter
    // of 19, as no level follows.
    RefreshChapterProgress(*view_, chaptersService_, collection_,
                           playerProgress_.HasReachedFunnelEnd() ? current : current + 1);
}

void DailyBonusUnlockState::Act() {
    if (screen_ == nullptr) {
        Complete();
        return;
    }
    // The chain resumes only when the presentation has finished, not when the screen opens.
    screen_->OpenDailyBonus(Guard([this] { Complete(); }));
}

}  // namespace qb::ui::sequences
