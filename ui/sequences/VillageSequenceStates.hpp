#pragma once
// The village return-sequence states: the star chest, the level chest (update, the wait for the
// player to open a due chest, the flight of its rewards), the play button, the glitter-fever
// crown, the chapter progress and the daily bonus. The refreshing states subscribe at Setup and
// keep refreshing their view for the life of the scene, also when they never run.
#include <memory>

#include "backend/protocol/BackendConfigurations.hpp"
#include "foundation/backend/ICurrencyInventory.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "level/selection/IFunnelProgressProvider.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "ui/doobering/DooberSequenceConfiguration.hpp"
#include "ui/doobering/DooberingService.hpp"
#include "ui/metagame/IChaptersService.hpp"
#include "ui/metagame/IGlitterFeverOverlay.hpp"
#include "ui/metagame/IGrulksCollectionService.hpp"
#include "ui/metagame/IRewardChestService.hpp"
#include "ui/sequences/ReturnSequenceState.hpp"
#include "ui/sequences/SequenceInputLedger.hpp"
#include "ui/sequences/SequenceViews.hpp"

namespace qb::ui::framework {
class NoGameObjectDataFoundSignal;
}

namespace qb::ui::sequences {

using Progress = kq::qb::level::IFunnelProgressProvider;

// Star chest: the balance of ST against the stars that open the chest.
class StarChestUpdateState final : public DelayableSequenceState {
public:
    static constexpr unsigned CanvasStateParent = VillagePanel;
    StarChestUpdateState(kq::lib::configuration::ConfigsProvider& configsProvider,
                         kq::lib::backend::ICurrencyInventory& currencyInventory, di::SignalBus& signalBus,
                         const metagame::IRewardChestService& rewardChestService);
    ~StarChestUpdateState() override;
    StarChestUpdateState& Setup(IStarRewardView& starRewardView);
    // Shows the balance at once.
    void Refresh();

protected:
    void Act() override;

private:
    int StarsToOpen();

    kq::lib::configuration::ConfigsProvider& configsProvider_;
    kq::lib::backend::ICurrencyInventory& currencyInventory_;
    di::SignalBus& signalBus_;
    const metagame::IRewardChestService& rewardChestService_;
    IStarRewardView* view_ = nullptr;
};

// Level chest: hidden with no chest ahead, unlocked when it is due before the next level, else
// showing the level it opens at.
class LevelChestUpdateState final : public DelayableSequenceState {
public:
    static constexpr unsigned CanvasStateParent = VillagePanel;
    LevelChestUpdateState(di::SignalBus& signalBus, const Progress& playerProgress,
                          const metagame::IRewardChestService& rewardChestService);
    ~LevelChestUpdateState() override;
    LevelChestUpdateState& Setup(ILevelRewardView& levelRewardView);
    void Refresh();

protected:
    void Act() override {
        Refresh();
        Complete();
    }

private:
    di::SignalBus& signalBus_;
    const Progress& playerProgress_;
    const metagame::IRewardChestService& rewardChestService_;
    ILevelRewardView* view_ = nullptr;
};

// Waits for the player to open the unlocked level chest: the panel's buttons work again (gestures
// stay off) until the reward screen opens; then gestures come back until the main screen has
// appeared again. Leaving takes both back.
class LevelChestUnlockedState final : public DelayableSequenceState {
public:
    static constexpr unsigned CanvasStateParent = VillagePanel;
    explicit LevelChestUnlockedState(SequenceInputLedger& input) : input_(input) {}
    ~LevelChestUnlockedState() override { StopListening(); }
    LevelChestUnlockedState& Setup(IMetagameScreen& canvasController) {
        screen_ = &canvasController;
        return *this;
    }
    void Leave() override;

protected:
    void Act() override;

private:
    void StopListening();

    SequenceInputLedger& input_;
    IMetagameScreen* screen_ = nullptr;
    // The screen listened to; it may end before this state does.
    engine::ObjectRef<framework::BaseCanvasController> listened_;
    std::optional<uint32_t> transitionListener_;
    std::optional<uint32_t> appearListener_;
    bool uiGiven_ = false;
    bool gesturesGiven_ = false;
};

// Flies the rewards of the chest just opened to their HUD counters.
class LevelChestRewardsDooberingState final : public DelayableSequenceState {
public:
    static constexpr unsigned CanvasStateParent = VillagePanel;
    LevelChestRewardsDooberingState(doobering::DooberingService& dooberingService,
                                    doobering::DooberSequenceConfiguration sequence)
        : dooberingService_(dooberingService), sequence_(std::move(sequence)) {}

protected:
    void Act() override;

private:
    doobering::DooberingService& dooberingService_;
    doobering::DooberSequenceConfiguration sequence_;
};

// Play button: bumps to the next level with its sound when it shows a lower number.
class UpdateLevelButtonState final : public DelayableSequenceState {
public:
    static constexpr unsigned CanvasStateParent = VillagePanel;
    static constexpr const char* BumpSound = "ui_play_button_bump";
    UpdateLevelButtonState(const Progress& playerProgress, di::SignalBus& signalBus);
    ~UpdateLevelButtonState() override;
    UpdateLevelButtonState& Setup(IPlayButtonView& playButton);

protected:
    void Act() override;

private:
    const Progress& playerProgress_;
    di::SignalBus& signalBus_;
    IPlayButtonView* view_ = nullptr;
};

// Redraws the challenge crown with animation.
class LevelButtonGlitterFeverState final : public GlitterFeverAnimateState<metagame::IGlitterFeverOverlay> {
public:
    static constexpr unsigned CanvasStateParent = VillagePanel;
};

// Shows the chapter character's stickers of the chapter the player plays next (the last chapter at
// the funnel's end). A level in no chapter, or a character not in the collection, leaves the view
// as it is, with a warning unless the chapter has no character.
void RefreshChapterProgress(IChapterProgressView& view, const metagame::IChaptersService& chaptersService,
                            const metagame::IGrulksCollectionService& collection, int level);

class ChapterProgressUpdateState final : public DelayableSequenceState {
public:
    static constexpr unsigned CanvasStateParent = VillagePanel;
    ChapterProgressUpdateState(const Progress& playerProgress, const metagame::IChaptersService& chaptersService,
                               const metagame::IGrulksCollectionService& collection, di::SignalBus& signalBus);
    ~ChapterProgressUpdateState() override;
    ChapterProgressUpdateState& Setup(IChapterProgressView& view);
    void Refresh();

protected:
    void Act() override {
        Refresh();
        Complete();
    }

private:
    const Progress& playerProgress_;
    const metagame::IChaptersService& chaptersService_;
    const metagame::IGrulksCollectionService& collection_;
    di::SignalBus& signalBus_;
    IChapterProgressView* view_ = nullptr;
};

// Opens the daily bonus and waits until its presentation has finished.
class DailyBonusUnlockState final : public DelayableSequenceState {
public:
    static constexpr unsigned CanvasStateParent = VillagePanel;
    DailyBonusUnlockState& Setup(IMetagameScreen& metagameCanvasController) {
        screen_ = &metagameCanvasController;
        return *this;
    }

protected:
    void Act() override;

private:
    IMetagameScreen* screen_ = nullptr;
};

}  // namespace qb::ui::sequences
