#pragma once
// A canvas: the root of a tree of interface objects (each with a RectTransform; sibling order is
// drawing order). An overlay canvas covers the screen and is drawn after every camera, one unit
// being ScaleFactor pixels with the origin at the lower left; a camera canvas stands at
// planeDistance in front of its camera, facing it and filling its view, and is drawn by that
// camera. Canvases draw in ascending sorting order. Once per frame, before it is drawn or hit,
// the layout pass places the rectangles that changed.
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/Rect.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/UiLayer.hpp"
#include "platform/ui/Graphic.hpp"

namespace ui {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

class Canvas : public engine::Component, public render::IUiLayer {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    float planeDistance = 100.0f;
    render::Camera* WorldCamera() const { return camera_.Get(); }
    void SetWorldCamera(render::Camera* camera) { camera_ = engine::ObjectRef<render::Camera>(camera); }

    // The screen the canvas covers in pixels: its camera's view, else the device's screen.
    engine::Vector2 ScreenSize() const;
    // Pixels per canvas unit (the scaler's, else 1).
    float ScaleFactor() const;
    // Places the canvas over the screen and runs the layout pass; says how many rectangles were placed.
    int Layout();
    // Whether it is drawn in camera mode with a camera (else as an overlay).
    bool UsesCamera() const { return renderMode == RenderMode::ScreenSpaceCamera && camera_.Get() != nullptr; }

    // A screen point as a world point on the canvas's plane, and back.
    engine::Vector3 ScreenToWorld(engine::Vector2 screen) const;
    engine::Vector2 WorldToScreen(engine::Vector3 world) const;
    // A screen point in the local space of a rectangle of the canvas.
    engine::Vector2 ScreenToLocal(const RectTransform& rect, engine::Vector2 screen) const;
    // The screen rectangle (pixels) around a rectangle of the canvas.
    engine::Rect ScreenRectOf(const RectTransform& rect) const;

    // The enabled root canvases, top first (descending sorting order; of equal orders the later added).
    static std::vector<Canvas*> TopFirst();
    // The same into a list the caller keeps (so a frame allocates nothing once it has grown).
    static void TopFirst(std::vector<Canvas*>& out);
    // Runs the layout pass of every enabled root canvas.
    static void LayoutAll();

    const render::Camera* LayerCamera() const override { return UsesCamera() ? camera_.Get() : nullptr; }
    int LayerOrder() const override { return sortingOrder; }
    void DrawUi(render::UiPass& pass) override;
    // Triangles drawn in the last DrawUi.
    int LastTriangles() const { return lastTriangles_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void DrawNode(engine::GameObject& object, float alpha, const engine::Rect* clip, render::UiPass& pass);

    engine::ObjectRef<render::Camera> camera_;
    GeometryList geometries_;
    int lastTriangles_ = 0;
    float drawScale_ = 1.0f;
};

// Sets the scale of the canvas on its object: constant pixels (scaleFactor), or scaled with the
// screen from a reference resolution, the logarithms of the width and height ratios mixed by
// match (0 width, 1 height).
class CanvasScaler : public engine::Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    engine::Vector2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;

    // Pixels per canvas unit on a screen of that size.
    float ScaleFor(engine::Vector2 screen) const;
};

// Fades, locks and hides from touches the objects below it: alpha multiplies down the tree
// (from this group alone when it ignores its parents' groups), a non-interactable group makes
// the controls below it non-interactable, and a group that does not block raycasts lets
// touches through.
class CanvasGroup : public engine::Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Clips what is drawn below it, and what can be touched there, to its rectangle.
class RectMask : public engine::Component {};

// The groups above an object (itself included) as touches and controls see them.
struct GroupState {
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupsAbove(const engine::GameObject& object);

}  // namespace ui
