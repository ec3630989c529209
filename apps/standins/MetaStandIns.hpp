#pragma once
// Stand-ins of the metagame features: lives, character collection, chapters and village, reward
// chests, daily bonus and quests, events and the challenge, badges and local notifications.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>

#include "backend/protocol/BackendConfigurations.hpp"
#include "backend/protocol/FunctionResultReader.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "backend/protocol/ServerFunctionRequests.hpp"
#include "backend/protocol/ServerFunctionResults.hpp"
#include "foundation/text/Format.hpp"
#include "foundation/backend/IPlayFabService.hpp"
#include "foundation/backend/UpdatedLivesSignal.hpp"
#include "foundation/coroutines/ICoroutineService.hpp"
#include "foundation/timeprovider/IServerClock.hpp"
#include "platform/engine/LifetimeToken.hpp"

#include "apps/standins/FoundationStandIns.hpp"
#include "apps/standins/GrulkCharacterTable.hpp"
#include "apps/standins/StandIn.hpp"
#include "foundation/InvalidOperationException.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "platform/di/Factory.hpp"
#include "services/backend/LivesService.hpp"
#include "ui/doobering/DooberingService.hpp"
#include "ui/notifications/NotificationsManager.hpp"
#include "ui/metagame/IChaptersService.hpp"
#include "ui/metagame/IDailyBonusService.hpp"
#include "ui/metagame/IGrulkGameSelection.hpp"
#include "ui/metagame/IGrulksCollectionService.hpp"
#include "ui/metagame/IRewardChestService.hpp"
#include "ui/metagame/IVillageProgressService.hpp"

