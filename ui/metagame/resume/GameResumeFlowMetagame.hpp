#pragma once
// The modules that may run when a player past the tutorial returns to the metagame: today the
// app-rating request. The metagame machine calls it only when no tutorial module applied.
#include <memory>
#include <vector>

#include "platform/di/Container.hpp"
#include "ui/metagame/MetagameModuleManagers.hpp"
#include "ui/metagame/resume/IGameResumeFlowModule.hpp"

namespace qb::ui::metagame {

class GameResumeFlowMetagame final : public IGameResumeFlowMetagame {
public:
    using Interfaces = di::Interfaces<IGameResumeFlowMetagame>;
    // Creates the modules through the container and applies those that apply, in order.
    std::vector<kq::lib::fsm::IFSMModifier*> ApplyModules(kq::lib::fsm::FiniteStateMachine& stateMachine,
                                                          di::Container& container) override;

private:
    std::vector<std::unique_ptr<IGameResumeFlowModule>> modules_;
};

}  // namespace qb::ui::metagame
