#pragma once
// The character at the rack end of an escort level as the escort mode's states drive it: whether
// the level camera sees it, its fail and high-five animations with their completion events, and
// the point the escort object flies to for the high-five.
#include "platform/input/Event.hpp"

namespace engine {
class Transform;
}
namespace render {
class Camera;
}

namespace kq::qb::bubbleshooter {

class IEscortCharacterView {
public:
    virtual ~IEscortCharacterView() = default;
    // Inside the camera's view; visible without a camera.
    virtual bool IsVisible(const render::Camera* camera) const = 0;
    virtual void PlayFailAnimation() = 0;
    virtual void PlayHighFiveAnimation() = 0;
    virtual engine::Transform& EscortObjectHighFiveAnchor() = 0;
    virtual ::input::Event<>& OnFailAnimationFinished() = 0;
    virtual ::input::Event<>& OnHighFiveAnimationFinished() = 0;
};

}  // namespace kq::qb::bubbleshooter
