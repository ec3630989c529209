/*
 * Converts the power configurations between the stored array, where a slot's index is the power
 * type's value, and a dictionary keyed by type. The registered binding runs the conversion after
 * reading; GetComponents works from the array, so edits made only to the dictionary reach it after
 * OnBeforeSerialize.
 */
#include "level/grulkpowers/GrulkPowersConfiguration.hpp"

#include "foundation/configuration/ConfigurationRegistration.hpp"

namespace kq::qb::bubbleshooter::grulkpowers {

void GrulkPowersConfiguration::OnAfterDeserialize() {
    // An absent array leaves the dictionary as it is, while an empty one clears it.
    if (!grulkPowers.has_value()) return;
    configurations.clear();
    for (size_t i = 0; i < grulkPowers->size(); ++i) {
        const auto& entry = (*grulkPowers)[i];
        if (entry.has_value()) configurations[static_cast<GrulkPowerType>(i)] = entry->Configuration;
    }
}

void GrulkPowersConfiguration::OnBeforeSerialize() {
    // Slots start as null, so types missing from the dictionary are written as null; keys outside
    // 0 to 7 are dropped.
    std::vector<std::optional<GrulkPower>> slots(PowerTypeCount);
    for (const auto& [type, configuration] : configurations) {
        const int index = static_cast<int>(type);
        if (index >= 0 && index < PowerTypeCount) slots[static_cast<size_t>(index)] = GrulkPower{configuration};
    }
    grulkPowers = std::move(slots);
}

std::vector<GrulkPowersConfiguration::ComponentPtr> GrulkPowersConfiguration::GetComponents(
    GrulkPowerType type, int level, const lib::registry::ClassRegistry& classes) const {
    std::vector<ComponentPtr> components;
    const int index = static_cast<int>(type);
    if (!grulkPowers.has_value() || index < 0 || index >= static_cast<int>(grulkPowers->size())) return components;
    const auto& entry = (*grulkPowers)[static_cast<size_t>(index)];
    if (!entry.has_value() || level < 0 || level >= static_cast<int>(entry->Configuration.size())) return components;
    // The level is used twice: level 1 reads Configuration[1] and, inside it, powerLevels[1], so
    // that entry needs at least two power levels to yield anything.
    const auto models = entry->Configuration[static_cast<size_t>(level)].GetComponents(level);
    if (!models.has_value()) return components;
    for (const auto& model : *models) {
        if (ComponentPtr component = model.Deserialize(classes)) components.push_back(std::move(component));
    }
    return components;
}

void GrulkPowersConfiguration::Register(lib::registry::ClassRegistry& registry) {
    auto binding = lib::configuration::RecordConfigurationBinding<GrulkPowersConfiguration>(
        [](GrulkPowersConfiguration& config, const lib::registry::ClassRegistry& classes) {
            if (config.grulkPowers.has_value()) {
                for (auto& entry : *config.grulkPowers) {
                    if (!entry.has_value()) continue;
                    // Must run before the dictionary is filled, because that step copies the
                    // configurations; in the reverse order the copies would lack their
                    // deserialised components.
                    for (auto& power : entry->Configuration) power.OnAfterDeserialize(classes);
                }
            }
            config.OnAfterDeserialize();
        });
    lib::configuration::RegisterConfiguration<GrulkPowersConfiguration>(
        registry, "KQ.QB.BubbleShooter.GrulkPowers.GrulkPowersConfiguration", std::move(binding));
}

}  // namespace kq::qb::bubbleshooter::grulkpowers
