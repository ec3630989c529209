/*
 * Covers the screen with up to two textured layers, tweens their materials through one half of a
 * camera move and then removes its own object. SetConfigurations has to run before
 * DoMotionBlurTransition, which otherwise falls back to default configurations. The transition
 * checks the index, places the view, and joins one tween per existing layer into a sequence whose
 * end destroys the object. The tweens are linked to the view's token, so they do not outlive it.
 */
#include "presentation/scene/BlurTransitionView.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/TemplateLinks.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Shader.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter {

namespace {

int MainTexture() { return render::Shader::PropertyToID("_MainTex"); }
// The main texture's scale (x, y) and offset (z, w).
int MainTextureScaleOffset() { return render::Shader::PropertyToID("_MainTex_ST"); }
int MainColor() { return render::Shader::PropertyToID("_Color"); }

// Changes the alpha only: the current colour is read back first to keep its tint, and white stands
// in when the material has no colour value.
void SetAlpha(render::Material& material, float alpha) {
    engine::Color color = material.Values().GetColor(MainColor()).value_or(engine::Color::White());
    color.a = alpha;
    material.Values().SetColor(MainColor(), color);
}

}  // namespace

void BlurTransitionView::SetConfigurations(const GameWonSequenceConfiguration& sequenceConfiguration,
                                           const BackgroundManagerConfiguration& backgroundConfig) {
    // Both configurations are copied, so the view does not depend on how long the caller's objects
    // live.
    sequenceConfiguration_ = sequenceConfiguration;
    backgroundConfig_ = backgroundConfig;
}

void BlurTransitionView::DoMotionBlurTransition(int backgroundIndex, bool isOutro) {
    // Kept in a named local because setups may refer into it for the rest of the method.
    const BackgroundManagerConfiguration backgrounds = backgroundConfig_.value_or(BackgroundManagerConfiguration{});
    const auto& setups = backgrounds.EndLevelBackgrounds();
    if (backgroundIndex < 0 || static_cast<std::size_t>(backgroundIndex) >= setups.size()) {
        engine::Log::Error(lib::Format(MissingBackgroundError, backgroundIndex));
        Destroy();
        return;
    }
    SetupView();
    const EndLevelBackgroundSetup& setup = setups[static_cast<std::size_t>(backgroundIndex)];
    const GameWonSequenceConfiguration config = sequenceConfiguration_.value_or(GameWonSequenceConfiguration{});
    ::tween::Sequence sequence = ::tween::NewSequence();
    // Joined tweens run side by side, so the sequence ends with the longer one. A layer that the
    // template leaves out is skipped.
    if (background != nullptr) {
        sequence.Join(DoLayerTransition(*background, setup.BackgroundTexture(), config.BackgroundSetupSettings(), config,
                                        isOutro));
    }
    if (foreground != nullptr) {
        sequence.Join(DoLayerTransition(*foreground, setup.ForegroundTexture(), config.ForegroundSetupSettings(), config,
                                        isOutro));
    }
    // The callback holds an object reference instead of a bare this, so it does nothing if the
    // view was destroyed earlier by someone else.
    engine::ObjectRef<BlurTransitionView> self = Ref<BlurTransitionView>();
    sequence.OnComplete([self] {
        if (self) self->Destroy();
    });
    sequence.SetLink(Token());
}

void BlurTransitionView::SetupView() {
    render::Camera* camera = render::Camera::Main();
    if (camera == nullptr) return;
    const float nearClip = camera->NearClipPlane();
    // The position is local, so the view must already sit under the camera's transform to end up
    // in front of it.
    GetTransform().SetLocalPosition({0.0f, 0.0f, nearClip});
    GetTransform().SetLocalRotation(engine::Quaternion::Identity());
    // The background layer lies at its own local z beyond the view, so both distances add up: a
    // near plane of 0.3 and a layer z of 0.5 give 0.8.
    const float depth = nearClip + (background != nullptr ? background->GetTransform().LocalPosition().z : 0.0f);
    const engine::Vector3 lowerLeft = camera->ScreenToWorldPoint({0.0f, 0.0f, depth});
    const engine::Vector3 upperRight = camera->ScreenToWorldPoint(
        {static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight()), depth});
    // The two screen corners give the visible size at that depth: (-4, -7) and (4, 7) make a scale
    // of 8 by 14. The absolute value keeps the scale positive whichever way the axes point.
    GetTransform().SetLocalScale({std::fabs(upperRight.x - lowerLeft.x), std::fabs(upperRight.y - lowerLeft.y), 1.0f});
}

