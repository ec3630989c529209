/*
 * Adapters that let the sequence states work against small interfaces while the real objects do
 * the job. The screen and environment adapters hold references and forward their calls, so those
 * objects must outlive them. The chapter bar adapter goes through an ObjectRef and checks it on
 * each use, dropping the call when nothing is there.
 */
#pragma once
// The sequences' view of the real main screen, metagame world and chapter bar.
#include "ui/hud/ChapterProgressView.hpp"
#include "ui/metagame/MetagameCanvasController.hpp"
#include "ui/metagame/environment/EnvironmentManager.hpp"
#include "ui/sequences/ChapterUnlockStates.hpp"
#include "ui/sequences/SequenceViews.hpp"

namespace qb::ui::sequences {

class MetagameScreenAccess final : public IMetagameScreen {
public:
    // Must match the controller class name in the storyboard data exactly, as IsRewardScreen
    // compares the two as text.
    static constexpr const char* RewardScreenClass = "KQ.QB.UI.RewardCanvasController";
    explicit MetagameScreenAccess(metagame::MetagameCanvasController& screen) : screen_(screen) {}
    void SetHUDInteractable(bool interactable) override { screen_.SetHUDInteractable(interactable); }
    void HideUI(bool instantly) override { screen_.HideUI(instantly); }
    void HideTopUI(bool instantly) override { screen_.HideTopUI(instantly); }
    void ShowUI() override { screen_.ShowUI(); }
    // Hands out the screen itself as its base canvas controller, for callers that need the canvas
    // and not this interface.
    framework::BaseCanvasController& Canvas() override { return screen_; }
    // By the class its storyboard screen names.
    bool IsRewardScreen(const storyboard::CanvasController& destination) const override;
    void OpenDailyBonus(std::function<void()> onFinishSequence) override;

private:
    metagame::MetagameCanvasController& screen_;
};

// The chapter platform of the world's chapter part; nothing while the world has none.
class EnvironmentChapterAccess final : public IChapterEnvironment {
public:
    explicit EnvironmentChapterAccess(metagame::EnvironmentManager& environment) : environment_(environment) {}
    metagame::IChapterPlatformView* ChapterPlatformView() override;
    void TriggerChapterUnlockTransition(int level) override;

private:
    metagame::EnvironmentManager& environment_;
};

class ChapterProgressViewAccess final : public IChapterProgressView {
public:
    explicit ChapterProgressViewAccess(metagame::ChapterProgressView& view) : view_(&view) {}
    // Reports the type of the wrapped view, not of this adapter, so code that looks at the type
    // sees ChapterProgressView.
    std::type_index KeptType() const override { return std::type_index(typeid(metagame::ChapterProgressView)); }
    void UpdateView(kq::qb::bubbleshooter::GrulkCharacter character, int collected, int toOpen) override {
        if (auto* view = view_.Get()) view->UpdateView(character, collected, toOpen);
    }
    void TriggerChapterUnlockedAnimation() override {
        if (auto* view = view_.Get()) view->TriggerChapterUnlockedAnimation();
    }

private:
    // Does not promise a live view: Get may return null, so each use tests the result first.
    engine::ObjectRef<metagame::ChapterProgressView> view_;
};

}  // namespace qb::ui::sequences
