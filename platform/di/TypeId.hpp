#pragma once
// One id per type for the whole run: the address of a template static. Needs no RTTI.
#include <type_traits>

namespace di {

using TypeId = const void*;

namespace detail {
template <class T>
struct TypeTag {
    static constexpr char id = 0;
};
}  // namespace detail

template <class T>
constexpr TypeId TypeIdOf() {
    return &detail::TypeTag<std::remove_cvref_t<T>>::id;
}

}  // namespace di
