/*
 * The steps of an event's return sequence: star reward, collectible flight, reward collection and
 * level button. The animated steps complete from a guarded callback, or at once when they have no
 * view. Reward collection instead waits for a received or failed signal, and shares its listening_
 * and uiGiven_ flags between the button callback, the signal handlers and Leave.
 */
#include "ui/sequences/EventSequenceStates.hpp"

#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/backend/RewardsReceivedSignal.hpp"
#include "ui/doobering/DooberPayloads.hpp"
#include "ui/framework/signals/RewardsFailedSignal.hpp"
#include "ui/framework/signals/StarsCollectedSignal.hpp"

namespace qb::ui::sequences {

void EventUpdateStarRewardState::Act() {
    // Fired before the view check, so listeners hear of the stars even when there is nothing to
    // animate.
    signalBus_.Fire(framework::StarsCollectedSignal{});
    if (view_ == nullptr) {
        Complete();
        return;
    }
    view_->Animate(Guard([this] { Complete(); }));
}

void EventUpdateRewardProgressState::Act() {
    auto done = Guard([this] { Complete(); });
    // Nothing stored (the level gave no collectibles): no flight, on at once.
    if (!dooberingService_.TriggerStoredPayloads<doobering::CollectiblesDooberPayload>(done)) done();
}

// Subscribes before starting the button's animation, so a result that comes early is not missed.
void EventCollectRewardState::Act() {
    listening_ = true;
    signalBus_.Subscribe<kq::lib::backend::RewardsReceivedSignal>(this, [this] { OnCollectionEnded(); });
    signalBus_.Subscribe<framework::RewardsFailedSignal>(this, [this] { OnCollectionEnded(); });
    signalBus_.Fire(kq::lib::audio::PlayAudioEventSignal(UnlockSound));
    if (button_ != nullptr) {
        button_->Animate(Guard([this] {
            // If the collection ended during the animation, input is no longer requested; uiGiven_
            // keeps the request to one.
            if (uiGiven_ || !listening_) return;
            uiGiven_ = true;
            input_.Request(true, std::nullopt);
        }));
    }
    if (progress_ != nullptr) progress_->Hide();
}

// Success and failure end the step alike. Listening stops first, so a second signal cannot
// complete it again.
void EventCollectRewardState::OnCollectionEnded() {
    StopListening();
    Complete();
}

void EventCollectRewardState::StopListening() {
    if (!listening_) return;
    listening_ = false;
    if (signalBus_.IsEnded()) return;
    signalBus_.TryUnsubscribe<kq::lib::backend::RewardsReceivedSignal>(this);
    signalBus_.TryUnsubscribe<framework::RewardsFailedSignal>(this);
}

// Withdraws the input request only if it was made, which keeps the ledger's requests paired.
void EventCollectRewardState::Leave() {
    StopListening();
    if (!uiGiven_) return;
    uiGiven_ = false;
    input_.Request(false, std::nullopt);
}

void EventUpdateLevelButtonState::Act() {
    signalBus_.Fire(kq::lib::audio::PlayAudioEventSignal(BumpSound));
    if (view_ == nullptr) {
        Complete();
        return;
    }
    view_->Animate(Guard([this] { Complete(); }));
}

}  // namespace qb::ui::sequences
