/*
 * Fills and places the tutorial box, opens the round hole in the shaded background and stands an
 * arrow beside it. The hole lives in two places: its radius is the mask image's alpha, which a
 * tween drives, and its centre and shade colour are values of the image's material. Hole and arrow
 * both go through the ratio of the reference shape to the real screen's shape, so that they stay
 * together on wide and narrow screens. The labels, mask, box and arrow may each be unset, and the
 * step that needs one is then skipped.
 */
#include "level_ui/tutorial/FTUEDialogPanel.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/GameObject.hpp"
#include "platform/render/Shader.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RectTransform.hpp"

namespace kq::qb::ftue {

namespace {

void SetObjectActive(engine::Component* component, bool active) {
    if (component != nullptr) component->GetGameObject().SetActive(active);
}

}  // namespace

void FTUEDialogPanel::Awake() {
    SetMaterialColor(ColorProperty, backgroundColor);
    // Alpha is the hole's radius, so zero starts the mask closed and the first SetFocusMask grows
    // it from there.
    if (backgroundWithMask != nullptr) backgroundWithMask->SetColor(engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
    SetObjectActive(backgroundWithMask, false);
    SetObjectActive(pointingArrow, false);
    SetObjectActive(continueText, false);
}

void FTUEDialogPanel::SetMessage(const std::string& text) {
    if (messageText != nullptr) messageText->SetText(text);
}

void FTUEDialogPanel::SetContinue(const std::string& text) {
    if (continueText == nullptr) return;
    continueText->SetText(text);
    SetObjectActive(continueText, true);
}

void FTUEDialogPanel::SetAlignment(Alignment alignment) {
    if (dialogAnchor == nullptr) return;
    engine::Vector2 pivot, anchor;
    switch (alignment) {
        case Alignment::Center: pivot = {0.5f, 0.5f}, anchor = {0.5f, 0.5f}; break;
        // A pivot above 1 lies over the box, so hanging it on the top edge leaves a gap of 0.7 box
        // heights: a box 300 high has its upper side 210 below the edge.
        case Alignment::Top: pivot = {0.5f, 1.7f}, anchor = {0.5f, 1.0f}; break;
        case Alignment::Bottom: pivot = {0.5f, 0.0f}, anchor = {0.5f, 0.0f}; break;
        // Leaves before the setters run, so an unknown value keeps the present placement.
        default: return;
    }
    dialogAnchor->SetPivot(pivot);
    dialogAnchor->SetAnchorMin(anchor);
    dialogAnchor->SetAnchorMax(anchor);
    // The box stands on its pivot at the anchor, so that the pivot places it: the rectangle keeps
    // its offsets when the pivot changes, and a box still centred on a top or bottom anchor would
    // hang half off the screen.
    dialogAnchor->SetAnchoredPosition({0.0f, 0.0f});
}

::ui::CanvasScaler* FTUEDialogPanel::CanvasScalerOf() const {
    // A scaler once found is kept; while none is found, the search is repeated on the next call.
    if (canvasScaler_ == nullptr) canvasScaler_ = GetGameObject().GetComponentInParent<::ui::CanvasScaler>(true);
    return canvasScaler_;
}

engine::Vector2 FTUEDialogPanel::ScreenSize() const {
    if (auto* canvas = GetGameObject().GetComponentInParent<::ui::Canvas>(true)) return canvas->ScreenSize();
    return {0.0f, 0.0f};
}

float FTUEDialogPanel::GetReferenceSizeToScreenSizeRatio() const {
    const ::ui::CanvasScaler* scaler = CanvasScalerOf();
    const engine::Vector2 screen = ScreenSize();
    // Guards the divisions below. The fallback of 1 makes AdjustFocusMaskScaleToScreenRatio return
    // the scale unchanged.
    if (scaler == nullptr || screen.x <= 0.0f || screen.y <= 0.0f || scaler->referenceResolution.y <= 0.0f) return 1.0f;
    const engine::Vector2 reference = scaler->referenceResolution;
    // For a 1080 x 1920 reference, a 1080 x 2400 screen gives 0.5625 / 0.45 = 1.25, and a 1536 x
    // 2048 screen gives 0.5625 / 0.75 = 0.75.
    return (reference.x / reference.y) / (screen.x / screen.y);
}

float FTUEDialogPanel::AdjustFocusMaskScaleToScreenRatio(float scale) const {
    const float ratio = GetReferenceSizeToScreenSizeRatio();
    // A scale of 0.2 stays 0.2 at ratio 1.25 and shrinks to 0.15 at ratio 0.75.
    return ratio > 1.0f ? scale : ratio * scale;
}

void FTUEDialogPanel::SetFocusMask(float scale, float x, float y) {
    // SetContinue shows this label again, so a dialog that wants both must call it after the mask
    // is set.
    SetObjectActive(continueText, false);
    SetObjectActive(backgroundWithMask, true);
    const float target = AdjustFocusMaskScaleToScreenRatio(scale);
    // Two running tweens would both write the image's alpha, so the earlier one has to end first.
    maskTween_.Kill();
    if (backgroundWithMask != nullptr && tween::TweenManager::HasCurrent()) {
        ::ui::Image* image = backgroundWithMask;
        // Starts from the alpha the image has now, so a second call resizes an open hole instead
        // of reopening it. The setters hold a bare image pointer; the link to the panel's token
        // stops them when the panel goes.
        maskTween_ = tween::TweenManager::Current()
                         .To<float>([image] { return image->Color().a; },
                                    [image](float alpha) {
                                        engine::Color c = image->Color();
                                        c.a = alpha;
                                        image->SetColor(c);
                                    },
                                    target, maskTweenDuration)
                         .SetEase(maskEase)
                         .SetLink(Token());
    } else if (backgroundWithMask != nullptr) {
        // With no tween manager the hole takes its final size at once.
        engine::Color c = backgroundWithMask->Color();
        c.a = target;
        backgroundWithMask->SetColor(c);
    }
    MoveFocusMask(x, y);
}

void FTUEDialogPanel::MoveFocusMask(float x, float y) {
    maskCenter_ = render::Vector4{x, y, 0.0f, 0.0f};
    SetMaterialVector(CenterProperty, maskCenter_);
}

void FTUEDialogPanel::ShowArrow(float focusMaskScale, float x, float y, float arrowAngle, float arrowOffset) {
    if (pointingArrow == nullptr) return;
    const float r = GetReferenceSizeToScreenSizeRatio();
    const ::ui::CanvasScaler* scaler = CanvasScalerOf();
    const engine::Vector2 res = scaler != nullptr ? scaler->referenceResolution : engine::Vector2{0.0f, 0.0f};
    // fx and fy stretch the reference resolution to the canvas's real extent. For 1080 x 1920,
    // ratio 1.25 gives 1080 x 2400 and ratio 0.75 gives 1440 x 1920, so that a viewport point
    // times this extent is a canvas position.
    const float fx = r > 1.0f ? 1.0f : 1.0f / r;
    const float fy = std::max(r, 1.0f);
    engine::Vector2 p{x * res.x * fx, y * res.y * fy};
    // The up direction turned by the angle about the axis into the screen.
    const float radians = arrowAngle * 3.14159265358979f / 180.0f;
    // Angle 0 gives (0, 1), straight up; 90 gives (-1, 0), to the left.
    const engine::Vector2 up{-std::sin(radians), std::cos(radians)};
    // Measured in canvas widths: at width 1080, an adjusted scale of 0.1 and an offset of 0.05
    // give 1080 * (0.4 + 0.05) = 486.
    const float distance = res.x * fx * (AdjustFocusMaskScaleToScreenRatio(focusMaskScale) * 4.0f + arrowOffset);
    p = engine::Vector2{p.x + up.x * distance, p.y + up.y * distance};
    pointingArrow->GetGameObject().SetActive(true);
    pointingArrow->GetTransform().SetLocalRotation(engine::Quaternion::AngleAxisZ(arrowAngle));
    pointingArrow->SetAnchoredPosition(p);
}

void FTUEDialogPanel::SetMaterialVector(const char* name, render::Vector4 value) {
    if (backgroundWithMask == nullptr || backgroundWithMask->Material() == nullptr) return;
    // Changes a copy, so that other images sharing the material keep their values. The copy starts
    // from the current material, which carries over the shade colour set in Awake.
    auto material = std::make_shared<render::Material>(*backgroundWithMask->Material());
    material->Values().SetVector(render::Shader::PropertyToID(name), value);
    backgroundWithMask->SetMaterial(std::move(material));
}

void FTUEDialogPanel::SetMaterialColor(const char* name, engine::Color value) {
    if (backgroundWithMask == nullptr || backgroundWithMask->Material() == nullptr) return;
    auto material = std::make_shared<render::Material>(*backgroundWithMask->Material());
    material->Values().SetColor(render::Shader::PropertyToID(name), value);
    backgroundWithMask->SetMaterial(std::move(material));
}

}  // namespace kq::qb::ftue
