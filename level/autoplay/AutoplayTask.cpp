/*
 * Finds levels by a linear scan and leaves the parsing to JsonRecord. The returned pointer aims
 * into LevelModels, so changing that vector can invalidate it.
 */
#include "level/autoplay/AutoplayTask.hpp"

namespace kq::qb::bubbleshooter::autoplay {

const level::LevelModel* AutoplayTask::GetLevelModel(std::string_view levelId) const {
    for (const level::LevelModel& model : LevelModels) {
        if (model.Id == levelId) return &model;
    }
    return nullptr;
}

std::optional<AutoplayTask> AutoplayTask::FromJson(std::string_view text) {
    return lib::serialization::JsonRecord::FromJson<AutoplayTask>(text);
}

}  // namespace kq::qb::bubbleshooter::autoplay
