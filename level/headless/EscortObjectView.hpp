#pragma once
// The escort object's view in a headless level: whether it is shown ghosted (a shot would pass
// through its cell) and the high-fives it played.
#include "platform/engine/Component.hpp"

namespace kq::qb::bubbleshooter {

class EscortObjectView final : public engine::Component {
public:
    void GhostMode(bool ghost) { ghost_ = ghost; }
    bool IsGhost() const { return ghost_; }
    void PlayHighFiveAnimation() { ++highFives_; }
    int HighFives() const { return highFives_; }

private:
    bool ghost_ = false;
    int highFives_ = 0;
};

}  // namespace kq::qb::bubbleshooter
