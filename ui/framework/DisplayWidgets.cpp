/*
 * Implements the display components, which share no state with each other. The slider fade reacts
 * to value changes, the safe-area adjustment runs once on waking, and the visibility checker and
 * the saturation driver work on each update. The saturation driver needs Setup before its updates
 * have any graphics to colour.
 */
#include "ui/framework/DisplayWidgets.hpp"

#include "platform/engine/Device.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/ui/Canvas.hpp"

namespace qb::ui::framework {

void SliderFadeIn::SetTargets(::ui::Slider* slider, ::ui::Graphic* fill) {
    slider_ = engine::ObjectRef<::ui::Slider>(slider);
    fill_ = engine::ObjectRef<::ui::Graphic>(fill);
}

float SliderFadeIn::AlphaFor(float v) const {
    if (v <= minDisplayThreshold) return 0.0f;
    if (v > valueForFullOpacity) return 1.0f;
    // With the default limits 0.05 and 0.15, a value of 0.05 gives 0, 0.06 gives 0.4 and 0.15
    // gives 1, so the fill appears at about a third of full opacity just past the threshold.
    return v / valueForFullOpacity;
}

void SliderFadeIn::Awake() {
    if (slider_.Get() == nullptr) slider_ = engine::ObjectRef<::ui::Slider>(GetGameObject().GetComponent<::ui::Slider>());
    ::ui::Slider* slider = slider_.Get();
    if (slider == nullptr || fill_.Get() == nullptr) return;
    // The listener holds a checked reference rather than this, because the slider may outlive the
    // component.
    slider->onValueChanged.AddListener([self = Ref<SliderFadeIn>()](float v) {
        if (SliderFadeIn* fade = self.Get()) fade->Apply(v);
    });
    // The event reports later changes; the starting value has to be applied by hand.
    Apply(slider->Value());
}

void SliderFadeIn::Apply(float value) {
    ::ui::Graphic* fill = fill_.Get();
    if (fill == nullptr) return;
    engine::Color c = fill->Color();
    c.a = AlphaFor(value);
    fill->SetColor(c);
}

SafeAreaUiAdjust::Insets SafeAreaUiAdjust::ReferenceInsets() const {
    const ::ui::CanvasScaler* scaler = GetGameObject().GetComponentInParent<::ui::CanvasScaler>(true);
    if (scaler == nullptr) return {};
    const engine::DeviceFacts& facts = engine::Device::Facts();
    const float w = static_cast<float>(facts.ScreenWidth), h = static_cast<float>(facts.ScreenHeight);
    if (w <= 0.0f || h <= 0.0f) return {};
    const engine::Rect safe = engine::Device::SafeArea();
    const engine::Vector2 ref = scaler->referenceResolution;
    // Pixels become a share of the screen, then reference units: on a screen 2000 wide with a
    // reference width of 1000, a safe area starting at x = 100 gives a left inset of 100 / 2000 *
    // 1000 = 50.
    return {safe.XMin() / w * ref.x, safe.YMin() / h * ref.y, (w - safe.XMax()) / w * ref.x, (h - safe.YMax()) / h * ref.y};
}

void SafeAreaUiAdjust::Adjust() {
    ::ui::RectTransform* rect = GetGameObject().GetComponent<::ui::RectTransform>();
    if (rect == nullptr || side == SafeAreaSide::None) return;
    const Insets in = ReferenceInsets();
    if (mode == SafeAreaMode::Move) {
        engine::Vector2 p = rect->AnchoredPosition();
        // Insets push inwards, so left and bottom add while right and top subtract. The shift is
        // relative to the current position, so a second Adjust would move the rectangle again.
        switch (side) {
            case SafeAreaSide::Left: p.x += in.left * amount; break;
            case SafeAreaSide::Right: p.x -= in.right * amount; break;
            case SafeAreaSide::Top: p.y -= in.top * amount; break;
            case SafeAreaSide::Bottom: p.y += in.bottom * amount; break;
            case SafeAreaSide::None: break;
        }
        rect->SetAnchoredPosition(p);
    } else {
        engine::Vector2 lo = rect->OffsetMin(), hi = rect->OffsetMax();
        switch (side) {
            case SafeAreaSide::Left: lo.x += in.left * amount; break;
            case SafeAreaSide::Right: hi.x -= in.right * amount; break;
            case SafeAreaSide::Bottom: lo.y += in.bottom * amount; break;
            case SafeAreaSide::Top: hi.y -= in.top * amount; break;
            case SafeAreaSide::None: break;
        }
        rect->SetOffsetMin(lo);
        rect->SetOffsetMax(hi);
    }
    rect->Refresh();
}

void RectTransformVisibilityChecker::Check() {
    const render::Camera* camera = camera_.Get();
    const ::ui::RectTransform* rect = GetGameObject().GetComponent<::ui::RectTransform>();
    if (camera == nullptr || rect == nullptr) return;
    bool visible = false;
    const engine::Rect view = camera->PixelRect();
    for (const engine::Vector3& corner : rect->GetWorldCorners()) {
        const engine::Vector3 p = camera->WorldToScreenPoint(corner);
        // A corner behind the camera has a negative z and can still project inside the view, so
        // depth is tested as well.
        if (p.z >= 0.0f && view.Contains({p.x, p.y})) visible = true;
    }
    // The first check reports even a hidden rectangle, which would otherwise equal the initial
    // false.
    if (!isInitialized_ || visible != previousVisibility_) onVisibilityChanged.Invoke(visible);
    isInitialized_ = true;
    previousVisibility_ = visible;
}

void ValueSaturation::Setup() {
    if (!imageMaterial) {
        engine::Log::Error("Material reference missing");
        return;
    }
    // Clearing first lets Setup run again after children change without listing a graphic twice.
    targets_.clear();
    for (::ui::Graphic* g : GetGameObject().GetComponentsInChildren<::ui::Graphic>(true)) {
        if (dynamic_cast<::ui::Image*>(g) != nullptr) {
            g->SetMaterial(imageMaterial);
        } else if (dynamic_cast<::ui::RawImage*>(g) != nullptr) {
            if (rawImageMaterial) g->SetMaterial(rawImageMaterial);
        }
        // Graphics that are neither kind of image keep their material but are still coloured by
        // Apply.
        targets_.emplace_back(g);
    }
}

void ValueSaturation::Apply() {
    for (auto& ref : targets_) {
        ::ui::Graphic* g = ref.Get();
        if (g == nullptr) continue;
        g->SetColor({saturation, value * 0.5f, white, g->Color().a});
    }
}

}  // namespace qb::ui::framework
