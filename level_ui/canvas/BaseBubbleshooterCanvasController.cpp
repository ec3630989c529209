/*
 * Connects the level's signals to the HUD: counters and fading of the top bar, the staggered
 * appearance after the intro, pausing, and the power-up flow. That flow moves powerUpUiState_ from
 * Selecting through Requested to Active and back, and it swaps the selection panel for the active
 * view on the way. The services must be set before Initialize, which subscribes to the bus, and
 * the HUD views must be linked before Start, which attaches the button and panel listeners. Views
 * may be null, and ShowThen and HideThen still run the step that follows, so a sequence does not
 * stall on one.
 */
#include "level_ui/canvas/BaseBubbleshooterCanvasController.hpp"

#include <string>

#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "foundation/tween/TweenUtils.hpp"
#include "level/signals/AimingCancelledSignal.hpp"
#include "level/signals/AimingSignal.hpp"
#include "level/signals/BubbleLaunchedSignal.hpp"
#include "level/signals/CritterRescueGameModeSignal.hpp"
#include "level/signals/EntitiesRemainingSignal.hpp"
#include "level/signals/EventCollectiblesUpdateSignal.hpp"
#include "level/signals/GameModeSwipeSignal.hpp"
#include "level/signals/IntroStateCompletedSignal.hpp"
#include "level/signals/RemovePowerupFromHopperSignal.hpp"
#include "level/signals/RequestPowerUpForHopperSignal.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/render/Camera.hpp"

