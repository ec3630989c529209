#pragma once
// Enumerations declared with their value names in declaration order, so that code can go from
// a value to its name and back (the formatter prints enums by name, data names values by text).
//
//   enum class Fruit { Apple = 1, Pear = 2 };
//   QB_ENUM_NAMES(Fruit, Apple, Pear)          // at namespace scope, beside the enum
//   QB_ENUM_NAMES_IN_CLASS(Fruit, Apple, Pear) // inside the class that declares a nested enum
//
//   engine::EnumNames<Fruit>::Name(Fruit::Pear) == "Pear"
//   engine::EnumNames<Fruit>::Parse("Apple") == Fruit::Apple
//
// An enumeration whose values are a contiguous range but that is printed as a number declares the
// range instead (QB_ENUM_RANGE(Colour, First, Last)); IsKnownEnumValue then tells a value inside it.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace engine {

template <typename E>
struct EnumEntry {
    E value;
    std::string_view name;
};

// True for enums declared through QB_ENUM_NAMES (found by argument-dependent lookup).
template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires { QbEnumEntries(static_cast<E*>(nullptr)); };

template <NamedEnum E>
struct EnumNames {
    static constexpr auto Entries() { return QbEnumEntries(static_cast<E*>(nullptr)); }
    static constexpr std::size_t Count() { return Entries().size(); }

    // Every declared value, in declaration order.
    static constexpr auto Values() {
        std::array<E, Count()> values{};
        for (std::size_t i = 0; i < Count(); ++i) values[i] = Entries()[i].value;
        return values;
    }

    // The declared name of the value; empty for a value that has no name.
    static constexpr std::string_view Name(E value) {
        for (const auto& entry : Entries()) {
            if (entry.value == value) return entry.name;
        }
        return {};
    }

    // The value whose name is exactly the text (case-sensitive), or none.
    static constexpr std::optional<E> Parse(std::string_view name) {
        for (const auto& entry : Entries()) {
            if (entry.name == name) return entry.value;
        }
        return std::nullopt;
    }
};

// True for enums declared through QB_ENUM_RANGE.
template <typename E>
concept RangedEnum = std::is_enum_v<E> && requires(E value) { QbEnumInRange(static_cast<E*>(nullptr), value); };

// Whether the value is one the enumeration declares: a named enum's value must have a name, a ranged
// enum's must lie in its range. A named enum with a value called "Unknown" keeps every value (it is
// meant to carry values it does not know), and an enum with neither declaration accepts any value.
template <typename E>
constexpr bool IsKnownEnumValue(E value) {
    if constexpr (NamedEnum<E>) {
        if (EnumNames<E>::Parse("Unknown")) return true;
        return !EnumNames<E>::Name(value).empty();
    } else if constexpr (RangedEnum<E>) {
        return QbEnumInRange(static_cast<E*>(nullptr), value);
    } else {
        return true;
    }
}

}  // namespace engine

#define QB_ENUM_RANGE(type, first, last)                                                       \
    [[maybe_unused]] inline constexpr bool QbEnumInRange(type*, type value) {                  \
        using QbUnderlying = std::underlying_type_t<type>;                                     \
        return static_cast<QbUnderlying>(value) >= static_cast<QbUnderlying>(type::first) &&   \
               static_cast<QbUnderlying>(value) <= static_cast<QbUnderlying>(type::last);      \
    }

// A for-each over up to 256 macro arguments.
#define QB_ENUM_PARENS ()
#define QB_ENUM_EXPAND(...) QB_ENUM_EXPAND4(QB_ENUM_EXPAND4(QB_ENUM_EXPAND4(QB_ENUM_EXPAND4(__VA_ARGS__))))
#define QB_ENUM_EXPAND4(...) QB_ENUM_EXPAND3(QB_ENUM_EXPAND3(QB_ENUM_EXPAND3(QB_ENUM_EXPAND3(__VA_ARGS__))))
#define QB_ENUM_EXPAND3(...) QB_ENUM_EXPAND2(QB_ENUM_EXPAND2(QB_ENUM_EXPAND2(QB_ENUM_EXPAND2(__VA_ARGS__))))
#define QB_ENUM_EXPAND2(...) QB_ENUM_EXPAND1(QB_ENUM_EXPAND1(QB_ENUM_EXPAND1(QB_ENUM_EXPAND1(__VA_ARGS__))))
#define QB_ENUM_EXPAND1(...) __VA_ARGS__
#define QB_ENUM_FOR_EACH(macro, type, ...) \
    __VA_OPT__(QB_ENUM_EXPAND(QB_ENUM_FOR_EACH_HELPER(macro, type, __VA_ARGS__)))
#define QB_ENUM_FOR_EACH_HELPER(macro, type, a1, ...) \
    macro(type, a1) __VA_OPT__(QB_ENUM_FOR_EACH_AGAIN QB_ENUM_PARENS(macro, type, __VA_ARGS__))
#define QB_ENUM_FOR_EACH_AGAIN() QB_ENUM_FOR_EACH_HELPER
#define QB_ENUM_ENTRY(type, value) ::engine::EnumEntry<type>{type::value, #value},

#define QB_ENUM_NAMES(type, ...)                                                    \
    [[maybe_unused]] inline constexpr auto QbEnumEntries(type*) {                   \
        return std::array{QB_ENUM_FOR_EACH(QB_ENUM_ENTRY, type, __VA_ARGS__)};      \
    }

#define QB_ENUM_NAMES_IN_CLASS(type, ...)                                           \
    friend constexpr auto QbEnumEntries(type*) {                                    \
        return std::array{QB_ENUM_FOR_EACH(QB_ENUM_ENTRY, type, __VA_ARGS__)};      \
    }
