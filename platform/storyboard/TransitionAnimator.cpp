/*
 * Ends a transition by running its completion callback at most once, and supplies the one instant
 * animator shared by its users.
 */
#include "platform/storyboard/TransitionAnimator.hpp"

#include <utility>

#include "platform/engine/Log.hpp"

namespace storyboard {

TransitionContext::TransitionContext(CanvasController* source, CanvasController* destination, bool upstream,
                                     std::function<void()> onComplete)
    : source_(source), destination_(destination), upstream_(upstream), onComplete_(std::move(onComplete)) {}

void TransitionContext::CompleteTransition() {
    if (completed_) {
        engine::Log::Error("A transition was completed twice; the second completion is ignored.");
        return;
    }
    // The flag is set and the callback moved to a local before it runs, so a nested completion is
    // refused and the callback may release this context.
    completed_ = true;
    auto onComplete = std::move(onComplete_);
    if (onComplete) onComplete();
}

std::shared_ptr<ITransitionAnimator> InstantAnimator::Shared() {
    static const auto instant = std::make_shared<InstantAnimator>();
    return instant;
}

}  // namespace storyboard
