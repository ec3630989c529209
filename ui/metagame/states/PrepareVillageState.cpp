/*
 * Has the environment initialized before the transition, because leaving this state starts hiding
 * the loading screen.
 */
#include "ui/metagame/states/PrepareVillageState.hpp"

#include "foundation/fsm/FiniteStateMachine.hpp"

namespace qb::ui::metagame {

void PrepareVillageState::OnPanelsLoaded() {
    environmentManager_.Initialize();
    finiteStateMachine_->DoTransition(Finished);
}

}  // namespace qb::ui::metagame
