#pragma once
#include <cstdint>

#include "platform/engine/EnumNames.hpp"

namespace kq::lib::audio {

// What the game is doing, as far as music, ambience and the mixer care.
enum class AudioGameState : std::int32_t {
    Undefined = 0,
    Init = 1,
    Loading = 2,
    Metagame = 3,
    MetagameVillage = 4,
    Gameplay = 5,
    GameplayDefeat = 6,
    GameplayVictory = 7,
    Startup = 8,
};
QB_ENUM_NAMES(AudioGameState, Undefined, Init, Loading, Metagame, MetagameVillage, Gameplay, GameplayDefeat,
              GameplayVictory, Startup)

}  // namespace kq::lib::audio
