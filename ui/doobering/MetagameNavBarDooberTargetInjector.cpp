/*
 * Start climbs to the parent canvas controller, picks one navigation-bar item and reports the
 * DooberTarget found below it through the callback; a missing link in that chain ends the search
 * silently.
 */
#include "ui/doobering/MetagameNavBarDooberTargetInjector.hpp"

#include <algorithm>

#include "ui/metagame/MetagameCanvasController.hpp"

namespace qb::ui::doobering {

void MetagameNavBarDooberTargetInjector::Start() {
    metagameCanvasController_ = GetGameObject().GetComponentInParent<metagame::MetagameCanvasController>(true);
    if (metagameCanvasController_ == nullptr) return;
    const auto& items = metagameCanvasController_->BottomNavBar().NavBarItems();
    if (items.empty()) return;
    // With five items, 7 becomes 4 and -2 becomes 0; the empty check above keeps the upper bound
    // from being -1.
    const int index = std::clamp(SelectedButtonNumber, 0, static_cast<int>(items.size()) - 1);
    const auto* item = items[static_cast<std::size_t>(index)].Get();
    if (item == nullptr) return;
    DooberTarget* target = item->GetGameObject().GetComponentInChildren<DooberTarget>(true);
    if (target != nullptr && onDooberTargetAvailable) onDooberTargetAvailable(*target);
}

}  // namespace qb::ui::doobering
