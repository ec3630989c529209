/*
 * Builds one tween sequence that grows a view, then shrinks and moves it at the same time towards
 * a point on the HUD. The tweens write straight to the view's transform, while the progress of the
 * last two lives in shared floats. Completion restores the layer and then calls the caller's
 * callback.
 */
#include "level/vfx/VfxCollectible.hpp"

#include <memory>

#include "level/headless/SetWorldPosition.hpp"
#include "level/vfx/ViewLayers.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter {

using Layers = lib::utils::LayerUtils::Layers;

tween::Sequence VfxCollectible::AnimateCollectible(engine::GameObject& view, const VfxManagerConfiguration& vfxConfig,
                                                   const ICollectibleCounterTarget& topBar, std::function<void()> onFinished) {
    const RescueCharacterVfxConfiguration& config = vfxConfig.rescueCharacterVfxConfiguration;
    engine::Transform& transform = view.GetTransform();
    // Taken once, so the flight is blended from a fixed start even though its target may move.
    const engine::Vector3 start = transform.Position();
    SetLayerWithDirectChildren(view, Layers::BubbleShooterHopper);

    const engine::Vector3 grown = config.collectibleScaleUpMagnitude;
    const engine::Vector3 shrunk{FlightEndScale, FlightEndScale, FlightEndScale};
    // The curve and both scales are copied into the closures, which run long after this function
    // has returned.
    const lib::curves::AnimationCurve fade = config.collectibleFadeOutEasing;
    // Getter and setter are separate closures that need the same number beyond this call, so they
    // share its ownership.
    auto progress = std::make_shared<float>(0.0f);
    auto shrink = std::make_shared<float>(0.0f);

    tween::Sequence sequence = tween::NewSequence();
    sequence.Append(tween::To<engine::Vector3>([&transform] { return transform.LocalScale(); },
                                               [&transform](engine::Vector3 s) { transform.SetLocalScale(s); }, grown,
                                               config.collectibleScaleUpDuration)
                        .SetEase(config.rescueScaleUpEasing));
    sequence.Append(tween::To<float>([shrink] { return *shrink; },
                                     [shrink, fade, grown, shrunk, &transform](float t) {
                                         *shrink = t;
                                         // With grown 1, an end scale of 0.2 and a straight fade,
                                         // a tween value of 0.5 gives 1 + (0.2 - 1) * 0.5 = 0.6.
                                         transform.SetLocalScale(engine::Vector3::Lerp(grown, shrunk, fade.Evaluate(t)));
                                     },
                                     1.0f, config.collectibleFlightDuration));
    // Inserted at the end of the growth instead of appended, so it runs beside the shrink. With
    // the default durations the growth takes 0 to 0.5 s, and shrink and flight both take 0.5 to
    // 2.5 s.
    sequence.Insert(config.collectibleScaleUpDuration,
                    tween::To<float>([progress] { return *progress; },
                                     [progress, start, &transform, &topBar](float p) {
                                         *progress = p;
                                         const engine::Vector3 target = SetWorldPosition::CanvasToWorldPosition(
                                             topBar.CollectibleCounterPosition(), topBar.CanvasCamera(),
                                             render::Camera::Main());
                                         transform.SetPosition(engine::Vector3::Lerp(start, target, p));
                                     },
                                     1.0f, config.collectibleFlightDuration)
                        .SetEase(config.collectibleFlightEasing));
    sequence.OnComplete([&view, onFinished = std::move(onFinished)] {
        // The layer is restored before the callback, so the callback finds the view back in the
        // rack's layer and may do with it what it likes.
        SetLayerWithDirectChildren(view, Layers::BubbleInRack);
        if (onFinished) onFinished();
    });
    // The closures hold plain references to the view and its transform; the link keeps them from
    // running after the view is gone.
    sequence.SetLink(view.Token());
    return sequence;
}

}  // namespace kq::qb::bubbleshooter
