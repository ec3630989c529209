#pragma once
// Payload kinds as data names them: the payload class's full name, resolved through the closed class
// registry. An empty name leaves the kind unset; a name of no payload class is an error naming it.
#include <optional>
#include <string>
#include <string_view>

#include "foundation/registry/ClassRegistry.hpp"
#include "ui/doobering/IDooberPayload.hpp"

namespace qb::ui::doobering {

// The kind named by text, or nothing (with a logged error for a name that is not a payload class).
std::optional<PayloadKind> ResolvePayloadType(std::string_view serializedPayloadType,
                                              const kq::lib::registry::ClassRegistry& registry);
// The kind's full name as data writes it; empty for an unset or unregistered kind.
std::string SerializePayloadType(const std::optional<PayloadKind>& kind,
                                 const kq::lib::registry::ClassRegistry& registry);
// True when the kind is registered as a payload class.
bool IsPayloadKind(PayloadKind kind, const kq::lib::registry::ClassRegistry& registry);

}  // namespace qb::ui::doobering
