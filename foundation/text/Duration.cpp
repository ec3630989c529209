/*
 * Writes a time span as its largest unit plus the next smaller one, using a set of patterns shared
 * by all callers. The overloads for seconds and for two dates convert to a TimeSpan and delegate
 * to the main Format. SetFormat and ResetFormats replace the whole set, which affects every later
 * call.
 */
#include "foundation/text/Duration.hpp"

#include <cstdint>

#include "foundation/text/Format.hpp"

namespace kq::lib {
namespace {

// {0} is the larger unit and {1} the smaller; the NoZeroes patterns receive both values too but
// leave the second out.
struct Patterns {
    std::string formatDays = "{0}d {1}h";
    std::string formatDaysNoZeroes = "{0}d";
    std::string formatHours = "{0}h {1}m";
    std::string formatHoursNoZeroes = "{0}h";
    std::string formatMinutes = "{0}m {1}s";
    std::string formatMinutesNoZeroes = "{0}m";
    std::string formatSeconds = "{0}s";
};

Patterns& Current() {
    // Built on first use, so the defaults exist whenever the first call comes.
    static Patterns patterns;
    return patterns;
}

constexpr std::int64_t kTicksPerSecond = 10'000'000;

}  // namespace

void Duration::SetFormat(std::string formatDays, std::string formatDaysNoZeroes, std::string formatHours,
                         std::string formatHoursNoZeroes, std::string formatMinutes, std::string formatMinutesNoZeroes,
                         std::string formatSeconds) {
    // Filled by position, so the order here must match the field order of Patterns.
    Current() = Patterns{std::move(formatDays),    std::move(formatDaysNoZeroes),    std::move(formatHours),
                         std::move(formatHoursNoZeroes), std::move(formatMinutes), std::move(formatMinutesNoZeroes),
                         std::move(formatSeconds)};
}

void Duration::ResetFormats() { Current() = Patterns{}; }

std::string Duration::Format(TimeSpan timeSpan, bool keepZeroParts) {
    const Patterns& p = Current();
    const std::int64_t ticks = timeSpan.count();
    // Parts truncate towards zero, as a span's components do.
    const std::int64_t totalSeconds = ticks / kTicksPerSecond;
    const std::int64_t days = totalSeconds / 86400;
    // For 93784 seconds the parts are 1 day, 26 % 24 = 2 hours, 1563 % 60 = 3 minutes and 4
    // seconds, printed by default as "1d 2h".
    const std::int64_t hours = totalSeconds / 3600 % 24;
    const std::int64_t minutes = totalSeconds / 60 % 60;
    const std::int64_t seconds = totalSeconds % 60;
    if (ticks >= 86400 * kTicksPerSecond)
        return kq::lib::Format(keepZeroParts || hours != 0 ? p.formatDays : p.formatDaysNoZeroes, days, hours);
    // Less than a day remains here. Exactly 3600 seconds gives "1h", or "1h 0m" with
    // keepZeroParts.
    if (ticks >= 3600 * kTicksPerSecond)
        return kq::lib::Format(keepZeroParts || minutes != 0 ? p.formatHours : p.formatHoursNoZeroes, totalSeconds / 3600,
                               minutes);
    if (ticks >= 60 * kTicksPerSecond)
        return kq::lib::Format(keepZeroParts || seconds != 0 ? p.formatMinutes : p.formatMinutesNoZeroes, totalSeconds / 60,
                               seconds);
    // There is no second part here, so keepZeroParts has no effect; an empty span gives "0s".
    return kq::lib::Format(p.formatSeconds, seconds);
}

std::string Duration::Format(int seconds, bool keepZeroParts) { return Format(std::chrono::seconds(seconds), keepZeroParts); }

std::string Duration::Format(std::chrono::system_clock::time_point startDate, std::chrono::system_clock::time_point endDate,
                             bool keepZeroParts) {
    return Format(std::chrono::duration_cast<TimeSpan>(endDate - startDate), keepZeroParts);
}

std::string Duration::FormatToHours(TimeSpan timeSpan) {
    // Hours do not wrap into days and the rest is dropped: 50 hours 59 minutes gives "50h".
    return kq::lib::Format(Current().formatHoursNoZeroes, timeSpan.count() / (3600 * kTicksPerSecond));
}

}  // namespace kq::lib
