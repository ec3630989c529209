#pragma once
// How enumeration values become text. The formatter, DebugHelper and StringHelper print an
// enumeration value by name when its enum has names, else as its integer value.
//
// Customisation point: give an enum names by specialising EnumNameTrait beside it,
//
//     template <> struct kq::lib::EnumNameTrait<MyEnum> {
//         static std::string_view Name(MyEnum value);  // "" for a value without a name
//     };
//
// Enums declared with QB_ENUM_NAMES (platform/engine/EnumNames.hpp) have names without more ado.
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/EnumNames.hpp"

namespace kq::lib {

template <class E>
struct EnumNameTrait {};

// Enums declared with QB_ENUM_NAMES (platform/engine/EnumNames.hpp) have their names here.
template <engine::NamedEnum E>
struct EnumNameTrait<E> {
    static constexpr std::string_view Name(E value) { return engine::EnumNames<E>::Name(value); }
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumNameTrait<E>::Name(e) } -> std::convertible_to<std::string_view>;
};

// The value's name, or its integer value when it has none.
template <class E>
    requires std::is_enum_v<E>
std::string EnumText(E value) {
    if constexpr (NamedEnum<E>) {
        const std::string_view name = EnumNameTrait<E>::Name(value);
        if (!name.empty()) return std::string(name);
    }
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

}  // namespace kq::lib
