#pragma once
// The guided claim and play steps of the Village return sequence at main level index 4: to the
// collection panel to claim the first chapter's character, back to the Village panel and its play
// button, then to the pregame screen's play button. Each step circles one button through the
// dialog's mask, lets only that button be pressed and goes on when it is pressed.
#include <functional>
#include <memory>

#include "level_ui/tutorial/FTUEDialogPanel.hpp"
#include "level_ui/tutorial/MetagameTutorial.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "ui/metagame/MetagameCanvasController.hpp"
#include "ui/metagame/PanelMenuCanvasController.hpp"
#include "platform/tween/Tween.hpp"
#include "ui/framework/BaseCanvasController.hpp"

namespace qb::ui::metagame {
class IChaptersService;
class IGrulkCollectionPanel;
class IGrulksCollectionService;
class PanelMenuCanvasController;
}  // namespace qb::ui::metagame
namespace ui {
class Button;
}

namespace kq::qb::ftue {

class FTUEMessageCanvasController;

class PlayLevelModuleCanvasFSM final : public BaseFTUEModuleCanvasFSM {
public:
    using Inject = di::Deps<level::PlayerProgressService&, lib::configuration::ConfigsProvider*>;
    PlayLevelModuleCanvasFSM(level::PlayerProgressService& playerProgressService, lib::configuration::ConfigsProvider* configsProvider)
        : BaseFTUEModuleCanvasFSM(configsProvider), playerProgressService_(playerProgressService) {}

    bool IsApplicable() override;
    lib::fsm::FiniteStateMachine& ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer,
                                                 storyboard::CanvasController& canvasController) override;

private:
    level::PlayerProgressService& playerProgressService_;
};

class ClaimGrulkModuleCanvasFSM final : public BaseFTUEModuleCanvasFSM {
public:
    using Inject = di::Deps<level::PlayerProgressService&, ::qb::ui::metagame::IGrulksCollectionService&,
                            ::qb::ui::metagame::IChaptersService&, lib::configuration::ConfigsProvider*>;
    ClaimGrulkModuleCanvasFSM(level::PlayerProgressService& playerProgressService,
                              ::qb::ui::metagame::IGrulksCollectionService& grulksCollectionService,
                              ::qb::ui::metagame::IChaptersService& chaptersService, lib::configuration::ConfigsProvider* configsProvider)
        : BaseFTUEModuleCanvasFSM(configsProvider),
          playerProgressService_(playerProgressService),
          grulksCollectionService_(grulksCollectionService),
          chaptersService_(chaptersService) {}

    bool IsApplicable() override;
    lib::fsm::FiniteStateMachine& ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer,
                                                 storyboard::CanvasController& canvasController) override;

private:
    level::PlayerProgressService& playerProgressService_;
    ::qb::ui::metagame::IGrulksCollectionService& grulksCollectionService_;
    ::qb::ui::metagame::IChaptersService& chaptersService_;
};

// What the four steps share: the dialog they show (a child of a screen, not closed by a click),
// its mask with an arrow over one button, and the forced press of that button.
class GuidedStepState : public MetagameFTUEState {
public:
    static constexpr float ArrowAngle = 0.0f;
    static constexpr float ArrowOffset = -0.05f;
    using MetagameFTUEState::MetagameFTUEState;

    FTUEMessageCanvasController* MessageCanvasController() const { return messageCanvasController_.Get(); }

protected:
    void SetMainScreen(::qb::ui::metagame::MetagameCanvasController& metagameCanvasController) {
        metagameCanvasController_ = engine::ObjectRef<::qb::ui::metagame::MetagameCanvasController>(&metagameCanvasController);
    }
    // The step's dialog as a child of the main screen; onLoaded gets the main screen once the
    // dialog is there. Without the main screen the step is over at once.
    void ShowOnMainScreen(int dialogIndex, FTUEDialogPanel::Alignment alignment,
                          std::function<void(::qb::ui::metagame::MetagameCanvasController&)> onLoaded);
    void ShowStepDialog(storyboard::CanvasController& parent, int dialogIndex, FTUEDialogPanel::Alignment alignment,
                        std::function<void(FTUEMessageCanvasController&)> onLoaded);
    // Circles the button on the screen and lets only it be pressed; false (with a warning) when
    // it cannot be circled.
    bool Highlight(::qb::ui::framework::BaseCanvasController& screen, ::ui::Button* button, int maskRadius,
                   std::function<void()> onPressed);
    void CloseDialog();
    void RequestInput(std::optional<bool> ui, std::optional<bool> gestures);
    // The call after seconds of scaled time, while this state lives.
    void After(float seconds, std::function<void()> call);

    engine::ObjectRef<FTUEMessageCanvasController> messageCanvasController_;
    engine::ObjectRef<::qb::ui::metagame::MetagameCanvasController> metagameCanvasController_;
};

class MetaIntroGotoGrulkCollectionState final : public GuidedStepState {
public:
    static constexpr int DialogIndex = 2;
    static constexpr int MaskRadius = 9;
    static constexpr float DelayAfterPress = 0.6f;
    using GuidedStepState::GuidedStepState;
    void Setup(::qb::ui::metagame::MetagameCanvasController& metagameCanvasController) { SetMainScreen(metagameCanvasController); }
    void Enter() override;
};

class MetaIntroGrulkClaimState final : public GuidedStepState {
public:
    static constexpr int DialogIndex = 3;
    static constexpr int MaskRadius = 18;
    using GuidedStepState::GuidedStepState;
    ~MetaIntroGrulkClaimState() override;
    void Setup(::qb::ui::metagame::MetagameCanvasController& metagameCanvasController, storyboard::CanvasController* grulkCollectionCanvasController);
    void Enter() override;
    void Leave() override;

private:
    void StopWaiting();

    engine::ObjectRef<storyboard::CanvasController> grulkCollectionCanvasController_;
    std::optional<::ui::Event<::qb::ui::framework::BaseCanvasController&>::ListenerId> appearListener_;
};

class MetaIntroGotoPregameState final : public GuidedStepState {
public:
    static constexpr int DialogIndex = 4;
    static constexpr int NavigationMaskRadius = 9;
    static constexpr int PlayMaskRadius = 18;
    static constexpr float DelayAfterNavigation = 0.6f;
    static constexpr float DelayAfterPlay = 1.5f;
    using GuidedStepState::GuidedStepState;
    void Setup(::qb::ui::metagame::MetagameCanvasController& metagameCanvasController,
               ::qb::ui::metagame::PanelMenuCanvasController& villageCanvasController,
               storyboard::CanvasController* grulkCollectionCanvasController);
    void Enter() override;
    void Leave() override;

private:
    void HighlightPlayButton();

    engine::ObjectRef<::qb::ui::metagame::PanelMenuCanvasController> villageCanvasController_;
    engine::ObjectRef<storyboard::CanvasController> grulkCollectionCanvasController_;
};

class MetaIntroPressPlayButtonState final : public GuidedStepState {
public:
    static constexpr int DialogIndex = 5;
    static constexpr int MaskRadius = 20;
    using GuidedStepState::GuidedStepState;
    void Setup(::qb::ui::metagame::MetagameCanvasController& metagameCanvasController) { SetMainScreen(metagameCanvasController); }
    void Enter() override;
    void Leave() override;
};

// The collection panel's scrolling switched on or off (nothing without the panel).
void SetCollectionScrolling(storyboard::CanvasController* grulkCollectionCanvasController, bool enabled);

}  // namespace kq::qb::ftue
