#pragma once
// The lesson of a power-up in the level where it first becomes available: that power-up is free
// for the rest of the level; between the intro and the first aim its icon is presented flying
// into its button, and a dialog with a focus hole and an arrow lets only that button continue.
#include <functional>

#include "board/PowerUpType.hpp"
#include "level_ui/tutorial/BaseFTUEModule.hpp"
#include "level_ui/tutorial/BaseFTUEState.hpp"
#include "platform/tween/Tween.hpp"

namespace kq::lib::assetbundles {
class AssetFactory;
}
namespace kq::lib::scenes {
class SceneService;
}
namespace kq::qb::level_ui {
class BubbleshooterCanvasController;
class PowerUpButtonView;
}  // namespace kq::qb::level_ui

namespace kq::qb::ftue {

// Registers the state and puts it between the first Intro state and the first Interaction state:
// the intro pushes it, and it finishes into the interaction state with the intro's former mode.
// Nothing without either anchor.
template <class Intro, class Interaction>
bool InsertAfterIntro(lib::fsm::FiniteStateMachine& stateMachine, const std::shared_ptr<lib::fsm::ISequenceableState>& state) {
    auto* intro = FirstStateOf<Intro>(stateMachine);
    auto* interaction = FirstStateOf<Interaction>(stateMachine);
    if (intro == nullptr || interaction == nullptr) return false;
    stateMachine.AddState(state);
    state->SetFinished(lib::fsm::Transition(state.get(), interaction, intro->Finished().TransitionMode()));
    intro->SetFinished(lib::fsm::Transition(intro, state.get(), lib::fsm::Mode::Push));
    return true;
}

namespace states {

class PowerUpState final : public BaseFTUEState {
public:
    static constexpr const char* PresentTemplate = "FTUEPowerUpPresent";
    static constexpr const char* IntroduceSound = "ui_introduce_powerup";
    static constexpr const char* InstallSound = "ui_install_powerup";
    static constexpr int MaskRadius = 11;
    static constexpr float ArrowAngle = 0.0f;
    static constexpr float ArrowOffset = -0.05f;
    static constexpr float ContinueDelay = 0.5f;

    using Inject = di::Deps<di::SignalBus&, di::Container&, lib::localisation::LocalisationService*, level::IFunnelProgressProvider*,
                            storyboard::Navigator*, lib::scenes::SceneService*, lib::assetbundles::AssetFactory*>;
    PowerUpState(di::SignalBus& signalBus, di::Container& diContainer, lib::localisation::LocalisationService* localisationService,
                 level::IFunnelProgressProvider* funnelProgressProvider, storyboard::Navigator* navigator,
                 lib::scenes::SceneService* sceneService, lib::assetbundles::AssetFactory* assetFactory);
    PowerUpState(Services services, lib::scenes::SceneService* sceneService, lib::assetbundles::AssetFactory* assetFactory);

    void SetTargetPowerupType(lib::rack::PowerUpType type) { targetPowerupType_ = type; }
    lib::rack::PowerUpType TargetPowerupType() const { return targetPowerupType_; }

    void Enter() override;

private:
    void ShowLessonDialog();
    void OnDialogLoaded(FTUEMessageCanvasController& dialog);
    void OnPressed();
    // Gives input back and moves on: the lesson cannot run without its canvas or button.
    void GiveUp();
    void Input(bool enabled);

    lib::scenes::SceneService* sceneService_;
    lib::assetbundles::AssetFactory* assetFactory_;
    lib::rack::PowerUpType targetPowerupType_ = lib::rack::PowerUpType::None;
    level_ui::BubbleshooterCanvasController* rootCanvasController_ = nullptr;
    level_ui::PowerUpButtonView* targetButton_ = nullptr;
    FTUEMessageCanvasController* ftueMessageCanvasController_ = nullptr;
    tween::Tween continueCall_;
};

}  // namespace states

class PowerUpModule final : public BaseFTUEModule {
public:
    using Inject = di::Deps<lib::configuration::ConfigsProvider*, di::SignalBus&>;
    PowerUpModule(lib::configuration::ConfigsProvider* configsProvider, di::SignalBus& signalBus)
        : BaseFTUEModule(configsProvider), signalBus_(signalBus) {}

    PowerUpModule& SetPowerUpType(lib::rack::PowerUpType type) {
        powerUpType_ = type;
        return *this;
    }
    lib::rack::PowerUpType Type() const { return powerUpType_; }
    // ColorRemover and ClearVisibleRack always; ColorBomb and MultiMatcher while their dialog step
    // is on; anything else never.
    bool IsTutorialEnabled(lib::rack::PowerUpType type) const;
    bool IsApplicable() override { return true; }
    lib::fsm::FiniteStateMachine& ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer) override;

private:
    di::SignalBus& signalBus_;
    lib::rack::PowerUpType powerUpType_ = lib::rack::PowerUpType::None;
};

}  // namespace kq::qb::ftue
