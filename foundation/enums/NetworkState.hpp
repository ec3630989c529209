/*
 * Connection kinds with their names; Extensions::ToNetworkState maps the engine's reachability to
 * them.
 */
#pragma once
#include "platform/engine/EnumNames.hpp"

namespace kq::lib::utils::enums {

enum class NetworkState { Offline = 0, Cellular = 1, WiFi = 2 };
QB_ENUM_NAMES(NetworkState, Offline, Cellular, WiFi)

}  // namespace kq::lib::utils::enums
