#pragma once
// A span of time in 100-nanosecond ticks, the unit of the game's duration texts. Any coarser
// std::chrono duration (milliseconds, seconds, hours) converts to it implicitly.
#include <chrono>
#include <cstdint>
#include <string>

namespace kq::lib {

using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

class TimeSpanText {
public:
    // "[-][d.]hh:mm:ss[.fffffff]": days only when not zero, the fraction only when not zero.
    static std::string ToString(TimeSpan span);
    // A span of (possibly fractional) seconds, rounded to the millisecond.
    static TimeSpan FromSeconds(double seconds);
};

}  // namespace kq::lib
