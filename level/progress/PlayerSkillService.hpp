#pragma once
// The difficulty the player's levels are played at: Medium unless a developer tool overrides it
// for the rest of the process.
#include <optional>

#include "board/levelfile/LevelEnums.hpp"

namespace kq::qb::level {

class PlayerSkillService {
public:
    // The override when one is set, else Medium.
    LevelDifficulty GetLevelDifficulty() const { return override_.value_or(LevelDifficulty::Medium); }
    // Every later level of the process uses this difficulty; nothing clears it.
    void OverrideDifficulty(LevelDifficulty difficulty) { override_ = difficulty; }

private:
    std::optional<LevelDifficulty> override_;
};

}  // namespace kq::qb::level
