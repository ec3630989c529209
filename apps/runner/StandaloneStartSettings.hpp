#pragma once
// The difficulty and board seed the level runner forces, read from its start-settings file.
#include <cstdint>

#include "board/levelfile/LevelEnums.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::bubbleshooter {

struct StandaloneStartSettings {
    level::LevelDifficulty LevelDifficulty = level::LevelDifficulty::Easy;
    std::int32_t Seed = 0;
};
QB_JSON_RECORD(StandaloneStartSettings, LevelDifficulty, Seed)

}  // namespace kq::qb::bubbleshooter
