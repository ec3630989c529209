/*
 * Starts a separate tween for each sprite and returns at once, so the fades run on after the call,
 * while the particle systems are told to stop immediately.
 */
#include "level/presentation/FadeOutGraphics.hpp"

#include "level/headless/ParticleSystem.hpp"
#include "level/headless/SpriteRenderer.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter {

void FadeOutGraphics(engine::GameObject& root, float duration) {
    for (SpriteRenderer* sprite : root.GetComponentsInChildren<SpriteRenderer>(true)) {
        // The callbacks test this reference because the sprite may be destroyed before its fade
        // ends.
        engine::ObjectRef<SpriteRenderer> ref(sprite);
        ::tween::To<float>([ref] { return ref ? ref->Color().a : 0.0f; },
                           [ref](float a) {
                               if (!ref) return;
                               // The colour is read afresh on each update, so a tint changed
                               // during the fade is kept.
                               engine::Color c = ref->Color();
                               c.a = a;
                               ref->SetColor(c);
                           },
                           0.0f, duration)
            .SetEase(::tween::Ease::InOutSine)
            .SetLink(sprite->Token())
            .OnComplete([ref] {
                if (ref) ref->SetEnabled(false);
            });
    }
    for (ParticleSystem* particles : root.GetComponentsInChildren<ParticleSystem>(true)) particles->Stop(true);
}

}  // namespace kq::qb::bubbleshooter
