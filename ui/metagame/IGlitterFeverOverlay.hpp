#pragma once
// The challenge crown drawn over a level's play button (the Village panel, the pregame screen and
// the event panel each have one).
#include <functional>

namespace qb::ui::metagame {

class IGlitterFeverOverlay {
public:
    virtual ~IGlitterFeverOverlay() = default;
    // Shows the overlay; redrawn without animation when forced or when no earlier state is known.
    virtual void Initialize(bool forceUpdate) = 0;
    // Redraws the overlay at the challenge's progress with animation and calls back when it ends;
    // with no active challenge it calls back at once.
    virtual void Animate(std::function<void()> onAnimationFinished) = 0;
};

}  // namespace qb::ui::metagame
