#pragma once
// How a screen comes and goes. The navigator hands an animator a context naming the two screens
// and the direction; the animator moves them as it likes and calls CompleteTransition() once when
// it is done (at once for the built-in "Instant").
#include <functional>
#include <memory>
#include <string>

namespace storyboard {

class CanvasController;

class TransitionContext {
public:
    TransitionContext(CanvasController* source, CanvasController* destination, bool upstream,
                      std::function<void()> onComplete);

    // The screen that goes (downstream: the presenter; upstream: the screen dismissed).
    CanvasController* Source() const { return source_; }
    // The screen that comes (downstream: the new screen; upstream: the screen shown again).
    CanvasController* Destination() const { return destination_; }
    // True when the transition dismisses (goes back), false when it presents.
    bool Upstream() const { return upstream_; }
    // Ends the transition; a second call is ignored with an error.
    void CompleteTransition();
    bool Completed() const { return completed_; }

private:
    CanvasController* source_;
    CanvasController* destination_;
    bool upstream_;
    bool completed_ = false;
    std::function<void()> onComplete_;
};

class ITransitionAnimator {
public:
    virtual ~ITransitionAnimator() = default;
    // Starts moving the screens; calls context->CompleteTransition() when they are in place. The
    // context stays alive until then.
    virtual void AnimateTransition(const std::shared_ptr<TransitionContext>& context) = 0;
};

// Completes every transition within the call.
class InstantAnimator final : public ITransitionAnimator {
public:
    static constexpr const char* kName = "Instant";
    void AnimateTransition(const std::shared_ptr<TransitionContext>& context) override { context->CompleteTransition(); }
    static std::shared_ptr<ITransitionAnimator> Shared();
};

// A controller that brings its own animator implements this and registers as its own vendor.
class IAnimatorVendor {
public:
    virtual ~IAnimatorVendor() = default;
    // The animator for this transition, or null to use the edge's.
    virtual std::shared_ptr<ITransitionAnimator> TransitioningAnimatorForContext(const TransitionContext& context) = 0;
};

// Finds animators by the name storyboards give them; "Instant" is always found.
using AnimatorLookup = std::function<std::shared_ptr<ITransitionAnimator>(const std::string& name)>;

}  // namespace storyboard
