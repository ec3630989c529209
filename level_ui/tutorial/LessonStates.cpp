#include "level_ui/tutorial/LessonStates.hpp"

namespace kq::qb::ftue::states {

void LessonState::Enter() {
    BaseFTUEState::Enter();
    if (!lesson_.dialogStep) {
        ShowLessonPopup();
        return;
    }
    if (!IsStepEnabled(*lesson_.dialogStep)) {
        ShowLessonPopup();
        return;
    }
    ShowDialog(0, Guard([this] { ShowLessonPopup(); }), false, true);
}

void LessonState::ShowLessonPopup() {
    // The dialog-then-popup lessons skip a switched-off popup; popup-only lessons always show it.
    if (lesson_.dialogStep && !IsStepEnabled(lesson_.popupStep)) {
        FollowFinished();
        return;
    }
    ShowPopup(lesson_.contentTemplate, lesson_.popupIndex, Guard([this] { FollowFinished(); }), false);
}

}  // namespace kq::qb::ftue::states
