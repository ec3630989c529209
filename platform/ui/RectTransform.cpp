/*
 * Works out a rectangle's size and pivot place from anchors, offsets and the parent's rectangle,
 * and writes the place to the transform. Setters move their own transform at once and leave the
 * dirty mark set; descendants catch up in the layout pass, which walks down from LayoutTree and
 * clears the marks. Sizes are computed on demand up the parent chain, while the pass hands each
 * child the rectangle it has just stored.
 */
#include "platform/ui/RectTransform.hpp"

#include "platform/engine/GameObject.hpp"

namespace ui {
using engine::Vector2;
using engine::Vector3;

void RectTransform::SetAnchorMin(Vector2 v) {
    anchorMin_ = v;
    dirty_ = true;
    Refresh();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    anchorMax_ = v;
    dirty_ = true;
    Refresh();
}
void RectTransform::SetOffsetMin(Vector2 v) {
    offsetMin_ = v;
    dirty_ = true;
    Refresh();
}
void RectTransform::SetOffsetMax(Vector2 v) {
    offsetMax_ = v;
    dirty_ = true;
    Refresh();
}
void RectTransform::SetPivot(Vector2 v) {
    pivot_ = v;
    dirty_ = true;
    Refresh();
}

void RectTransform::SetSizeDelta(Vector2 size) {
    // Keeps the pivot where it is.
    const Vector2 change = size - SizeDelta();
    // The change is shared out by the pivot. Widening by 40 with pivot 0.25 moves the left edge by
    // -10 and the right by 30, and the pivot point stays put.
    offsetMin_ = offsetMin_ - Vector2{change.x * pivot_.x, change.y * pivot_.y};
    offsetMax_ = offsetMax_ + Vector2{change.x * (1.0f - pivot_.x), change.y * (1.0f - pivot_.y)};
    dirty_ = true;
    Refresh();
}

Vector2 RectTransform::AnchoredPosition() const {
    return {offsetMin_.x + (offsetMax_.x - offsetMin_.x) * pivot_.x,
            offsetMin_.y + (offsetMax_.y - offsetMin_.y) * pivot_.y};
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    const Vector2 delta = position - AnchoredPosition();
    // Both offsets move by the same amount, which leaves the size alone.
    offsetMin_ += delta;
    offsetMax_ += delta;
    dirty_ = true;
    Refresh();
}

// Looks at the direct parent only: an object without a rectangle in between cuts the chain, and
// the rectangle below it counts as having no parent.
RectTransform* RectTransform::ParentRect() const {
    engine::GameObject* parent = GetGameObject().ParentObject();
    return parent == nullptr ? nullptr : parent->GetComponent<RectTransform>();
}

// Reads the current anchors and offsets all the way up, not the rectangle stored by the last pass,
// so it is right even before layout has run.
engine::Rect RectTransform::GetRect() const {
    Vector2 size = SizeDelta();
    if (const RectTransform* parent = ParentRect()) {
        const engine::Rect p = parent->GetRect();
        size += Vector2{(anchorMax_.x - anchorMin_.x) * p.width, (anchorMax_.y - anchorMin_.y) * p.height};
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::Refresh() const {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) return;
    Place(parent->GetRect());
}

// Works in the parent's local space. With a parent from -100 to 100, anchors 0 and 1 and offsets
// 10 and -10, the edges are -90 and 90, and pivot 0.5 puts the transform at 0. The depth is
// carried over unchanged.
void RectTransform::Place(const engine::Rect& p) const {
    const float minX = p.x + anchorMin_.x * p.width + offsetMin_.x;
    const float maxX = p.x + anchorMax_.x * p.width + offsetMax_.x;
    const float minY = p.y + anchorMin_.y * p.height + offsetMin_.y;
    const float maxY = p.y + anchorMax_.y * p.height + offsetMax_.y;
    engine::Transform& transform = GetTransform();
    const float z = transform.LocalPosition().z;
    transform.SetLocalPosition({minX + (maxX - minX) * pivot_.x, minY + (maxY - minY) * pivot_.y, z});
}

int RectTransform::LayoutTree(bool parentChanged) {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) return LayoutNode(GetGameObject(), nullptr, parentChanged);
    const engine::Rect p = parent->GetRect();
    return LayoutNode(GetGameObject(), &p, parentChanged);
}

int RectTransform::LayoutNode(engine::GameObject& object, const engine::Rect* parentRect, bool parentChanged) {
    int placed = 0;
    const bool changed = dirty_ || parentChanged;
    if (changed) {
        if (parentRect != nullptr) Place(*parentRect);
        // Must match GetRect; it is repeated here with the rectangle passed in, which spares a
        // climb through the ancestors at each node.
        const Vector2 size = parentRect == nullptr
                                 ? SizeDelta()
                                 : SizeDelta() + Vector2{(anchorMax_.x - anchorMin_.x) * parentRect->width,
                                                         (anchorMax_.y - anchorMin_.y) * parentRect->height};
        const engine::Rect rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
        parentChanged = rect != laidOut_;  // children sit in the parent's local space: only its size matters
        laidOut_ = rect;
        dirty_ = false;
        ++placed;
    } else {
        parentChanged = false;
    }
    // Children are visited even when nothing changed here, since one of them may be dirty itself.
    // A child without a rectangle is skipped together with what lies below it.
    for (const auto& child : object.Children()) {
        if (RectTransform* r = child->GetComponent<RectTransform>()) placed += r->LayoutNode(*child, &laidOut_, parentChanged);
    }
    return placed;
}

// Places each ancestor's transform as well as this one. It also marks them dirty, so the next
// layout pass places them again.
void RectTransform::RefreshChain() const {
    if (const RectTransform* parent = ParentRect()) parent->RefreshChain();
    dirty_ = true;
    Refresh();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    // The corners go through the transforms, which may be out of date until a layout pass if an
    // ancestor's size has changed.
    RefreshChain();
    const engine::Rect r = GetRect();
    const engine::Transform& t = GetTransform();
    return {t.TransformPoint({r.XMin(), r.YMin(), 0.0f}), t.TransformPoint({r.XMin(), r.YMax(), 0.0f}),
            t.TransformPoint({r.XMax(), r.YMax(), 0.0f}), t.TransformPoint({r.XMax(), r.YMin(), 0.0f})};
}

}  // namespace ui
