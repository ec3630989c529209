#pragma once
// A module of the resume flow: it rewrites the metagame machine when it applies.
#include "foundation/fsm/IApplicable.hpp"
#include "foundation/fsm/IFSMModifier.hpp"

namespace qb::ui::metagame {

class IGameResumeFlowModule : public kq::lib::fsm::IFSMModifier, public kq::lib::fsm::IApplicable {};

}  // namespace qb::ui::metagame
