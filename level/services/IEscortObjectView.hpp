#pragma once
// The escort object's view as the escort mode's states drive it: greyed out while a shot is aimed
// at its cell, and its part of the final high-five. The level's states find it on the escort
// object (GetComponent) without knowing the drawn class.
namespace kq::qb::bubbleshooter {

class IEscortObjectView {
public:
    virtual ~IEscortObjectView() = default;
    virtual void GhostMode(bool active) = 0;
    virtual void PlayHighFiveAnimation() = 0;
};

}  // namespace kq::qb::bubbleshooter
