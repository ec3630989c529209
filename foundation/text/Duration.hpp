#pragma once
// Duration texts ("2d 5h", "3m 0s") from seven patterns with {0} and {1}; start-up replaces
// the defaults by localised ones.
#include <chrono>
#include <string>

#include "foundation/text/TimeSpan.hpp"

namespace kq::lib {

class Duration {
public:
    static void SetFormat(std::string formatDays, std::string formatDaysNoZeroes, std::string formatHours,
                          std::string formatHoursNoZeroes, std::string formatMinutes, std::string formatMinutesNoZeroes,
                          std::string formatSeconds);
    // The largest unit of at least 1 with the next unit's part; the NoZeroes pattern when that
    // part is 0 and zeros are not kept. Negative spans fall through to seconds.
    static std::string Format(TimeSpan timeSpan, bool keepZeroParts);
    static std::string Format(int seconds, bool keepZeroParts);
    static std::string Format(std::chrono::system_clock::time_point startDate, std::chrono::system_clock::time_point endDate,
                              bool keepZeroParts);
    // The hours pattern without minutes, with the total hours rounded down.
    static std::string FormatToHours(TimeSpan timeSpan);
    // Back to the built-in patterns.
    static void ResetFormats();
};

}  // namespace kq::lib
