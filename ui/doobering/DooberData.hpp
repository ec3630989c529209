#pragma once
// How triggers and sequences are read from data: a payload kind is written as the payload class's
// full name ("serializedPayloadType") and resolved through the closed class registry when read; the
// kind goes back to its full name when the data is written.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/registry/ClassRegistry.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "ui/doobering/DooberSequenceConfiguration.hpp"
#include "ui/doobering/DooberTrigger.hpp"

namespace qb::ui::doobering {

// Reads "serializedPayloadType" and "IsActive" onto the trigger (members absent keep their values).
void ReadDooberTrigger(DooberTrigger& trigger, const nlohmann::json& data,
                       const kq::lib::registry::ClassRegistry& registry);
// Writes the trigger's kind back as its full name.
void WritePayloadTypeName(DooberTrigger& trigger, const kq::lib::registry::ClassRegistry& registry);

// {"sequenceElements": [{"comment", "preDelay", "serializedPayloadType", "postDelay"}, ...]}; an
// element whose name is no payload class keeps no kind (and is skipped when the sequence runs).
// Nothing (with a logged error) for data that is not an object with a list of objects.
std::optional<DooberSequenceConfiguration> ReadDooberSequenceConfiguration(
    const nlohmann::json& data, const kq::lib::registry::ClassRegistry& registry);

// The trigger as templates name it, "KQ.QB.UI.Doobering.DooberTrigger", read as above.
void RegisterDooberComponents(engine::ComponentRegistry& components, const kq::lib::registry::ClassRegistry& registry);

}  // namespace qb::ui::doobering
