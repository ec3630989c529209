#pragma once
// The settings record of the editor's device simulation: the simulated device and its safe
// area in each orientation. Nothing reads it while the game runs on a device.
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/engine/EnumNames.hpp"

namespace kq::lib {

enum class SimulatedDeviceId { None = 0, iPhoneX = 1, iPhoneXsMax = 2 };
QB_ENUM_NAMES(SimulatedDeviceId, None, iPhoneX, iPhoneXsMax)

struct SimulatedRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};
QB_JSON_RECORD(SimulatedRect, x, y, width, height)

struct DeviceSimulatorConfig {
    SimulatedDeviceId device = SimulatedDeviceId::None;
    SimulatedRect portraitRect;
    SimulatedRect landscapeRect;
};
QB_JSON_RECORD(DeviceSimulatorConfig, device, portraitRect, landscapeRect)

}  // namespace kq::lib
