#pragma once
// The components that make a bubble into one character power, per power level.
#include <memory>
#include <optional>
#include <vector>

#include "board/components/IComponent.hpp"
#include "board/levelfile/EntityComponentModel.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::bubbleshooter::grulkpowers {

struct PowerLevel {
    std::vector<level::EntityComponentModel> jsonComponents;
};
QB_JSON_RECORD(PowerLevel, jsonComponents)

class GrulkPowerConfiguration {
public:
    using ComponentPtr = std::shared_ptr<lib::rack::components::IComponent>;

    std::vector<PowerLevel> powerLevels;
    // One list per power level, made from the models; not serialised.
    std::vector<std::vector<ComponentPtr>> deserializedComponents;

    // Builds deserializedComponents; a model whose class does not resolve is skipped.
    void OnAfterDeserialize(const lib::registry::ClassRegistry& classes);
    // The component models of power level `level`, or none past the last level.
    std::optional<std::vector<level::EntityComponentModel>> GetComponents(int level) const;
};
QB_JSON_RECORD(GrulkPowerConfiguration, powerLevels)

}  // namespace kq::qb::bubbleshooter::grulkpowers
