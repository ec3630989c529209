#pragma once
// One component of a board entity as a level file writes it: the component's full class name and
// its data fields as a JSON object written inside a string.
#include <memory>
#include <string>

#include "board/components/IComponent.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::level {

class EntityComponentModel {
public:
    std::string ComponentType;
    std::string ComponentData;

    // A new component of the named class with the data's members read onto its defaults. Null, with
    // an error naming this record in the log, when the name resolves to no registered component
    // class, the data text is not a JSON object, or a member has the wrong type.
    std::shared_ptr<lib::rack::components::IComponent> Deserialize(const lib::registry::ClassRegistry& registry) const;
    std::shared_ptr<lib::rack::components::IComponent> Deserialize() const;

    std::string ToString() const;
};
QB_JSON_RECORD(EntityComponentModel, ComponentType, ComponentData)

inline std::string FormatValue(const EntityComponentModel& model) { return model.ToString(); }

}  // namespace kq::qb::level
