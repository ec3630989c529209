#pragma once
// The tutorial dialog's box: its message, the "continue" hint, the dark background with a round
// hole that opens over what the player should touch, and an arrow pointing at the hole. The mask
// image's material draws the screen shaded with "_Color" except a circle around "_Center"
// (viewport coordinates) whose radius is the image colour's alpha.
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/render/MaterialPropertyBlock.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Tween.hpp"

namespace ui {
class CanvasScaler;
class Image;
class Label;
class RectTransform;
}  // namespace ui

namespace kq::qb::ftue {

class FTUEDialogPanel : public engine::Component {
public:
    enum class Alignment { Center = 0, Bottom = 1, Top = 2 };

    ::ui::Label* messageText = nullptr;
    ::ui::Label* continueText = nullptr;
    ::ui::Image* backgroundWithMask = nullptr;
    ::ui::RectTransform* dialogAnchor = nullptr;
    engine::Color backgroundColor{0.0f, 0.0f, 0.0f, 0.7f};
    tween::Ease maskEase = tween::Ease::OutQuad;
    float maskTweenDuration = 0.5f;
    ::ui::RectTransform* pointingArrow = nullptr;

    // The mask material's property names.
    static constexpr const char* CenterProperty = "_Center";
    static constexpr const char* ColorProperty = "_Color";

    void SetMessage(const std::string& text);
    // Also shows the continue label.
    void SetContinue(const std::string& text);
    // Places the dialog box: Center (0.5, 0.5) on (0.5, 0.5), Top (0.5, 1.7) on (0.5, 1), Bottom
    // (0.5, 0) on (0.5, 0); any other value changes nothing.
    void SetAlignment(Alignment alignment);

    // (reference width / reference height) / (screen width / screen height); 1 without a scaler.
    float GetReferenceSizeToScreenSizeRatio() const;
    // The scale itself when the ratio is above 1 (a screen narrower than the reference), else
    // scaled by the ratio.
    float AdjustFocusMaskScaleToScreenRatio(float scale) const;
    // Hides the continue label, shows the mask and opens the hole at viewport point (x, y) from
    // nothing to the adjusted scale over maskTweenDuration.
    void SetFocusMask(float scale, float x, float y);
    // Moves the open hole to viewport point (x, y); its size and tween are left as they are.
    void MoveFocusMask(float x, float y);
    // Shows the arrow rotated by arrowAngle degrees (about the axis into the screen), moved from
    // the hole's centre along its rotated up direction; at angle 0 it stands above the hole.
    void ShowArrow(float focusMaskScale, float x, float y, float arrowAngle, float arrowOffset);

    // The hole's centre as the material reads it (x, y, 0, 0).
    render::Vector4 MaskCenter() const { return maskCenter_; }

protected:
    void Awake() override;

private:
    ::ui::CanvasScaler* CanvasScalerOf() const;
    engine::Vector2 ScreenSize() const;
    void SetMaterialVector(const char* name, render::Vector4 value);
    void SetMaterialColor(const char* name, engine::Color value);

    mutable ::ui::CanvasScaler* canvasScaler_ = nullptr;
    render::Vector4 maskCenter_{};
    tween::Tween maskTween_;  // linked to the panel: it ends with it
};

}  // namespace kq::qb::ftue
