#pragma once
// Builds one visitor for std::visit from a lambda per alternative.

namespace physics2d {

template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
// Spelled out for compilers without deduction from aggregate initialisation (clang 14).
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

}  // namespace physics2d
