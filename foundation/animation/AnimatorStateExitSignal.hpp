#pragma once
#include "foundation/animation/AnimatorStateSignal.hpp"

namespace kq::lib::animation {

// An animator left a state that reports itself.
class AnimatorStateExitSignal final : public AnimatorStateSignal {
public:
    using AnimatorStateSignal::AnimatorStateSignal;
};

}  // namespace kq::lib::animation
