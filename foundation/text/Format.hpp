#pragma once
// The composite formatter for every text built from a pattern: "{0}", "{1,-8}", "{0:F1}", "{{".
//
// Items are {index[,alignment][:format]}; a positive alignment pads on the left, a negative one on
// the right. Formats: F (fixed), N (fixed with "," groups), D (integer digits), X/x (hex), G or
// none (the default form), each with an optional precision (F1, N0, D3, X8). F and N default to 2
// decimals. Numbers round half away from zero on their exact value.
// Default forms (the invariant ones): integers plain; floating values as the shortest text that
// reads back to the same value ("13", "12.5", "0.5625"; scientific "1E+15" from 1e15 and below
// 1e-5); bool "True"/"False"; enums by name (see EnumName.hpp); strings as they are.
// Other types print through an ADL-found `std::string FormatValue(const T&)`.
//
// Patterns come from content too, so a malformed pattern, a missing argument or a format that does
// not fit its argument never throws: it logs an error and the pattern is returned as it is.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/text/EnumName.hpp"

namespace kq::lib {

// One argument of a pattern, as the formatter sees it. Texts are views: an argument lives
// for the duration of the Format call only.
struct FormatArg {
    enum class Kind : std::uint8_t { Signed, Unsigned, Float, Double, Bool, Text, Enum };

    Kind kind = Kind::Text;
    std::uint8_t bytes = 0;  // width of an integer or enum, for hex of negative values
    std::int64_t signedValue = 0;
    std::uint64_t unsignedValue = 0;
    double doubleValue = 0.0;
    float floatValue = 0.0f;
    std::string_view text;  // Text, or the name of an Enum value ("" when it has none)
    std::string owned;      // backs `text` for chars and values printed through FormatValue
    bool ownsText = false;
};

template <class T>
FormatArg MakeFormatArg(const T& value);

namespace detail {
template <class T>
concept HasFormatValue = requires(const T& v) {
    { FormatValue(v) } -> std::convertible_to<std::string>;
};

template <class T>
concept TextLike = std::is_convertible_v<const T&, std::string_view>;
}  // namespace detail

template <class T>
FormatArg MakeFormatArg(const T& value) {
    FormatArg arg;
    if constexpr (std::is_same_v<T, bool>) {
        arg.kind = FormatArg::Kind::Bool;
        arg.unsignedValue = value ? 1 : 0;
    } else if constexpr (std::is_same_v<T, char>) {
        arg.kind = FormatArg::Kind::Text;
        arg.owned = std::string(1, value);
        arg.ownsText = true;
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        arg.kind = FormatArg::Kind::Signed;
        arg.bytes = sizeof(T);
        arg.signedValue = value;
    } else if constexpr (std::is_integral_v<T>) {
        arg.kind = FormatArg::Kind::Unsigned;
        arg.bytes = sizeof(T);
        arg.unsignedValue = value;
    } else if constexpr (std::is_same_v<T, float>) {
        arg.kind = FormatArg::Kind::Float;
        arg.floatValue = value;
        arg.doubleValue = value;
    } else if constexpr (std::is_floating_point_v<T>) {
        arg.kind = FormatArg::Kind::Double;
        arg.doubleValue = static_cast<double>(value);
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        arg.kind = FormatArg::Kind::Enum;
        arg.bytes = sizeof(U);
        arg.signedValue = static_cast<std::int64_t>(static_cast<U>(value));
        arg.unsignedValue = static_cast<std::uint64_t>(static_cast<U>(value));
        if constexpr (NamedEnum<T>) arg.text = EnumNameTrait<T>::Name(value);
    } else if constexpr (detail::TextLike<T>) {
        arg.kind = FormatArg::Kind::Text;
        arg.text = std::string_view(value);
    } else if constexpr (detail::HasFormatValue<T>) {
        arg.kind = FormatArg::Kind::Text;
        arg.owned = FormatValue(value);
        arg.ownsText = true;
    } else {
        static_assert(sizeof(T) == 0, "no text form for this type: declare std::string FormatValue(const T&)");
    }
    return arg;
}

// Formats `pattern` with `args`; on any error logs it and returns the pattern unchanged.
std::string FormatComposite(std::string_view pattern, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    std::array<FormatArg, sizeof...(Args)> list{MakeFormatArg(args)...};
    // Views into owned texts are taken only now that the arguments have stopped moving.
    for (auto& arg : list) {
        if (arg.ownsText) arg.text = arg.owned;
    }
    return FormatComposite(pattern, list);
}

// The default text form of one value, as "{0}" prints it.
template <class T>
std::string ToText(const T& value) {
    return Format("{0}", value);
}

}  // namespace kq::lib
