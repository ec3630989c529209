#pragma once
// A game mode's win/lose rules: how the level stands after a shot.
#include "level/services/IGameModeManager.hpp"

namespace kq::qb::bubbleshooter {

class IGameplayStatusProvider {
public:
    virtual ~IGameplayStatusProvider() = default;
    // Evaluates the mode's rules in their order; may fire the mode's counting and loss signals and,
    // on some wins, drop what is left on the board.
    virtual GameplayStatus GetCurrentStatus() = 0;
};

}  // namespace kq::qb::bubbleshooter
