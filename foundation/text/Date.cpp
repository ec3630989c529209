/*
 * Converts between the fixed 19-character text and a UTC instant. Parse checks the length and
 * separators first, then the digits, the time ranges and the calendar, each step relying on the
 * ones before it.
 */
#include "foundation/text/Date.hpp"

#include <cstdio>

namespace kq::lib {
namespace {

// Reads `count` ASCII digits at `at`; -1 when any is not a digit.
int Digits(std::string_view text, size_t at, size_t count) {
    // Does no bounds check: Parse has fixed the length at 19, so the furthest read ends at 17 + 2.
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<std::chrono::sys_seconds> Date::Parse(std::string_view text) {
    // dd.MM.yyyy HH:mm:ss
    // 0123456789012345678
    if (text.size() != 19 || text[2] != '.' || text[5] != '.' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const int day = Digits(text, 0, 2), month = Digits(text, 3, 2), year = Digits(text, 6, 4);
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    // Year 0000 is refused here along with non-digits; a zero day or month passes and is caught by
    // ok() below.
    if (day < 0 || month < 0 || year < 1 || hour < 0 || minute < 0 || second < 0) return std::nullopt;
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // Must precede the conversion, as sys_days would turn 31.04. into 1 May.
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) + std::chrono::seconds(second);
}

std::string Date::ToString(std::chrono::sys_seconds instant) {
    // Floor, not truncation, keeps the time of day non-negative before 1970: -1 second gives
    // 31.12.1969 23:59:59.
    const auto day = std::chrono::floor<std::chrono::days>(instant);
    const std::chrono::year_month_day date(day);
    const std::chrono::hh_mm_ss time(instant - day);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02u.%02u.%04d %02d:%02d:%02d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
    return buffer;
}

}  // namespace kq::lib