namespace kq::qb::level_ui {

namespace signals = lib::bubbleshooter::signals;
using lib::rack::PowerUpType;

BaseBubbleshooterCanvasController::BaseServices BaseBubbleshooterCanvasController::MakeBaseServices(
    di::SignalBus& signalBus, bubbleshooter::LevelTimeManager* levelTimeManager, bubbleshooter::CameraRigManager* cameraRigManager,
    const bubbleshooter::BubbleShooterConfiguration* bubbleShooterConfiguration, lib::configuration::ConfigsProvider* configsProvider) {
    BaseServices base;
    base.signalBus = &signalBus;
    if (configsProvider != nullptr) {
        // The intro timings are copied, so the screen does not depend on the provider keeping
        // them; without a provider or an entry the defaults stay. The bubble shooter configuration
        // is held by pointer and must outlive its use in Start.
        if (auto intro = configsProvider->Get<bubbleshooter::IntroSequenceConfiguration>()) base.introConfig = *intro;
    }
    base.bubbleShooterConfiguration = bubbleShooterConfiguration;
    base.cameraRigManager = cameraRigManager;
    base.levelTimeManager = levelTimeManager;
    return base;
}

void BaseBubbleshooterCanvasController::BaseConstruct(BaseServices services) { base_ = std::move(services); }

void BaseBubbleshooterCanvasController::Initialize() {
    di::SignalBus* bus = Bus();
    // Without a bus the flag stays false, so a later call can still subscribe. After a successful
    // call further ones do nothing, which keeps each handler subscribed once.
    if (bus == nullptr || initialized_) return;
    initialized_ = true;
    bus->Subscribe<signals::AimingSignal>(this, &BaseBubbleshooterCanvasController::OnAiming);
    bus->Subscribe<signals::AimingCancelledSignal>(this, &BaseBubbleshooterCanvasController::OnAimingCancelled);
    bus->Subscribe<signals::IntroStateCompletedSignal>(this, &BaseBubbleshooterCanvasController::OnIntroStateCompleted);
    bus->Subscribe<signals::EntitiesRemainingSignal>(this, &BaseBubbleshooterCanvasController::OnEntitiesRemaining);
    bus->Subscribe<signals::CritterRescueGameModeSignal>(this, &BaseBubbleshooterCanvasController::OnCritterRescue);
    bus->Subscribe<signals::GameModeSwipeSignal>(this, &BaseBubbleshooterCanvasController::OnGameModeSwipe);
    bus->Subscribe<signals::EventCollectiblesUpdateSignal>(this, &BaseBubbleshooterCanvasController::OnEventCollectibles);
}

void BaseBubbleshooterCanvasController::Start() {
    BaseCanvasController::Start();
    ListenToPanel(true);
    if (powerUpActive != nullptr) {
        // The listeners capture this screen, so each handle is stored for OnDestroy to remove them
        // from views that may live on.
        closedListener_ = powerUpActive->OnActivePowerupClosed.AddListener([this](PowerUpType type) { OnActivePowerupClosed(type); });
    }
    if (pauseMenu != nullptr) {
        if (pauseMenu->pauseButton != nullptr) pauseListener_ = pauseMenu->pauseButton->onClick.AddListener([this] { Pause(); });
        if (pauseMenu->resumeButton != nullptr) resumeListener_ = pauseMenu->resumeButton->onClick.AddListener([this] { Resume(); });
    }
    if (topBar != nullptr) {
        if (base_.bubbleShooterConfiguration != nullptr) topBar->AllignToTheScreenSize(*base_.bubbleShooterConfiguration);
        topBar->targetedTransparency = 1.0f;
    }
    render::Camera* camera = Camera();
    if (base_.cameraRigManager != nullptr) {
        base_.cameraRigManager->SetLinkedCanvasCamera(camera);
        if (::ui::Canvas* canvas = Canvas()) {
            // A missing rig view is treated like a rig at z 0: neither gives a usable distance. A
            // rig at z -10 puts the canvas 10 units in front of the camera; otherwise a near plane
            // of 0.3 gives 1.3, just inside the visible range.
            const float z = base_.cameraRigManager->GetCameraRigView() != nullptr ? base_.cameraRigManager->Position().z : 0.0f;
            if (z != 0.0f) {
                canvas->planeDistance = -z;
            } else if (camera != nullptr) {
                canvas->planeDistance = camera->NearClipPlane() + 1.0f;
            }
        }
    }
    if (camera != nullptr) camera->SetDepth(20.0f);
}

void BaseBubbleshooterCanvasController::OnDestroy() {
    // The intro's delayed calls check the screen's lifetime token themselves.
    ListenToPanel(false);
    if (powerUpActive != nullptr) powerUpActive->OnActivePowerupClosed.RemoveListener(closedListener_);
    if (pauseMenu != nullptr) {
        if (pauseMenu->pauseButton != nullptr) pauseMenu->pauseButton->onClick.RemoveListener(pauseListener_);
        if (pauseMenu->resumeButton != nullptr) pauseMenu->resumeButton->onClick.RemoveListener(resumeListener_);
    }
    di::SignalBus* bus = Bus();
    // This check covers the bus only. The view listeners above are attached in Start whether or
    // not Initialize found a bus, so they are removed before it.
    if (!initialized_ || bus == nullptr || bus->IsEnded()) return;
    bus->TryUnsubscribe<signals::AimingSignal>(this, &BaseBubbleshooterCanvasController::OnAiming);
    bus->TryUnsubscribe<signals::AimingCancelledSignal>(this, &BaseBubbleshooterCanvasController::OnAimingCancelled);
    bus->TryUnsubscribe<signals::IntroStateCompletedSignal>(this, &BaseBubbleshooterCanvasController::OnIntroStateCompleted);
    bus->TryUnsubscribe<signals::EntitiesRemainingSignal>(this, &BaseBubbleshooterCanvasController::OnEntitiesRemaining);
    bus->TryUnsubscribe<signals::CritterRescueGameModeSignal>(this, &BaseBubbleshooterCanvasController::OnCritterRescue);
    bus->TryUnsubscribe<signals::GameModeSwipeSignal>(this, &BaseBubbleshooterCanvasController::OnGameModeSwipe);
    bus->TryUnsubscribe<signals::EventCollectiblesUpdateSignal>(this, &BaseBubbleshooterCanvasController::OnEventCollectibles);
    // These two are subscribed only during parts of the power-up flow, so the screen may end with
    // or without them.
    bus->TryUnsubscribe<signals::PowerUpInsertedIntoHopperSignal>(this, &BaseBubbleshooterCanvasController::OnPowerUpInserted);
    bus->TryUnsubscribe<signals::BubbleLaunchedSignal>(this, &BaseBubbleshooterCanvasController::OnPowerUpShot);
}

// The follow-up runs before this returns unless a transition is actually played, so a caller must
// have its state ready beforehand. A view that reports Inactive() is left as it is, and one
// already showing is not animated again; in both cases the follow-up still runs. An empty
// follow-up is allowed.
void BaseBubbleshooterCanvasController::ShowThen(::qb::ui::framework::BaseView* view, std::function<void()> then) {
    if (view == nullptr || view->Inactive()) {
        if (then) then();
        return;
    }
    if (view->Transition() == nullptr || view->GetGameObject().ActiveSelf()) {
        view->GetGameObject().SetActive(true);
        if (then) then();
        return;
    }
    view->Show(std::move(then));
}

void BaseBubbleshooterCanvasController::HideThen(::qb::ui::framework::BaseView* view, std::function<void()> then) {
    // A view that is already off or has no transition is switched off directly and the follow-up
    // runs at once. Only a visible view with a transition delays it until Hide has finished.
    if (view == nullptr || view->Transition() == nullptr || !view->GetGameObject().ActiveSelf()) {
        if (view != nullptr) view->GetGameObject().SetActive(false);
        if (then) then();
        return;
    }
    view->Hide(std::move(then));
}

PowerupSelectionView* BaseBubbleshooterCanvasController::ShowPowerUpPanel() {
    ShowThen(powerupSelection, {});
    return powerupSelection;
}

void BaseBubbleshooterCanvasController::HideTopBar() { HideThen(topBar, {}); }

void BaseBubbleshooterCanvasController::OnAiming() {
    // Only the target changes here; OnAimingCancelled sets it back to the same 1.0 that Start
    // gives.
    if (topBar != nullptr) topBar->targetedTransparency = topBar->transparencyAmount;
}

void BaseBubbleshooterCanvasController::OnAimingCancelled() {
    if (topBar != nullptr) topBar->targetedTransparency = 1.0f;
}

void BaseBubbleshooterCanvasController::OnIntroStateCompleted() {
    ShowPowerUpPanel();
    const engine::LifetimeToken token = Token();
    if (chargeBar != nullptr) {
        // The power-up panel and the pause menu appear at once, the charge bar and the top bar
        // after delays of their own. The token is tested before any member is read, because the
        // screen may be gone when the delay ends.
        chargeBarDelay_ = lib::tween::TweenUtils::DelayedExecute(IntroConfig().DelayBeforeChargeBarShowsUp(), [this, token] {
            if (token.Alive() && chargeBar != nullptr) ShowThen(chargeBar->GetChargeBarView(), {});
        });
    }
    ShowThen(pauseMenu, {});
    if (pauseMenu != nullptr) pauseMenu->SetPauseButtonInteractable(true);
    topBarDelay_ = lib::tween::TweenUtils::DelayedExecute(IntroConfig().DelayBeforeTopUiAppear(), [this, token] {
        if (token.Alive()) ShowThen(topBar, {});
    });
}

void BaseBubbleshooterCanvasController::OnEntitiesRemaining(const signals::EntitiesRemainingSignal& signal) {
    if (topBar != nullptr) topBar->UpdateRackEntitiesCounter(std::to_string(signal.EntitiesRemaining));
}

void BaseBubbleshooterCanvasController::OnCritterRescue(const signals::CritterRescueGameModeSignal& signal) {
    if (topBar == nullptr) return;
    // The signal carries the critters still to rescue while the label shows those already rescued:
    // with 5 in total and 3 remaining it reads "2/5".
    topBar->UpdateCrittersCounter(std::to_string(signal.TotalCrittersToRescue - signal.CrittersRemaining) + "/" +
                                  std::to_string(signal.TotalCrittersToRescue));
}

void BaseBubbleshooterCanvasController::OnGameModeSwipe(const signals::GameModeSwipeSignal& signal) {
    // The badge runs the signal's OnComplete after its fly-out; the screen only picks the counter.
    if (topBar != nullptr) topBar->SetGameMode(signal.GameModeType);
}

void BaseBubbleshooterCanvasController::OnEventCollectibles(const signals::EventCollectiblesUpdateSignal& signal) {
    if (topBar != nullptr) topBar->UpdateEventCollectiblesCounter(std::to_string(signal.Amount));
}

void BaseBubbleshooterCanvasController::ListenToPanel(bool listen) {
    // Asking for the present state does nothing, so the power-up paths can each call this without
    // adding a second listener or removing one twice.
    if (powerupSelection == nullptr || listen == listeningToPanel_) return;
    listeningToPanel_ = listen;
    if (listen) {
        panelListener_ = powerupSelection->OnPowerUpSelected.AddListener([this](PowerUpType type) { OnPowerUpSelected(type); });
    } else {
        powerupSelection->OnPowerUpSelected.RemoveListener(panelListener_);
    }
}

void BaseBubbleshooterCanvasController::OnPowerUpSelected(PowerUpType type) {
    di::SignalBus* bus = Bus();
    if (bus == nullptr) return;
    // The panel is ignored from here until the request fails or the power-up ends, so a second tap
    // cannot start another request in between.
    ListenToPanel(false);
    powerUpUiState_ = PowerUpUiState::Requested;
    // The subscription and the Requested state must both precede the Fire, because the answer is
    // expected while Fire is still running. Afterwards a state that is still Requested means no
    // handler answered; any answer, good or bad, has already changed it.
    bus->Subscribe<signals::PowerUpInsertedIntoHopperSignal>(this, &BaseBubbleshooterCanvasController::OnPowerUpInserted);
    bus->Fire(signals::RequestPowerUpForHopperSignal{type});
    if (powerUpUiState_ == PowerUpUiState::Requested) {
        // No answer came: the launcher is not listening; the panel stays usable.
        bus->TryUnsubscribe<signals::PowerUpInsertedIntoHopperSignal>(this, &BaseBubbleshooterCanvasController::OnPowerUpInserted);
        powerUpUiState_ = PowerUpUiState::Selecting;
        ListenToPanel(true);
    }
}

void BaseBubbleshooterCanvasController::OnPowerUpInserted(const signals::PowerUpInsertedIntoHopperSignal& signal) {
    di::SignalBus* bus = Bus();
    // One request takes one answer, so the handler leaves the bus first; the next selection
    // subscribes again.
    bus->TryUnsubscribe<signals::PowerUpInsertedIntoHopperSignal>(this, &BaseBubbleshooterCanvasController::OnPowerUpInserted);
    if (!signal.Success) {
        // State and panel are restored before the hook is called, so whatever it does starts from
        // a usable panel.
        powerUpUiState_ = PowerUpUiState::Selecting;
        ListenToPanel(true);
        if (signal.NotEnoughPowerups) OnNotEnoughPowerups(signal.PowerUpType);
        return;
    }
    powerUpUiState_ = PowerUpUiState::Active;
    if (chargeBar != nullptr) HideThen(chargeBar->GetChargeBarView(), {});
    HideThen(pauseMenu, {});
    // The button is disabled at once, as a hide with a transition leaves it on screen for a while.
    if (pauseMenu != nullptr) pauseMenu->SetPauseButtonInteractable(false);
    const engine::LifetimeToken token = Token();
    // Copied out of the signal because the follow-up below can run after the hide animation, when
    // the signal may no longer exist.
    const PowerUpType type = signal.PowerUpType;
    // The active view is shown from the follow-up, so it does not overlap the panel that is still
    // sliding out. Input comes back through a second step with its own token check, since the
    // screen can end during either animation.
    HideThen(powerupSelection, [this, token, type] {
        if (!token.Alive()) return;
        auto inputOn = [this, token] {
            if (token.Alive()) FireInput(true);
        };
        if (powerUpActive == nullptr) {
            inputOn();
            return;
        }
        powerUpActive->Show(type, inputOn);
        if (powerUpActive->Transition() == nullptr) {
            powerUpActive->GetGameObject().SetActive(true);
            inputOn();
        }
    });
    FireInput(false);  // locked from the answer until the active view is fully shown
    // Subscribed only while a power-up is active, so ordinary shots do not reach OnPowerUpShot.
    bus->Subscribe<signals::BubbleLaunchedSignal>(this, &BaseBubbleshooterCanvasController::OnPowerUpShot);
}

void BaseBubbleshooterCanvasController::OnActivePowerupClosed(PowerUpType type) {
    // The state check keeps a second close from firing the removal signal again. A shot ends the
    // flow without that signal, which is why OnPowerUpShot goes straight to CloseActivePowerUp.
    if (powerUpUiState_ != PowerUpUiState::Active) return;
    if (Bus() != nullptr) Bus()->Fire(signals::RemovePowerupFromHopperSignal{type});
    CloseActivePowerUp();
}

void BaseBubbleshooterCanvasController::OnPowerUpShot() { CloseActivePowerUp(); }

void BaseBubbleshooterCanvasController::CloseActivePowerUp() {
    if (powerUpUiState_ != PowerUpUiState::Active) return;
    // The state changes first, so if the close button and a shot both arrive, the second finds
    // Selecting and returns.
    powerUpUiState_ = PowerUpUiState::Selecting;
    ListenToPanel(true);
    if (Bus() != nullptr) Bus()->TryUnsubscribe<signals::BubbleLaunchedSignal>(this, &BaseBubbleshooterCanvasController::OnPowerUpShot);
    if (chargeBar != nullptr) ShowThen(chargeBar->GetChargeBarView(), {});
    const engine::LifetimeToken token = Token();
    // The selection panel returns only after the active view has gone, while the charge bar and
    // the pause menu come back straight away.
    HideThen(powerUpActive, [this, token] {
        if (token.Alive()) ShowThen(powerupSelection, {});
    });
    ShowThen(pauseMenu, {});
    if (pauseMenu != nullptr) pauseMenu->SetPauseButtonInteractable(true);
}

void BaseBubbleshooterCanvasController::SetPaused(bool paused) {
    if (base_.levelTimeManager != nullptr) base_.levelTimeManager->SetPaused(paused, true);
}

bool BaseBubbleshooterCanvasController::IsLevelPaused() const {
    // Without a time manager the level counts as running.
    return base_.levelTimeManager != nullptr && base_.levelTimeManager->IsPaused();
}

// The menu follows the pause state even when there is no time manager to stop, so Pause and Resume
// must stay mirror images of each other.
void BaseBubbleshooterCanvasController::Pause() {
    SetPaused(true);
    if (pauseMenu != nullptr) pauseMenu->SetMenuVisible(true);
}

void BaseBubbleshooterCanvasController::Resume() {
    SetPaused(false);
    if (pauseMenu != nullptr) pauseMenu->SetMenuVisible(false);
}

void BaseBubbleshooterCanvasController::FireInput(bool enabled) {
    if (Bus() != nullptr) Bus()->Fire(lib::signals::ChangeInputStateSignal(enabled));
}

}  // namespace kq::qb::level_ui
