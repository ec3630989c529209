#pragma once
// The game clock's instants: UTC milliseconds since 1970-01-01 00:00:00 in 64 bits.
#include <chrono>
#include <cstdint>

namespace kq::lib::timeprovider {

using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;

inline UtcTime UtcFromUnixMillis(std::int64_t millis) { return UtcTime(std::chrono::milliseconds(millis)); }
inline std::int64_t UnixMillisOf(UtcTime time) { return time.time_since_epoch().count(); }

}  // namespace kq::lib::timeprovider
