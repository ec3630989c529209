#pragma once
// The game's named rendering layers. A value is not an engine layer: its engine layer is looked
// up by the value's name in the engine's layer table (once per value, kept afterwards, -1 when
// the engine has no layer of that name).
#include <unordered_map>

#include "platform/engine/EnumNames.hpp"
#include "platform/engine/GameObject.hpp"

namespace kq::lib::utils {

class LayerUtils {
public:
    enum class Layers {
        Default = 0,
        Borders = 1,
        TopRow = 2,
        BubbleInRack = 3,
        BubbleShooterBG = 4,
        BubbleShooterPlatform = 5,
        BubbleShooterHopper = 6,
        Characters = 7,
        BubbleShooterOverlay = 8,
    };
    QB_ENUM_NAMES_IN_CLASS(Layers, Default, Borders, TopRow, BubbleInRack, BubbleShooterBG, BubbleShooterPlatform,
                           BubbleShooterHopper, Characters, BubbleShooterOverlay)

    // The engine layer index of the value, looked up by name on first use and kept.
    static int IndexOf(Layers layer);
    static void SetLayer(engine::GameObject& object, int layer);
    // The object and all its descendants, depth first.
    static void SetLayerRecursively(engine::GameObject& object, int layer);

    // Names the engine layers of the game's project (Default is the engine's own layer 0); the
    // app calls it once at start-up, before any lookup.
    static void RegisterProjectLayers();
    // Forgets the kept lookups (the engine's layer table was replaced, as tests do).
    static void ClearCache();

private:
    static std::unordered_map<int, int>& Indices();
};

}  // namespace kq::lib::utils
