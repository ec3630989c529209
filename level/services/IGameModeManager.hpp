#pragma once
// What the level states need of the level's game mode: which mode is played and how the level
// stands after a shot.
#include <cstdint>

#include "foundation/GameModeType.hpp"
#include "platform/engine/EnumNames.hpp"

namespace kq::qb::bubbleshooter {

enum class GameplayStatus : std::int32_t { InProgress = 0, Win = 1, Lose = 2 };
QB_ENUM_NAMES(GameplayStatus, InProgress, Win, Lose)

class IGameModeManager {
public:
    virtual ~IGameModeManager() = default;
    // The mode played (never None once initialised: None plays as PopAll).
    virtual GameModeType CurrentGameMode() const = 0;
    // The mode's status rules, evaluated now (they may fire their counting and loss signals).
    virtual bubbleshooter::GameplayStatus GameplayStatus() = 0;
};

}  // namespace kq::qb::bubbleshooter
