#pragma once
#include "foundation/animation/AnimatorStateSignal.hpp"

namespace kq::lib::animation {

// An animator entered a state that reports itself.
class AnimatorStateEnterSignal final : public AnimatorStateSignal {
public:
    using AnimatorStateSignal::AnimatorStateSignal;
};

}  // namespace kq::lib::animation
