// Punch tweens: a progress tween from 0 to 1 whose updates swing the value around its rest value.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/tween/Tweens.hpp"

namespace tween {

// The sine makes vibrato half swings, at least one, while the last factor fades them linearly to
// nothing at t = 1. Elasticity scales only the negative swings. With vibrato 2 and elasticity 0.5,
// t = 0.25 gives 1 * 0.75 = 0.75 and t = 0.75 gives -0.5 * 0.25 = -0.125.
float PunchOffset(float t, int vibrato, float elasticity) {
    const float clamped = std::clamp(t, 0.0f, 1.0f);
    const float swing = std::sin(clamped * static_cast<float>(std::max(1, vibrato)) * std::numbers::pi_v<float>);
    const float back = std::clamp(elasticity, 0.0f, 1.0f);
    return (swing < 0.0f ? swing * back : swing) * (1.0f - clamped);
}

Tween PunchScale(std::function<engine::Vector3()> getter, std::function<void(engine::Vector3)> setter,
                 engine::Vector3 punch, float duration, int vibrato, float elasticity) {
    struct State {
        engine::Vector3 rest{};
        float progress = 0.0f;
        bool started = false;
    };
    // Shared because the tween's getter and setter are separate closures that must see the same
    // progress.
    auto state = std::make_shared<State>();
    return To<float>([state] { return state->progress; },
                     [state, getter = std::move(getter), setter = std::move(setter), punch, vibrato,
                      elasticity](float t) {
                         // The rest value is read at the first update, not at creation, so changes
                         // made before then count.
                         if (!state->started) {
                             state->started = true;
                             state->rest = getter();
                         }
                         state->progress = t;
                         // Each value is computed from rest, not from the last one, so swings
                         // don't add up and t = 1 lands on rest.
                         setter(state->rest + punch * PunchOffset(t, vibrato, elasticity));
                     },
                     1.0f, duration)
        .SetEase(Ease::Linear);
}

}  // namespace tween
