#pragma once
// Conversions of the small enumerations.
#include "foundation/enums/NetworkState.hpp"
#include "foundation/enums/Rotation.hpp"
#include "platform/engine/Device.hpp"

namespace kq::lib::utils::enums {

class Extensions {
public:
    // Carrier data -> Cellular, local area network -> WiFi, anything else -> Offline.
    static NetworkState ToNetworkState(engine::NetworkReachability networkReachability) {
        switch (networkReachability) {
            case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return NetworkState::Cellular;
            case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return NetworkState::WiFi;
            default: return NetworkState::Offline;
        }
    }
    // CW <-> CCW; None stays None.
    static Rotation Reverse(Rotation rotation) {
        switch (rotation) {
            case Rotation::CW: return Rotation::CCW;
            case Rotation::CCW: return Rotation::CW;
            default: return Rotation::None;
        }
    }
};

}  // namespace kq::lib::utils::enums
