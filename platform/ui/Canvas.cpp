/*
 * Keeps a list of the enabled canvases and lays out and draws those that are roots; a nested
 * canvas places and draws nothing itself, as its objects belong to its root's walk. Layout fits
 * the rectangle and transform to the screen or camera, and the point conversions rely on that
 * placement. DrawUi runs Layout first, then DrawNode walks the tree, passing alpha and the clip
 * rectangle down. Layout divides pixels by the scale factor to get canvas units, and the transform
 * multiplies them back.
 */
#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/Device.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/RectTransform.hpp"

namespace ui {
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

// Kept in the order of enabling, so a canvas switched off and on again moves to the end and comes
// first among equal sorting orders in TopFirst.
std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// The search starts at the parent, since one that began at the canvas's own object could find the
// canvas itself.
bool IsRoot(const Canvas& canvas) {
    const engine::GameObject* parent = canvas.GetGameObject().ParentObject();
    return parent == nullptr || parent->GetComponentInParent<Canvas>() == nullptr;
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.XMin(), b.XMin()), y0 = std::max(a.YMin(), b.YMin());
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    // Rectangles that don't meet get a size of 0, not a negative one: x from 0 to 10 and from 20
    // to 30 gives x0 20, x1 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

float CanvasScaler::ScaleFor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // Mixing logarithms lets doubling and halving cancel out. With a reference of 800 x 600, a
    // 1600 x 300 screen has logs 1 and -1; a match of 0.5 gives 0 and a scale of 1, where
    // averaging the ratios 2 and 0.5 would give 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

GroupState GroupsAbove(const engine::GameObject& object) {
    GroupState state;
    for (const engine::GameObject* o = &object; o != nullptr; o = o->ParentObject()) {
        const CanvasGroup* group = o->GetComponent<CanvasGroup>();
        if (group == nullptr || !group->Enabled()) continue;
        state.interactable = state.interactable && group->interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
        // Checked after this group's own flags are mixed in, so a group that ignores its parents
        // still counts itself.
        if (group->ignoreParentGroups) break;
    }
    return state;
}

void Canvas::OnEnable() {
    if (GetGameObject().GetComponent<RectTransform>() == nullptr) GetGameObject().AddComponent<RectTransform>();
    auto& all = EnabledCanvases();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
    render::UiLayers::Add(*this);
}

void Canvas::OnDisable() {
    std::erase(EnabledCanvases(), this);
    render::UiLayers::Remove(*this);
}

std::vector<Canvas*> Canvas::TopFirst() {
    std::vector<Canvas*> roots;
    TopFirst(roots);
    return roots;
}

void Canvas::TopFirst(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : EnabledCanvases()) {
        if (IsRoot(*c)) out.push_back(c);
    }
    // Descending sorting order, the later added first among equals: an insertion sort of the
    // reversed list (stable, and unlike std::stable_sort it needs no buffer).
    std::reverse(out.begin(), out.end());
    for (std::size_t i = 1; i < out.size(); ++i) {
        Canvas* canvas = out[i];
        std::size_t j = i;
        // The strict comparison leaves equal orders in place: A 0, B 5, C 0 in order of adding are
        // reversed to C, B, A and sorted to B, C, A.
        for (; j > 0 && out[j - 1]->sortingOrder < canvas->sortingOrder; --j) out[j] = out[j - 1];
        out[j] = canvas;
    }
}

void Canvas::LayoutAll() {
    static std::vector<Canvas*> roots;  // main thread only; kept so that a frame allocates nothing
    TopFirst(roots);
    for (Canvas* c : roots) c->Layout();
}

Vector2 Canvas::ScreenSize() const {
    if (const render::Camera* camera = UsesCamera() ? camera_.Get() : nullptr) {
        return {static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight())};
    }
    const engine::DeviceFacts& facts = engine::Device::Facts();
    return {static_cast<float>(facts.ScreenWidth), static_cast<float>(facts.ScreenHeight)};
}

float Canvas::ScaleFactor() const {
    const CanvasScaler* scaler = GetGameObject().GetComponent<CanvasScaler>();
    if (scaler == nullptr || !scaler->Enabled()) return 1.0f;
    return scaler->ScaleFor(ScreenSize());
}

