/*
 * Runs one rating request through a listener on the main screen's transition event. Enter adds the
 * listener and starts the transition, the handler prepares the popup, and the popup's callback
 * ends the state. The destructor removes the listener and clears a shared flag, so that neither
 * the screen nor the popup calls back into a destroyed state.
 */
#include "ui/metagame/resume/RateAppRequestState.hpp"

#include "foundation/fsm/FiniteStateMachine.hpp"
#include "foundation/prefs/PlayerPrefsKeys.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "ui/metagame/MetagameCanvasController.hpp"
#include "ui/popups/AppRatingPopupCanvasController.hpp"

namespace qb::ui::metagame {

RateAppRequestState::~RateAppRequestState() {
    *alive_ = false;
    Unsubscribe();
}

void RateAppRequestState::Enter() {
    signalBus_.Fire(kq::lib::signals::ChangeInputStateSignal(false));
    framework::BaseStoryboard* storyboard = storyboard_ != nullptr ? storyboard_->Storyboard() : nullptr;
    MetagameCanvasController* main = storyboard != nullptr ? storyboard->GetController<MetagameCanvasController>() : nullptr;
    if (main == nullptr) {
        engine::Log::Error(NoMainScreenError);
        signalBus_.Fire(kq::lib::signals::ChangeInputStateSignal(true));
        Finish();
        return;
    }
    metagameCanvasController_ = engine::ObjectRef<MetagameCanvasController>(main);
    // Added before the transition is requested, since the event may be raised within that call and
    // would then be missed.
    listener_ = main->OnPrepareForStoryboardTransition.AddListener(
        [this](const storyboard::StoryboardTransition& transition) { OnPrepareForStoryboardTransition(transition); });
    if (!main->PerformTransitionWithIdentifier(TRANSITION_METAGAME_APP_RATING)) {
        // Refused (logged by the navigator): no popup will come, so do not wait for one.
        Unsubscribe();
        signalBus_.Fire(kq::lib::signals::ChangeInputStateSignal(true));
        Finish();
    }
}

void RateAppRequestState::OnPrepareForStoryboardTransition(const storyboard::StoryboardTransition& transition) {
    auto* popup = dynamic_cast<popups::AppRatingPopupCanvasController*>(transition.destination);
    // A transition to some other destination is passed over, and the listener stays in place for
    // the popup.
    if (popup == nullptr) return;
    // Stored here and not in Enter, so a refused transition leaves the key as it was and the same
    // level can be asked at again.
    prefs::PlayerPrefs::SetInt(kq::lib::PlayerPrefsKeys::LAST_APP_RATE_REQUEST_LEVEL_KEY,
                               playerProgressService_.CurrentLevel());
    // The popup may outlive this state, so the callback holds the flag weakly and checks it before
    // it touches this.
    popup->Setup([this, alive = std::weak_ptr<bool>(alive_)] {
        if (const auto a = alive.lock(); a && *a) Finish();
    });
    Unsubscribe();
    signalBus_.Fire(kq::lib::signals::ChangeInputStateSignal(true));
}

void RateAppRequestState::Unsubscribe() {
    if (!listener_) return;
    // A main screen that is already gone needs no removal. The id is reset either way, so a second
    // call, such as the destructor's, returns at once.
    if (MetagameCanvasController* main = metagameCanvasController_.Get()) {
        main->OnPrepareForStoryboardTransition.RemoveListener(*listener_);
    }
    listener_.reset();
}

void RateAppRequestState::Finish() {
    if (finiteStateMachine_ != nullptr && Finished.IsConfigured()) finiteStateMachine_->DoTransition(Finished);
}

}  // namespace qb::ui::metagame
