/*
 * Holds one shared queue of lines behind an on/off flag; lines are accepted only while it is on
 * and stay queued until ClearPending or Disable drops them.
 */
#include "platform/render/DebugLines.hpp"

#include "platform/engine/Device.hpp"

namespace render {
namespace {
struct State {
    bool enabled = false;
    std::vector<DebugLine> lines;
};
State& Get() {
    static State state;
    return state;
}
}  // namespace

bool DebugLines::Enable() {
    Get().enabled = engine::Device::Facts().IsDebugBuild;
    return Get().enabled;
}

void DebugLines::Disable() {
    Get().enabled = false;
    Get().lines.clear();
}

bool DebugLines::Enabled() { return Get().enabled; }

void DebugLines::DrawLine(engine::Vector3 start, engine::Vector3 end, engine::Color color, int layer) {
    if (!Get().enabled) return;
    Get().lines.push_back({start, end, color, layer});
}

// This is the live list: queueing or clearing lines while iterating over it invalidates the
// iterators.
const std::vector<DebugLine>& DebugLines::Pending() { return Get().lines; }

void DebugLines::ClearPending() { Get().lines.clear(); }

}  // namespace render
