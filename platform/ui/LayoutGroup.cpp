/*
 * Arranges child rectangles in rows, columns or grids and fits a rectangle to its content.
 * RunLayoutGroups walks the tree from the leaves up; on each object the fitter sets the size
 * first, then the group places the children. Row and column groups keep the size each child has,
 * while the grid imposes its cell size. Sizes are read from the rectangles as they stand, so the
 * order of the walk matters.
 */
#include "platform/ui/LayoutGroup.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RectTransform.hpp"

namespace ui {
using engine::Vector2;

namespace {

// Keeps the order of the children, which is the order of the layout. Inactive children and those
// without a RectTransform take no place, not even their spacing.
std::vector<RectTransform*> ActiveChildren(const RectTransform& self) {
    std::vector<RectTransform*> out;
    for (const auto& child : self.GetGameObject().Children()) {
        if (!child->ActiveSelf()) continue;
        if (RectTransform* r = child->GetComponent<RectTransform>()) out.push_back(r);
    }
    return out;
}

// Puts a child's upper left corner at (x, -y) from the parent's upper left, at the size.
void PlaceTopLeft(RectTransform& child, float x, float y, Vector2 size) {
    const Vector2 corner{0.0f, 1.0f};
    // Local y points up, so distances down become negative: x 10, y 20 and size 100 x 50 give
    // corners (10, -70) and (110, -20).
    const Vector2 lo{x, -y - size.y}, hi{x + size.x, -y};
    // Offsets are relative to the anchors, so the anchors are settled first. Values that already
    // match are not written again.
    if (child.AnchorMin() != corner) child.SetAnchorMin(corner);
    if (child.AnchorMax() != corner) child.SetAnchorMax(corner);
    if (child.OffsetMin() != lo) child.SetOffsetMin(lo);
    if (child.OffsetMax() != hi) child.SetOffsetMax(hi);
}

// A child's size as a group sees it: its rectangle in the parent's current rectangle.
Vector2 SizeOf(const RectTransform& child) { return child.GetRect().Size(); }

}  // namespace

void HorizontalLayoutGroup::Arrange(RectTransform& self) {
    float x = paddingLeft;
    for (RectTransform* child : ActiveChildren(self)) {
        // Must be read before the placing, which replaces the anchors the current size may depend
        // on.
        const Vector2 size = SizeOf(*child);
        PlaceTopLeft(*child, x, paddingTop, size);
        // With padding 10, spacing 5 and a first child 100 wide, the second starts at 115.
        x += size.x + spacing;
    }
}

Vector2 HorizontalLayoutGroup::PreferredSize(const RectTransform& self) const {
    float w = 0.0f, h = 0.0f;
    const auto children = ActiveChildren(self);
    for (const RectTransform* child : children) {
        const Vector2 size = SizeOf(*child);
        w += size.x;
        h = std::max(h, size.y);
    }
    // Spacing lies only between children: widths of 100 and 50 with spacing 5 make 155 before the
    // padding. The test also keeps an empty list from wrapping the unsigned subtraction.
    if (children.size() > 1) w += spacing * static_cast<float>(children.size() - 1);
    return {w + paddingLeft + paddingRight, h + paddingTop + paddingBottom};
}

void VerticalLayoutGroup::Arrange(RectTransform& self) {
    float y = paddingTop;
    for (RectTransform* child : ActiveChildren(self)) {
        const Vector2 size = SizeOf(*child);
        PlaceTopLeft(*child, paddingLeft, y, size);
        y += size.y + spacing;
    }
}

Vector2 VerticalLayoutGroup::PreferredSize(const RectTransform& self) const {
    float w = 0.0f, h = 0.0f;
    const auto children = ActiveChildren(self);
    for (const RectTransform* child : children) {
        const Vector2 size = SizeOf(*child);
        h += size.y;
        w = std::max(w, size.x);
    }
    if (children.size() > 1) h += spacing * static_cast<float>(children.size() - 1);
    return {w + paddingLeft + paddingRight, h + paddingTop + paddingBottom};
}

int GridLayoutGroup::ColumnsFor(float width) const {
    if (columns > 0) return columns;
    const float inner = width - paddingLeft - paddingRight;
    // n cells need only n - 1 gaps, hence the extra spacing on the inner width: 300 inside, cells
    // of 96 and gaps of 6 give 306 / 102 = 3. The small addition keeps an exact fit from rounding
    // down to 2, and the minimum of 1 keeps the divisions by the column count valid.
    return std::max(1, static_cast<int>(std::floor((inner + cellSpacing.x) / (cellSize.x + cellSpacing.x) + 1e-4f)));
}

void GridLayoutGroup::Arrange(RectTransform& self) {
    const int cols = ColumnsFor(self.GetRect().width);
    int i = 0;
    for (RectTransform* child : ActiveChildren(self)) {
        // Fills row by row: with 3 columns the child at index 4 lands in column 1 of row 1.
        const int col = i % cols, row = i / cols;
        PlaceTopLeft(*child, paddingLeft + static_cast<float>(col) * (cellSize.x + cellSpacing.x),
                     paddingTop + static_cast<float>(row) * (cellSize.y + cellSpacing.y), cellSize);
        ++i;
    }
}

Vector2 GridLayoutGroup::PreferredSize(const RectTransform& self) const {
    const int n = static_cast<int>(ActiveChildren(self).size());
    const int cols = ColumnsFor(self.GetRect().width);
    const int usedCols = std::min(n, cols);
    // Rounds up: 7 children in 3 columns take (7 + 2) / 3 = 3 rows. With fewer children than
    // columns, only the columns in use count towards the width.
    const int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    const float w = usedCols == 0 ? 0.0f : static_cast<float>(usedCols) * cellSize.x + static_cast<float>(usedCols - 1) * cellSpacing.x;
    const float h = rows == 0 ? 0.0f : static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * cellSpacing.y;
    return {w + paddingLeft + paddingRight, h + paddingTop + paddingBottom};
}

void ContentSizeFitter::Fit(RectTransform& self) {
    Vector2 preferred;
    // An enabled group decides before a label on the same object; with neither there is nothing to
    // fit.
    if (const LayoutGroup* group = GetGameObject().GetComponent<LayoutGroup>(); group != nullptr && group->Enabled()) {
        preferred = group->PreferredSize(self);
    } else if (const Label* label = GetGameObject().GetComponent<Label>()) {
        preferred = label->PreferredSize();
    } else {
        return;
    }
    // The preferred size is the rectangle's own size: the size beyond the anchors' span is what changes.
    const Vector2 current = self.GetRect().Size();
    Vector2 delta = self.SizeDelta();
    // Adding the difference works for stretched anchors too: in a parent 400 wide, a delta of -20
    // means width 380, and a preferred 200 gives -200, which leaves 200.
    if (horizontalFit == FitMode::PreferredSize) delta.x += preferred.x - current.x;
    if (verticalFit == FitMode::PreferredSize) delta.y += preferred.y - current.y;
    // Differences within a thousandth are left alone, so rounding does not cause a write on each
    // run.
    if (std::fabs(delta.x - self.SizeDelta().x) > 1e-3f || std::fabs(delta.y - self.SizeDelta().y) > 1e-3f) self.SetSizeDelta(delta);
}

void RunLayoutGroups(engine::GameObject& root) {
    if (!root.ActiveSelf()) return;
    // Children come first, so that a parent measures them after their own fitting. An object
    // without a RectTransform still passes the walk on to its children.
    for (const auto& child : root.Children()) RunLayoutGroups(*child);
    RectTransform* self = root.GetComponent<RectTransform>();
    if (self == nullptr) return;
    LayoutGroup* group = root.GetComponent<LayoutGroup>();
    ContentSizeFitter* fitter = root.GetComponent<ContentSizeFitter>();
    if (group == nullptr && fitter == nullptr) return;
    // Fitting comes before arranging because a grid derives its columns from the width the fitter
    // may just have changed.
    if (fitter != nullptr && fitter->Enabled()) fitter->Fit(*self);
    if (group != nullptr && group->Enabled()) group->Arrange(*self);
}

}  // namespace ui
