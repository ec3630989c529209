#pragma once
// The one date form of the game's texts: "dd.MM.yyyy HH:mm:ss", UTC, invariant digits.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kq::lib {

class Date {
public:
    static constexpr const char* Format = "dd.MM.yyyy HH:mm:ss";

    // The instant, or none for anything off the pattern (other separators, missing or extra
    // characters, signs, spaces) or an impossible date or time (31.04., 29.02. of a common
    // year, hour 24, second 60).
    static std::optional<std::chrono::sys_seconds> Parse(std::string_view text);
    // The text of the instant, truncated to the second.
    static std::string ToString(std::chrono::sys_seconds instant);
};

}  // namespace kq::lib
