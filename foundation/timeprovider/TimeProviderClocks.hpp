#pragma once
// What the game clock reads from the device: the monotonic uptime counter (milliseconds since
// boot, running while the device sleeps, from zero at each boot), the device's UTC clock and
// whether the network is reachable. Tests give their own.
#include <cstdint>
#include <functional>

#include "foundation/timeprovider/UtcTime.hpp"

namespace kq::lib::timeprovider {

struct TimeProviderClocks {
    std::function<std::int64_t()> UptimeMillis;
    std::function<UtcTime()> DeviceUtcNow;
    std::function<bool()> IsNetworkReachable;

    // CLOCK_BOOTTIME, the system clock and the engine's reachability.
    static TimeProviderClocks Device();
    static std::int64_t BootTimeMillis();
};

}  // namespace kq::lib::timeprovider
