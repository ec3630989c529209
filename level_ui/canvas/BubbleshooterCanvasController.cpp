/*
 * Turns the level's signals into popups, input locks and back-button state for the root level
 * screen. Construct stores the services and ends in Initialize, which subscribes the handlers;
 * OnDestroy takes the subscriptions back. The end-of-level handlers lock input and run a named
 * storyboard transition, and PrepareForStoryboardTransition fills in some of the popups those
 * transitions lead to. CanvasDidDisappear lifts the input lock and CanvasDidAppear lifts the pause
 * held during a purchase, so these two callbacks close what the handlers opened. A confirmed quit
 * ends in ReturnToMetagame, with or without a backend call first.
 */
#include "level_ui/canvas/BubbleshooterCanvasController.hpp"

#include <algorithm>

#include "backend/protocol/ServerFunctionResults.hpp"
#include "board/signals/LevelCompleteSignal.hpp"
#include "board/signals/LevelFailedSignal.hpp"
#include "foundation/backend/LevelRequests.hpp"
#include "foundation/signals/FTUEStateEnterSignal.hpp"
#include "foundation/signals/FTUEStateLeaveSignal.hpp"
#include "foundation/signals/LoadingScreenSignal.hpp"
#include "foundation/text/Format.hpp"
#include "foundation/tween/TweenUtils.hpp"
#include "level/signals/BubbleLaunchedSignal.hpp"
#include "level/signals/DesperateBuyOfferSignal.hpp"
#include "level/signals/GameModeTimeEndedSignal.hpp"
#include "level/signals/LevelCompleteLabelStateEnteredSignal.hpp"
#include "level/signals/OutOfBubblesSignal.hpp"
#include "level/signals/ReturnToMetagameSignal.hpp"
#include "level/signals/UserInteractionStateEnter.hpp"
#include "level/signals/UserInteractionStateLeave.hpp"
#include "level_ui/canvas/LevelScreenHudTargets.hpp"
#include "level_ui/popups/LevelPopupInterfaces.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "ui/framework/Overlays.hpp"

