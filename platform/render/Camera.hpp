#pragma once
// A camera looking along its transform's forward (z) axis, orthographic by default. An
// orthographic view is OrthographicSize world units from the centre to the top edge; a
// perspective view opens by FieldOfView degrees vertically. Either is as wide as the aspect of
// its pixel size (the device's screen by default). Screen points are pixels from the lower
// left corner; their z is the distance in front of the camera.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Rect.hpp"

namespace render {

// How transparent sprites are ordered for drawing.
enum class TransparencySortMode { Default = 0, Perspective = 1, Orthographic = 2, CustomAxis = 3 };
QB_ENUM_NAMES(TransparencySortMode, Default, Perspective, Orthographic, CustomAxis)

// What a camera does to its target before it draws.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
QB_ENUM_NAMES(CameraClearFlags, Skybox, SolidColor, Depth, Nothing)

class Camera;
class RenderTexture;
class PostEffectPass;

// A camera's post effect: runs after the camera has drawn, over what it drew.
class IPostEffect {
public:
    virtual ~IPostEffect() = default;
    virtual void OnRenderImage(Camera& camera, PostEffectPass& pass) = 0;
};

class Camera : public engine::Component {
public:
    Camera();

    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    // Vertical opening of a perspective view, in degrees.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float distance) { nearClipPlane_ = distance; }
    float FarClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float distance) { farClipPlane_ = distance; }

    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    void SetPixelSize(int width, int height);
    float Aspect() const;
    engine::Rect PixelRect() const { return {0.0f, 0.0f, static_cast<float>(pixelWidth_), static_cast<float>(pixelHeight_)}; }

    engine::Vector3 WorldToScreenPoint(engine::Vector3 world) const;
    engine::Vector3 ScreenToWorldPoint(engine::Vector3 screen) const;
    // Fractions of the view: (0, 0) lower left, (1, 1) upper right.
    engine::Vector3 WorldToViewportPoint(engine::Vector3 world) const;

    TransparencySortMode GetTransparencySortMode() const { return sortMode_; }
    void SetTransparencySortMode(TransparencySortMode mode) { sortMode_ = mode; }
    // The axis along which CustomAxis sorts.
    engine::Vector3 TransparencySortAxis() const { return sortAxis_; }
    void SetTransparencySortAxis(engine::Vector3 axis) { sortAxis_ = axis; }

    // The layers it draws, one bit per layer; everything by default.
    int CullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    bool Draws(int layer) const { return layer >= 0 && layer < 32 && (cullingMask_ & (1 << layer)) != 0; }
    // Cameras draw in ascending depth (equal depths in the order they were enabled).
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    CameraClearFlags ClearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    engine::Color BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(engine::Color color) { backgroundColor_ = color; }
    // Where it draws instead of the frame; null: the frame.
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture_ = std::move(texture); }

    // Post effects run in the order added, after the camera's renderers; not owned.
    void AddPostEffect(IPostEffect& effect);
    void RemovePostEffect(IPostEffect& effect);
    const std::vector<IPostEffect*>& PostEffects() const { return postEffects_; }
    // Runs right before the camera draws (objects that follow a camera place themselves here).
    using PreDrawHook = std::function<void(Camera&)>;
    int AddPreDrawHook(PreDrawHook hook);
    void RemovePreDrawHook(int id);
    void RunPreDrawHooks();
    // Runs right after the camera has drawn (its post effects included).
    int AddPostDrawHook(PreDrawHook hook);
    void RemovePostDrawHook(int id);
    void RunPostDrawHooks();

    // Draws this camera once now, enabled or not, into its target texture (or the frame), through
    // the frame renderer that exists; false when there is none (nothing is drawn). Captures of the
    // screen beneath a popup use it.
    bool Render();
    // The drawing path Render goes through: the frame renderer made last sets itself and clears
    // itself when it ends (a clear by another owner does nothing).
    using ImmediateRenderer = std::function<void(Camera&)>;
    static void SetImmediateRenderer(const void* owner, ImmediateRenderer renderer);
    static void ClearImmediateRenderer(const void* owner);

    // The first enabled camera on an active object, in the order they were enabled; or null.
    static Camera* Main();
    // Every enabled camera on an active object, in the order they were enabled.
    static std::vector<Camera*> AllCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // World units from the centre of the view to its top edge at a distance in front.
    float HalfHeightAt(float distance) const;

    bool orthographic_ = true;
    float fieldOfView_ = 60.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    float orthographicSize_ = 5.0f;
    int pixelWidth_;
    int pixelHeight_;
    TransparencySortMode sortMode_ = TransparencySortMode::Default;
    engine::Vector3 sortAxis_{0.0f, 0.0f, 1.0f};
    int cullingMask_ = -1;
    float depth_ = 0.0f;
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    engine::Color backgroundColor_{0.0f, 0.0f, 0.0f, 1.0f};
    std::shared_ptr<RenderTexture> targetTexture_;
    std::vector<IPostEffect*> postEffects_;
    std::vector<std::pair<int, PreDrawHook>> preDrawHooks_;
    std::vector<std::pair<int, PreDrawHook>> postDrawHooks_;
    int nextHook_ = 1;
};

}  // namespace render
