/*
 * Carries the sequences' requests to the real screen and world, and copes with a target that is
 * absent: a refused transition finishes at once, and a missing chapter controller yields null or
 * no action.
 */
#include "ui/sequences/MetagameSequenceAccess.hpp"

#include "platform/storyboard/Storyboard.hpp"
#include "ui/metagame/DailyBonusCanvasController.hpp"

namespace qb::ui::sequences {

// Compares the controller class named in the storyboard data, not the C++ type. A destination
// without a storyboard, or with a screen name the data lacks, counts as no reward screen.
bool MetagameScreenAccess::IsRewardScreen(const storyboard::CanvasController& destination) const {
    const storyboard::Storyboard* board = destination.GetStoryboard();
    if (board == nullptr) return false;
    const auto* screen = board->Data().FindScreen(destination.ScreenName());
    return screen != nullptr && screen->controller == RewardScreenClass;
}

void MetagameScreenAccess::OpenDailyBonus(std::function<void()> onFinishSequence) {
    const bool performed = screen_.PerformTransitionWithIdentifier<metagame::DailyBonusCanvasController>(
        TRANSITION_DAILY_BONUS,
        [onFinishSequence](metagame::DailyBonusCanvasController& bonus) { bonus.Initialize(onFinishSequence); });
    // A refused edge shows nothing to wait for.
    if (!performed && onFinishSequence) onFinishSequence();
}

metagame::IChapterPlatformView* EnvironmentChapterAccess::ChapterPlatformView() {
    // Asked for on each call and not stored, because the chapter part can be absent.
    auto* chapter = environment_.GetChapterSceneController();
    return chapter != nullptr ? chapter->ChapterPlatformView() : nullptr;
}

void EnvironmentChapterAccess::TriggerChapterUnlockTransition(int level) {
    if (auto* chapter = environment_.GetChapterSceneController()) chapter->TriggerChapterUnlockTransition(level);
}

}  // namespace qb::ui::sequences
