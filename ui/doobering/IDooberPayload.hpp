#pragma once
// A reward waiting to fly to its counter. A payload's kind is its exact class: two payloads are of
// one kind only when their classes are identical, and only payloads of one kind are merged.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "platform/di/TypeName.hpp"

namespace qb::ui::doobering {

using PayloadKind = std::type_index;

class IDooberPayload {
public:
    virtual ~IDooberPayload() = default;
    // Merges another payload of the same class into this one and returns this one.
    virtual IDooberPayload& Add(const IDooberPayload& payload) = 0;
    // The payload's text form for logs.
    virtual std::string ToString() const = 0;
    // The payload class's name, as logs name the kind.
    virtual std::string_view KindName() const = 0;
};

inline PayloadKind KindOf(const IDooberPayload& payload) { return PayloadKind(typeid(payload)); }

template <class T>
PayloadKind KindOf() {
    return PayloadKind(typeid(T));
}

// Base of the payload classes: Add casts the other payload to the same class.
template <class Self>
class DooberPayload : public IDooberPayload {
public:
    IDooberPayload& Add(const IDooberPayload& payload) final {
        // Merging is only done within one kind, so the other payload is of this class.
        static_cast<Self&>(*this).Merge(static_cast<const Self&>(payload));
        return *this;
    }
    std::string_view KindName() const final {
        constexpr std::string_view full = di::TypeName<Self>();
        return full.substr(full.rfind(':') == std::string_view::npos ? 0 : full.rfind(':') + 1);
    }
};

}  // namespace qb::ui::doobering
