#pragma once
// Stands in for the challenge crown over a play button until the challenge is built: no challenge
// is ever active, so there is nothing to draw and an animation ends at once.
#include <functional>
#include <utility>

#include "apps/standins/StandIn.hpp"
#include "ui/metagame/IGlitterFeverOverlay.hpp"

namespace kq::standins {

class GlitterFeverOverlay final : public StandIn<GlitterFeverOverlay>, public ::qb::ui::metagame::IGlitterFeverOverlay {
public:
    GlitterFeverOverlay() : StandIn("the challenge crown over a play button (no challenge is active)") {}

    void Initialize(bool forceUpdate) override { (void)forceUpdate; }
    void Animate(std::function<void()> onAnimationFinished) override {
        if (onAnimationFinished) onAnimationFinished();
    }
};

}  // namespace kq::standins
