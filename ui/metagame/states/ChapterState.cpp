/*
 * Points level selection at the main progress and gives the village panel's machine its one start.
 * The panel pointer comes from a focus subscription that lasts from construction to destruction,
 * unlike the base's, which Enter adds and Leave removes. A focus signal must have named the panel
 * before the first Enter for the machine to start.
 */
#include "ui/metagame/states/ChapterState.hpp"

#include "foundation/fsm/FiniteStateMachine.hpp"
#include "platform/storyboard/CanvasController.hpp"

namespace qb::ui::metagame {

ChapterState::ChapterState(di::SignalBus& signalBus, kq::lib::input::InputManager& inputManager,
                           kq::qb::level::LevelSelectionService& levelSelectionService,
                           kq::qb::level::PlayerProgressService& playerProgressService)
    : BasePanelViewState(signalBus, inputManager),
      levelSelectionService_(levelSelectionService),
      playerProgressService_(playerProgressService) {
    // Subscribed before the state can be entered, so it sees a focus change before the panel
    // state's own handler turns it into a transition.
    signalBus_.Subscribe<PanelFocusChangedSignal>(this, &ChapterState::OnFocusChanged);
}

ChapterState::~ChapterState() {
    signalBus_.TryUnsubscribe<PanelFocusChangedSignal>(this, &ChapterState::OnFocusChanged);
}

void ChapterState::OnFocusChanged(const PanelFocusChangedSignal& signal) {
    if (auto* village = dynamic_cast<IVillagePanel*>(signal.CanvasController())) villageCanvasController_ = village;
}

void ChapterState::Enter() {
    BasePanelViewState::Enter();
    // Set on every entry, because ChallengesState may have put an event's provider in the same
    // place.
    levelSelectionService_.ProgressProvider(&playerProgressService_);
    if (!initializeVillageStateMachine_) return;
    // Cleared before the panel is checked, so only the first entry tries the start.
    initializeVillageStateMachine_ = false;
    if (villageCanvasController_ == nullptr) return;
    if (auto* machine = villageCanvasController_->StateMachine()) machine->Start();
}

}  // namespace qb::ui::metagame
