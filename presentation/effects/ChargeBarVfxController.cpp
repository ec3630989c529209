/*
 * Flies a coloured bubble from its own place to the charge bar and reports the hit. Animate reads
 * the colour from the cell entity, SetColor dresses the view's parts from the matching config
 * entry, and AnimateToTarget starts the tweens that tint and move the bubble. On arrival the
 * bubble is hidden, the trail and the despawn wait for their own delays, and the hit callback
 * runs. The tweens outlast these calls, so their callbacks hold copies, shared values or bare
 * pointers, and they are linked to the owner token.
 */
#include "presentation/effects/ChargeBarVfxController.hpp"

#include <memory>
#include <string>
#include <utility>

#include "board/components/Extensions.hpp"
#include "foundation/text/Format.hpp"
#include "foundation/utils/Noise.hpp"
#include "platform/di/MemberInjection.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/JsonFields.hpp"
#include "platform/engine/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/CanvasProjection.hpp"
#include "platform/render/Shader.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "platform/tween/Tweens.hpp"
#include "presentation/art/TemplateReferences.hpp"

namespace kq::qb::bubbleshooter {

void ChargeBarVfxView::Construct(lib::configuration::ConfigsProvider* configs) {
    if (configs == nullptr) return;
    if (auto config = configs->Get<ChargeBarVfxConfig>()) vfxConfig_ = *config;
}

// An empty path falls back to a search among the object's children, while a path that leads
// nowhere gives null without that fallback. The search runs on each call, so AnimateToTarget looks
// its parts up once and keeps the pointers.
template <class T>
T* ChargeBarVfxView::Part(const std::string& path) const {
    if (path.empty()) return GetGameObject().GetComponentInChildren<T>(true);
    engine::Transform* found = kq::art::FindByPath(const_cast<engine::Transform&>(GetTransform()), path);
    return found == nullptr ? nullptr : found->GetGameObject().GetComponent<T>();
}

render::SpriteRenderer* ChargeBarVfxView::BubbleRenderer() const { return Part<render::SpriteRenderer>(bubbleRendererPath); }
render::TrailRenderer* ChargeBarVfxView::Trail() const { return Part<render::TrailRenderer>(trailRendererPath); }
render::ParticleSystem* ChargeBarVfxView::ConfettiVfx() const { return Part<render::ParticleSystem>(confettiVfxPath); }

bool ChargeBarVfxView::SetColor(lib::rack::BubbleColor color) {
    // The enum value is the index as it is, without the shift by one in GetAtlasIndex, so the
    // config entries must follow the enum values, starting from 0.
    const int index = static_cast<int>(color);
    const auto& entries = vfxConfig_.ColorConfigs();
    if (index < 0 || index >= static_cast<int>(entries.size())) {
        engine::Log::Error(lib::Format("ChargeBarVfxView: no colour entry {0} in ChargeBarVfxConfig ({1} entries); the flight is skipped",
                                       std::to_string(index), std::to_string(entries.size())));
        return false;
    }
    const ChargeBarVfxColorConfig& entry = entries[static_cast<std::size_t>(index)];
    if (auto* bubble = BubbleRenderer()) bubble->SetSprite(render::TextureLibrary::TextureOr(entry.bubbleSprite, nullptr));
    // Only the two ends of the gradient reach the trail; keys in between have no effect here.
    if (auto* trail = Trail()) trail->SetColorGradient(entry.trailGradient.Evaluate(0.0f), entry.trailGradient.Evaluate(1.0f));
    if (auto* confetti = ConfettiVfx()) {
        confetti->Settings().startColorMin = entry.confettiColorGradient.Evaluate(0.0f);
        confetti->Settings().startColorMax = entry.confettiColorGradient.Evaluate(1.0f);
    }
    return true;
}

engine::Vector3 ChargeBarVfxView::PositionOffset(engine::Vector3 startPos, engine::Vector3 endPos, float progress,
                                                 float frequency, engine::Vector3 amplitude, float divergence, int seed) {
    engine::Vector3 p = engine::Vector3::Lerp(startPos, endPos, std::clamp(progress, 0.0f, 1.0f));
    const float shift = static_cast<float>(seed) * divergence;
    p = (p + engine::Vector3{shift, shift, shift}) * frequency;
    const engine::Vector3 noise{lib::PerlinNoise(p.y, p.z), lib::PerlinNoise(p.x, p.z), lib::PerlinNoise(p.x, p.y)};
    return engine::Vector3::Scale(noise - engine::Vector3{0.5f, 0.5f, 0.5f}, amplitude);
}

void ChargeBarVfxView::AnimateToTarget(std::function<engine::Vector3()> target, const render::Camera* uiCamera,
                                       std::function<void()> despawnCallback,
                                       std::function<void()> bubbleHitTargetCallback, engine::LifetimeToken owner) {
    const ChargeBarVfxConfig& c = vfxConfig_;
    render::SpriteRenderer* bubble = BubbleRenderer();
    render::TrailRenderer* trail = Trail();
    // 1.
    if (bubble != nullptr) bubble->SetEnabled(true);
    if (trail != nullptr) trail->SetEnabled(true);
    // 2. The tint ramp (the tween layer's default ease).
    if (bubble != nullptr) {
        auto tint = std::make_shared<float>(0.0f);
        const engine::Color overlay = c.BubbleOverlayColor();
        const lib::curves::AnimationCurve intensity = c.BubbleOverlayIntensityOverDuration();
        tween::To<float>([tint] { return *tint; },
                         [tint, bubble, overlay, intensity](float t) {
                             *tint = t;
                             // The curve's value takes the alpha slot; the overlay colour's own
                             // alpha is not used.
                             bubble->SetColor({overlay.r, overlay.g, overlay.b, intensity.Evaluate(t)});
                         },
                         1.0f, c.BubbleOverlayDuration())
            .SetLink(owner);
    }
    // 3. and 4.
    auto toWorld = [uiCamera](engine::Vector3 canvasPoint) {
        // The main camera is asked for on each call, while uiCamera stays the one passed in for
        // the whole flight.
        return render::CanvasToWorldPosition(canvasPoint, uiCamera, render::Camera::Main());
    };
    engine::Transform* self = &GetTransform();
    const engine::Vector3 startPosition = self->Position();
    const engine::Vector3 endPosition = toWorld(target());
    // Keeps the noise shift small while neighbouring ids still differ: id 1234 gives 34, and 1334
    // gives the same seed.
    const int seed = GetGameObject().InstanceId() % 100;
    // 5.
    auto block = std::make_shared<render::MaterialPropertyBlock>();
    if (trail != nullptr) {
        trail->SetTime(c.TrailDuration());
        trail->SetMinVertexDistance(c.TrailMinVertexDistance());
        // Drops points left from an earlier flight, which would otherwise be joined to the new
        // start by a streak.
        trail->Clear();
    }
    // 6.
    static const int trailColor = render::Shader::PropertyToID(TrailColorProperty);
    auto progress = std::make_shared<float>(0.0f);
    const lib::curves::AnimationCurve easing = c.AnimationEasing();
    const lib::curves::AnimationCurve amplitudeOverTime = c.AnimationNoiseAmplitudeOverDuration();
    const lib::curves::Gradient trailMultiplier = c.TrailColorMultiplierOverDuration();
    const float frequency = c.AnimationNoiseFrequency(), divergence = c.AnimationNoiseDivergence();
    const engine::Vector3 amplitude = c.AnimationNoiseAmplitude();
    tween::To<float>([progress] { return *progress; },
                     [=](float p) {
                         *progress = p;
                         // The goal is read again at each step so that the bubble lands on a bar
                         // that moves, while the noise keeps the end point taken at the start. p
                         // is already eased, so the amplitude and trail colour curves follow eased
                         // progress, not elapsed time.
                         const engine::Vector3 goal = toWorld(target());
                         const engine::Vector3 wobble =
                             PositionOffset(startPosition, endPosition, p, frequency, amplitude, divergence, seed);
                         // Unclamped: an overshooting ease carries the bubble past the bar and back.
                         self->SetPosition(engine::Vector3::Lerp(startPosition, goal, p) +
                                           wobble * amplitudeOverTime.Evaluate(p));
                         if (trail != nullptr) {
                             block->SetColor(trailColor, trailMultiplier.Evaluate(p));
                             trail->SetPropertyBlock(*block);
                         }
                     },
                     1.0f, c.MoveAnimationDuration())
        .SetEase([easing](float t) { return easing.Evaluate(t); })
        // 7.
        .OnComplete([bubble, trail, owner, trailDuration = c.TrailDuration(), despawnDelay = c.DespawnDelay(),
                     despawnCallback = std::move(despawnCallback),
                     hit = std::move(bubbleHitTargetCallback)] {
            if (bubble != nullptr) bubble->SetEnabled(false);
            // Both delays count from the arrival: with 0.3 for the trail and 1 for the despawn,
            // the trail is switched off 0.3 after the hit and the callback comes 0.7 later.
            tween::DelayedCall(trailDuration, [trail] {
                if (trail != nullptr) trail->SetEnabled(false);
            }, true).SetLink(owner);
            tween::DelayedCall(despawnDelay, [despawnCallback] {
                if (despawnCallback) despawnCallback();
            }, true).SetLink(owner);
            if (hit) hit();
        })
        .SetLink(owner);
}

void ChargeBarVfxController::Animate(const lib::rack::HexCellEntityPtr& entity, IChargeBarVfxTarget& chargeBarController,
                                     std::function<void()> despawnCallback) {
    auto* view = GetGameObject().GetComponent<ChargeBarVfxView>();
    const lib::rack::BubbleColor color = lib::rack::components::extensions::GetColor(entity);
    // A missing view or a colour without a config entry ends the effect at once: the despawn
    // callback still runs, but OnChargeBarVfxHit is not called.
    if (view == nullptr || !view->SetColor(color)) {
        if (view == nullptr) engine::Log::Warning("ChargeBarVfxController: the effect has no ChargeBarVfxView");
        if (despawnCallback) despawnCallback();
        return;
    }
    // The callbacks keep this bare pointer during the flight, and Link() belongs to this
    // component, not to the bar, so the bar must live as long as the flight runs.
    IChargeBarVfxTarget* bar = &chargeBarController;
    view->AnimateToTarget([bar] { return bar->ChargeTargetPosition(); }, bar->ChargeTargetCamera(), std::move(despawnCallback),
                          [bar] { bar->OnChargeBarVfxHit(); }, Link());
}

void RegisterChargeBarVfxComponents(engine::ComponentRegistry& registry) {
    registry.Register<ChargeBarVfxController>("KQ.QB.BubbleShooter.ChargeBarVfxController");
    // These fields are read as plain path strings and looked up by Part when needed, not queued in
    // a TemplateReferences.
    registry.Register<ChargeBarVfxView>("KQ.QB.BubbleShooter.ChargeBarVfxView", [](ChargeBarVfxView& v, const nlohmann::json& f) {
        engine::ReadField(f, "bubbleRenderer", v.bubbleRendererPath);
        engine::ReadField(f, "trailRenderer", v.trailRendererPath);
        engine::ReadField(f, "confettiVfx", v.confettiVfxPath);
    });
    di::MemberInjectors::Register<ChargeBarVfxView>();
}

}  // namespace kq::qb::bubbleshooter
