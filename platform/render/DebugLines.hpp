#pragma once
// A list of development lines (gizmos): world-space segments in one colour, drawn over the scene
// by every camera that draws their layer in the next frame the frame renderer draws, then
// forgotten. The list is off by default and only a debug build can switch it on, so a release
// build never spends a frame on it whatever its content asks.
#include <vector>

#include "platform/engine/Math.hpp"

namespace render {

struct DebugLine {
    engine::Vector3 start;
    engine::Vector3 end;
    engine::Color color;
    int layer = 0;
};

class DebugLines {
public:
    // Thickness of a line on screen, in output pixels.
    static constexpr float kWidthPixels = 2.0f;

    // Switches drawing on; false (and stays off) when the build is not a debug build
    // (engine::Device::Facts().IsDebugBuild).
    static bool Enable();
    static void Disable();
    static bool Enabled();
    // Queues a line for the coming frame; ignored while drawing is off.
    static void DrawLine(engine::Vector3 start, engine::Vector3 end, engine::Color color, int layer);
    // The lines queued for the coming frame.
    static const std::vector<DebugLine>& Pending();
    // Drops the queued lines (the frame renderer after a frame).
    static void ClearPending();
};

}  // namespace render
