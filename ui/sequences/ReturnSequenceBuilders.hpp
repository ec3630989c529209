#pragma once
// The four builders of the panels' return sequences: the village after a won main-funnel level and
// after every other start, and the challenges panel after a won event level and otherwise. Each
// creates the candidate states of this return and orders them by its panel's configuration.
#include <functional>

#include "foundation/backend/ICurrencyInventory.hpp"
#include "ui/metagame/IDailyBonusService.hpp"
#include "ui/sequences/BaseStateSequenceBuilder.hpp"
#include "ui/sequences/ChapterUnlockStates.hpp"
#include "ui/sequences/EventSequenceStates.hpp"
#include "ui/sequences/ReturnSequenceFrameworkStates.hpp"
#include "ui/sequences/VillageSequenceStates.hpp"

namespace qb::ui::sequences {

// The services the builders hand to the states they create.
struct ReturnSequenceServices {
    di::SignalBus& signalBus;
    kq::lib::configuration::ConfigsProvider& configsProvider;
    const Progress& playerProgress;  // the main funnel
    std::function<void()> resetLevelResults;
    // Whether the level selection's progress provider is the main funnel.
    std::function<bool()> mainFunnelSelected;
    const metagame::IRewardChestService& rewardChestService;
    const metagame::IChaptersService& chaptersService;
    const metagame::IGrulksCollectionService& collection;
    const metagame::IDailyBonusService& dailyBonusService;
    kq::lib::backend::ICurrencyInventory& currencyInventory;
    doobering::DooberingService& dooberingService;
    IChapterEnvironment& environment;
    // Whether a glitter-fever challenge is active.
    std::function<bool()> glitterFeverActive;
    // The flights of an opened level chest's rewards.
    doobering::DooberSequenceConfiguration chestRewardsSequence{};
};

// The Village panel's views.
struct VillageViews {
    IMetagameScreen& metagameCanvasController;
    IPlayButtonView& playButtonView;
    metagame::IGlitterFeverOverlay& glitterFeverOverlayController;
    IChapterProgressView& chapterProgressView;
    IVillageCanvas& villageCanvasController;
    ILevelRewardView& levelRewardView;
    IStarRewardView& starRewardView;
};

class VillageSequenceBuilderBase : public BaseStateSequenceBuilder {
public:
    VillageSequenceBuilderBase(const ReturnSequenceServices& services, SequenceInputLedger& input)
        : BaseStateSequenceBuilder(services.configsProvider, input), services_(services) {}
    VillageSequenceBuilderBase& Setup(const VillageViews& views) {
        views_.emplace(views);
        return *this;
    }

protected:
    // The level chest update, and the wait and flight when the chest is due before the next level.
    void AddLevelChestStates(StateList& candidates);
    std::shared_ptr<StarChestUpdateState> MakeStarChest();
    std::shared_ptr<UpdateLevelButtonState> MakeLevelButton();
    std::shared_ptr<ChapterProgressUpdateState> MakeChapterProgress();

    const ReturnSequenceServices& services_;
    std::optional<VillageViews> views_;
};

class VillageWinStateSequenceBuilder final : public VillageSequenceBuilderBase {
public:
    using VillageSequenceBuilderBase::VillageSequenceBuilderBase;
    StateList BuildSequence() override;
};

class VillageLoseStateSequenceBuilder final : public VillageSequenceBuilderBase {
public:
    using VillageSequenceBuilderBase::VillageSequenceBuilderBase;
    StateList BuildSequence() override;
};

// The event panel's views and its event.
struct ChallengeViews {
    IMetagameScreen& metagameCanvasController;
    const ISequenceCollectionEvent& collectionEvent;
    IEventPlayButton& eventPlayButtonController;
    IEventRewardProgress& eventRewardProgressController;
    metagame::IGlitterFeverOverlay& glitterFeverOverlayController;
    IEventStarReward& eventStarRewardController;
    IEventCollectButton& eventCollectButtonController;
};

// Whether the event's current reward step is reached; a step past the list's end counts as not
// reached, with a warning.
bool IsRewardStepReached(const ISequenceCollectionEvent& event);

class ChallengeSequenceBuilderBase : public BaseStateSequenceBuilder {
public:
    ChallengeSequenceBuilderBase(const ReturnSequenceServices& services, SequenceInputLedger& input)
        : BaseStateSequenceBuilder(services.configsProvider, input), services_(services) {}
    ChallengeSequenceBuilderBase& Setup(const ChallengeViews& views) {
        views_.emplace(views);
        return *this;
    }

protected:
    std::shared_ptr<EventCollectRewardState> MakeCollect();
    std::shared_ptr<EventLevelButtonGlitterFeverState> MakeGlitterFever();

    const ReturnSequenceServices& services_;
    std::optional<ChallengeViews> views_;
};

class ChallengeWinSequenceBuilder final : public ChallengeSequenceBuilderBase {
public:
    using ChallengeSequenceBuilderBase::ChallengeSequenceBuilderBase;
    StateList BuildSequence() override;
};

class ChallengeLoseSequenceBuilder final : public ChallengeSequenceBuilderBase {
public:
    using ChallengeSequenceBuilderBase::ChallengeSequenceBuilderBase;
    StateList BuildSequence() override;
};

}  // namespace qb::ui::sequences
