#pragma once
// Makes a status provider of a given class through the level container (served by the type-keyed
// factory over the closed class registry).
#include "foundation/registry/ClassRegistry.hpp"
#include "level/gamemodes/IGameplayStatusProvider.hpp"
#include "platform/di/Factory.hpp"

namespace kq::qb::bubbleshooter {

class GameplayStatusProviderFactory final
    : public di::PlaceholderFactory<IGameplayStatusProvider, lib::registry::TypeId> {};

}  // namespace kq::qb::bubbleshooter
