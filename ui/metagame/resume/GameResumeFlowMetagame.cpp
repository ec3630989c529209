/*
 * Builds the modules afresh on each call, lets those that apply rewrite the machine and returns
 * them.
 */
#include "ui/metagame/resume/GameResumeFlowMetagame.hpp"

#include "ui/metagame/resume/AppRatingModule.hpp"

namespace qb::ui::metagame {

std::vector<kq::lib::fsm::IFSMModifier*> GameResumeFlowMetagame::ApplyModules(kq::lib::fsm::FiniteStateMachine& stateMachine,
                                                                             di::Container& container) {
    // The returned pointers are owned by modules_, so this clear ends those of an earlier call;
    // callers may use them only until the next one.
    modules_.clear();
    modules_.push_back(container.Instantiate<AppRatingModule>());
    std::vector<kq::lib::fsm::IFSMModifier*> applied;
    for (const auto& module : modules_) {
        if (!module->IsApplicable()) continue;
        module->ModifyGameFlow(stateMachine, container);
        applied.push_back(module.get());
    }
    return applied;
}

}  // namespace qb::ui::metagame
