/*
 * Adds an event's progress and a one-time machine start to the common panel behaviour. The
 * constructor's focus subscription records the panel, and Enter uses that pointer later. The
 * subscription lasts until destruction, so the panel can be learnt while another state is current.
 */
#include "ui/metagame/states/ChallengesState.hpp"

#include "foundation/fsm/FiniteStateMachine.hpp"
#include "platform/storyboard/CanvasController.hpp"

namespace qb::ui::metagame {

ChallengesState::ChallengesState(di::SignalBus& signalBus, kq::lib::input::InputManager& inputManager,
                                 kq::qb::level::LevelSelectionService& levelSelectionService,
                                 ActiveEventLookup& activeEvents)
    : BasePanelViewState(signalBus, inputManager),
      levelSelectionService_(levelSelectionService),
      activeEvents_(activeEvents) {
    signalBus_.Subscribe<PanelFocusChangedSignal>(this, &ChallengesState::OnFocusChanged);
}

ChallengesState::~ChallengesState() {
    signalBus_.TryUnsubscribe<PanelFocusChangedSignal>(this, &ChallengesState::OnFocusChanged);
}

void ChallengesState::OnFocusChanged(const PanelFocusChangedSignal& signal) {
    // Focus on a different kind of panel fails the cast and leaves the known pointer in place.
    if (auto* challenges = dynamic_cast<IChallengesPanel*>(signal.CanvasController())) {
        challengeCanvasController_ = challenges;
    }
}

void ChallengesState::Enter() {
    BasePanelViewState::Enter();
    // With no active event, both event_ and the current progress provider stay as they were.
    if (auto event = activeEvents_.ActiveEvent()) {
        event_ = std::move(event);
        levelSelectionService_.ProgressProvider(event_.get());
    }
    if (!initializeEventStateMachine_ || challengeCanvasController_ == nullptr) return;
    auto* machine = challengeCanvasController_->StateMachine();
    if (machine == nullptr) return;
    // Cleared only once a machine is at hand, so an entry that returned above leaves the start to
    // a later one.
    initializeEventStateMachine_ = false;
    machine->Start();
}

}  // namespace qb::ui::metagame