int Canvas::Layout() {
    RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    if (rect == nullptr) return 0;
    const Vector2 screen = ScreenSize();
    const float scale = ScaleFactor();
    // Half the screen in canvas units: 1600 x 1200 pixels at a scale of 2 gives 400 x 300, so the
    // rectangle runs from -400 to 400 and from -300 to 300.
    const Vector2 half = screen * (0.5f / scale);
    if (!IsRoot(*this)) return 0;
    if (rect->OffsetMin() != half * -1.0f || rect->OffsetMax() != half || rect->Pivot() != Vector2{0.5f, 0.5f} ||
        rect->AnchorMin() != rect->AnchorMax()) {
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetOffsetMin(half * -1.0f);
        rect->SetOffsetMax(half);
    }
    engine::Transform& t = GetTransform();
    if (UsesCamera()) {
        const render::Camera& camera = *camera_.Get();
        const Vector3 centre = camera.ScreenToWorldPoint({screen.x * 0.5f, screen.y * 0.5f, planeDistance});
        const Vector3 right = camera.ScreenToWorldPoint({screen.x * 0.5f + 1.0f, screen.y * 0.5f, planeDistance});
        // The world size of one pixel at planeDistance, measured between two neighbouring pixels
        // instead of worked out from the camera's projection. Multiplied by scale, it makes one
        // canvas unit cover scale pixels.
        const float unitsPerPixel = (right - centre).Magnitude();
        t.SetPositionAndRotation(centre, camera.GetTransform().Rotation());
        t.SetLocalScale({unitsPerPixel * scale, unitsPerPixel * scale, unitsPerPixel * scale});
    } else {
        // In overlay mode world x and y are screen pixels, which is why ScreenToWorld and
        // WorldToScreen pass them through unchanged.
        t.SetPositionAndRotation({screen.x * 0.5f, screen.y * 0.5f, 0.0f}, engine::Quaternion::Identity());
        t.SetLocalScale({scale, scale, 1.0f});
    }
    RunLayoutGroups(GetGameObject());
    return rect->LayoutTree();
}

Vector3 Canvas::ScreenToWorld(Vector2 screen) const {
    if (UsesCamera()) return camera_.Get()->ScreenToWorldPoint({screen.x, screen.y, planeDistance});
    return {screen.x, screen.y, 0.0f};
}

Vector2 Canvas::WorldToScreen(Vector3 world) const {
    if (UsesCamera()) {
        const Vector3 p = camera_.Get()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    return {world.x, world.y};
}

Vector2 Canvas::ScreenToLocal(const RectTransform& rect, Vector2 screen) const {
    const Vector3 local = rect.GetTransform().InverseTransformPoint(ScreenToWorld(screen));
    return {local.x, local.y};
}

Rect Canvas::ScreenRectOf(const RectTransform& rect) const {
    const Rect r = rect.GetRect();
    const engine::Transform& t = rect.GetTransform();
    // A turned rectangle can have its extremes at any corner, so all four are projected. The
    // result is the upright box around them: a square of 10 pixels turned by 45 degrees gives
    // about 14.1 each way.
    const Vector2 corners[4] = {WorldToScreen(t.TransformPoint({r.XMin(), r.YMin(), 0.0f})),
                                WorldToScreen(t.TransformPoint({r.XMax(), r.YMin(), 0.0f})),
                                WorldToScreen(t.TransformPoint({r.XMax(), r.YMax(), 0.0f})),
                                WorldToScreen(t.TransformPoint({r.XMin(), r.YMax(), 0.0f}))};
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void Canvas::DrawUi(render::UiPass& pass) {
    Layout();
    lastTriangles_ = 0;
    if (!IsRoot(*this)) return;
    drawScale_ = ScaleFactor();
    DrawNode(GetGameObject(), 1.0f, nullptr, pass);
}

void Canvas::DrawNode(engine::GameObject& object, float alpha, const Rect* clip, render::UiPass& pass) {
    if (!object.ActiveSelf()) return;
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group != nullptr && group->Enabled()) {
        // Under an alpha of 0.5, a group of 0.4 gives 0.2, or 0.4 when it ignores its parents.
        alpha = (group->ignoreParentGroups ? 1.0f : alpha) * group->alpha;
    }
    Rect clipped;
    const RectMask* mask = object.GetComponent<RectMask>();
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (mask != nullptr && mask->Enabled() && rect != nullptr) {
        clipped = ScreenRectOf(*rect);
        if (UsesCamera()) {
            // Camera pixels to output pixels (a camera drawing into a texture of another size).
            const Vector2 screen = ScreenSize();
            const float sx = static_cast<float>(pass.Width()) / screen.x, sy = static_cast<float>(pass.Height()) / screen.y;
            clipped = {clipped.x * sx, clipped.y * sy, clipped.width * sx, clipped.height * sy};
        }
        if (clip != nullptr) clipped = Intersect(clipped, *clip);
        // The pointer to this call's local stays valid for the whole subtree, because the children
        // are drawn before the call returns.
        clip = &clipped;
    }
    // At zero alpha the object's own graphics are skipped but its children are still visited,
    // since a group below that ignores its parents starts again from 1.
    if (alpha > 0.0f) {
        const GraphicContext context{alpha, drawScale_};
        object.ForEachComponent<Graphic>([&](Graphic& graphic) {
            if (!graphic.Enabled() || graphic.DrawsNothing()) return;
            geometries_.Reset();  // what is drawn is copied by the pass at once
            graphic.Fill(geometries_, context);
            const bool program = graphic.Material() != nullptr;
            for (std::size_t i = 0; i < geometries_.Count(); ++i) {
                render::Geometry& g = geometries_[i];
                if (program) render::Programs::Apply(graphic.Program(), render::PropertyLookup(nullptr, graphic.Material().get()), g);
                lastTriangles_ += static_cast<int>(g.indices.size() / 3);
                pass.Draw(g, graphic.Blend(), clip);
            }
        });
    }
    // Children come after the object's own graphics and so cover them; the event system's HitNode
    // searches in the opposite order.
    for (const auto& child : object.Children()) DrawNode(*child, alpha, clip, pass);
}

}  // namespace ui
