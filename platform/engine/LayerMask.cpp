/*
 * Keeps one process-wide table of 32 layer names and answers lookups against it in both
 * directions. The table starts with the engine's names on first use and is then changed in place
 * by renames and resets. Lookups and renames share it without a lock, so they must not overlap
 * across threads.
 */
#include "platform/engine/LayerMask.hpp"

#include "platform/engine/Log.hpp"

namespace engine {
namespace {
std::array<std::string, LayerMask::LayerCount> EngineNames() {
    std::array<std::string, LayerMask::LayerCount> names{};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, LayerMask::LayerCount>& Names() {
    static std::array<std::string, LayerMask::LayerCount> names = EngineNames();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < LayerCount; ++i) {
        if (names[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LayerCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= LayerCount) {
        Log::Error("Layer index " + std::to_string(layer) + " is outside 0..31; its name is not set");
        return;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

void LayerMask::ResetNames() { Names() = EngineNames(); }

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (const auto name : names) {
        const int layer = NameToLayer(name);
        // The check keeps -1 out of the shift, where a negative count is undefined. "Default" and
        // "UI" give 1 | 32 = 33.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

}  // namespace engine
