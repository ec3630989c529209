#pragma once
// A level file: the board's entities, the colours random bubbles may take, the launcher contents,
// time limit, game mode, seeds and board settings per difficulty. Read from the level's text asset
// with the record layer: exact member names, missing members keep the defaults below, a missing
// nested record or list reads as its defaults or empty. A loaded level is shared read-only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/BubbleColor.hpp"
#include "board/levelfile/LevelParts.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::level {

class LevelModel {
public:
    std::string Id;
    std::string Name;
    LevelDifficultyTag Difficulty = LevelDifficultyTag::Normal;
    std::int32_t RowCount = -1;
    std::vector<lib::rack::BubbleColor> AvailableColors;
    std::int32_t Background = 0;
    level::GameModeModel GameModeModel;
    std::vector<RackEntityModel> RackEntities;
    level::HopperModel HopperModel;
    level::TimeModel TimeModel;
    level::SeedModel SeedModel;
    std::vector<DifficultyModel> DifficultyModels;

    // The first model of that difficulty, else the first model; with no models a default built anew
    // on every call (Easy 7-12, Medium 3-6, Hard 2-5) carrying SeedModel.seeds.
    DifficultyModel GetDifficultyModel(LevelDifficulty levelDifficulty) const;

    std::string ToString() const;

    // The level read from its file's text; nothing (with a logged error) when the text is not JSON
    // or a member has the wrong type.
    static std::optional<LevelModel> FromJson(std::string_view text);
};
QB_JSON_RECORD(LevelModel, Id, Name, Difficulty, RowCount, AvailableColors, Background, GameModeModel, RackEntities,
               HopperModel, TimeModel, SeedModel, DifficultyModels)

inline std::string FormatValue(const LevelModel& m) { return m.ToString(); }

}  // namespace kq::qb::level
