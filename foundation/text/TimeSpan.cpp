/*
 * Converts between tick-based spans and other forms: ToString splits the magnitude of a span into
 * days, clock time and fraction, and FromSeconds builds a span from a floating number of seconds.
 */
#include "foundation/text/TimeSpan.hpp"

#include <cmath>
#include <cstdio>

namespace kq::lib {

std::string TimeSpanText::ToString(TimeSpan span) {
    std::int64_t ticks = span.count();
    const bool negative = ticks < 0;
    // Work on the magnitude; the smallest tick count has no positive counterpart, so go unsigned.
    const std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(-(ticks + 1)) + 1 : static_cast<std::uint64_t>(ticks);
    constexpr std::uint64_t perSecond = 10'000'000;
    const std::uint64_t fraction = magnitude % perSecond;
    const std::uint64_t totalSeconds = magnitude / perSecond;
    const std::uint64_t days = totalSeconds / 86400;
    char buffer[64];
    // `n` counts the characters written so far, so each optional part is appended where the last
    // ended. 900,000,000,000 ticks are 90,000 seconds and print as "1.01:00:00".
    int n = std::snprintf(buffer, sizeof buffer, "%s", negative ? "-" : "");
    if (days > 0) n += std::snprintf(buffer + n, sizeof buffer - static_cast<size_t>(n), "%llu.", static_cast<unsigned long long>(days));
    n += std::snprintf(buffer + n, sizeof buffer - static_cast<size_t>(n), "%02llu:%02llu:%02llu",
                       static_cast<unsigned long long>(totalSeconds / 3600 % 24),
                       static_cast<unsigned long long>(totalSeconds / 60 % 60), static_cast<unsigned long long>(totalSeconds % 60));
    // The fraction counts ticks, so it needs all seven digits with leading zeros: 5,000 ticks
    // print as ".0005000".
    if (fraction > 0) std::snprintf(buffer + n, sizeof buffer - static_cast<size_t>(n), ".%07llu", static_cast<unsigned long long>(fraction));
    return buffer;
}

TimeSpan TimeSpanText::FromSeconds(double seconds) {
    const double milliseconds = std::round(seconds * 1000.0);
    // Milliseconds convert to ticks without loss: 1.5 seconds become 1500 ms, then 15,000,000
    // ticks.
    return std::chrono::milliseconds(static_cast<std::int64_t>(milliseconds));
}

}  // namespace kq::lib
