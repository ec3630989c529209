#pragma once
// One job of an autoplay task: which level to play how many times, at which skill, difficulty and
// board seed, and with which character power.
#include <cstdint>
#include <string>

#include "board/BubbleColor.hpp"
#include "board/GrulkPowerType.hpp"
#include "board/levelfile/LevelEnums.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "level/autoplay/AutoplaySkillLevel.hpp"

namespace kq::qb::bubbleshooter::autoplay {

struct AutoplayLevelConfig {
    std::string LevelId;
    autoplay::AutoplaySkillLevel AutoplaySkillLevel = autoplay::AutoplaySkillLevel::Casual;
    level::LevelDifficulty LevelDifficulty = level::LevelDifficulty::Easy;
    std::int32_t Seed = 0;
    std::int32_t TimesToPlay = 0;
    lib::rack::BubbleColor GrulkPowerColor = lib::rack::BubbleColor::None;
    grulkpowers::GrulkPowerType GrulkPowerType = grulkpowers::GrulkPowerType::None;
    std::int32_t GrulkPowerBubblesToCharge = 0;
};
QB_JSON_RECORD(AutoplayLevelConfig, LevelId, AutoplaySkillLevel, LevelDifficulty, Seed, TimesToPlay, GrulkPowerColor,
               GrulkPowerType, GrulkPowerBubblesToCharge)

}  // namespace kq::qb::bubbleshooter::autoplay
