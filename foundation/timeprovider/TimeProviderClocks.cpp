/*
 * Supplies the device readings behind the game clock as replaceable callables, with the uptime
 * taken from the kernel's boot clock.
 */
#include "foundation/timeprovider/TimeProviderClocks.hpp"

#include <time.h>

#include "platform/engine/Device.hpp"

namespace kq::lib::timeprovider {

std::int64_t TimeProviderClocks::BootTimeMillis() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    // Widened to 64 bits before multiplying; the nanoseconds are cut, so 12 s and 345,678,901 ns
    // give 12345.
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

TimeProviderClocks TimeProviderClocks::Device() {
    TimeProviderClocks clocks;
    clocks.UptimeMillis = &BootTimeMillis;
    clocks.DeviceUtcNow = [] {
        return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    };
    clocks.IsNetworkReachable = [] {
        return engine::Device::InternetReachability() != engine::NetworkReachability::NotReachable;
    };
    return clocks;
}

}  // namespace kq::lib::timeprovider
