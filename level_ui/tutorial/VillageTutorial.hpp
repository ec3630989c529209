#pragma once
// The Village panel's tutorial: steps put into the panel's return sequence right after the panel
// has built it. The announcement of a newly available collection event comes after the
// sequence's exit state; at main level index 4 the first level chest is circled and opened, and
// the collection button is locked until the chest's rewards have flown; then come the guided
// claim and play steps (GuidedSteps.hpp).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/fsm/ICanvasFSMModuleManager.hpp"
#include "foundation/signals/MetagameStateChangedSignal.hpp"
#include "level_ui/tutorial/BaseFTUEModule.hpp"
#include "level_ui/tutorial/MetagameTutorial.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "ui/metagame/MetagameCanvasController.hpp"
#include "ui/metagame/PanelMenuCanvasController.hpp"
#include "ui/metagame/environment/EnvironmentContracts.hpp"

namespace kq::lib::schedulables {
class SchedulablesManager;
}
namespace qb::ui::metagame {
class IEventCollectionTeaser;
class PanelMenuCanvasController;
}  // namespace qb::ui::metagame

namespace kq::qb::ftue {

class FTUEMessageCanvasController;

// The Village panel and the main screen it lies in.
struct VillageCanvases {
    ::qb::ui::metagame::PanelMenuCanvasController* village = nullptr;
    ::qb::ui::metagame::MetagameCanvasController* main = nullptr;
};
// The canvas when it is the Village panel under the main screen; none otherwise (every module of
// the Village tutorial then leaves the machine as it is).
std::optional<VillageCanvases> VillageUnderMainScreen(storyboard::CanvasController& canvasController);

// The collection events on offer: the teasers, then the active events, each in the schedule's order.
using CollectionEventCandidates = std::vector<std::shared_ptr<::qb::ui::metagame::ICollectionEventData>>;
// Where the announcement finds them when bound; otherwise it reads the schedule.
class ICollectionEventSource {
public:
    virtual ~ICollectionEventSource() = default;
    virtual CollectionEventCandidates Candidates() const = 0;
};

class EventsAnnouncementModuleCanvasFSM final : public BaseFTUEModuleCanvasFSM {
public:
    using Inject = di::Deps<level::PlayerProgressService&, lib::schedulables::SchedulablesManager*, ICollectionEventSource*,
                            lib::configuration::ConfigsProvider*>;
    EventsAnnouncementModuleCanvasFSM(level::PlayerProgressService& playerProgressService,
                                      lib::schedulables::SchedulablesManager* schedulablesManager, ICollectionEventSource* eventSource,
                                      lib::configuration::ConfigsProvider* configsProvider);

    // From the events' unlock level on: the first candidate whose announcement key is not yet a
    // player-prefs key becomes the promoted event.
    bool IsApplicable() override;
    lib::fsm::FiniteStateMachine& ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer,
                                                 storyboard::CanvasController& canvasController) override;

    const std::shared_ptr<::qb::ui::metagame::ICollectionEventData>& PromotedCollectionEvent() const { return promotedCollectionEvent_; }

private:
    CollectionEventCandidates Candidates() const;

    level::PlayerProgressService& playerProgressService_;
    lib::schedulables::SchedulablesManager* schedulablesManager_;
    ICollectionEventSource* eventSource_;
    std::shared_ptr<::qb::ui::metagame::ICollectionEventData> promotedCollectionEvent_;
};

class OpenLevelChestModuleCanvasFSM final : public BaseFTUEModuleCanvasFSM {
public:
    using Inject = di::Deps<level::PlayerProgressService&, ::qb::ui::metagame::IRewardChestService&, lib::configuration::ConfigsProvider*>;
    OpenLevelChestModuleCanvasFSM(level::PlayerProgressService& playerProgressService,
                                  ::qb::ui::metagame::IRewardChestService& rewardChestService,
                                  lib::configuration::ConfigsProvider* configsProvider)
        : BaseFTUEModuleCanvasFSM(configsProvider), playerProgressService_(playerProgressService), rewardChestService_(rewardChestService) {}

    bool IsApplicable() override;
    lib::fsm::FiniteStateMachine& ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer,
                                                 storyboard::CanvasController& canvasController) override;

private:
    level::PlayerProgressService& playerProgressService_;
    ::qb::ui::metagame::IRewardChestService& rewardChestService_;
};

// Opens the event's teaser over the main screen. It is no tutorial state of its own: it fires no
// tutorial signal and leaves the back button alone.
class EventAnnouncementState final : public MetagameFTUEState {
public:
    static constexpr const char* TRANSITION_EVENT_COLLECTION_TEASER = "Metagame->EventCollectionTeaser";
    using MetagameFTUEState::MetagameFTUEState;
    ~EventAnnouncementState() override;

    void Setup(::qb::ui::metagame::MetagameCanvasController& metagameCanvasController,
               std::shared_ptr<::qb::ui::metagame::ICollectionEventData> promotedCollectionEvent);
    void Enter() override;
    void Leave() override {}

private:
    void OnOkay(storyboard::CanvasController* teaser);
    void OnPopupClosed();
    void OnMetagameStateChanged(const lib::signals::MetagameStateChangedSignal& signal);
    void StopWaitingForChapterState();

    engine::ObjectRef<::qb::ui::metagame::MetagameCanvasController> metagameCanvasController_;
    std::shared_ptr<::qb::ui::metagame::ICollectionEventData> promotedCollectionEvent_;
    bool waitingForChapterState_ = false;
};

// Circles the level chest button on the Village panel, lets only it be pressed and closes its
// dialog on the press; the return sequence goes on meanwhile.
class MetaIntroOpenChestState final : public MetagameFTUEState {
public:
    static constexpr int DialogIndex = 1;
    static constexpr int MaskRadius = 18;
    static constexpr float ArrowOffset = -0.05f;
    using MetagameFTUEState::MetagameFTUEState;

    void Setup(::qb::ui::metagame::PanelMenuCanvasController& villageCanvasController) {
        villageCanvasController_ = engine::ObjectRef<::qb::ui::metagame::PanelMenuCanvasController>(&villageCanvasController);
    }
    void Enter() override;
    FTUEMessageCanvasController* MessageCanvasController() const { return messageCanvasController_.Get(); }

private:
    void OnDialogLoaded(FTUEMessageCanvasController& dialog);

    engine::ObjectRef<::qb::ui::metagame::PanelMenuCanvasController> villageCanvasController_;
    engine::ObjectRef<FTUEMessageCanvasController> messageCanvasController_;
};

// Locks the collection button at Setup; unlocks it when entered (once the chest's rewards have
// flown to their counters).
class MetaIntroGrulkCollectionUnlockState final : public MetagameFTUEState {
public:
    using MetagameFTUEState::MetagameFTUEState;
    void Setup(::qb::ui::metagame::MetagameCanvasController& metagameCanvasController);
    void Enter() override;

private:
    engine::ObjectRef<::qb::ui::metagame::MetagameCanvasController> metagameCanvasController_;
};

class FTUEManagerVillageCanvasFSM final : public lib::fsm::ICanvasFSMModuleManager {
public:
    using Interfaces = di::Interfaces<lib::fsm::ICanvasFSMModuleManager>;
    // Makes the four modules through the container and applies, in order, those that apply.
    std::vector<lib::fsm::ICanvasFSMModifier*> ApplyModules(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer,
                                                            storyboard::CanvasController& canvasController) override;

private:
    std::vector<std::unique_ptr<lib::fsm::ICanvasFSMModifier>> modules_;
};

}  // namespace kq::qb::ftue