namespace kq::standins {

using kq::lib::InvalidOperationException;
namespace registry = kq::lib::registry;

// Stands in for the lives (a start-up, reset and re-init item). It keeps the lives records the
// backend's answers bring and announces each. After its first load it watches the lives once a
// second of real time: while unlimited lives run, or lives are below the cap, it announces the
// countdown (UpdatedLivesSignal); below the cap, once the next life is due by the game clock and no
// load is on its way, it loads the lives record again, so lives come back as the backend counts them.
class LivesService final : public StandIn<LivesService>,
                           public StandInInitItem,
                           public startup::IOrderedResetItem,
                           public startup::IOrderedReinitItem,
                           public kq::services::backend::LivesService {
public:
    using Interfaces = di::Interfaces<startup::IOrderedInitItem, startup::IOrderedResetItem,
                                      startup::IOrderedReinitItem, lib::backend::ILivesService>;
    static constexpr const char* LoadError = "Lives load error.";
    static constexpr const char* LoadWarning = "Can't process lives data from playfab: {0}";
    using Inject = di::Deps<di::SignalBus&, lib::backend::IPlayFabService*, lib::timeprovider::IServerClock*,
                            lib::coroutines::ICoroutineService*>;
    explicit LivesService(di::SignalBus& signalBus, lib::backend::IPlayFabService* playFab = nullptr,
                          lib::timeprovider::IServerClock* clock = nullptr,
                          lib::coroutines::ICoroutineService* coroutines = nullptr)
        : StandIn("the lives (a start-up, reset and re-init item; loads the lives record)"),
          StandInInitItem("Calculating lives"),
          kq::services::backend::LivesService(signalBus, clock),
          playFab_(playFab),
          coroutines_(coroutines) {}
    ~LivesService() override {
        lifetime_.End();
        StopMonitor();
    }

    // Loads the lives record from the backend (GetLivesData) before the step succeeds and starts
    // watching the lives; no answer, or one that cannot be read, fails the step.
    void StartLoading(startup::OnSuccess onSuccess, startup::OnFailure onFailure) override {
        if (playFab_ == nullptr) {
            StandInInitItem::StartLoading(std::move(onSuccess), std::move(onFailure));
            return;
        }
        Load([this, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](bool loaded) {
            if (!loaded) {
                onFailure(LoadError);
                return;
            }
            StartMonitor();
            StandInInitItem::StartLoading(onSuccess, onFailure);
        });
    }
    // Stops watching the lives until the next start.
    void Reset(startup::OnSuccess onSuccess, startup::OnFailure) override {
        StopMonitor();
        onSuccess();
    }
    // True from the moment a lives load is sent until its answer came (or the call failed).
    bool IsLoading() const { return loading_; }
    bool IsMonitoring() const { return monitor_.IsRunning(); }

    // Spends lives on the backend (ConsumeLives under the caller's operation id). Spent: the
    // answer's lives record is applied and the answer is true; refused, unanswered or unreadable:
    // false, and the lives stay as they were.
    void ConsumeLives(int amount, const std::string& operationUid, ConsumeCallback onComplete) override {
        if (playFab_ == nullptr) {
            kq::services::backend::LivesService::ConsumeLives(amount, operationUid, std::move(onComplete));
            return;
        }
        const qb::playfab::ConsumeLivesRequest request{amount, operationUid};
        playFab_->ExecuteCloudScript(
            lib::backend::CloudScriptAction::ConsumeLives,
            lib::backend::CloudScriptParameter{kConsumeLivesRequestType, lib::serialization::JsonRecord::ToJson(request)},
            true, std::nullopt, std::nullopt,
            [this, alive = lifetime_.Token(),
             onComplete = std::move(onComplete)](const std::optional<lib::backend::ExecuteCloudScriptResult>& result) {
                if (!alive.Alive()) return;
                bool spent = false;
                if (result && result->FunctionResult) {
                    const auto answer = qb::playfab::ConsumeLifesResult::FromJson(*result->FunctionResult);
                    if (!answer) {
                        engine::Log::Warning(lib::Format("Can't process ConsumeLivesResult from playfab: {0}",
                                                         *result->FunctionResult));
                    } else if (answer.Record->actionResult) {
                        UpdateLivesData(answer.Record->livesData);
                        spent = true;
                    }
                }
                if (onComplete) onComplete(spent);
            },
            false, lib::backend::ActionExecutionType::Queued);
    }
    static constexpr const char* kConsumeLivesRequestType = "KQ.QB.PlayFab.ConsumeLivesRequest";

private:
    // Sends GetLivesData; a readable record is applied. `done` (may be empty) learns whether it was.
    void Load(std::function<void(bool)> done) {
        loading_ = true;
        playFab_->ExecuteCloudScript(
            lib::backend::CloudScriptAction::GetLivesData, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
            [this, alive = lifetime_.Token(),
             done = std::move(done)](const std::optional<lib::backend::ExecuteCloudScriptResult>& result) {
                if (!alive.Alive()) return;
                // A failed load ends too: the watch may try again once the next second comes.
                loading_ = false;
                const auto lives = result && result->FunctionResult
                                       ? qb::playfab::ReadFunctionResult<lib::backend::GetLivesDataResult>(
                                             *result->FunctionResult)
                                       : qb::playfab::FunctionResultRead<lib::backend::GetLivesDataResult>{};
                if (!lives && result && result->FunctionResult) {
                    engine::Log::Warning(lib::Format(LoadWarning, *result->FunctionResult));
                }
                if (lives) UpdateLivesData(*lives.Record);
                if (done) done(static_cast<bool>(lives));
            },
            false, lib::backend::ActionExecutionType::Queued);
    }
    void StartMonitor() {
        if (coroutines_ == nullptr) return;
        StopMonitor();
        monitor_ = coroutines_->StartCoroutine(Monitor());
    }
    void StopMonitor() {
        if (coroutines_ != nullptr && monitor_.IsRunning()) coroutines_->StopCoroutine(monitor_);
        monitor_ = {};
    }
    engine::Routine Monitor() {
        for (;;) {
            if (HasUnlimitedLives()) {
                Bus().Fire(lib::backend::UpdatedLivesSignal{});
            } else if (!AreLivesFull()) {
                if (!loading_ && IsNextLifeDue()) Load({});
                Bus().Fire(lib::backend::UpdatedLivesSignal{});
            }
            co_await engine::WaitRealtime{1.0};
        }
    }

    lib::backend::IPlayFabService* playFab_;
    lib::coroutines::ICoroutineService* coroutines_;
    engine::RoutineHandle monitor_;
    bool loading_ = false;
    engine::Lifetime lifetime_;
};

// Stands in for the character collection (a start-up, reset and re-init item). The entries it
// answers are set by the caller; a character never set is not in the collection.
class GrulksCollectionService final : public StandIn<GrulksCollectionService>,
                                      public StandInInitItem,
                                      public StandInResetItem,
                                      public startup::IOrderedReinitItem,
                                      public ::qb::ui::metagame::IGrulksCollectionService {
public:
    using Interfaces = di::Interfaces<startup::IOrderedInitItem, startup::IOrderedResetItem, startup::IOrderedReinitItem,
                                      ::qb::ui::metagame::IGrulksCollectionService>;
    GrulksCollectionService() : StandIn("the character collection (a start-up, reset and re-init item)") {}
    void SetGrulk(const ::qb::ui::metagame::Grulk& grulk) { grulks_[grulk.Character] = grulk; }
    // The character the stand-in character choice offers is the one the player may play.
    static constexpr qb::bubbleshooter::GrulkCharacter kPlayableGrulk{1};
    bool IsGrulkClaimed(qb::bubbleshooter::GrulkCharacter character) const override {
        return character == kPlayableGrulk || claimed_.count(character) > 0;
    }
    // The collection panel's claim button claims a character for the run.
    void Claim(qb::bubbleshooter::GrulkCharacter character) { claimed_.insert(character); }
    // An entry set by the caller, else the character's first entry in the character table (its
    // model template; no stickers); null for a character in neither.
    const ::qb::ui::metagame::Grulk* GetGrulk(qb::bubbleshooter::GrulkCharacter character) const override {
        if (const auto it = grulks_.find(character); it != grulks_.end()) return &it->second;
        if (const auto it = fromTable_.find(character); it != fromTable_.end()) return &it->second;
        const GrulkCharacterTable* table = Table();
        if (table == nullptr) return nullptr;
        const auto configuration = table->ConfigurationOf(character);
        if (!configuration) return nullptr;
        return &fromTable_.emplace(character, ::qb::ui::metagame::Grulk{character, 0, 0, configuration->Prefab}).first->second;
    }
    // The character table the entries and colours come from until the collection's own
    // configuration exists; read on first use, as the configuration loads during the start-up.
    using TableSource = std::function<std::optional<GrulkCharacterTable>()>;
    void SetCharacterTable(TableSource source) {
        tableSource_ = std::move(source);
        table_.reset();
        fromTable_.clear();
    }
    // The characters set that count as claimed, in number order.
    std::vector<qb::bubbleshooter::GrulkCharacter> GetClaimedCharacterGroups() const override {
        std::vector<qb::bubbleshooter::GrulkCharacter> claimed;
        for (const auto& [character, grulk] : grulks_) {
            if (IsGrulkClaimed(character)) claimed.push_back(character);
        }
        return claimed;
    }
    // The first table entry, in table order, whose colour is one of the level's; the character 14
    // when none is (no table, or no colour matches).
    static constexpr qb::bubbleshooter::GrulkCharacter kNoColourMatch{14};
    qb::bubbleshooter::GrulkCharacter GetAnyGrulkCharacterForColors(
        const std::vector<lib::rack::BubbleColor>& colors) const override {
        if (const GrulkCharacterTable* table = Table()) {
            for (const GrulkCharacterEntry& entry : table->grulks) {
                if (std::find(colors.begin(), colors.end(), entry.color) != colors.end()) {
                    return static_cast<qb::bubbleshooter::GrulkCharacter>(entry.grulk);
                }
            }
        }
        return kNoColourMatch;
    }

private:
    const GrulkCharacterTable* Table() const {
        if (!table_ && tableSource_) table_ = tableSource_();
        return table_ ? &*table_ : nullptr;
    }

    TableSource tableSource_;
    mutable std::optional<GrulkCharacterTable> table_;
    mutable std::map<qb::bubbleshooter::GrulkCharacter, ::qb::ui::metagame::Grulk> fromTable_;
    std::map<qb::bubbleshooter::GrulkCharacter, ::qb::ui::metagame::Grulk> grulks_;
    std::set<qb::bubbleshooter::GrulkCharacter> claimed_;
};

// Stands in for the character chosen for the next level: it holds the character last selected
// (none until one is), which the level's character stand-in takes.
class GrulkSelectionService final : public StandIn<GrulkSelectionService>, public ::qb::ui::metagame::IGrulkGameSelection {
public:
    using Interfaces = di::Interfaces<::qb::ui::metagame::IGrulkGameSelection>;
    GrulkSelectionService() : StandIn("the character chosen for the next level") {}
    void SelectGrulkForGame(qb::bubbleshooter::GrulkCharacter character) override { selected_ = character; }
    qb::bubbleshooter::GrulkCharacter SelectedGrulk() const { return selected_; }

private:
    qb::bubbleshooter::GrulkCharacter selected_ = qb::bubbleshooter::GrulkCharacter::None;
};

// Stands in for the character sets of the metagame.
class GrulkSetService final : public StandIn<GrulkSetService> {
public:
    GrulkSetService() : StandIn("the character sets of the metagame") {}
};

// Stands in for the village progress (a start-up item) and what the HUD reads of it. Its answers
// are set by the caller: the level the player last saw (level 0, no points until set), and a village
// level every PointsPerLevel collection points (100 until set; a share below 1 is cut to 1).
class VillageProgressService final : public StandIn<VillageProgressService>,
                                     public StandInInitItem,
                                     public ::qb::ui::metagame::IVillageProgressService {
public:
    using Interfaces = di::Interfaces<startup::IOrderedInitItem, ::qb::ui::metagame::IVillageProgressService>;
    VillageProgressService()
        : StandIn("the village progress (a start-up item; the HUD's village level and points as set)") {}

    void SetLastAcknowledgedPoints(int points) { acknowledgedPoints_ = points; }
    void SetPointsPerLevel(int points) { pointsPerLevel_ = points < 1 ? 1 : points; }
    ::qb::ui::metagame::VillageLevelInfo GetLastAcknowledgedVillageLevelInfo() const override {
        return GetVillageLevelInfo(acknowledgedPoints_);
    }
    ::qb::ui::metagame::VillageLevelInfo GetVillageLevelInfo(int points) const override {
        const int kept = points < 0 ? 0 : points;
        return {kept / pointsPerLevel_, static_cast<float>(kept % pointsPerLevel_) / static_cast<float>(pointsPerLevel_), kept};
    }

private:
    int acknowledgedPoints_ = 0;
    int pointsPerLevel_ = 100;
};

// Stands in for the chapters (a start-up, reset and re-init item).
class ChaptersService final : public StandIn<ChaptersService>,
                              public StandInInitItem,
                              public StandInResetItem,
                              public startup::IOrderedReinitItem,
                              public ::qb::ui::metagame::IChaptersService {
public:
    using Interfaces = di::Interfaces<startup::IOrderedInitItem, startup::IOrderedResetItem, startup::IOrderedReinitItem,
                                      ::qb::ui::metagame::IChaptersService>;
    ChaptersService()
        : StandIn("the chapters (a start-up, reset and re-init item)"), StandInInitItem("Loading chapters") {
        // Every level's chapter shows the stand-in platform behind the Village panel.
        chapter_.PlatformPrefab = kPlatformTemplate;
    }
    static constexpr const char* kPlatformTemplate = "ChapterPlatformStandIn";
    // Every level belongs to one chapter whose character the caller sets (None until then).
    void SetChapterGrulk(qb::bubbleshooter::GrulkCharacter grulk) { chapter_.Grulk = grulk; }
    const ::qb::ui::metagame::ChapterProgressionConfiguration* GetChapterProgressionConfiguration(int) const override {
        return &chapter_;
    }

private:
    ::qb::ui::metagame::ChapterProgressionConfiguration chapter_;
};

// Stands in for the reward chests (a start-up item) and what the HUD and the return sequences read
// of them: whether a chest result waits, as the caller sets it (none until set), and the next level
// chest: the level a caller set, or else the first level of the title data's
// RewardChestsConfiguration at or after the asked one whose chest was not opened in this run.
class RewardChestService final : public StandIn<RewardChestService>,
                                 public StandInInitItem,
                                 public ::qb::ui::metagame::IRewardChestService {
public:
    using Interfaces = di::Interfaces<startup::IOrderedInitItem, ::qb::ui::metagame::IRewardChestService>;
    using Inject = di::Deps<lib::configuration::ConfigsProvider*>;
    explicit RewardChestService(lib::configuration::ConfigsProvider* configs = nullptr)
        : StandIn("the reward chests (a start-up item; the pending chest result as set, the level chests of the title data)"),
          StandInInitItem("Configuring Reward Service"),
          configs_(configs) {}

    void SetHasReward(bool hasReward) { hasReward_ = hasReward; }
    bool HasReward() const override { return hasReward_; }
    // The level of the one level chest, as the caller sets it (none: the title data's chests).
    void SetLevelChestLevel(std::optional<int> level) { levelChestLevel_ = level; }
    std::optional<int> GetLevelRewardNextLevel(int level) const override {
        if (levelChestLevel_) return *levelChestLevel_ >= level ? levelChestLevel_ : std::nullopt;
        auto chests = configs_ != nullptr ? configs_->Get<qb::playfab::RewardChestsConfiguration>() : nullptr;
        if (chests == nullptr) return std::nullopt;
        for (int chest : chests->LevelsWithChests()) {
            if (chest >= level && opened_.count(chest) == 0) return chest;
        }
        return std::nullopt;
    }
    ::qb::ui::metagame::RewardChestType LastOpenChestType() const override { return lastOpened_; }
    // The level chest of that level was opened (its reward screen closed).
    void MarkLevelChestOpened(int level) {
        opened_.insert(level);
        lastOpened_ = ::qb::ui::metagame::RewardChestType::Level;
    }

private:
    lib::configuration::ConfigsProvider* configs_;
    bool hasReward_ = false;
    std::optional<int> levelChestLevel_;
    std::set<int> opened_;
    ::qb::ui::metagame::RewardChestType lastOpened_ = ::qb::ui::metagame::RewardChestType::None;
};

// Stands in for the daily bonus: none is ever ready.
class DailyBonusService final : public StandIn<DailyBonusService>, public ::qb::ui::metagame::IDailyBonusService {
public:
    using Interfaces = di::Interfaces<::qb::ui::metagame::IDailyBonusService>;
    DailyBonusService() : StandIn("the daily bonus (none is ever ready)") {}
    bool HasDailyBonus() const override { return false; }
};

// Stands in for the daily quests (a start-up and re-init item).
class DailyQuestsService final : public StandIn<DailyQuestsService>,
                                 public StandInInitItem,
                                 public startup::IOrderedReinitItem {
public:
    using Interfaces = di::Interfaces<startup::IOrderedInitItem, startup::IOrderedReinitItem>;
    DailyQuestsService() : StandIn("the daily quests (a start-up and re-init item)") {}
};

// Stands in for the daily quests' notifications.
class DailyQuestsNotificationsManager final : public StandIn<DailyQuestsNotificationsManager> {
public:
    DailyQuestsNotificationsManager() : StandIn("the daily quests' notifications") {}
};

// The project-wide fly-to service is built.
using DooberingService = ::qb::ui::doobering::DooberingService;

// Stands in for the schedule of the metagame events.
class EventScheduleService final : public StandIn<EventScheduleService> {
public:
    EventScheduleService() : StandIn("the schedule of the metagame events") {}
};

// Stands in for the local-notification scheduler.
class NotificationScheduler final : public StandIn<NotificationScheduler> {
public:
    NotificationScheduler() : StandIn("the local-notification scheduler") {}
};

// The in-game notification badges of a scene are built (disposed with it).
using NotificationsManager = ::qb::ui::notifications::NotificationsManager;

// Stands in for the challenge (a time window).
class GlitterFeverChallenge final : public StandIn<GlitterFeverChallenge>, public ISchedulable {
public:
    using Interfaces = di::Interfaces<ISchedulable>;
    GlitterFeverChallenge() : StandIn("the challenge (a time window)") {}
};

// Stands in for a collection event (a time window).
class CollectionEvent final : public StandIn<CollectionEvent>, public ISchedulable {
public:
    using Interfaces = di::Interfaces<ISchedulable>;
    CollectionEvent() : StandIn("a collection event (a time window)") {}
};

// The contract of a daily-quest action, and its two scene families.
class IDailyQuestAction {
public:
    virtual ~IDailyQuestAction() = default;
};
class IDailyQuestMetagameAction : public IDailyQuestAction {};
class IDailyQuestBubbleshooterAction : public IDailyQuestAction {};

// Makes a daily-quest action of a given class.
class DailyQuestActionFactory final : public di::PlaceholderFactory<IDailyQuestAction, registry::TypeId> {};

// Stands in for the maker of daily-quest actions.
class DailyQuestActionCustomFactory final : public StandIn<DailyQuestActionCustomFactory>,
                                            public di::IFactory<IDailyQuestAction, registry::TypeId> {
public:
    using Interfaces = di::Interfaces<di::IFactory<IDailyQuestAction, registry::TypeId>>;
    DailyQuestActionCustomFactory() : StandIn("the maker of daily-quest actions") {}
    std::unique_ptr<IDailyQuestAction> Create(registry::TypeId) override {
        throw InvalidOperationException("a stand-in makes nothing");
    }
};

// Stands in for the manager of one scene's daily-quest actions (disposed with its scene).
template <class TAction>
class DailyQuestActionsManager final : public StandIn<DailyQuestActionsManager<TAction>>, public StandInDisposable {
public:
    using Interfaces = di::Interfaces<di::IDisposable>;
    DailyQuestActionsManager() : StandIn<DailyQuestActionsManager<TAction>>("the daily-quest actions of one scene") {}
};

}  // namespace kq::standins
