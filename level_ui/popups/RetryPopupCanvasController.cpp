/*
 * Gives the player two ways on from a failed level: a new try or the metagame. Appearing announces
 * the popup on the signal bus; after that, cancelling fires its own signal and asks for the
 * metagame scene, while retrying performs a storyboard transition whose destination is prepared on
 * the way. Both buttons look at cancelled_, so once the player has cancelled neither does anything
 * more. Construct has to run first, or the signals and the scene load are silently left out.
 */
#include "level_ui/popups/RetryPopupCanvasController.hpp"

#include "level/signals/RetryPopupCancelledSignal.hpp"
#include "level/signals/RetryPopupOpenedSignal.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/metagame/IPregameRetryMode.hpp"

namespace kq::qb::level_ui {

namespace signals = lib::bubbleshooter::signals;
namespace fw = ::qb::ui::framework;

void RetryPopupCanvasController::Construct(di::SignalBus& signalBus, lib::scenes::SceneService* sceneService,
                                           fw::UIDeviceButtonHandler* uiDeviceButtonHandler) {
    std::function<void()> load;
    // With no scene service the function stays empty, and cancelling then only fires its signal.
    if (sceneService != nullptr) load = [sceneService] { sceneService->LoadScene(lib::scenes::SceneIndex::metagame); };
    Construct(signalBus, std::move(load), uiDeviceButtonHandler);
}

void RetryPopupCanvasController::Construct(di::SignalBus& signalBus, std::function<void()> loadMetagame,
                                           fw::UIDeviceButtonHandler* uiDeviceButtonHandler) {
    signalBus_ = &signalBus;
    loadMetagame_ = std::move(loadMetagame);
    uiDeviceButtonHandler_ = uiDeviceButtonHandler;
}

void RetryPopupCanvasController::Awake() {
    BaseCanvasController::Awake();
    if (auto* retry = fw::FindChildComponent<::ui::Button>(GetGameObject(), kRetryButtonPath)) {
        retry->onClick.AddListener([this] { OnRetryButtonClicked(); });
    }
    if (auto* cancel = fw::FindChildComponent<::ui::Button>(GetGameObject(), kCancelButtonPath)) {
        cancel->onClick.AddListener([this] { OnCancelButtonClicked(); });
    }
}

void RetryPopupCanvasController::CanvasWillAppear() {
    BaseCanvasController::CanvasWillAppear();
    if (signalBus_ != nullptr) signalBus_->Fire(signals::RetryPopupOpenedSignal{});
}

void RetryPopupCanvasController::CanvasDidAppear() {
    BaseCanvasController::CanvasDidAppear();
    SetBackButtonActive();
}

void RetryPopupCanvasController::CanvasWillDisappear() {
    BaseCanvasController::CanvasWillDisappear();
    SetBackButtonActive();
}

void RetryPopupCanvasController::SetBackButtonActive() {
    if (uiDeviceButtonHandler_ != nullptr) uiDeviceButtonHandler_->SetActive(true);
}

void RetryPopupCanvasController::OnCancelButtonClicked() {
    if (cancelled_) return;
    // Set before the signal is fired, so a listener that leads back here is turned away and the
    // metagame is asked for at most once. Nothing in the class clears it again.
    cancelled_ = true;
    // The signal goes out first, so its listeners hear of the cancel before the scene change is
    // requested.
    if (signalBus_ != nullptr) signalBus_->Fire(signals::RetryPopupCancelledSignal{});
    if (loadMetagame_) loadMetagame_();
}

void RetryPopupCanvasController::OnRetryButtonClicked() {
    // After a cancel the metagame has been asked for, so the pregame screen must not open any
    // more.
    if (cancelled_) return;
    PerformTransitionWithIdentifier(TRANSITION_RETRY_PREGAME);
}

void RetryPopupCanvasController::Dismiss() {
    if (IsTransitioning()) return;
    OnCancelButtonClicked();
}

void RetryPopupCanvasController::PrepareForStoryboardTransition(const storyboard::StoryboardTransition& transition) {
    BaseCanvasController::PrepareForStoryboardTransition(transition);
    // Runs for every transition leaving this popup, so the cast sorts out the destination: a null
    // one, or one without the retry interface, gives null and is left as it is.
    if (auto* pregame = dynamic_cast<::qb::ui::metagame::IPregameRetryMode*>(transition.destination)) pregame->Setup(true);
}

}  // namespace kq::qb::level_ui