namespace kq::qb::level_ui {

namespace signals = lib::bubbleshooter::signals;
using Self = BubbleshooterCanvasController;

void BubbleshooterCanvasController::Awake() {
    BaseBubbleshooterCanvasController::Awake();
    SetBackButtonActive(false);  // on only inside the interaction state
}

// The base services must already be set through BaseConstruct, because Initialize takes the bus
// from them and subscribes nothing when it is null.
void BubbleshooterCanvasController::Construct(Services services) {
    services_ = std::move(services);
    if (services_.hudTargets != nullptr) services_.hudTargets->SetScreen(this);
    Initialize();
}

void BubbleshooterCanvasController::Construct(
    di::SignalBus& signalBus, bubbleshooter::LevelTimeManager* levelTimeManager, bubbleshooter::CameraRigManager* cameraRigManager,
    const bubbleshooter::BubbleShooterConfiguration* bubbleShooterConfiguration, lib::configuration::ConfigsProvider* configsProvider,
    lib::scenes::SceneService* sceneService, ::qb::ui::framework::UIDeviceButtonHandler* uiDeviceButtonHandler,
    bubbleshooter::IGrulkSelectionService* grulkSelectionService, lib::backend::IPlayFabService* playFabService,
    lib::backend::IPlayerStatisticsService* playerStatisticsService, level::IFunnelProgressProvider* funnelProgressProvider,
    LevelScreenHudTargets* hudTargets) {
    // Has to precede the Construct call below, whose Initialize reads the bus stored here.
    BaseConstruct(MakeBaseServices(signalBus, levelTimeManager, cameraRigManager, bubbleShooterConfiguration, configsProvider));
    Services services;
    // Without a scene service the function stays empty, and ReturnToMetagame tests for that before
    // calling it.
    if (sceneService != nullptr) services.loadMetagame = [sceneService] { sceneService->LoadScene(lib::scenes::SceneIndex::metagame); };
    services.uiDeviceButtonHandler = uiDeviceButtonHandler;
    services.grulkSelectionService = grulkSelectionService;
    services.playFabService = playFabService;
    services.playerStatisticsService = playerStatisticsService;
    services.funnelProgressProvider = funnelProgressProvider;
    services.hudTargets = hudTargets;
    services.showSpinner = [] { ::qb::ui::framework::SpinnerCanvasController::ShowSpinner(); };
    services.hideSpinner = [] { ::qb::ui::framework::SpinnerCanvasController::HideSpinner(); };
    Construct(std::move(services));
}

void BubbleshooterCanvasController::Initialize() {
    BaseBubbleshooterCanvasController::Initialize();
    if (services_.uiDeviceButtonHandler != nullptr) services_.uiDeviceButtonHandler->Install(*this);
    di::SignalBus* bus = Bus();
    // The flag keeps a second Initialize from registering every handler twice, and it tells
    // OnDestroy whether there is anything to unsubscribe. DesperateBuyOfferSignal is left out of
    // the list on purpose: OnOutOfBubbles subscribes it only while an offer is awaited.
    if (bus == nullptr || subscribed_) return;
    subscribed_ = true;
    bus->Subscribe<signals::LevelCompleteLabelStateEnteredSignal>(this, &Self::OnLevelCompleteLabel);
    bus->Subscribe<signals::OutOfBubblesSignal>(this, &Self::OnOutOfBubbles);
    bus->Subscribe<signals::GameModeTimeEndedSignal>(this, &Self::OnTimeEnded);
    bus->Subscribe<signals::ReturnToMetagameSignal>(this, &Self::OnReturnToMetagame);
    bus->Subscribe<lib::signals::FTUEStateEnterSignal>(this, &Self::OnFtueEnter);
    bus->Subscribe<lib::signals::FTUEStateLeaveSignal>(this, &Self::OnFtueLeave);
    bus->Subscribe<lib::signals::LoadingScreenSignal>(this, &Self::OnLoadingScreen);
    bus->Subscribe<signals::UserInteractionStateEnter>(this, &Self::OnInteractionEnter);
    bus->Subscribe<signals::UserInteractionStateLeave>(this, &Self::OnInteractionLeave);
    bus->Subscribe<signals::BubbleLaunchedSignal>(this, &Self::OnFirstBubbleLaunched);
    bus->Subscribe<level::LevelCompleteSignal>(this, &Self::OnLevelComplete);
}

void BubbleshooterCanvasController::Start() {
    BaseBubbleshooterCanvasController::Start();
    // The layout's bindings: the pause panel's quit button asks to confirm, the charge bar's own
    // button opens the extra-charge purchase (pausing the level as the power-up purchase does).
    if (pauseMenu != nullptr && pauseMenu->quitButton != nullptr) {
        quitButtonListener_ = pauseMenu->quitButton->onClick.AddListener(
            [this] { PerformTransitionWithIdentifier(TRANSITION_BUBBLESHOOTER_QUIT_CONFIRM); });
    }
    if (chargeBar != nullptr) {
        chargeBarListener_ = chargeBar->OnChargeBarPressed.AddListener([this] {
            // Pauses only if the transition really ran. The pause is lifted by CanvasDidAppear
            // when the screen comes back from the popup, and with no popup there would be no such
            // return to resume the level.
            if (PerformTransitionWithIdentifier(TRANSITION_BUBBLESHOOTER_GRULK_POWER_BUY)) SetPaused(true);
        });
    }
}

void BubbleshooterCanvasController::OnDestroy() {
    if (pauseMenu != nullptr && pauseMenu->quitButton != nullptr) pauseMenu->quitButton->onClick.RemoveListener(quitButtonListener_);
    if (chargeBar != nullptr) chargeBar->OnChargeBarPressed.RemoveListener(chargeBarListener_);
    di::SignalBus* bus = Bus();
    // A bus that has already ended is left alone, for the unsubscribing as well as for the input
    // signal.
    if (subscribed_ && bus != nullptr && !bus->IsEnded()) {
        // A level that goes while the screen waits for the continue offer (a lost level that the
        // tutorial restarts offers none) gives back the input the wait took.
        if (waitsForOffer_) {
            waitsForOffer_ = false;
            FireInput(true);
        }
        bus->TryUnsubscribe<signals::LevelCompleteLabelStateEnteredSignal>(this, &Self::OnLevelCompleteLabel);
        bus->TryUnsubscribe<signals::OutOfBubblesSignal>(this, &Self::OnOutOfBubbles);
        // This subscription exists only between running out of bubbles and the offer, and the
        // BubbleLaunchedSignal one below is gone after the first shot. TryUnsubscribe is used
        // because either may be absent by now.
        bus->TryUnsubscribe<signals::DesperateBuyOfferSignal>(this, &Self::OnDesperateBuyOffer);
        bus->TryUnsubscribe<signals::GameModeTimeEndedSignal>(this, &Self::OnTimeEnded);
        bus->TryUnsubscribe<signals::ReturnToMetagameSignal>(this, &Self::OnReturnToMetagame);
        bus->TryUnsubscribe<lib::signals::FTUEStateEnterSignal>(this, &Self::OnFtueEnter);
        bus->TryUnsubscribe<lib::signals::FTUEStateLeaveSignal>(this, &Self::OnFtueLeave);
        bus->TryUnsubscribe<lib::signals::LoadingScreenSignal>(this, &Self::OnLoadingScreen);
        bus->TryUnsubscribe<signals::UserInteractionStateEnter>(this, &Self::OnInteractionEnter);
        bus->TryUnsubscribe<signals::UserInteractionStateLeave>(this, &Self::OnInteractionLeave);
        bus->TryUnsubscribe<signals::BubbleLaunchedSignal>(this, &Self::OnFirstBubbleLaunched);
        bus->TryUnsubscribe<level::LevelCompleteSignal>(this, &Self::OnLevelComplete);
    }
    BaseBubbleshooterCanvasController::OnDestroy();
}

// Does nothing when no handler was supplied, so callers need no check of their own.
void BubbleshooterCanvasController::SetBackButtonActive(bool active) {
    if (services_.uiDeviceButtonHandler != nullptr) services_.uiDeviceButtonHandler->SetActive(active);
}

void BubbleshooterCanvasController::OnInteractionEnter() { SetBackButtonActive(true); }
void BubbleshooterCanvasController::OnInteractionLeave() { SetBackButtonActive(false); }

// Works in two steps: the back button goes off as soon as the loading screen is about to appear,
// so it cannot open the quit confirmation meanwhile, and the presented popups are dismissed only
// once the loading screen is there.
void BubbleshooterCanvasController::OnLoadingScreen(const lib::signals::LoadingScreenSignal& signal) {
    if (signal.GetEvent() == lib::signals::LoadingScreenSignal::Event::WillAppear) SetBackButtonActive(false);
    if (signal.GetEvent() == lib::signals::LoadingScreenSignal::Event::DidAppear) DismissAllPresented(false);
}

// Blocks the pause button for as long as the FTUE state lasts; OnFtueLeave is the counterpart that
// must follow to make it usable again.
void BubbleshooterCanvasController::OnFtueEnter() {
    if (pauseMenu != nullptr) pauseMenu->SetPauseButtonInteractable(false);
}

void BubbleshooterCanvasController::OnFtueLeave() {
    if (pauseMenu != nullptr) pauseMenu->SetPauseButtonInteractable(true);
}

void BubbleshooterCanvasController::OnFirstBubbleLaunched() {
    quitReportsFailure_ = true;  // once: from now on quitting tells the backend
    // The flag is never reset in this class, so later launches have nothing to add and the handler
    // can drop out.
    Bus()->TryUnsubscribe<signals::BubbleLaunchedSignal>(this, &Self::OnFirstBubbleLaunched);
}

void BubbleshooterCanvasController::OnLevelComplete() {
    if (pauseMenu != nullptr) HideThen(pauseMenu, {});
}

// Hides the HUD and opens the level-complete popup once the slowest hide animation has had time to
// finish. With hide durations of 0.2 and 0.5 on two active views and 0.8 on an inactive one, the
// wait is 0.5; with nothing to animate it is 0.
void BubbleshooterCanvasController::OnLevelCompleteLabel() {
    float longest = 0.0f;
    for (::qb::ui::framework::BaseView* view : std::initializer_list<::qb::ui::framework::BaseView*>{
             powerupSelection, powerUpActive, chargeBar != nullptr ? chargeBar->GetChargeBarView() : nullptr, pauseMenu}) {
        if (view == nullptr) continue;
        // Measured before HideThen, since hiding may change the active state that is tested here.
        // Inactive views and views without a transition add no waiting time.
        if (view->Transition() != nullptr && view->GetGameObject().ActiveSelf()) longest = std::max(longest, view->Transition()->HideDuration());
        HideThen(view, {});
    }
    const engine::LifetimeToken token = Token();
    levelCompleteDelay_ = lib::tween::TweenUtils::DelayedExecute(longest, [this, token] {
        // The screen may be destroyed during the delay, so the token is checked before any member
        // is touched.
        if (!token.Alive()) return;
        // The lock goes first: the screen's did-disappear lifts it, also when the popup covers
        // the screen within the edge's own call.
        FireInput(false);
        PerformTransitionWithIdentifier(TRANSITION_BUBBLESHOOTER_LEVEL_COMPLETE);
    }, true);
}

void BubbleshooterCanvasController::OnOutOfBubbles() {
    // Dropping a subscription that may still be there keeps a single one when the launcher runs
    // empty twice before an offer arrives; otherwise one offer would run the transition twice.
    Bus()->TryUnsubscribe<signals::DesperateBuyOfferSignal>(this, &Self::OnDesperateBuyOffer);
    Bus()->Subscribe<signals::DesperateBuyOfferSignal>(this, &Self::OnDesperateBuyOffer);
    waitsForOffer_ = true;
    FireInput(false);
}

void BubbleshooterCanvasController::OnDesperateBuyOffer() {
    Bus()->TryUnsubscribe<signals::DesperateBuyOfferSignal>(this, &Self::OnDesperateBuyOffer);
    // Cleared because the wait is over: from here CanvasDidDisappear gives the input back when the
    // popup covers the screen, and OnDestroy no longer has to.
    waitsForOffer_ = false;
    PerformTransitionWithIdentifier(TRANSITION_BUBBLESHOOTER_DESPERATE_BUY);
}

void BubbleshooterCanvasController::OnTimeEnded() {
    FireInput(false);  // before the edge, as at the level's end
    PerformTransitionWithIdentifier(TRANSITION_BUBBLESHOOTER_TIME_UP);
}

// Opens the purchase popup for the missing power-up. A one-shot listener hands the type over,
// because the popup is only reachable as the destination of the transition being prepared.
void BubbleshooterCanvasController::OnNotEnoughPowerups(lib::rack::PowerUpType type) {
    powerUpClicked_ = type;
    // The listener has to remove itself, but its id is known only after AddListener returns.
    // Sharing the id through a pointer lets the lambda read the value assigned afterwards.
    auto id = std::make_shared<::ui::Event<const storyboard::StoryboardTransition&>::ListenerId>(0);
    *id = OnPrepareForStoryboardTransition.AddListener([this, id](const storyboard::StoryboardTransition& transition) {
        if (auto* popup = dynamic_cast<IPowerUpBuyPopup*>(transition.destination)) popup->Setup(powerUpClicked_);
        OnPrepareForStoryboardTransition.RemoveListener(*id);
    });
    // If the transition does not run, the listener would otherwise stay behind and react to the
    // next, unrelated transition.
    if (!PerformTransitionWithIdentifier(TRANSITION_BUBBLESHOOTER_POWERUP_BUY)) OnPrepareForStoryboardTransition.RemoveListener(*id);
    SetPaused(true);
}

void BubbleshooterCanvasController::CanvasDidAppear() {
    // Resumes a level that was paused for a popup, such as a power-up purchase. While the pause
    // menu is visible the pause belongs to the player and stays.
    if (IsLevelPaused() && (pauseMenu == nullptr || !pauseMenu->IsVisible())) SetPaused(false);
    BaseBubbleshooterCanvasController::CanvasDidAppear();
}

void BubbleshooterCanvasController::CanvasDidDisappear() {
    // Gives back the input taken by the level-complete, time-up and out-of-bubbles handlers, now
    // that another canvas covers this one.
    FireInput(true);
    BaseBubbleshooterCanvasController::CanvasDidDisappear();
}

// Recognises the popup by the interface it implements, not by the transition's name, so any edge
// leading to such a popup gets the same setup. Destinations matching none of these interfaces are
// left as they are.
void BubbleshooterCanvasController::PrepareForStoryboardTransition(const storyboard::StoryboardTransition& transition) {
    BaseBubbleshooterCanvasController::PrepareForStoryboardTransition(transition);
    storyboard::CanvasController* destination = transition.destination;
    if (auto* offer = dynamic_cast<IDesperateBuyPopup*>(destination)) {
        offer->Setup(bubbleshooter::DesperateBuyType::ExtraBubbles);
    } else if (auto* quit = dynamic_cast<IQuitConfirmationPopup*>(destination)) {
        const engine::LifetimeToken token = Token();
        quit->SetCallbacks(
            [this, token, destination] {
                if (!token.Alive()) return;
                const auto level = services_.funnelProgressProvider != nullptr ? services_.funnelProgressProvider->CurrentLevelModel() : nullptr;
                // Fired on every confirmed quit, even before the first shot; quitReportsFailure_
                // decides only about the backend call. Without a current level model the signal
                // carries an empty id.
                Bus()->Fire(level::LevelFailedSignal(level ? level->Id : std::string()));
                // Leaving waits for the dismissal to complete, and the token is checked again
                // because the screen may have gone in between.
                destination->Dismiss(false, [this, token] {
                    if (!token.Alive()) return;
                    if (quitReportsFailure_) {
                        QuitBubbleShooterAndReturnToMetagame();
                    } else {
                        ReturnToMetagame();
                    }
                });
            },
            [this, token, destination] {
                destination->Dismiss(true, [this, token] {
                    if (!token.Alive()) return;
                    // Declining resumes the clock and also closes the pause menu, since the
                    // confirmation may have been opened from its quit button.
                    SetPaused(false);
                    if (pauseMenu != nullptr) pauseMenu->SetMenuVisible(false);
                });
            });
    } else if (auto* power = dynamic_cast<IGrulkPowerInfoPopup*>(destination)) {
        if (services_.grulkSelectionService != nullptr) power->Setup(services_.grulkSelectionService->SelectedGrulk());
    }
}

// Closes nothing itself: it only asks, and the answer arrives through the callbacks set in
// PrepareForStoryboardTransition.
void BubbleshooterCanvasController::Dismiss() {
    if (pauseMenu != nullptr && pauseMenu->IsVisible()) return;
    PerformTransitionWithIdentifier(TRANSITION_BUBBLESHOOTER_QUIT_CONFIRM);
}

// Reports the failed level and leaves only when the answer is in. The spinner and the pause cover
// the wait, and each path hides the spinner again before leaving.
void BubbleshooterCanvasController::QuitBubbleShooterAndReturnToMetagame() {
    if (services_.showSpinner) services_.showSpinner();
    SetPaused(true);
    if (services_.playFabService == nullptr) {
        if (services_.hideSpinner) services_.hideSpinner();
        ReturnToMetagame();
        return;
    }
    const engine::LifetimeToken token = Token();
    services_.playFabService->ExecuteCloudScript(
        lib::backend::CloudScriptAction::LevelFailed,
        lib::backend::CloudScriptParameter{playfab::LevelFailedRequest::FullTypeName, "{}"}, true,
        lib::backend::CloudScriptRevisionOption::Live, std::nullopt,
        [this, token](const std::optional<lib::backend::ExecuteCloudScriptResult>& result) {
            if (!token.Alive()) return;
            if (services_.hideSpinner) services_.hideSpinner();
            // A missing result and a result without a function value are both treated as an empty
            // answer, so the reader below gets a string in either case.
            const std::string raw = result && result->FunctionResult ? *result->FunctionResult : std::string();
            const auto answer = playfab::ReadLevelFailedResult(raw);
            if (answer.Record) {
                if (services_.playerStatisticsService != nullptr) services_.playerStatisticsService->UpdateStatistics(answer.Record->playerStatistics);
            } else {
                engine::Log::Warning(lib::Format(LevelFailedWarning, raw));
            }
            // Reached whether or not the answer could be read: a failed report costs the
            // statistics update and logs a warning, but does not keep the player in the level.
            ReturnToMetagame();
        },
        false, lib::backend::ActionExecutionType::Queued);
}

void BubbleshooterCanvasController::ReturnToMetagame() {
    // Stops the level clock before the scene is requested; after a reported quit it is already
    // paused and this merely repeats the request.
    SetPaused(true);
    if (services_.loadMetagame) services_.loadMetagame();
}

}  // namespace kq::qb::level_ui
