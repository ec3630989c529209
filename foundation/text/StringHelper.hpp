#pragma once
// Text helpers shared across the game. Element texts are the formatter's default forms
// (ToText): enumeration values by name, numbers in the invariant form.
#include <ranges>
#include <string>

#include "foundation/text/Format.hpp"

namespace kq::lib {

class StringHelper {
public:
    // Each element's text followed by a line break, concatenated.
    template <std::ranges::input_range Range>
    static std::string EnumerableToString(const Range& list) {
        std::string out;
        for (const auto& element : list) {
            out += ToText(element);
            out += '\n';
        }
        return out;
    }
};

}  // namespace kq::lib
