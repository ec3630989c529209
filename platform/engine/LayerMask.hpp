#pragma once
// The engine's 32 layers and their names. The engine names a few itself; the game registers
// its own names at start-up. A layer's name is looked up, never assumed.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int LayerCount = 32;

    // The index of the layer with exactly that name, or -1.
    static int NameToLayer(std::string_view name);
    // The name of a layer; empty for an unnamed or out-of-range index.
    static std::string LayerToName(int layer);
    // Names a layer (an empty name clears it). Out-of-range indices are logged and ignored.
    static void SetLayerName(int layer, std::string name);
    // Back to the engine's own names only: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
    // 4 "Water", 5 "UI".
    static void ResetNames();
    // The bit mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
