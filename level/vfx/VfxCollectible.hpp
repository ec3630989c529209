#pragma once
// The flight of an event collectible from its bubble to the top bar's counter: a scale-up punch,
// then a shrink while it flies; the flight re-aims at the counter on every update, so it follows
// the HUD when that moves. The view is drawn in front of the board while it flies and goes back to
// the rack's layer when it lands.
#include <functional>

#include "level/services/ICollectibleCounterTarget.hpp"
#include "level/presentation/VfxManagerConfiguration.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/tween/Tween.hpp"

namespace kq::qb::bubbleshooter {

class VfxCollectible {
public:
    // The shrink's end scale, on every axis.
    static constexpr float FlightEndScale = 0.2f;

    // The returned sequence ends with the view; the top bar must outlive the flight.
    static tween::Sequence AnimateCollectible(engine::GameObject& view, const VfxManagerConfiguration& vfxConfig,
                                              const ICollectibleCounterTarget& topBar, std::function<void()> onFinished);
};

}  // namespace kq::qb::bubbleshooter
