/*
 * Converts between payload kinds and their registered class names. All three functions lean on the
 * registry passed in, and the two that validate a kind accept an entry only when its root is
 * IDooberPayload.
 */
#include "ui/doobering/PayloadTypeName.hpp"

#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace qb::ui::doobering {

namespace registry = kq::lib::registry;

std::optional<PayloadKind> ResolvePayloadType(std::string_view serializedPayloadType,
                                              const registry::ClassRegistry& classes) {
    // An empty name means no kind was chosen, so it returns without logging.
    if (serializedPayloadType.empty()) return std::nullopt;
    const auto* entry = classes.Find(serializedPayloadType);
    // Being registered is not enough: a class under another root is refused with the same error as
    // an unknown name.
    if (entry == nullptr || entry->Root != registry::TypeIdOf<IDooberPayload>()) {
        engine::Log::Error(kq::lib::Format("Unknown payload type {0}", std::string(serializedPayloadType)));
        return std::nullopt;
    }
    return entry->Type;
}

std::string SerializePayloadType(const std::optional<PayloadKind>& kind, const registry::ClassRegistry& classes) {
    if (!kind) return {};
    const std::string* name = classes.NameOf(*kind);
    return name != nullptr ? *name : std::string{};
}

bool IsPayloadKind(PayloadKind kind, const registry::ClassRegistry& classes) {
    const auto* entry = classes.Find(kind);
    return entry != nullptr && entry->Root == registry::TypeIdOf<IDooberPayload>();
}

}  // namespace qb::ui::doobering
