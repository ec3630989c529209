#pragma once
// Level bus: the escort mode's scene objects exist.
#include "platform/engine/GameObject.hpp"

namespace kq::lib::bubbleshooter::signals {

struct EscortModeInitializedSignal {
    engine::GameObject* EscortObject = nullptr;
    engine::GameObject* RackEndCharacter = nullptr;
    engine::GameObject* RackBarrier = nullptr;
};

}  // namespace kq::lib::bubbleshooter::signals
