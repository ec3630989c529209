#pragma once
// Text helpers shared across the game. Element texts are the formatter's default forms
// (ToText): enumeration values by name, numbers in the invariant form.
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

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

    // The platform's path joining of all parts (an absolute part starts over).
    static std::string MultiPathCombine(const std::vector<std::string>& pathParts);
    // The parts joined with "/" between each two; nothing added or removed at the ends.
    static std::string MultiUrlCombine(const std::vector<std::string>& urlParts);
    // None for a length of 0 or less; else `length` characters of [a-z0-9A-Z], drawn with the
    // shared general-purpose generator.
    static std::optional<std::string> GenerateRandomAlphaNumericStringOfLength(int length);
    // `length` characters from secure random bytes: byte modulo 64 into [a-zA-Z1234567890_-].
    static std::string GenerateRandomStringToken(int length);
    // The text with every occurrence of the app's package identifier followed by "." removed.
    static std::optional<std::string> TruncateApplicationBundleIdentifier(const std::optional<std::string>& text);
};

}  // namespace kq::lib
