#pragma once
// Connectivity as the engine reports it.
#include "platform/engine/Device.hpp"

namespace kq::lib::utils {

class DeviceUtils {
public:
    // True unless the engine reports the network as unreachable.
    static bool HasInternetConnection() {
        return engine::Device::InternetReachability() != engine::NetworkReachability::NotReachable;
    }
};

}  // namespace kq::lib::utils
