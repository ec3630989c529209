#pragma once
// Small layout and display components: a slider whose fill fades in with its value, a
// rectangle that moves or resizes out of the screen's unsafe borders, a checker that reports
// when a rectangle enters or leaves a camera's view, a saturation flasher driving graphics
// through their colours, and the options of a render texture.
#include <functional>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Material.hpp"
#include "platform/ui/Event.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"

namespace qb::ui::framework {

// The fill's alpha for a value: 0 up to the display threshold, then value / full-opacity value,
// 1 above it.
class SliderFadeIn : public engine::Component {
public:
    float valueForFullOpacity = 0.15f;
    float minDisplayThreshold = 0.05f;
    void SetTargets(::ui::Slider* slider, ::ui::Graphic* fill);
    float AlphaFor(float value) const;

protected:
    void Awake() override;

private:
    void Apply(float value);
    engine::ObjectRef<::ui::Slider> slider_;
    engine::ObjectRef<::ui::Graphic> fill_;
};

enum class SafeAreaMode { Move = 0, ResizeStretched = 1 };
enum class SafeAreaSide { None = 0, Top = 1, Bottom = 2, Left = 3, Right = 4 };

// Once on creation: the safe area's insets in the reference units of the canvas scaler above
// (none without one) move the rectangle's anchored position, or pull in its stretched offsets.
// Top uses the top inset and Bottom the bottom inset.
class SafeAreaUiAdjust : public engine::Component {
public:
    SafeAreaMode mode = SafeAreaMode::Move;
    SafeAreaSide side = SafeAreaSide::None;
    float amount = 1.0f;

    struct Insets {
        float left = 0, bottom = 0, right = 0, top = 0;
    };
    // The insets for the device's safe area in the scaler's reference units.
    Insets ReferenceInsets() const;
    void Adjust();

protected:
    void Awake() override { Adjust(); }
};

// Every frame with a camera: whether any of the rectangle's four world corners lies in the
// camera's view; reported on the first check and whenever it changes.
class RectTransformVisibilityChecker : public engine::Component {
public:
    ::ui::Event<bool> onVisibilityChanged;
    render::Camera* Camera() const { return camera_.Get(); }
    void SetCamera(render::Camera* camera) { camera_ = engine::ObjectRef<render::Camera>(camera); }
    void Check();

protected:
    void Update() override { Check(); }

private:
    engine::ObjectRef<render::Camera> camera_;
    bool isInitialized_ = false;
    bool previousVisibility_ = false;
};

// Drives the graphics below it through their colours: red = saturation, green = value * 0.5,
// blue = white, alpha kept; images take the image material and raw images the raw-image one
// ("UiSaturation" program).
class ValueSaturation : public engine::Component {
public:
    float value = 1.0f;
    float saturation = 1.0f;
    float white = 0.0f;
    render::MaterialHandle imageMaterial;
    render::MaterialHandle rawImageMaterial;

    // Without an image material: logs "Material reference missing" and drives nothing.
    void Setup();
    const std::vector<engine::ObjectRef<::ui::Graphic>>& Targets() const { return targets_; }
    void Apply();

protected:
    void Update() override { Apply(); }

private:
    std::vector<engine::ObjectRef<::ui::Graphic>> targets_;
};

enum class RenderTextureAntiAliasing { None = 1, Samples2 = 2, Samples4 = 4, Samples8 = 8 };
enum class RenderTextureOptionsDepthBuffer { NoDepthBuffer = 0, AtLeast16BitsDepthWithoutStencil = 16, AtLeast24BitsDepthWithStencil = 24 };

struct RenderTextureOptions {
    int format = 0;  // 32-bit ARGB
    RenderTextureAntiAliasing antiAliasing = RenderTextureAntiAliasing::Samples2;
    int wrapMode = 1;    // clamp
    int filterMode = 0;  // point
    RenderTextureOptionsDepthBuffer depthBuffer = RenderTextureOptionsDepthBuffer::AtLeast16BitsDepthWithoutStencil;
    int Format() const { return format; }
    RenderTextureAntiAliasing AntiAliasing() const { return antiAliasing; }
    int WrapMode() const { return wrapMode; }
    int FilterMode() const { return filterMode; }
    RenderTextureOptionsDepthBuffer DepthBuffer() const { return depthBuffer; }
};

}  // namespace qb::ui::framework
