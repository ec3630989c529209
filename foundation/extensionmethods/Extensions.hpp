#pragma once
// Small extensions of the standard containers used across the game.
#include <ranges>

namespace kq::lib::extensionmethods {

class Extensions {
public:
    // Adds every element of `range` to `set`, in the range's order (present ones are kept).
    template <class Set, std::ranges::input_range Range>
    static void AddRange(Set& set, const Range& range) {
        for (const auto& element : range) {
            if constexpr (requires { set.Add(element); }) {
                set.Add(element);
            } else {
                set.insert(element);
            }
        }
    }
};

}  // namespace kq::lib::extensionmethods
