#pragma once
// Reading a component's data fields the way every record is read: a member by its exact name,
// enumerations as integers, vectors and colours as {"x","y","z"} / {"r","g","b","a"} objects;
// a missing member keeps the field's value. A member of the wrong kind throws nlohmann's
// type_error, which the template instantiator reports.
#include <stdexcept>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/engine/Math.hpp"

namespace engine {

namespace detail {
inline void ReadMember(const nlohmann::json& j, const char* key, float& value) {
    if (j.contains(key)) value = j.at(key).get<float>();
}
}  // namespace detail

template <class T>
void ReadField(const nlohmann::json& fields, const char* key, T& value) {
    const auto it = fields.find(key);
    if (it == fields.end() || it->is_null()) return;
    if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Color>) {
        if (!it->is_object()) throw std::invalid_argument(std::string(key) + " is not an object");
    }
    if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(it->template get<std::underlying_type_t<T>>());
    } else if constexpr (std::is_same_v<T, Vector2>) {
        detail::ReadMember(*it, "x", value.x);
        detail::ReadMember(*it, "y", value.y);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        detail::ReadMember(*it, "x", value.x);
        detail::ReadMember(*it, "y", value.y);
        detail::ReadMember(*it, "z", value.z);
    } else if constexpr (std::is_same_v<T, Color>) {
        detail::ReadMember(*it, "r", value.r);
        detail::ReadMember(*it, "g", value.g);
        detail::ReadMember(*it, "b", value.b);
        detail::ReadMember(*it, "a", value.a);
    } else {
        value = it->template get<T>();
    }
}

}  // namespace engine
