/*
 * Turns level signals and button presses into the two ways out of a running level: the end screen
 * or a scene reload. Construct hands the services to the base and calls Initialize, which
 * subscribes to the level's bus; Start adds the button listeners, and OnDestroy takes both back.
 * The three end signals meet in EndLevel, while the saved level file, the quit button and the end
 * screen's callback meet in Restart, which lets one reload through.
 */
#include "level_ui/standalone/BubbleshooterStandaloneCanvasController.hpp"

#include "board/signals/GrulkPowerSignals.hpp"
#include "board/signals/LevelCompleteSignal.hpp"
#include "foundation/signals/LoadingScreenSignal.hpp"
#include "level/signals/EscortModeWinSequenceStartedSignal.hpp"
#include "level/signals/GameModeTimeEndedSignal.hpp"
#include "level/signals/OutOfBubblesSignal.hpp"
#include "level_ui/standalone/BubbleShooterStandaloneLevelDataChanged.hpp"
#include "level_ui/standalone/StandaloneBubbleShooterEndCanvasController.hpp"
#include "platform/engine/GameObject.hpp"

namespace kq::qb::level_ui {

namespace signals = lib::bubbleshooter::signals;
using Self = BubbleshooterStandaloneCanvasController;
using bubbleshooter::DesperateBuyType;

void BubbleshooterStandaloneCanvasController::Construct(di::SignalBus& signalBus, bubbleshooter::LevelTimeManager* levelTimeManager,
                                                        bubbleshooter::CameraRigManager* cameraRigManager,
                                                        const bubbleshooter::BubbleShooterConfiguration* bubbleShooterConfiguration,
                                                        lib::configuration::ConfigsProvider* configsProvider,
                                                        lib::scenes::SceneService* sceneService) {
    // Without a scene service reload stays an empty function, and Restart then resumes the clock
    // but reloads nothing. The lambda keeps the bare pointer, so the service has to outlive this
    // controller.
    std::function<void()> reload;
    if (sceneService != nullptr) reload = [sceneService] { sceneService->ReloadScene(); };
    Construct(MakeBaseServices(signalBus, levelTimeManager, cameraRigManager, bubbleShooterConfiguration, configsProvider),
              std::move(reload));
}

void BubbleshooterStandaloneCanvasController::Construct(BaseServices base, std::function<void()> reloadScene) {
    // The base gets its services first, because Initialize asks for the bus right away.
    BaseConstruct(base);
    reloadScene_ = std::move(reloadScene);
    Initialize();
}

void BubbleshooterStandaloneCanvasController::Initialize() {
    BaseBubbleshooterCanvasController::Initialize();
    di::SignalBus* bus = Bus();
    // A call without a bus leaves subscribed_ false, so a later call can still subscribe; a call
    // after a successful one adds no second set of handlers.
    if (bus == nullptr || subscribed_) return;
    subscribed_ = true;
    bus->Subscribe<BubbleShooterStandaloneLevelDataChanged>(this, &Self::Restart);
    bus->Subscribe<level::LevelCompleteSignal>(this, &Self::OnLevelComplete);
    bus->Subscribe<signals::OutOfBubblesSignal>(this, &Self::OnOutOfBubbles);
    bus->Subscribe<signals::GameModeTimeEndedSignal>(this, &Self::OnTimeEnded);
    bus->Subscribe<signals::EscortModeWinSequenceStartedSignal>(this, &Self::OnEscortWin);
    bus->Subscribe<lib::signals::LoadingScreenSignal>(this, &Self::OnLoadingScreen);
}

void BubbleshooterStandaloneCanvasController::Start() {
    BaseBubbleshooterCanvasController::Start();
    // Quitting from the pause panel plays the level again; the charge bar's button charges the
    // power without a purchase.
    if (pauseMenu != nullptr && pauseMenu->quitButton != nullptr) {
        // The ids returned here and for the charge bar are what OnDestroy needs to remove the
        // listeners, whose lambdas hold this.
        quitButtonListener_ = pauseMenu->quitButton->onClick.AddListener([this] { Restart(); });
    }
    if (chargeBar != nullptr) {
        chargeBarListener_ = chargeBar->OnChargeBarPressed.AddListener([this] {
            if (Bus() != nullptr) Bus()->Fire(level::GrulkPowerExtraChargeBuySignal{});
        });
    }
}

void BubbleshooterStandaloneCanvasController::OnDestroy() {
    if (pauseMenu != nullptr && pauseMenu->quitButton != nullptr) pauseMenu->quitButton->onClick.RemoveListener(quitButtonListener_);
    if (chargeBar != nullptr) chargeBar->OnChargeBarPressed.RemoveListener(chargeBarListener_);
    di::SignalBus* bus = Bus();
    // The handlers are bound to this object, so they must be off the bus before it goes. Each
    // Subscribe in Initialize needs its counterpart here.
    if (subscribed_ && bus != nullptr && !bus->IsEnded()) {
        bus->TryUnsubscribe<BubbleShooterStandaloneLevelDataChanged>(this, &Self::Restart);
        bus->TryUnsubscribe<level::LevelCompleteSignal>(this, &Self::OnLevelComplete);
        bus->TryUnsubscribe<signals::OutOfBubblesSignal>(this, &Self::OnOutOfBubbles);
        bus->TryUnsubscribe<signals::GameModeTimeEndedSignal>(this, &Self::OnTimeEnded);
        bus->TryUnsubscribe<signals::EscortModeWinSequenceStartedSignal>(this, &Self::OnEscortWin);
        bus->TryUnsubscribe<lib::signals::LoadingScreenSignal>(this, &Self::OnLoadingScreen);
    }
    BaseBubbleshooterCanvasController::OnDestroy();
}

void BubbleshooterStandaloneCanvasController::OnLevelComplete() { EndLevel(DesperateBuyType::None); }
void BubbleshooterStandaloneCanvasController::OnOutOfBubbles() { EndLevel(DesperateBuyType::ExtraBubbles); }
void BubbleshooterStandaloneCanvasController::OnTimeEnded() { EndLevel(DesperateBuyType::TimeExtender); }

void BubbleshooterStandaloneCanvasController::EndLevel(DesperateBuyType reason) {
    // Example: OutOfBubblesSignal gives ExtraBubbles, so the end screen says "Out of Bubbles!" and
    // offers the continue; LevelCompleteSignal gives None, so it says "Level Won!" and offers
    // none.
    levelEndDesperateBuyType_ = reason;
    PerformTransitionWithIdentifier<StandaloneBubbleShooterEndCanvasController>(
        TRANSITION_BUBBLESHOOTER_LEVEL_END,
        [this, reason](StandaloneBubbleShooterEndCanvasController& end) { end.Setup(reason, [this] { Restart(); }); });
}

void BubbleshooterStandaloneCanvasController::Restart() {
    // Once: a save arriving while the reload is under way does not reload twice.
    if (restarting_) return;
    // Nothing in this class clears the flag again, so one controller asks for one reload at most.
    // It is set before the calls below, so a Restart arriving from inside them returns at once.
    restarting_ = true;
    SetPaused(false);
    if (reloadScene_) reloadScene_();
}

void BubbleshooterStandaloneCanvasController::OnEscortWin() {
    HideThen(powerupSelection, {});
    HideThen(powerUpActive, {});
    HideThen(chargeBar != nullptr ? chargeBar->GetChargeBarView() : nullptr, {});
    HideThen(pauseMenu, {});
    HideTopBar();
}

void BubbleshooterStandaloneCanvasController::OnLoadingScreen(const lib::signals::LoadingScreenSignal& signal) {
    // The presented screens are dismissed only once the loading screen has appeared; the signal's
    // other events are ignored.
    if (signal.GetEvent() == lib::signals::LoadingScreenSignal::Event::DidAppear) DismissAllPresented(false);
}

}  // namespace kq::qb::level_ui
