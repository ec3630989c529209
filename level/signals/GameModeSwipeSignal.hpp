#pragma once
// Level bus: the game-mode badge is to be played; OnComplete is called when it has finished.
#include <functional>

#include "foundation/GameModeType.hpp"

namespace kq::lib::bubbleshooter::signals {

struct GameModeSwipeSignal {
    qb::GameModeType GameModeType = qb::GameModeType::None;
    std::function<void()> OnComplete{};
};

}  // namespace kq::lib::bubbleshooter::signals
