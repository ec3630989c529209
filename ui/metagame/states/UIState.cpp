/*
 * Pops this state when a signal reports that no UI is opened; signals reporting an opened one are
 * ignored.
 */
#include "ui/metagame/states/UIState.hpp"

#include "foundation/fsm/FiniteStateMachine.hpp"

namespace qb::ui::metagame {

void UIState::OnMetagameUiState(const MetagameUiStateSignal& signal) {
    if (signal.OpenedUi()) return;
    finiteStateMachine_->DoPopTransition();
}

}  // namespace qb::ui::metagame
