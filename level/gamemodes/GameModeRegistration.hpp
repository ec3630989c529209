#pragma once
// Registers the game modes, their status providers and their win checks by full name so that the
// level container can make them from the registry.
#include "foundation/registry/ClassRegistry.hpp"

namespace kq::qb::bubbleshooter {

// Names: "KQ.QB.BubbleShooter.GameModes.<Class>" for the modes (handed out as IGameMode) and the
// status providers (as IGameplayStatusProvider), "KQ.QB.BubbleShooter.States.<Class>" for the win
// checks (as IState).
void RegisterGameModes(lib::registry::ClassRegistry& classes);

}  // namespace kq::qb::bubbleshooter
