#pragma once
// Level bus: the level was paused or resumed.

namespace kq::lib::bubbleshooter::signals {

struct GamePausedSignal {
    bool IsPaused = false;
};

}  // namespace kq::lib::bubbleshooter::signals
