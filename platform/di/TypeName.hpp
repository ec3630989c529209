#pragma once
// Readable compile-time names of types, for the messages of programming errors
// (which signal class, which contract, which requester) and for observers of what a bus fires.
// Needs no RTTI.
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

// The fully qualified name of T as the compiler spells it, e.g. "kq::qb::ShotSignal". A constant:
// the search through the compiler's function signature happens once, while compiling.
template <class T>
inline constexpr std::string_view kTypeName = detail::ExtractTypeName(detail::RawTypeName<T>());

template <class T>
constexpr std::string_view TypeName() {
    return kTypeName<T>;
}

}  // namespace di
