/*
 * Switches a navigation bar item between locked and unlocked and fits the Shop tooltip to its
 * text. View pointers are optional, and a missing one is skipped. In the Shop item the lock and
 * the offer state meet in Refresh, so a change to isActive shows only once Refresh runs.
 */
#include "ui/hud/MetaHudBottomNavBarItemView.hpp"

namespace qb::ui::metagame {

void MetaHudBottomNavBarItemView::SetLock(bool locked) {
    if (lockPanel != nullptr) {
        // Unlocking doesn't hide the panel here; it only sets off the panel's animation.
        if (locked) lockPanel->SetActive(true);
        else lockPanel->PlayUnlockAnimation();
    }
    if (button != nullptr) button->interactable = !locked;
    if (lockDisabledContainer != nullptr) lockDisabledContainer->SetActive(!locked);
}

void MetaHudBottomNavBarItemView::Show() {
    for (auto* transition : transitions)
        if (transition != nullptr) transition->Show(nullptr);
}

void MetaHudBottomNavBarItemView::Hide() {
    for (auto* transition : transitions)
        if (transition != nullptr) transition->Hide(nullptr);
}

void MetaHudTooltipView::SetText(const std::string& text) {
    if (label != nullptr) label->SetText(text);
    Rebuild();
}

void MetaHudTooltipView::SetActive(bool active) {
    GetGameObject().SetActive(active);
    Rebuild();
}

void MetaHudTooltipView::Rebuild() {
    auto* rect = GetGameObject().GetComponent<::ui::RectTransform>();
    if (rect == nullptr || label == nullptr) return;
    const auto size = rect->SizeDelta();
    // Only the width follows the text: a label 120 wide with textBorders 10 gives 140, and the
    // height stays.
    rect->SetSizeDelta({label->PreferredSize().x + 2.0f * textBorders, size.y});
}

void MetaHudBottomNavBarShopView::SetLock(bool locked) {
    MetaHudBottomNavBarItemView::SetLock(locked);
    // Stored before Refresh, which reads it.
    isLocked = locked;
    Refresh();
}

void MetaHudBottomNavBarShopView::SetupTooltip(const std::string& text) {
    if (tooltip != nullptr) tooltip->SetText(text);
}

void MetaHudBottomNavBarShopView::Refresh() {
    const bool shown = !isLocked && isActive;
    if (goldHighlight != nullptr) goldHighlight->SetActive(shown);
    if (tooltip != nullptr) tooltip->SetActive(shown);
}

}  // namespace qb::ui::metagame
