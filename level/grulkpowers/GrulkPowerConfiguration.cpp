/*
 * Turns the stored component models of each power level into live components, and hands out the
 * models themselves by level.
 */
#include "level/grulkpowers/GrulkPowerConfiguration.hpp"

namespace kq::qb::bubbleshooter::grulkpowers {

void GrulkPowerConfiguration::OnAfterDeserialize(const lib::registry::ClassRegistry& classes) {
    deserializedComponents.clear();
    for (const PowerLevel& powerLevel : powerLevels) {
        // The list is added before its models are read, so index i stays power level i even when
        // every model is skipped.
        std::vector<ComponentPtr>& components = deserializedComponents.emplace_back();
        for (const level::EntityComponentModel& model : powerLevel.jsonComponents) {
            if (ComponentPtr component = model.Deserialize(classes)) components.push_back(std::move(component));
        }
    }
}

std::optional<std::vector<level::EntityComponentModel>> GrulkPowerConfiguration::GetComponents(int level) const {
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
    if (level < 0 || level >= static_cast<int>(powerLevels.size())) return std::nullopt;
    return powerLevels[static_cast<size_t>(level)].jsonComponents;
}

}  // namespace kq::qb::bubbleshooter::grulkpowers
