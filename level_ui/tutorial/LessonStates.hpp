#pragma once
// The lesson states of the first levels. A dialog-then-popup lesson shows its dialog (closed by
// the next touch anywhere) when its dialog step is on, then its popup (closed by its button) when
// its popup step is on, and follows Finished when the popup goes (at once without one). A
// popup-only lesson shows its popup whatever the steps say: its module decides.
#include <optional>
#include <utility>

#include "level_ui/tutorial/BaseFTUEState.hpp"

namespace kq::qb::ftue::states {

struct Lesson {
    std::optional<FtueStepId> dialogStep;  // none: a popup-only lesson
    FtueStepId popupStep;
    const char* contentTemplate;
    int popupIndex = 0;
};

class LessonState : public BaseFTUEState {
public:
    template <class... Services>
    explicit LessonState(const Lesson& lesson, Services&&... services)
        : BaseFTUEState(std::forward<Services>(services)...), lesson_(lesson) {}

    void Enter() override;
    const Lesson& GetLesson() const { return lesson_; }

private:
    void ShowLessonPopup();

    Lesson lesson_;
};

// One lesson's state class: the lesson's table row as constants.
#define QB_FTUE_LESSON_STATE(Name, DialogStep, PopupStep, Template, PopupIndex)                                   \
    class Name final : public LessonState {                                                                       \
    public:                                                                                                      \
        static constexpr const char* ContentTemplate = Template;                                                 \
        static inline const Lesson kLesson{DialogStep, PopupStep, Template, PopupIndex};                          \
        template <class... Services>                                                                             \
        explicit Name(Services&&... services) : LessonState(kLesson, std::forward<Services>(services)...) {}    \
    }

QB_FTUE_LESSON_STATE(AimingState, FtueStepId::ftue_lvl_0001_bs_dialog_01, FtueStepId::ftue_lvl_0001_bs_popup_01, "FTUEPopupContentAim", 0);
QB_FTUE_LESSON_STATE(BouncingState, FtueStepId::ftue_lvl_0002_bs_dialog_01, FtueStepId::ftue_lvl_0002_bs_popup_01, "FTUEPopupContentBounce", 0);
QB_FTUE_LESSON_STATE(SwappingPopupState, FtueStepId::ftue_lvl_0003_bs_dialog_01, FtueStepId::ftue_lvl_0003_bs_popup_01, "FTUEPopupContentSwap", 0);
QB_FTUE_LESSON_STATE(RescueGamemodeState, FtueStepId::ftue_lvl_0004_bs_dialog_01, FtueStepId::ftue_lvl_0004_bs_popup_01, "FTUEPopupContentGMCritter", 0);
QB_FTUE_LESSON_STATE(ChargebarState, FtueStepId::ftue_lvl_0005_bs_dialog_01, FtueStepId::ftue_lvl_0005_bs_popup_01, "FTUEPopupContentGrulkPowerCharge", 0);
QB_FTUE_LESSON_STATE(EscortGamemodeState, FtueStepId::ftue_lvl_0010_bs_dialog_01, FtueStepId::ftue_lvl_0010_bs_popup_01, "FTUEPopupContentGMEscort", 0);
QB_FTUE_LESSON_STATE(StaticBlockerState, FtueStepId::ftue_lvl_0011_bs_dialog_01, FtueStepId::ftue_lvl_0011_bs_popup_01, "FTUEPopupContentHazardStaticBlocker", 0);
QB_FTUE_LESSON_STATE(Grulkpower2State, std::nullopt, FtueStepId::ftue_lvl_0015_bs_popup_01, "FTUEPopupContentGrulkPowerSpawnHorizontalLine", 0);
QB_FTUE_LESSON_STATE(TimeAttackGamemodeState, std::nullopt, FtueStepId::ftue_lvl_0016_bs_popup_01, "FTUEPopupContentGMTimeAttack", 0);
QB_FTUE_LESSON_STATE(GrulkPowerState, std::nullopt, FtueStepId::ftue_lvl_0005_bs_popup_02, "FTUEPopupContentGrulkPowerSpawnDiamond", 1);

#undef QB_FTUE_LESSON_STATE

}  // namespace kq::qb::ftue::states
