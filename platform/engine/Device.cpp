/*
 * Answers what machine the game runs on and whether a network is up, from one process-wide state
 * that callers may override. Facts() fills its cache through Detect() on the first ask and
 * SafeArea() works from those facts, while InternetReachability() prefers the injected value and
 * otherwise asks the system again on each call.
 */
#include "platform/engine/Device.hpp"

#include <algorithm>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

namespace engine {
namespace {

struct State {
    std::optional<DeviceFacts> facts;
    std::optional<NetworkReachability> reachability;
};

State& Get() {
    static State state;
    return state;
}

std::string Unquote(std::string value) {
    // The length check keeps a lone quote, which is its own front and back, from being stripped.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

std::string OsVersion() {
    std::ifstream release("/etc/os-release");
    std::string line, pretty;
    while (std::getline(release, line)) {
        // VERSION_ID wins wherever it stands, so PRETTY_NAME is only remembered until the file
        // ends; VERSION_ID="22.04" gives 22.04.
        if (line.rfind("VERSION_ID=", 0) == 0) return Unquote(line.substr(11));
        if (line.rfind("PRETTY_NAME=", 0) == 0) pretty = Unquote(line.substr(12));
    }
    if (!pretty.empty()) return pretty;
    utsname name{};
    return uname(&name) == 0 ? std::string(name.release) : std::string();
}

}  // namespace

DeviceFacts Device::Detect() {
    DeviceFacts facts;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 on failure, which leaves the size at 0. Widening before the product matters
    // where long has 32 bits: 4194304 pages of 4096 bytes give 16384.
    if (pages > 0 && pageSize > 0)
        facts.SystemMemorySize = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
    facts.OperatingSystemVersion = OsVersion();
#ifdef NDEBUG
    facts.IsDebugBuild = false;
#else
    facts.IsDebugBuild = true;
#endif
    return facts;
}

const DeviceFacts& Device::Facts() {
    auto& state = Get();
    if (!state.facts) state.facts = Detect();
    return *state.facts;
}

void Device::SetFacts(const DeviceFacts& facts) { Get().facts = facts; }
void Device::ResetFacts() { Get().facts.reset(); }

NetworkReachability Device::InternetReachability() {
    if (Get().reachability) return *Get().reachability;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (const ifaddrs* it = list; it != nullptr && !up; it = it->ifa_next) {
        // An interface without an address has a null ifa_addr, so this comes before the family is
        // read.
        if (it->ifa_addr == nullptr) continue;
        const int family = it->ifa_addr->sa_family;
        up = (it->ifa_flags & IFF_UP) && (it->ifa_flags & IFF_RUNNING) && !(it->ifa_flags & IFF_LOOPBACK) &&
             (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Device::SetReachability(std::optional<NetworkReachability> reachability) { Get().reachability = reachability; }

Rect Device::SafeArea() {
    const DeviceFacts& f = Facts();
    const float w = static_cast<float>(std::max(0, f.ScreenWidth - f.SafeInsetLeft - f.SafeInsetRight));
    // Both vertical insets shrink the height, but only the bottom one moves the origin: 1920 with
    // 50 below and 100 above gives y 50 and height 1770.
    const float h = static_cast<float>(std::max(0, f.ScreenHeight - f.SafeInsetBottom - f.SafeInsetTop));
    return {static_cast<float>(f.SafeInsetLeft), static_cast<float>(f.SafeInsetBottom), w, h};
}

}  // namespace engine
