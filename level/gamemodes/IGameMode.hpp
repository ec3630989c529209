#pragma once
// A level's goal turned into behaviour: it wires the level state machine (as a machine modifier),
// adds the board rules the goal needs, and owns the status provider the win check asks.
#include "foundation/fsm/IFSMModifier.hpp"
#include "level/gamemodes/IGameplayStatusProvider.hpp"

namespace kq::qb::bubbleshooter {

class IGameMode : public lib::fsm::IFSMModifier {
public:
    virtual IGameplayStatusProvider& GameplayStatusProvider() = 0;
    // Adds the mode's own board rules to the resolution manager (none for most modes).
    virtual void ConfigureRackResolutionSystems() = 0;
};

}  // namespace kq::qb::bubbleshooter
