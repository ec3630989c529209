#pragma once
// A pooled blast-like effect's animation: its scale punched while the first mesh renderer of the
// instance (or its children) dissolves through one cell of a dissolve-mask atlas; the instance goes
// back to its pool when the dissolve completes, at once (with a warning) when it has no mesh.
#include "level/presentation/DissolveAnimConfiguration.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/tween/Ease.hpp"
#include "presentation/views/GameObjectsPool.hpp"

namespace kq::qb::bubbleshooter {

struct PunchSettings {
    float scale = 0.0f;  // the punch is one × scale
    float duration = 0.0f;
    int vibrato = 0;
    float elasticity = 0.0f;
    ::tween::Ease ease = ::tween::Ease::Linear;
};

// `what` names the effect in the warning; the tweens end with `link`.
void PunchAndDissolve(GameObjectsPool<engine::Transform>& pool, engine::Transform& instance, const PunchSettings& punch,
                      const DissolveAnimConfiguration& dissolve, int count, int index, engine::LifetimeToken link,
                      const char* what);

}  // namespace kq::qb::bubbleshooter
