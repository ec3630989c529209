#include "ui/metagame/MetaHudBottomNavBarView.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/ui/Canvas.hpp"

namespace qb::ui::metagame {

void MetaHudBottomNavBarView::Setup(std::vector<::ui::Button*> items, ::ui::RectTransform* highlight, float itemWidth) {
    navBarItems_.clear();
    for (auto* item : items) navBarItems_.emplace_back(item);
    highlight_ = engine::ObjectRef<::ui::RectTransform>(highlight);
    bottomNavBarItemWidth_ = itemWidth;
}

void MetaHudBottomNavBarView::UpdateHighlight(int index, bool) {
    if (index < 0 || index >= static_cast<int>(navBarItems_.size())) return;
    currentHighlightIndex_ = index;
    if (auto* highlight = highlight_.Get()) {
        const auto position = highlight->AnchoredPosition();
        highlight->SetAnchoredPosition({bottomNavBarItemWidth_ * static_cast<float>(index), position.y});
    }
}

void MetaHudBottomNavBarView::LockButton(int index, bool state) {
    auto* button = GetButton(index);
    if (button == nullptr) return;
    button->interactable = !state;
    // The dim goes on a group of the button's own (kept once added; a tutorial step that lets the
    // button alone take touches works on the same group and gives its values back).
    auto* group = button->GetGameObject().GetComponent<::ui::CanvasGroup>();
    if (group == nullptr) {
        if (!state) return;
        group = &button->GetGameObject().AddComponent<::ui::CanvasGroup>();
    }
    group->alpha = state ? kLockedAlpha : 1.0f;
}

::ui::Button* MetaHudBottomNavBarView::GetButton(int index) const {
    if (index < 0 || index >= static_cast<int>(navBarItems_.size())) return nullptr;
    return navBarItems_[static_cast<size_t>(index)].Get();
}

}  // namespace qb::ui::metagame
