#pragma once
// Debug texts of arrays, as the level-file models print them in their own debug texts.
#include <ranges>
#include <string>

#include "foundation/text/Format.hpp"

namespace kq::lib {

class DebugHelper {
public:
    // "[" + the elements' texts (enumeration values by name) separated by ", " + "]".
    template <std::ranges::input_range Range>
    static std::string ArrayToString(const Range& array) {
        std::string out = "[";
        bool first = true;
        for (const auto& element : array) {
            if (!first) out += ", ";
            first = false;
            out += ToText(element);
        }
        return out + "]";
    }

    // A missing array prints as "[]".
    template <std::ranges::input_range Range>
    static std::string ArrayToString(const Range* array) {
        return array == nullptr ? std::string("[]") : ArrayToString(*array);
    }
};

}  // namespace kq::lib
