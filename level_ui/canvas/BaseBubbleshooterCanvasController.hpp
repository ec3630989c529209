#pragma once
// What every level screen does whatever scene it runs in: it owns the HUD views, shows them when
// the intro ends, keeps the top bar's counters current, turns a power-up tap into a request to
// load it into the launcher (selecting -> requested -> active -> selecting), and pauses and
// resumes the level clock from the pause menu.
#include <functional>

#include "board/PowerUpType.hpp"
#include "board/config/BubbleShooterConfiguration.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/presentation/IntroSequenceConfiguration.hpp"
#include "level/signals/PowerUpInsertedIntoHopperSignal.hpp"
#include "level/time/LevelTimeManager.hpp"
#include "level_ui/chargebar/ChargeBarController.hpp"
#include "level_ui/hud/PauseMenuView.hpp"
#include "level_ui/hud/PowerUpActiveView.hpp"
#include "level_ui/hud/PowerupSelectionView.hpp"
#include "level_ui/hud/TopBarView.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/tween/Tween.hpp"
#include "ui/framework/BaseCanvasController.hpp"

namespace kq::lib::bubbleshooter::signals {
struct AimingSignal;
struct EntitiesRemainingSignal;
struct CritterRescueGameModeSignal;
struct GameModeSwipeSignal;
struct EventCollectiblesUpdateSignal;
}  // namespace kq::lib::bubbleshooter::signals

namespace kq::lib::configuration {
class ConfigsProvider;
}

namespace kq::qb::level_ui {

class BaseBubbleshooterCanvasController : public ::qb::ui::framework::BaseCanvasController {
public:
    struct BaseServices {
        di::SignalBus* signalBus = nullptr;
        bubbleshooter::IntroSequenceConfiguration introConfig;
        const bubbleshooter::BubbleShooterConfiguration* bubbleShooterConfiguration = nullptr;
        bubbleshooter::CameraRigManager* cameraRigManager = nullptr;
        bubbleshooter::LevelTimeManager* levelTimeManager = nullptr;
    };

    enum class PowerUpUiState { Selecting, Requested, Active };

    // The HUD views of the layout (the charge bar may be missing).
    PowerupSelectionView* powerupSelection = nullptr;
    PowerUpActiveView* powerUpActive = nullptr;
    ChargeBarController* chargeBar = nullptr;
    TopBarView* topBar = nullptr;
    PauseMenuView* pauseMenu = nullptr;

    void BaseConstruct(BaseServices services);
    // The services a level screen's injection hands over, the intro's timing read from the configuration.
    static BaseServices MakeBaseServices(di::SignalBus& signalBus, bubbleshooter::LevelTimeManager* levelTimeManager,
                                         bubbleshooter::CameraRigManager* cameraRigManager,
                                         const bubbleshooter::BubbleShooterConfiguration* bubbleShooterConfiguration,
                                         lib::configuration::ConfigsProvider* configsProvider);

    ChargeBarController* ChargeBar() const { return chargeBar; }
    TopBarView* TopBar() const { return topBar; }
    // Shows the selection panel (when there is one) and returns it.
    PowerupSelectionView* ShowPowerUpPanel();
    void HideTopBar();
    PowerUpUiState CurrentPowerUpUiState() const { return powerUpUiState_; }

protected:
    void Start() override;
    void OnDestroy() override;
    // Subscribes the signals every level screen answers.
    virtual void Initialize();
    virtual void OnNotEnoughPowerups(lib::rack::PowerUpType) {}
    void Pause();
    void Resume();
    void SetPaused(bool paused);
    bool IsLevelPaused() const;
    void FireInput(bool enabled);
    di::SignalBus* Bus() const { return base_.signalBus; }
    const bubbleshooter::IntroSequenceConfiguration& IntroConfig() const { return base_.introConfig; }

    // A view's show or hide with its completion, which runs at once when there is nothing to
    // animate (no view, already in that state, or no transition), so that no chain waits forever.
    static void ShowThen(::qb::ui::framework::BaseView* view, std::function<void()> then);
    static void HideThen(::qb::ui::framework::BaseView* view, std::function<void()> then);

private:
    void OnAiming();
    void OnAimingCancelled();
    void OnIntroStateCompleted();
    void OnEntitiesRemaining(const lib::bubbleshooter::signals::EntitiesRemainingSignal& signal);
    void OnCritterRescue(const lib::bubbleshooter::signals::CritterRescueGameModeSignal& signal);
    void OnGameModeSwipe(const lib::bubbleshooter::signals::GameModeSwipeSignal& signal);
    void OnEventCollectibles(const lib::bubbleshooter::signals::EventCollectiblesUpdateSignal& signal);
    void OnPowerUpSelected(lib::rack::PowerUpType type);
    void OnPowerUpInserted(const lib::bubbleshooter::signals::PowerUpInsertedIntoHopperSignal& signal);
    void OnActivePowerupClosed(lib::rack::PowerUpType type);
    void OnPowerUpShot();
    void CloseActivePowerUp();
    void ListenToPanel(bool listen);

    BaseServices base_;
    bool initialized_ = false;
    PowerUpUiState powerUpUiState_ = PowerUpUiState::Selecting;
    bool listeningToPanel_ = false;
    ::ui::Event<lib::rack::PowerUpType>::ListenerId panelListener_ = 0;
    ::ui::Event<lib::rack::PowerUpType>::ListenerId closedListener_ = 0;
    ::ui::Event<>::ListenerId pauseListener_ = 0, resumeListener_ = 0;
    tween::Tween chargeBarDelay_;
    tween::Tween topBarDelay_;
};

}  // namespace kq::qb::level_ui
