/*
 * The steps of the chapter unlock celebration, each a state that does its part in Act and calls
 * Complete to let the chain go on. Most complete at once; the overview step waits for its canvas
 * to close. Views handed over through Setup may be absent, and a step then skips that part and
 * still completes, so the chain does not stall. Callbacks that can outlive a state check its
 * lifetime token before touching it. The completed and new chapters are both derived from the
 * player's current level.
 */
#include "ui/sequences/ChapterUnlockStates.hpp"

#include <memory>

#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/tween/TweenUtils.hpp"
#include "level/grulk/GrulkPresentedOnscreenSignal.hpp"
#include "platform/engine/Log.hpp"
#include "ui/doobering/DooberPayloads.hpp"
#include "ui/framework/signals/NoGameObjectDataFoundSignal.hpp"

namespace qb::ui::sequences {

using kq::qb::bubbleshooter::GrulkAnimationParameters;
using framework::NoGameObjectDataFoundSignal;

// With CurrentLevel 20 the new level is 21; at the funnel's end there is no further level to add,
// so it stays 20.
int NewChapterLevel(const Progress& progress) {
    return progress.HasReachedFunnelEnd() ? progress.CurrentLevel() : progress.CurrentLevel() + 1;
}

// Runs one behind NewChapterLevel in both cases: CurrentLevel 20 gives 20, or 19 at the funnel's
// end.
int CompletedChapterLevel(const Progress& progress) {
    return progress.HasReachedFunnelEnd() ? progress.CurrentLevel() - 1 : progress.CurrentLevel();
}

void ChapterUnlockHideUI::Act() {
    if (screen_ != nullptr) screen_->HideUI(false);
    Complete();
}

// On success Complete is left to the disappear listener set up in Configure; completing here as
// well would start the next step while the overview is still open.
void ChapterUnlockOverviewUpdateState::Act() {
    if (village_ == nullptr) {
        Complete();
        return;
    }
    const bool opened = village_->OpenChaptersOverview([this, token = Token()](IChapterOverview& overview) {
        if (!token.Expired()) Configure(overview);
    });
    // Nothing to wait for when the overview cannot open.
    if (!opened) Complete();
}

// Attaches two one-shot listeners to the overview's canvas: the first hides the UI behind it and
// prepares the platform once it has appeared, the second completes this state when it starts to
// close.
void ChapterUnlockOverviewUpdateState::Configure(IChapterOverview& overview) {
    auto& canvas = overview.Canvas();
    // The listener ids are known only after AddListener returns, so each lambda shares a heap slot
    // that is filled afterwards and read when the event fires.
    auto appeared = std::make_shared<uint32_t>(0);
    auto disappearing = std::make_shared<uint32_t>(0);
    const engine::LifetimeToken token = Token();
    *appeared = canvas.OnDidAppear.AddListener([this, token, appeared](framework::BaseCanvasController& shown) {
        // Removed before the token check, so the listener goes away even if the state no longer
        // exists.
        shown.OnDidAppear.RemoveListener(*appeared);
        if (token.Expired()) return;
        if (screen_ != nullptr) screen_->HideTopUI(true);
        if (village_ != nullptr) village_->HideUI(false);
        if (auto* platform = environment_.ChapterPlatformView()) platform->PrepareForChapterUnlockTransition();
    });
    *disappearing = canvas.OnWillDisappear.AddListener([this, token, disappearing](framework::BaseCanvasController& closing) {
        closing.OnWillDisappear.RemoveListener(*disappearing);
        if (!token.Expired()) Complete();
    });
    // Comes after both listeners are attached, so they are in place before the overview begins its
    // unlock.
    overview.ChapterJustGotUnlocked();
}

void ChapterUnlockGrulkIntroState::Act() {
    if (auto* platform = environment_.ChapterPlatformView()) {
        if (auto* grulk = platform->GrulkViewContainer()) grulk->PlayGrulkIntroAnimation();
    }
    Complete();
}

// The transition gets the new level, while the outro state works from the completed one.
void ChapterUnlockEnvironmentUpdateState::Act() {
    environment_.TriggerChapterUnlockTransition(NewChapterLevel(playerProgress_));
    signalBus_.Fire(kq::lib::audio::PlayAudioEventSignal(TransitionSound));
    Complete();
}

// Hides the character on the platform, then spawns the completed chapter's character in a UI
// renderer and sends that renderer's transform on its flight. Without a chapter, village or
// renderer there is no flight, and the state completes all the same.
void ChapterUnlockGrulkOutroState::Act() {
    if (auto* platform = environment_.ChapterPlatformView()) {
        if (auto* grulk = platform->GrulkViewContainer()) grulk->HideGrulk();
    }
    const int completed = CompletedChapterLevel(playerProgress_);
    const auto* chapter = chaptersService_.GetChapterProgressionConfiguration(completed);
    IGrulk3DRenderer* renderer = nullptr;
    if (chapter == nullptr) {
        engine::Log::Warning("Return sequence: level " + std::to_string(completed) + " lies in no chapter; no character flies");
    } else if (village_ != nullptr) {
        renderer = village_->InstantiateRenderer(RendererTemplate);
    }
    if (renderer != nullptr) {
        renderer->Spawn(chapter->Grulk, GrulkAnimationParameters::EnterCharacterCustomisation);
        signalBus_.Fire(kq::qb::bubbleshooter::GrulkPresentedOnscreenSignal{
            chapter->Grulk, GrulkAnimationParameters::EnterCharacterCustomisation, 0});
        // The flight's end only plays a sound. It can come after this state has completed or gone,
        // hence the token check.
        dooberingService_.Trigger(std::make_shared<doobering::TransformDooberPayload>(renderer->RendererTransform()),
                                  [this, token = Token()] {
                                      if (!token.Expired()) {
                                          signalBus_.Fire(kq::lib::audio::PlayAudioEventSignal(SparkleSound));
                                      }
                                  });
    }
    // Counted from the start of the flight, not from its end.
    Complete();
}

ChapterUnlockProgressUpdateState::~ChapterUnlockProgressUpdateState() {
    // The state may outlive the signal bus; once the bus has ended there is nothing to unsubscribe
    // from.
    if (signalBus_.IsEnded()) return;
    signalBus_.TryUnsubscribe<NoGameObjectDataFoundSignal>(this);
}

// Subscribes here rather than in Act, so the bar can be filled with the completed chapter before
// this step's turn comes.
ChapterUnlockProgressUpdateState& ChapterUnlockProgressUpdateState::Setup(IChapterProgressView& view) {
    view_ = &view;
    signalBus_.Subscribe<NoGameObjectDataFoundSignal>(this, [this](const NoGameObjectDataFoundSignal& signal) {
        // The signal is shared by different kinds of stored data, so only the type this view keeps
        // triggers a refresh.
        if (view_ == nullptr || signal.Type != view_->KeptType()) return;
        RefreshChapterProgress(*view_, chaptersService_, collection_, CompletedChapterLevel(playerProgress_));
    });
    return *this;
}

// Refreshes the bar to the new chapter before starting the animation, so the animation plays over
// the new content.
void ChapterUnlockProgressUpdateState::Act() {
    if (view_ != nullptr) {
        RefreshChapterProgress(*view_, chaptersService_, collection_, NewChapterLevel(playerProgress_));
        view_->TriggerChapterUnlockedAnimation();
    }
    Complete();
}

void ChapterUnlockShowUI::Act() {
    if (screen_ != nullptr) screen_->ShowUI();
    if (village_ != nullptr) village_->ShowUI();
    Complete();
}

}  // namespace qb::ui::sequences