render::Material* BlurTransitionView::MaterialInstance(render::Renderer* renderer) {
    if (renderer == nullptr) return nullptr;
    // The renderer picks the cache slot; one that is not the background uses the foreground's
    // slot.
    std::shared_ptr<render::Material>& instance = renderer == background ? backgroundMaterial_ : foregroundMaterial_;
    // Copies again when the renderer no longer carries the cached instance, for example after its
    // material was replaced. Writing to a copy leaves the shared material, and other objects using
    // it, unchanged.
    if (!instance || renderer->SharedMaterial().get() != instance.get()) {
        const render::MaterialHandle& shared = renderer->SharedMaterial();
        instance = shared ? std::make_shared<render::Material>(*shared) : std::make_shared<render::Material>();
        renderer->SetSharedMaterial(instance);
    }
    return instance.get();
}

::tween::Tween BlurTransitionView::DoLayerTransition(render::Renderer& renderer, const std::string& texture,
                                                     const BlurTransitionEffectSetup& setup,
                                                     const GameWonSequenceConfiguration& config, bool isOutro) {
    render::Material* material = MaterialInstance(&renderer);
    material->Values().SetTexture(MainTexture(), texture);
    // Held by value because the tween callback keeps using the curve after the caller's local
    // configuration is gone.
    const lib::curves::AnimationCurve curve = isOutro ? config.OpacityOverDurationOutro() : config.OpacityOverDurationIntro();
    const float duration = isOutro ? config.EndLevelTransitionOutroDuration() : config.EndLevelTransitionIntroDuration();
    // Applied at once, so that the layer does not show its old opacity before the tween's first
    // step.
    SetAlpha(*material, curve.Evaluate(isOutro ? 1.0f : 0.0f));
    // The material stays alive with the renderer; the view's object (and so the tween's link) ends first.
    std::shared_ptr<render::Material> held = &renderer == background ? backgroundMaterial_ : foregroundMaterial_;
    // The getter and setter share this value on the heap because both outlive the method. It runs
    // from 0 to 1 in the intro and from 1 to 0 in the outro, so the outro goes through the stretch
    // backwards.
    auto progress = std::make_shared<float>(isOutro ? 1.0f : 0.0f);
    engine::ObjectRef<BlurTransitionView> self = Ref<BlurTransitionView>();
    return ::tween::To<float>([progress] { return *progress; },
                              [progress, held, curve, setup, self](float p) {
                                  *progress = p;
                                  const float worldY = self ? self->GetTransform().Position().y : 0.0f;
                                  // Linear between the two ends: from 1 to 0.2 at p = 0.25 gives
                                  // 0.8.
                                  const float stretch = setup.StartStretch() + (setup.EndStretch() - setup.StartStretch()) * p;
                                  // Only the vertical axis is stretched and scrolled. The scroll
                                  // is the opacity times the view's world height, so 0.5 at height
                                  // 6 gives 3; without the view the height counts as 0.
                                  held->Values().SetVector(MainTextureScaleOffset(),
                                                           render::Vector4{1.0f, stretch, 0.0f, curve.Evaluate(p) * worldY});
                                  SetAlpha(*held, curve.Evaluate(p));
                              },
                              isOutro ? 0.0f : 1.0f, duration)
        .SetLink(Token());
}

void BlurTransitionView::Destroy() { GetGameObject().Manager().Destroy(GetGameObject()); }

void RegisterBlurTransitionComponents(engine::ComponentRegistry& registry) {
    // There are no plain fields to read; the layer references are filled in by the linker below.
    registry.Register<BlurTransitionView>("KQ.QB.BubbleShooter.BlurTransitionView",
                                          [](BlurTransitionView&, const nlohmann::json&) {});
    registry.SetLinker<BlurTransitionView>(
        "KQ.QB.BubbleShooter.BlurTransitionView",
        [](BlurTransitionView& v, const nlohmann::json& f, const engine::TemplateRefs& refs) {
            if (f.contains("background")) v.background = engine::ReadRef<render::Renderer>(f, "background", refs);
            if (f.contains("foreground")) v.foreground = engine::ReadRef<render::Renderer>(f, "foreground", refs);
        });
}

}  // namespace kq::qb::bubbleshooter
