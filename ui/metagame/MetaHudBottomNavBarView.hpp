#pragma once
// The main screen's bottom navigation bar: one button per panel, in panel-index order, and the
// highlight that marks the focused one (it jumps to the item; there is no animated move).
#include <vector>

#include "platform/engine/ObjectRef.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"

namespace qb::ui::metagame {

class MetaHudBottomNavBarView {
public:
    void Setup(std::vector<::ui::Button*> items, ::ui::RectTransform* highlight, float itemWidth);
    const std::vector<engine::ObjectRef<::ui::Button>>& NavBarItems() const { return navBarItems_; }
    // instantly is accepted for the callers' sake; the highlight always jumps.
    void UpdateHighlight(int index, bool instantly);
    // How opaque a locked button is drawn: dimmed, so that it looks locked and not just dead.
    static constexpr float kLockedAlpha = 0.35f;
    // A locked button takes no touch and is drawn dimmed; unlocked, it is drawn as before.
    void LockButton(int index, bool state);
    ::ui::Button* GetButton(int index) const;
    int CurrentHighlightIndex() const { return currentHighlightIndex_; }

private:
    std::vector<engine::ObjectRef<::ui::Button>> navBarItems_;
    engine::ObjectRef<::ui::RectTransform> highlight_;
    float bottomNavBarItemWidth_ = 0.0f;
    int currentHighlightIndex_ = 0;
};

}  // namespace qb::ui::metagame
