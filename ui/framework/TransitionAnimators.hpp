#pragma once
// The game's two transition animators and what they move.
//
// CanvasControllerTransitionData sits on a screen's root object and names its content and
// background groups, rect transforms and background images.
//
// MoveAndFadeTransitionAnimator: a screen that is presented runs the intro, a screen that is
// dismissed the outro. Each direction has four optional steps (background move and fade, content
// move and fade), all inserted at their own delays into one tween sequence on real time (game
// time with useScaledTime); the transition completes with the sequence. The background fade also
// handles the still of the screen beneath, by mode:
//   Default                     the still of an earlier capture is released, a plain fade;
//   SetOpaqueMaterialAfterBlend as Default, then the background images turn opaque and (intro)
//                               the screens beneath are captured and switched off;
//   CaptureBackgroundToTexture  intro: after the fade the screens beneath are rendered once into
//                               a texture shown by the background images through a blend
//                               material, and switched off; outro: they come back first.
//
// ScaleAndFadeBackgroundCanvasGroupTransitionAnimator: a frame-stepped routine that scales the
// content (or a named rect) along one curve and fades the background along another.
//
// Both read from JSON assets; a bad asset does not load and says why.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/curves/AnimationCurve.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/render/Material.hpp"
#include "platform/storyboard/TransitionAnimator.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"

namespace qb::ui::framework {

class CanvasControllerTransitionData : public engine::Component {
public:
    ::ui::CanvasGroup* ContentCanvasGroup() const { return contentCanvasGroup.Get(); }
    ::ui::CanvasGroup* BackgroundCanvasGroup() const { return backgroundCanvasGroup.Get(); }
    ::ui::RectTransform* ContentTransform() const { return contentTransform.Get(); }
    ::ui::RectTransform* BackgroundTransform() const { return backgroundTransform.Get(); }
    // Null entries stand for images the template names but that are gone.
    std::vector<::ui::Image*> BackgroundImages() const;

    engine::ObjectRef<::ui::CanvasGroup> contentCanvasGroup;
    engine::ObjectRef<::ui::CanvasGroup> backgroundCanvasGroup;
    engine::ObjectRef<::ui::RectTransform> contentTransform;
    engine::ObjectRef<::ui::RectTransform> backgroundTransform;
    std::vector<engine::ObjectRef<::ui::Image>> backgroundImages;
};

struct TransitionStepSettings {
    bool enabled = false;
    float duration = 0.3f;
    float delay = 0.0f;
    tween::Ease easing = tween::Ease::Linear;
};
struct MoveSettings : TransitionStepSettings {
    engine::Vector2 value;
    // Run from value to where the transform is, instead of from there to value.
    bool fromTransition = false;
};
struct FadeSettings : TransitionStepSettings {};

// Finds a material asset by name (null: not found).
using MaterialLookup = std::function<render::MaterialHandle(const std::string& name)>;

class MoveAndFadeTransitionAnimator final : public storyboard::ITransitionAnimator {
public:
    enum class Mode { Default = 0, SetOpaqueMaterialAfterBlend = 1, CaptureBackgroundToTexture = 2 };
    QB_ENUM_NAMES_IN_CLASS(Mode, Default, SetOpaqueMaterialAfterBlend, CaptureBackgroundToTexture)
    // The texture property the blend material shows the still through.
    static constexpr const char* kBackgroundTextureProperty = "_BgTex";

    Mode mode = Mode::Default;
    render::MaterialHandle opaqueUiMaterial;
    render::MaterialHandle blendBackgroundUiMaterial;
    render::MaterialHandle backgroundUiMaterial;
    float renderTextureScaleDivider = 1.0f;
    int renderTextureFormat = 0;
    bool useScaledTime = false;
    bool intro = true;
    MoveSettings introContentMove, introBackgroundMove;
    FadeSettings introContentFade, introBackgroundFade;
    bool outro = true;
    MoveSettings outroContentMove, outroBackgroundMove;
    FadeSettings outroContentFade, outroBackgroundFade;

    void AnimateTransition(const std::shared_ptr<storyboard::TransitionContext>& context) override;

    // The animator of the asset, or null with error naming the asset and what is wrong (a mode
    // outside the three, an unknown ease or material, a value of the wrong kind).
    static std::shared_ptr<MoveAndFadeTransitionAnimator> FromJson(const nlohmann::json& json, const std::string& assetName,
                                                                   const MaterialLookup& materials, std::string& error);

private:
    tween::Tween Move(::ui::RectTransform& target, const MoveSettings& settings) const;
    tween::Tween Fade(bool isIntro, ::ui::CanvasGroup& group, const FadeSettings& settings,
                      const std::shared_ptr<storyboard::TransitionContext>& context,
                      const std::vector<::ui::Image*>* images) const;
};

// The still of the screens beneath a popup: the source screen's camera's CanvasBackground is set
// up and captures everything drawn to the screen except the popup's own camera, the material
// (when given) shows it; nothing without a context or a camera.
void CaptureBeneath(const storyboard::TransitionContext& context, float scaleDivider, int format,
                    const std::shared_ptr<render::Material>& material);
// Brings back the screens an earlier capture beneath this popup switched off.
void ReleaseBeneath(const storyboard::TransitionContext& context);

class ScaleAndFadeBackgroundCanvasGroupTransitionAnimator final : public storyboard::ITransitionAnimator {
public:
    ScaleAndFadeBackgroundCanvasGroupTransitionAnimator();

    float upstreamDuration = 0.3f;
    float downstreamDuration = 0.15f;
    kq::lib::curves::AnimationCurve scaleCurve;
    // The name of a rect transform below the screen to scale instead of its content.
    std::string contentToScalePropertyName;
    bool reverseScaleCurveOnUpstream = false;
    kq::lib::curves::AnimationCurve fadeCurve;
    bool reverseFadeCurveOnUpstream = false;
    bool useScaledTime = false;
    bool UpdateMode() const { return useScaledTime; }

    // The curve a new asset starts with: (0, 0) to (1, 1), leaving steeply and arriving flat.
    static kq::lib::curves::AnimationCurve DefaultCurve();

    // The values of one step at progress p in [0, 1].
    float FadeValue(float p, bool upstream) const;
    float ScaleValue(float p, bool upstream) const;

    void AnimateTransition(const std::shared_ptr<storyboard::TransitionContext>& context) override;

    static std::shared_ptr<ScaleAndFadeBackgroundCanvasGroupTransitionAnimator> FromJson(const nlohmann::json& json,
                                                                                          const std::string& assetName,
                                                                                          std::string& error);
};

// The animators the spinner, the error popup and the generic modal popup use.
struct DefaultTransitionAnimatorConfiguration {
    std::shared_ptr<storyboard::ITransitionAnimator> errorPopup;
    std::shared_ptr<storyboard::ITransitionAnimator> genericModalPopup;
    std::shared_ptr<storyboard::ITransitionAnimator> spinner;
    const std::shared_ptr<storyboard::ITransitionAnimator>& ErrorPopup() const { return errorPopup; }
    const std::shared_ptr<storyboard::ITransitionAnimator>& GenericModalPopup() const { return genericModalPopup; }
    const std::shared_ptr<storyboard::ITransitionAnimator>& Spinner() const { return spinner; }
};

// The animator of an asset of either kind, by its "type" ("MoveAndFade" or "ScaleAndFade"), or
// null with the error.
std::shared_ptr<storyboard::ITransitionAnimator> ReadTransitionAnimator(const nlohmann::json& json,
                                                                        const std::string& assetName,
                                                                        const MaterialLookup& materials,
                                                                        std::string& error);

}  // namespace qb::ui::framework
