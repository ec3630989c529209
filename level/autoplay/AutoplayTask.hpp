#pragma once
// An autoplay task, read from the file the level runner is given: the levels it may play and the
// jobs that say how to play them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/levelfile/LevelModel.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "level/autoplay/AutoplayLevelConfig.hpp"

namespace kq::qb::bubbleshooter::autoplay {

struct AutoplayTask {
    std::vector<level::LevelModel> LevelModels;
    std::vector<AutoplayLevelConfig> Jobs;

    // The first level whose Id is levelId, or null.
    const level::LevelModel* GetLevelModel(std::string_view levelId) const;

    // The task read from its file's text; nothing (with a logged error) when it cannot be read.
    static std::optional<AutoplayTask> FromJson(std::string_view text);
};
QB_JSON_RECORD(AutoplayTask, LevelModels, Jobs)

}  // namespace kq::qb::bubbleshooter::autoplay
