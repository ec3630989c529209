/*
 * Keeps a badge's count and redraws its container and label when that count changes.
 */
#include "ui/notifications/NotificationBadge.hpp"

#include <string>

#include "platform/engine/Log.hpp"

namespace qb::ui::notifications {

void NotificationBadge::SetCount(int value) {
    // An equal value skips the redraw, so changing `hidden` alone shows only at the next different
    // count.
    if (value == count_) return;
    count_ = value;
    UpdateView();
}

void NotificationBadge::UpdateView() {
    if (container != nullptr) container->SetActive(count_ > 0 && !hidden);
    if (counter != nullptr) counter->SetText(count_ < 2 ? "!" : std::to_string(count_));
    if (count_ < 0) engine::Log::Warning(NegativeWarning);
}

}  // namespace qb::ui::notifications
