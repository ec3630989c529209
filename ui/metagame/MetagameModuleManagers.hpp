#pragma once
// The two module managers that rewrite the metagame machine at its construction: the metagame
// tutorial and, only when no tutorial module applied, the resume flow.
#include "foundation/fsm/IFSMModuleManager.hpp"

namespace qb::ui::metagame {

class IFTUEManagerMetagame : public kq::lib::fsm::IFSMModuleManager {};
class IGameResumeFlowMetagame : public kq::lib::fsm::IFSMModuleManager {};

}  // namespace qb::ui::metagame
