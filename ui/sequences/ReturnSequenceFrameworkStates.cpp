/*
 * Passes one flag to input and HUD inside Enter, before following Finished.
 */
#include "ui/sequences/ReturnSequenceFrameworkStates.hpp"

namespace qb::ui::sequences {

void InputSwitchState::OnEnter() {
    input_.Request(enabled_, enabled_);
    if (screen_ != nullptr) screen_->SetHUDInteractable(enabled_);
    FollowFinished();
}

}  // namespace qb::ui::sequences
