#pragma once
// Per character power, the configurations (one per power level) whose components make a power
// bubble. Stored as an array indexed by the power type's value (null: no configuration) and
// turned into a dictionary after reading.
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "board/GrulkPowerType.hpp"
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "level/grulkpowers/GrulkPowerConfiguration.hpp"
#include "level/grulkpowers/GrulkPowerExtensions.hpp"

namespace kq::qb::bubbleshooter::grulkpowers {

struct GrulkPower {
    std::vector<GrulkPowerConfiguration> Configuration;
};
QB_JSON_RECORD(GrulkPower, Configuration)

class GrulkPowersConfiguration final : public lib::configuration::IAssetConfiguration {
public:
    static constexpr int PowerTypeCount = 8;
    using ComponentPtr = GrulkPowerConfiguration::ComponentPtr;

    std::optional<std::vector<std::optional<GrulkPower>>> grulkPowers;
    // Not serialised.
    std::unordered_map<GrulkPowerType, std::vector<GrulkPowerConfiguration>, GrulkPowerTypeComparer,
                       GrulkPowerTypeComparer>
        configurations;

    // Fills the dictionary from the array: one entry per non-null slot, under its index.
    void OnAfterDeserialize();
    // Rebuilds the array with one slot per power type from the dictionary.
    void OnBeforeSerialize();

    // New components for a power bubble of the type: the models of `level`'s configuration, at
    // that configuration's own power level `level`; nothing when any of those is missing. Models
    // whose class does not resolve are skipped.
    std::vector<ComponentPtr> GetComponents(GrulkPowerType type, int level,
                                            const lib::registry::ClassRegistry& classes) const;

    // Registers the asset class under "KQ.QB.BubbleShooter.GrulkPowers.GrulkPowersConfiguration",
    // with a binding that builds the dictionary (and each power's components) after reading.
    static void Register(lib::registry::ClassRegistry& registry);
};
QB_JSON_RECORD(GrulkPowersConfiguration, grulkPowers)

}  // namespace kq::qb::bubbleshooter::grulkpowers
