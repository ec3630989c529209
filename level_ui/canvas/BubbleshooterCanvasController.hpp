#pragma once
// The level scene's root screen: the HUD of every level screen, plus the end-of-level edges, the
// continue offer once per empty launcher, the device back button and quitting. Quitting before
// the first shot only goes back to the metagame; from the first shot on it reports the level as
// failed to the backend first (behind the spinner).
#include <functional>
#include <string>

#include "foundation/backend/IPlayFabService.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "foundation/backend/IPlayerStatisticsService.hpp"
#include "level/grulk/IGrulkSelectionService.hpp"
#include "level/selection/IFunnelProgressProvider.hpp"
#include "level_ui/canvas/BaseBubbleshooterCanvasController.hpp"
#include "platform/tween/Tween.hpp"
#include "ui/framework/IDismissable.hpp"
#include "ui/framework/UIDeviceButtonHandler.hpp"

namespace kq::lib::signals {
class LoadingScreenSignal;
}

namespace kq::qb::level_ui {

class LevelScreenHudTargets;

class BubbleshooterCanvasController : public BaseBubbleshooterCanvasController, public ::qb::ui::framework::IDismissable {
public:
    static constexpr const char* TRANSITION_BUBBLESHOOTER_LEVEL_COMPLETE = "Bubbleshooter->LevelComplete";
    static constexpr const char* TRANSITION_BUBBLESHOOTER_DESPERATE_BUY = "Bubbleshooter->DesperateBuy";
    static constexpr const char* TRANSITION_BUBBLESHOOTER_POWERUP_BUY = "Bubbleshooter->PowerupBuy";
    static constexpr const char* TRANSITION_BUBBLESHOOTER_TIME_UP = "Bubbleshooter->TimeUp";
    static constexpr const char* TRANSITION_BUBBLESHOOTER_QUIT_CONFIRM = "Bubbleshooter->QuitConfirm";
    static constexpr const char* TRANSITION_BUBBLESHOOTER_GRULK_POWER_BUY = "Bubbleshooter->GrulkPowerBuy";
    static constexpr const char* LevelFailedWarning = "Can't process LevelFailedResult from playfab: {0}";

    struct Services {
        // Loads the metagame scene.
        std::function<void()> loadMetagame;
        ::qb::ui::framework::UIDeviceButtonHandler* uiDeviceButtonHandler = nullptr;
        bubbleshooter::IGrulkSelectionService* grulkSelectionService = nullptr;
        lib::backend::IPlayFabService* playFabService = nullptr;
        lib::backend::IPlayerStatisticsService* playerStatisticsService = nullptr;
        level::IFunnelProgressProvider* funnelProgressProvider = nullptr;
        // The busy spinner (the project's by default).
        std::function<void()> showSpinner;
        std::function<void()> hideSpinner;
        // The level's canvas as the board's effects see it: served by this screen while it is up.
        LevelScreenHudTargets* hudTargets = nullptr;
    };

    static constexpr const char* FullName = "KQ.QB.UI.BubbleshooterCanvasController";

    // Ends by subscribing (Initialize).
    void Construct(Services services);

    // The level scene's injection: every service is optional, the screen does without a missing one.
    using Inject = di::Deps<di::SignalBus&, bubbleshooter::LevelTimeManager*, bubbleshooter::CameraRigManager*,
                            const bubbleshooter::BubbleShooterConfiguration*, lib::configuration::ConfigsProvider*,
                            lib::scenes::SceneService*, ::qb::ui::framework::UIDeviceButtonHandler*,
                            bubbleshooter::IGrulkSelectionService*, lib::backend::IPlayFabService*,
                            lib::backend::IPlayerStatisticsService*, level::IFunnelProgressProvider*, LevelScreenHudTargets*>;
    void Construct(di::SignalBus& signalBus, bubbleshooter::LevelTimeManager* levelTimeManager,
                   bubbleshooter::CameraRigManager* cameraRigManager,
                   const bubbleshooter::BubbleShooterConfiguration* bubbleShooterConfiguration,
                   lib::configuration::ConfigsProvider* configsProvider, lib::scenes::SceneService* sceneService,
                   ::qb::ui::framework::UIDeviceButtonHandler* uiDeviceButtonHandler,
                   bubbleshooter::IGrulkSelectionService* grulkSelectionService, lib::backend::IPlayFabService* playFabService,
                   lib::backend::IPlayerStatisticsService* playerStatisticsService,
                   level::IFunnelProgressProvider* funnelProgressProvider, LevelScreenHudTargets* hudTargets);

    // The device back button: the quit confirmation, unless the pause panel is open.
    void Dismiss() override;
    using CanvasController::Dismiss;

    void CanvasDidAppear() override;
    void CanvasDidDisappear() override;
    void PrepareForStoryboardTransition(const storyboard::StoryboardTransition& transition) override;

    // Whether quitting now reports a failed level (from the first shot on).
    bool QuitReportsFailure() const { return quitReportsFailure_; }
    bool WaitsForContinueOffer() const { return waitsForOffer_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Initialize() override;
    void OnNotEnoughPowerups(lib::rack::PowerUpType type) override;

private:
    void OnLevelCompleteLabel();
    void OnOutOfBubbles();
    void OnDesperateBuyOffer();
    void OnTimeEnded();
    void OnReturnToMetagame() { ReturnToMetagame(); }
    void OnFtueEnter();
    void OnFtueLeave();
    void OnLoadingScreen(const lib::signals::LoadingScreenSignal& signal);
    void OnInteractionEnter();
    void OnInteractionLeave();
    void OnFirstBubbleLaunched();
    void OnLevelComplete();
    void QuitBubbleShooterAndReturnToMetagame();
    void ReturnToMetagame();
    void SetBackButtonActive(bool active);

    Services services_;
    bool subscribed_ = false;
    bool quitReportsFailure_ = false;
    bool waitsForOffer_ = false;
    lib::rack::PowerUpType powerUpClicked_ = lib::rack::PowerUpType::None;
    ::ui::Event<const storyboard::StoryboardTransition&>::ListenerId prepareListener_ = 0;
    ::ui::Event<>::ListenerId quitButtonListener_ = 0, chargeBarListener_ = 0;
    tween::Tween levelCompleteDelay_;
};

}  // namespace kq::qb::level_ui
