#pragma once
// Layout groups place their active children one after another (horizontal, vertical) or in a
// grid, inside the padding, children keeping their own size (a grid gives each its cell size);
// a content-size fitter sets its rectangle's width and/or height to the preferred size of the
// group or label on its object. Both run in the canvas's layout pass, children first, and touch
// a rectangle only when its place or size actually changes.
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"

namespace engine {
class GameObject;
}

namespace ui {

class RectTransform;

class LayoutGroup : public engine::Component {
public:
    float paddingLeft = 0.0f, paddingRight = 0.0f, paddingTop = 0.0f, paddingBottom = 0.0f;
    float spacing = 0.0f;
    // Places the children in the group's rectangle.
    virtual void Arrange(RectTransform& self) = 0;
    // The size the children need, padding included.
    virtual engine::Vector2 PreferredSize(const RectTransform& self) const = 0;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    void Arrange(RectTransform& self) override;
    engine::Vector2 PreferredSize(const RectTransform& self) const override;
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    void Arrange(RectTransform& self) override;
    engine::Vector2 PreferredSize(const RectTransform& self) const override;
};

// Cells of cellSize left to right, then top to bottom; a row holds `columns` cells (0: as many as
// the width takes, at least one).
class GridLayoutGroup : public LayoutGroup {
public:
    engine::Vector2 cellSize{100.0f, 100.0f};
    engine::Vector2 cellSpacing{0.0f, 0.0f};
    int columns = 0;
    int ColumnsFor(float width) const;
    void Arrange(RectTransform& self) override;
    engine::Vector2 PreferredSize(const RectTransform& self) const override;
};

class ContentSizeFitter : public engine::Component {
public:
    enum class FitMode { Unconstrained = 0, PreferredSize = 1 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void Fit(RectTransform& self);
};

// Runs the groups and fitters of the tree, children first.
void RunLayoutGroups(engine::GameObject& root);

}  // namespace ui
