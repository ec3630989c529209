#pragma once
// The rectangle of a UI object inside its parent's rectangle: anchors (fractions of the parent's
// rectangle) and offsets (distances from the anchors) give its corners; the pivot is the point
// the object's transform sits on. It keeps the transform's local x and y at the pivot's place in
// the parent's rectangle. A rectangle without a parent rectangle has the size of its offsets and
// stays where its transform is.
#include <array>

#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Rect.hpp"

namespace engine {
class GameObject;
}

namespace ui {

class RectTransform : public engine::Component {
public:
    engine::Vector2 AnchorMin() const { return anchorMin_; }
    engine::Vector2 AnchorMax() const { return anchorMax_; }
    engine::Vector2 OffsetMin() const { return offsetMin_; }
    engine::Vector2 OffsetMax() const { return offsetMax_; }
    engine::Vector2 Pivot() const { return pivot_; }
    void SetAnchorMin(engine::Vector2 v);
    void SetAnchorMax(engine::Vector2 v);
    void SetOffsetMin(engine::Vector2 v);
    void SetOffsetMax(engine::Vector2 v);
    void SetPivot(engine::Vector2 v);
    // The size beyond the anchors' span (offsetMax - offsetMin).
    engine::Vector2 SizeDelta() const { return offsetMax_ - offsetMin_; }
    void SetSizeDelta(engine::Vector2 size);
    // The pivot relative to the anchors' reference point; setting it moves both offsets.
    engine::Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(engine::Vector2 position);

    // The rectangle in the object's own local space (the pivot at the origin).
    engine::Rect GetRect() const;
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<engine::Vector3, 4> GetWorldCorners() const;
    // The rectangle of the parent object, or null.
    RectTransform* ParentRect() const;
    // Places the transform from the parent's rectangle (after the parent's own size changed).
    void Refresh() const;

    // Changed since the last layout pass.
    bool IsDirty() const { return dirty_; }
    void SetDirty() { dirty_ = true; }
    // The layout pass over this rectangle and those below it: a rectangle that changed, or whose
    // parent's rectangle changed, is placed again; the others are left as they are. Says how many
    // were placed.
    int LayoutTree(bool parentChanged = false);

private:
    void RefreshChain() const;
    void Place(const engine::Rect& parentRect) const;
    int LayoutNode(engine::GameObject& object, const engine::Rect* parentRect, bool parentChanged);

    mutable bool dirty_ = true;
    engine::Rect laidOut_{};

    engine::Vector2 anchorMin_{0.5f, 0.5f};
    engine::Vector2 anchorMax_{0.5f, 0.5f};
    engine::Vector2 offsetMin_{-50.0f, -50.0f};
    engine::Vector2 offsetMax_{50.0f, 50.0f};
    engine::Vector2 pivot_{0.5f, 0.5f};
};

}  // namespace ui
