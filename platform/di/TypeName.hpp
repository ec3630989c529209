#pragma once
// Readable compile-time names of types, for the messages of programming errors
// (which signal class, which contract, which requester). Needs no RTTI.
#include <string_view>

namespace di {

namespace detail {
template <class T>
constexpr std::string_view RawTypeName() {
    return __PRETTY_FUNCTION__;
}

constexpr std::string_view ExtractTypeName(std::string_view pretty) {
    // GCC writes "... [with T = Name; ...]" or "... [with T = Name]".
    constexpr std::string_view marker = "T = ";
    const auto start = pretty.find(marker);
    if (start == std::string_view::npos) return pretty;
    auto name = pretty.substr(start + marker.size());
    const auto end = name.find_first_of(";]");
    return end == std::string_view::npos ? name : name.substr(0, end);
}
}  // namespace detail

// The fully qualified name of T as the compiler spells it, e.g. "kq::qb::ShotSignal".
template <class T>
constexpr std::string_view TypeName() {
    return detail::ExtractTypeName(detail::RawTypeName<T>());
}

}  // namespace di
