#pragma once
// Level bus: the level clock's time left was set to LevelTime.

namespace kq::lib::bubbleshooter::signals {

struct LevelTimeChangedSignal {
    float LevelTime = 0.0f;
};

}  // namespace kq::lib::bubbleshooter::signals
