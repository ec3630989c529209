#pragma once
// What the return-sequence states drive: the main screen, the Village panel and its views, the
// chapter overview, the character renderer, the daily bonus, and the event panel's views. Narrow
// interfaces, so that the real panels and views (and fixtures in tests) can stand behind them.
#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "foundation/GrulkAnimationParameters.hpp"
#include "foundation/GrulkCharacter.hpp"
#include "ui/framework/BaseCanvasController.hpp"

namespace engine {
class Transform;
}

namespace ui {
class Button;
}

namespace qb::ui::sequences {

// The main screen: its HUD and its screen events.
class IMetagameScreen {
public:
    static constexpr const char* TRANSITION_DAILY_BONUS = "Metagame->DailyBonus";
    virtual ~IMetagameScreen() = default;
    virtual void SetHUDInteractable(bool interactable) = 0;
    virtual void HideUI(bool instantly) = 0;
    virtual void HideTopUI(bool instantly) = 0;
    virtual void ShowUI() = 0;
    // The screen whose prepare-for-transition and did-appear events the waiting states follow.
    virtual framework::BaseCanvasController& Canvas() = 0;
    // Whether the screen an edge goes to is the reward chest screen.
    virtual bool IsRewardScreen(const storyboard::CanvasController& destination) const = 0;
    // Performs "Metagame->DailyBonus" and starts the daily bonus presentation on the new screen;
    // onFinishSequence runs when the presentation has finished.
    virtual void OpenDailyBonus(std::function<void()> onFinishSequence) = 0;
};

// The chapter overview screen as the unlock sequence sees it.
class IChapterOverview {
public:
    virtual ~IChapterOverview() = default;
    // Plays the unlock animation of the chapter of CurrentLevel once the overview is shown.
    virtual void ChapterJustGotUnlocked() = 0;
    virtual framework::BaseCanvasController& Canvas() = 0;
};

// A UI image showing a character's model.
class IGrulk3DRenderer {
public:
    virtual ~IGrulk3DRenderer() = default;
    virtual void Spawn(kq::qb::bubbleshooter::GrulkCharacter character,
                       kq::qb::bubbleshooter::GrulkAnimationParameters stateTrigger) = 0;
    virtual engine::Transform& RendererTransform() = 0;
    // Fires the animator trigger named after the value (EnterFTUE, ExitFTUE, ...) on the shown
    // character.
    virtual void SetAnimationTrigger(kq::qb::bubbleshooter::GrulkAnimationParameters parameter) = 0;
};

// The Village panel as its sequences see it.
class IVillageCanvas {
public:
    virtual ~IVillageCanvas() = default;
    // The panel's own elements and its chapter progress view.
    virtual void HideUI(bool instantly) = 0;
    virtual void ShowUI() = 0;
    // Performs "Metagame->ChaptersOverview" on the main screen and hands the overview to
    // onConfigure before it is shown; false (nothing opened) when the panel has no parent screen or
    // the overview cannot open.
    virtual bool OpenChaptersOverview(std::function<void(IChapterOverview&)> onConfigure) = 0;
    // Instantiates the template under the panel with a reset transform; null when it has no renderer.
    virtual IGrulk3DRenderer* InstantiateRenderer(const std::string& templateName) = 0;
};

// A view whose shown state the object data storage keeps: the class the storage names in its
// NoGameObjectDataFoundSignal when it has nothing stored for the view.
class IKeptView {
public:
    virtual ~IKeptView() = default;
    virtual std::type_index KeptType() const { return std::type_index(typeid(*this)); }
};

// The chapter character's sticker bar.
class IChapterProgressView : public virtual IKeptView {
public:
    virtual void UpdateView(kq::qb::bubbleshooter::GrulkCharacter character, int stickersCollected, int stickersToOpen) = 0;
    // Shows the bar again after the HUD was hidden.
    virtual void TriggerChapterUnlockedAnimation() = 0;
};

// The Village play button.
class IPlayButtonView : public virtual IKeptView {
public:
    // The level number shown, kept across scene loads.
    virtual int LevelNumber() const = 0;
    virtual void SetLevelNumber(int level) = 0;
    // The bump animation; the label switches to level during it.
    virtual void PlayLevelUpdateAnimation(int level) = 0;
    // The button that opens the pregame screen, or null while the view has none.
    virtual ::ui::Button* GetButton() const { return nullptr; }
};

// The Village level chest button.
class ILevelRewardView : public virtual IKeptView {
public:
    // The level shown on a locked chest, kept across scene loads.
    virtual int ChestLevel() const = 0;
    virtual void SetChestLevel(int level) = 0;
    virtual void SetLevelChestActive(bool active) = 0;
    virtual void UnlockChest(bool unlock) = 0;
    // The button that opens the unlocked chest, or null while the view has none.
    virtual ::ui::Button* GetButton() const { return nullptr; }
};

// What the star chest shows: the balance against the stars that open it.
struct StarRewardViewData {
    int Stars = 0;
    int StarsToOpen = 0;
    bool operator==(const StarRewardViewData&) const = default;
};

// The Village star chest.
class IStarRewardView : public virtual IKeptView {
public:
    // Shows the balance at once (immediate) or counting up.
    virtual void UpdateView(int totalStarsBalance, int amountNeededForUnlock, bool immediate) = 0;
    // One star per star gained since the shown value, then onFinished.
    virtual void AnimateStars(int totalStarsBalance, int amountNeededForUnlock, std::function<void()> onStarArrived,
                              std::function<void()> onFinished) = 0;
    virtual const StarRewardViewData& ViewData() const = 0;
};

// The event panel's views (each animates, then calls back).
class IEventPlayButton {
public:
    virtual ~IEventPlayButton() = default;
    // Bumps to the event's next level number when it shows a lower one, else sets it at once.
    virtual void Animate(std::function<void()> onAnimationFinished) = 0;
};
class IEventRewardProgress {
public:
    virtual ~IEventRewardProgress() = default;
    // Hides the reward progress bar (the collect button takes its place).
    virtual void Hide() = 0;
};
class IEventStarReward {
public:
    virtual ~IEventStarReward() = default;
    // Animates the event star chest to the star balance.
    virtual void Animate(std::function<void()> onFinishAnimate) = 0;
};
class IEventCollectButton {
public:
    virtual ~IEventCollectButton() = default;
    // Shows the collect button with its reward animation.
    virtual void Animate(std::function<void()> onFinishAnimate) = 0;
};

// The collection event the Challenges panel shows, as its sequences read it.
class ISequenceCollectionEvent {
public:
    virtual ~ISequenceCollectionEvent() = default;
    // The first unclaimed reward step, or -1.
    virtual int CurrentRewardIndex() const = 0;
    virtual int CollectiblesCount() const = 0;
    // The price of each reward step, in order.
    virtual std::vector<int> RewardPrices() const = 0;
    virtual bool HasReachedFunnelEnd() const = 0;
};

}  // namespace qb::ui::sequences
