#pragma once
// The launcher view as the launcher drives it: slots, the remaining count, the low-bubbles warning,
// visibility and the swap animation. Loaded bubbles' views are parented to its transform.
#include <functional>
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/engine/Transform.hpp"

namespace kq::qb::bubbleshooter {

class IHopperView {
public:
    virtual ~IHopperView() = default;
    virtual engine::Transform& GetTransform() = 0;
    // Shows the first count slots (at most 4); an unchanged count changes nothing.
    virtual void SetActiveSlots(int count) = 0;
    virtual const std::vector<engine::Vector3>& ActiveSlotsPosition() const = 0;
    virtual const std::vector<engine::Vector3>& ActiveSlotsScale() const = 0;
    // World position of slot 0.
    virtual engine::Vector3 LauncherSlotWorldPosition() const = 0;
    // The count (0 or more), or -1 for the unlimited marker.
    virtual void SetBubbleRemainingCount(int count) = 0;
    virtual void SetLowBubblesWarning(bool enabled) = 0;
    virtual void SetVisibility(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    virtual void AnimSlotsScaling() = 0;
    // Swaps the two views (the new primary first); onComplete once, when the swap has ended.
    virtual void AnimTwoBubblesRotation(std::vector<engine::Transform*> entityViews, std::function<void()> onComplete) = 0;
};

// Makes the launcher view under the given parent (the camera rig's transform).
class IHopperViewFactory {
public:
    virtual ~IHopperViewFactory() = default;
    virtual IHopperView& CreateHopperView(engine::Transform& parent) = 0;
};

// The camera rig's transform, under which the launcher view stands.
class ICameraRigTransform {
public:
    virtual ~ICameraRigTransform() = default;
    virtual engine::Transform& RigTransform() = 0;
};

}  // namespace kq::qb::bubbleshooter
