#pragma once
// Project bus: a reward collection ended without rewards (backend refusal, no step reached, no event).
namespace qb::ui::framework {

class RewardsFailedSignal {};

}  // namespace qb::ui::framework
