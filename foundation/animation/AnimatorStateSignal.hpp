#pragma once
#include "platform/animation/AnimatorStateInfo.hpp"

namespace kq::lib::animation {

// The payload both animator state signals carry: the animator, its state and the layer.
class AnimatorStateSignal {
public:
    AnimatorStateSignal(anim::AnimatorHandle animator, const anim::AnimatorStateInfo& stateInfo, int layerIndex)
        : animator_(animator), stateInfo_(stateInfo), layerIndex_(layerIndex) {}

    anim::AnimatorHandle Animator() const { return animator_; }
    const anim::AnimatorStateInfo& StateInfo() const { return stateInfo_; }
    int LayerIndex() const { return layerIndex_; }

private:
    anim::AnimatorHandle animator_;
    anim::AnimatorStateInfo stateInfo_;
    int layerIndex_;
};

}  // namespace kq::lib::animation
