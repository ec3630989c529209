/*
 * Runs two tweens side by side on one pooled instance, a scale punch and a dissolve, both ended by
 * the caller's link. The dissolve decides when the instance goes back: its completion calls
 * giveBack, which first stops the punch.
 */
#include "presentation/effects/PunchAndDissolve.hpp"

#include <memory>
#include <string>

#include "platform/engine/Log.hpp"
#include "platform/render/MaterialPropertyBlock.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter {

void PunchAndDissolve(GameObjectsPool<engine::Transform>& pool, engine::Transform& instance, const PunchSettings& punch,
                      const DissolveAnimConfiguration& dissolve, int count, int index, engine::LifetimeToken link,
                      const char* what) {
    engine::GameObject& object = instance.GetGameObject();
    ::tween::Tween punchTween =
        ::tween::PunchScale([target = &instance] { return target->LocalScale(); },
                            [target = &instance](engine::Vector3 s) { target->SetLocalScale(s); },
                            engine::Vector3::One() * punch.scale, punch.duration, punch.vibrato, punch.elasticity)
            .SetEase(punch.ease)
            .SetLink(link);
    // Taken now because giveBack may run after the object is destroyed; target is a raw pointer,
    // so ref is tested before it is dereferenced.
    const engine::ObjectRef<engine::GameObject> ref = object.Ref();
    auto giveBack = [pool = &pool, target = &instance, ref, punchTween]() mutable {
        punchTween.Kill();  // a punch outlasting the dissolve must not move the next user of the instance
        // The IsActive test keeps an instance that was already returned from being despawned a
        // second time.
        if (ref && pool->IsActive(*target)) pool->Despawn(*target);
    };
    auto* renderer = object.GetComponentInChildren<render::MeshRenderer>(true);
    if (renderer == nullptr) {
        engine::Log::Warning(std::string(what) + " has no mesh renderer; it is returned at once");
        giveBack();
        return;
    }
    // A new property block for each call, so effects running together do not overwrite one
    // another's dissolve values.
    dissolve.Do(std::make_shared<MaterialPropertyBlock>(), *renderer, count, index, 0.0f, std::move(giveBack))
        .SetLink(link);
}

}  // namespace kq::qb::bubbleshooter
