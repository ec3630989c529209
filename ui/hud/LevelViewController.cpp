/*
 * Feeds the experience bar from the village progress service, either at once through UpdateView or
 * step by step during a flight. StartDoobering takes a snapshot of the acknowledged level, and
 * each arriving icon raises added_ and redraws the slider from snapshot plus added points.
 * UpdateSlider also detects the level-up, after which the bar stays full until the next flight or
 * UpdateView.
 */
#include "ui/hud/LevelViewController.hpp"

#include <algorithm>

#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "platform/engine/GameObject.hpp"
#include "ui/doobering/DooberPayloads.hpp"
#include "ui/doobering/FlightTally.hpp"
#include "ui/framework/signals/NoGameObjectDataFoundSignal.hpp"

namespace qb::ui::metagame {

using kq::lib::audio::PlayAudioEventSignal;

void LevelViewController::Awake() {
    // Construct does the same lookup, so either of the two may run first.
    if (levelView_ == nullptr) levelView_ = GetGameObject().GetComponent<LevelView>();
}

void LevelViewController::Construct(const IVillageProgressService& villageProgressService, di::SignalBus& signalBus) {
    villageProgressService_ = &villageProgressService;
    signalBus_ = &signalBus;
    if (levelView_ == nullptr) levelView_ = GetGameObject().GetComponent<LevelView>();
    signalBus.Subscribe<framework::NoGameObjectDataFoundSignal>(this, [this](const framework::NoGameObjectDataFoundSignal& s) {
        // The signal can concern other view types too; only a missing state for LevelView concerns
        // this bar.
        if (s.Type == std::type_index(typeid(LevelView))) UpdateView();
    });
}

void LevelViewController::OnDestroy() {
    if (signalBus_ != nullptr && !signalBus_->IsEnded()) signalBus_->TryUnsubscribe<framework::NoGameObjectDataFoundSignal>(this);
}

framework::BaseCanvasController* LevelViewController::ParentCanvasController() {
    // A flag instead of a null test, so a search that found no screen is not repeated.
    if (!parentLookedUp_) {
        parentLookedUp_ = true;
        parentCanvasController_ = GetGameObject().GetComponentInParent<framework::BaseCanvasController>(true);
    }
    return parentCanvasController_;
}

bool LevelViewController::IsBarCovered() {
    auto* screen = ParentCanvasController();
    return screen != nullptr && screen->PresentedController() != nullptr;
}

void LevelViewController::UpdateView() {
    if (levelView_ == nullptr || villageProgressService_ == nullptr) return;
    const auto info = villageProgressService_->GetLastAcknowledgedVillageLevelInfo();
    levelView_->SetLevel(info.Level);
    levelView_->SetProgressSlider(info.ProgressToNextLevel);
    levelView_->SetFullBarOverlayActive(false);
}

void LevelViewController::StartDoobering(std::shared_ptr<doobering::IDooberPayload> payload,
                                         std::function<void()> onDooberComplete) {
    // A null payload also casts to null and takes the early exit. The callback still runs there,
    // so a caller waiting for the end is not left hanging.
    const auto* xp = dynamic_cast<const doobering::XPDooberPayload*>(payload.get());
    if (xp == nullptr || xp->Amount <= 0 || IsBarCovered() || levelView_ == nullptr || villageProgressService_ == nullptr) {
        if (onDooberComplete) onDooberComplete();
        return;
    }
    const int amount = xp->Amount;
    IsDoobering = true;
    start_ = villageProgressService_->GetLastAcknowledgedVillageLevelInfo();
    added_ = 0;
    nextLevelReached_ = false;
    // 120 points fly as 50 icons with the default limit, 8 points as 8.
    const int count = std::min(amount, maxDooberObjects);
    levelView_->SetLevel(start_.Level);
    UpdateSlider();
    if (signalBus_ != nullptr) signalBus_->Fire(PlayAudioEventSignal(EmitSound, 1.0f));
    // Shared because copies of the std::function must advance the same count.
    auto arrived = std::make_shared<int>(0);
    levelView_->DoXpDoobering(
        count, amount,
        [this, arrived, amount, count](int) {
            // The tally is the total so far, not a step. With 120 points and 50 icons it is 2
            // after the first arrival, 60 after the 25th and 120 after the last.
            added_ = doobering::FlightTally(amount, count, ++*arrived);
            UpdateSlider();
            if (signalBus_ != nullptr) signalBus_->Fire(PlayAudioEventSignal(ReceiveSound, 1.0f));
        },
        [this, alive = Token(), onDooberComplete = std::move(onDooberComplete)] {
            // The flight may end after this component is gone. The token is captured by value, so
            // it can be tested before any member is touched; the callback is then not called.
            if (!alive.Alive()) return;
            IsDoobering = false;
            if (onDooberComplete) onDooberComplete();
        });
}

void LevelViewController::UpdateSlider() {
    if (nextLevelReached_) return;
    const auto info = villageProgressService_->GetVillageLevelInfo(start_.GrulkCollectionPoints + added_);
    if (info.Level <= start_.Level) {
        levelView_->SetProgressSlider(info.ProgressToNextLevel);
        return;
    }
    nextLevelReached_ = true;
    levelView_->SetProgressSlider(1.0f);
    levelView_->SetFullBarOverlayActive(true);
    nextLevelReachedEvent_.Invoke();
    // Listeners last for one level-up and have to be added again for a later one.
    nextLevelReachedEvent_.RemoveAllListeners();
}

// Only stores the new level; the label keeps the old one until ChangeToNewLevel.
void LevelViewAnimatedController::PrepareLevelChange(int oldLevel, int newLevel) {
    if (levelView_ != nullptr) levelView_->SetLevel(oldLevel);
    levelAfterAnimation = newLevel;
}

void LevelViewAnimatedController::ChangeToNewLevel() {
    if (levelView_ != nullptr) levelView_->SetLevel(levelAfterAnimation);
}

}  // namespace qb::ui::metagame
