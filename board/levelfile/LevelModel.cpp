/*
 * Picks the board settings for a player difficulty, reads a level from text, and builds the text
 * forms of the level records. LevelModel's text is assembled from those of its nested records, so
 * a change to one of them shows in the level's too. In the Format patterns a doubled brace stands
 * for one literal brace.
 */
#include "board/levelfile/LevelModel.hpp"

#include "foundation/text/DebugHelper.hpp"
#include "foundation/text/Format.hpp"

namespace kq::qb::level {

using lib::DebugHelper;
using lib::Format;

std::string GameModeModel::ToString() const { return Format("{{GameModeType = {0}}}", GameModeType); }

std::string HopperModel::ToString() const {
    return Format("{{TotalEntityCount = {0}, EntityOrder = {1}}}", TotalEntityCount,
                  DebugHelper::ArrayToString(EntityOrder));
}

std::string TimeModel::ToString() const { return Format("Time: {0}s", Time); }

std::string DifficultyModel::ToString() const {
    return Format("{{LevelDifficulty = {0}, ClusterSize = [{1}-{2}], Seeds = {3}}}", LevelDifficulty, ClusterSizeMin,
                  ClusterSizeMax, DebugHelper::ArrayToString(Seeds));
}

DifficultyModel LevelModel::GetDifficultyModel(LevelDifficulty levelDifficulty) const {
    if (!DifficultyModels.empty()) {
        // The first match wins when a difficulty is listed twice. With no match the first model is
        // returned unchanged: asking for Hard when only Easy is listed gives the Easy model, its
        // LevelDifficulty still Easy.
        for (const DifficultyModel& model : DifficultyModels) {
            if (model.LevelDifficulty == levelDifficulty) return model;
        }
        return DifficultyModels.front();
    }
    DifficultyModel fallback;
    fallback.LevelDifficulty = levelDifficulty;
    fallback.Seeds = SeedModel.seeds;
    // A value outside the three cases keeps the record's default sizes, 0 and 0.
    switch (levelDifficulty) {
        case LevelDifficulty::Easy: fallback.ClusterSizeMin = 7; fallback.ClusterSizeMax = 12; break;
        case LevelDifficulty::Medium: fallback.ClusterSizeMin = 3; fallback.ClusterSizeMax = 6; break;
        case LevelDifficulty::Hard: fallback.ClusterSizeMin = 2; fallback.ClusterSizeMax = 5; break;
    }
    return fallback;
}

std::string LevelModel::ToString() const {
    // The opening brace is escaped inside Format, while the closing one is added as plain text and
    // so stands single. SeedModel is left out of the text.
    return Format("{{Id = {0}, Name={1}, RowCount={2}, Difficulty={3}, AvailableColors={4}, Background={5}, ", Id, Name,
                  RowCount, Difficulty, DebugHelper::ArrayToString(AvailableColors), Background) +
           Format("GameModeModel = {0}, RackEntities = {1}, HopperModel = {2}, TimeModel = {3}, ", GameModeModel,
                  DebugHelper::ArrayToString(RackEntities), HopperModel, TimeModel) +
           "DifficultyModels = " + DebugHelper::ArrayToString(DifficultyModels) + "}";
}

std::optional<LevelModel> LevelModel::FromJson(std::string_view text) {
    return lib::serialization::JsonRecord::FromJson<LevelModel>(text);
}

}  // namespace kq::qb::level
