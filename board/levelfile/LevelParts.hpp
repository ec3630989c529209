#pragma once
// The nested records of a level file: game mode, launcher contents, time limit, seeds and the
// board settings per player difficulty. A missing nested record reads as these defaults.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "board/levelfile/LevelEnums.hpp"
#include "board/levelfile/RackEntityModel.hpp"
#include "foundation/GameModeType.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::level {

class GameModeModel {
public:
    qb::GameModeType GameModeType = qb::GameModeType::None;  // None is played as PopAll
    std::string ToString() const;
};
QB_JSON_RECORD(GameModeModel, GameModeType)

class HopperModel {
public:
    std::int32_t TotalEntityCount = -1;  // -1: the launcher never runs out
    std::vector<RackEntityModel> EntityOrder;  // scripted launcher bubbles, before any random one
    std::string ToString() const;
};
QB_JSON_RECORD(HopperModel, TotalEntityCount, EntityOrder)

class TimeModel {
public:
    float Time = std::numeric_limits<float>::infinity();  // seconds; infinity: no limit
    std::string ToString() const;
};
QB_JSON_RECORD(TimeModel, Time)

class SeedModel {
public:
    std::vector<std::int32_t> seeds;
};
QB_JSON_RECORD(SeedModel, seeds)

class DifficultyModel {
public:
    level::LevelDifficulty LevelDifficulty = LevelDifficulty::Easy;
    std::int32_t ClusterSizeMin = 0;
    std::int32_t ClusterSizeMax = 0;
    std::vector<std::int32_t> Seeds;
    std::string ToString() const;
};
QB_JSON_RECORD(DifficultyModel, LevelDifficulty, ClusterSizeMin, ClusterSizeMax, Seeds)

inline std::string FormatValue(const GameModeModel& m) { return m.ToString(); }
inline std::string FormatValue(const HopperModel& m) { return m.ToString(); }
inline std::string FormatValue(const TimeModel& m) { return m.ToString(); }
inline std::string FormatValue(const DifficultyModel& m) { return m.ToString(); }

}  // namespace kq::qb::level
