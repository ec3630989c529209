#pragma once
// The runner's level screen: the HUD of every level screen, with the runner's own ends. A won
// level, an empty launcher and the end of the time each open the end screen with their reason
// ("Bubbleshooter->LevelEnd"); a saved level file, the pause panel's quit button and the end
// screen's restart reload the scene (with the level clock running again), which reads the level
// file anew. The charge bar's button charges the power for free; there is no purchase popup.
#include <functional>

#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "level/config/DesperateBuyConfiguration.hpp"
#include "level_ui/canvas/BaseBubbleshooterCanvasController.hpp"
#include "level_ui/standalone/StandaloneViews.hpp"

namespace kq::lib::signals {
class LoadingScreenSignal;
}

namespace kq::qb::level_ui {

class BubbleshooterStandaloneCanvasController final : public BaseBubbleshooterCanvasController {
public:
    static constexpr const char* FullName = "KQ.QB.UI.BubbleshooterStandaloneCanvasController";
    static constexpr const char* TRANSITION_BUBBLESHOOTER_LEVEL_END = "Bubbleshooter->LevelEnd";

    // The layout's progress view of an automated-play run (may be missing).
    StandaloneAutoplayProgressView* standaloneAutoplayProgressView = nullptr;
    StandaloneAutoplayProgressView* AutoplayProgressView() const { return standaloneAutoplayProgressView; }

    using Inject = di::Deps<di::SignalBus&, bubbleshooter::LevelTimeManager*, bubbleshooter::CameraRigManager*,
                            const bubbleshooter::BubbleShooterConfiguration*, lib::configuration::ConfigsProvider*,
                            lib::scenes::SceneService*>;
    void Construct(di::SignalBus& signalBus, bubbleshooter::LevelTimeManager* levelTimeManager,
                   bubbleshooter::CameraRigManager* cameraRigManager,
                   const bubbleshooter::BubbleShooterConfiguration* bubbleShooterConfiguration,
                   lib::configuration::ConfigsProvider* configsProvider, lib::scenes::SceneService* sceneService);
    // The same with the scene's reload given directly (tests).
    void Construct(BaseServices base, std::function<void()> reloadScene);

    // Why the level ended last: None (won), ExtraBubbles (launcher empty), TimeExtender (time up).
    bubbleshooter::DesperateBuyType LevelEndDesperateBuyType() const { return levelEndDesperateBuyType_; }
    // Resumes the level clock and reloads the scene.
    void Restart();

protected:
    void Start() override;
    void OnDestroy() override;
    void Initialize() override;
    // No power-up purchase in this scene.
    void OnNotEnoughPowerups(lib::rack::PowerUpType) override {}

private:
    void EndLevel(bubbleshooter::DesperateBuyType reason);
    void OnLevelComplete();
    void OnOutOfBubbles();
    void OnTimeEnded();
    void OnEscortWin();
    void OnLoadingScreen(const lib::signals::LoadingScreenSignal& signal);

    std::function<void()> reloadScene_;
    bubbleshooter::DesperateBuyType levelEndDesperateBuyType_ = bubbleshooter::DesperateBuyType::None;
    bool subscribed_ = false;
    bool restarting_ = false;
    ::ui::Event<>::ListenerId quitButtonListener_ = 0, chargeBarListener_ = 0;
};

}  // namespace kq::qb::level_ui
