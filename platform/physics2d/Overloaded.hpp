#pragma once
// Builds one visitor for std::visit from a lambda per alternative.

namespace physics2d {

template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};

}  // namespace physics2d
