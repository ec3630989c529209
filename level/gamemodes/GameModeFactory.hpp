#pragma once
// Makes the game mode of a given class through the level container (served by the type-keyed
// factory over the closed class registry).
#include "foundation/registry/ClassRegistry.hpp"
#include "level/gamemodes/IGameMode.hpp"
#include "platform/di/Factory.hpp"

namespace kq::qb::bubbleshooter {

class GameModeFactory final : public di::PlaceholderFactory<IGameMode, lib::registry::TypeId> {};

}  // namespace kq::qb::bubbleshooter
