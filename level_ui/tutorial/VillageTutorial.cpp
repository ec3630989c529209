/*
 * Adds tutorial steps to the sequence that runs on the Village panel when the player returns to
 * the main screen. The manager makes its modules afresh for each sequence, asks each whether it
 * applies and lets it insert states behind known states of the machine. One module announces a
 * collection event not yet announced; another points at the level chest and holds back a bottom
 * button until the chest's rewards have flown in. Some callbacks run after their state has
 * finished, so screens are kept as object references and looked up again at each use.
 */
#include "level_ui/tutorial/VillageTutorial.hpp"

#include "foundation/schedulables/SchedulablesManager.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "level/progress/PlayerProgressService.hpp"
#include "level_ui/tutorial/FTUEMessageCanvasController.hpp"
#include "level_ui/tutorial/GuidedSteps.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/metagame/IEventCollectionTeaser.hpp"
#include "ui/metagame/IChallengesPanel.hpp"
#include "ui/metagame/IRewardChestService.hpp"
#include "ui/metagame/IVillagePanel.hpp"
#include "ui/metagame/MetagameCanvasController.hpp"
#include "ui/metagame/PanelMenuCanvasController.hpp"
#include "ui/metagame/states/ChapterState.hpp"
#include "ui/sequences/ReturnSequenceFrameworkStates.hpp"
#include "ui/sequences/SequenceViews.hpp"
#include "ui/sequences/VillageSequenceStates.hpp"

namespace kq::qb::ftue {

namespace metagame = ::qb::ui::metagame;
namespace seq = ::qb::ui::sequences;
using lib::signals::ChangeInputStateSignal;

namespace {

// The two numbers count differently: the chest is named by its level, 5, while the player's
// progress at that moment reads 4.
constexpr int kIntroChestLevel = 5;
constexpr int kIntroLevel = 4;

}  // namespace

// Yields a result only when the canvas is both a panel menu and the Village panel and its parent
// is the main screen. Callers may then use both pointers without a null check; otherwise they
// leave the flow alone.
std::optional<VillageCanvases> VillageUnderMainScreen(storyboard::CanvasController& canvasController) {
    auto* village = dynamic_cast<metagame::PanelMenuCanvasController*>(&canvasController);
    if (village == nullptr || dynamic_cast<metagame::IVillagePanel*>(&canvasController) == nullptr) return std::nullopt;
    auto* main = dynamic_cast<metagame::MetagameCanvasController*>(village->ParentCanvasController());
    if (main == nullptr) return std::nullopt;
    return VillageCanvases{village, main};
}

EventsAnnouncementModuleCanvasFSM::EventsAnnouncementModuleCanvasFSM(level::PlayerProgressService& playerProgressService,
                                                                     lib::schedulables::SchedulablesManager* schedulablesManager,
                                                                     ICollectionEventSource* eventSource,
                                                                     lib::configuration::ConfigsProvider* configsProvider)
    : BaseFTUEModuleCanvasFSM(configsProvider),
      playerProgressService_(playerProgressService),
      schedulablesManager_(schedulablesManager),
      eventSource_(eventSource) {}

// A given event source replaces the schedule entirely, even when its list is empty. From the
// schedule, teasers come before active events, and since IsApplicable takes the first fitting
// candidate, a teaser wins over an event already running.
CollectionEventCandidates EventsAnnouncementModuleCanvasFSM::Candidates() const {
    if (eventSource_ != nullptr) return eventSource_->Candidates();
    CollectionEventCandidates candidates;
    if (schedulablesManager_ == nullptr) return candidates;
    for (auto event : schedulablesManager_->GetActiveTeasers<metagame::ICollectionEventData>()) candidates.push_back(event);
    for (auto event : schedulablesManager_->GetActiveSchedulables<metagame::ICollectionEventData>()) candidates.push_back(event);
    return candidates;
}

// Besides answering, this picks the event that ModifyGameFlow announces, so it must run first. The
// old choice is dropped at once, so a negative answer leaves none behind. With three candidates of
// which the first has its key stored, the second is promoted and the third waits for a later
// return.
bool EventsAnnouncementModuleCanvasFSM::IsApplicable() {
    promotedCollectionEvent_ = nullptr;
    if (playerProgressService_.CurrentLevel() < Configuration().EventsUnlockLevel()) return false;
    for (const auto& candidate : Candidates()) {
        if (candidate == nullptr) continue;
        const std::string key = candidate->PopupNotificationId();
        // An event without a key could not be remembered: it would be announced on every return.
        if (key.empty() || prefs::PlayerPrefs::HasKey(key)) continue;
        promotedCollectionEvent_ = candidate;
        return true;
    }
    return false;
}

lib::fsm::FiniteStateMachine& EventsAnnouncementModuleCanvasFSM::ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine,
                                                                                di::Container& diContainer,
                                                                                storyboard::CanvasController& canvasController) {
    const auto canvases = VillageUnderMainScreen(canvasController);
    // No promoted event means that IsApplicable was not asked or said no.
    if (!canvases || promotedCollectionEvent_ == nullptr) return stateMachine;
    // The announcement follows the exit state, so the return sequence has played out before the
    // teaser covers the screen.
    auto* exit = FirstStateOf<seq::ReturnSequenceExitState>(stateMachine);
    if (exit == nullptr) return stateMachine;
    auto announcement = MakeShared<EventAnnouncementState>(diContainer);
    announcement->Setup(*canvases->main, promotedCollectionEvent_);
    InjectAfter(stateMachine, *exit, {announcement});
    return stateMachine;
}

// All three must hold: the step is switched on, progress is exactly 4, and the chest service,
// asked from level 5, answers 5. Any other answer means that the next chest is not the one this
// lesson is about.
bool OpenLevelChestModuleCanvasFSM::IsApplicable() {
    return Configuration().IsTutorialStepEnabled(FtueStepId::ftue_lvl_0005_mg_dialog_01) &&
           playerProgressService_.CurrentLevel() == kIntroLevel &&
           rewardChestService_.GetLevelRewardNextLevel(kIntroChestLevel) == kIntroChestLevel;
}

lib::fsm::FiniteStateMachine& OpenLevelChestModuleCanvasFSM::ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine,
                                                                            di::Container& diContainer,
                                                                            storyboard::CanvasController& canvasController) {
    const auto canvases = VillageUnderMainScreen(canvasController);
    if (!canvases) return stateMachine;
    // The two insertions are independent: a sequence holding only one of the anchor states gets
    // only the step that belongs to it.
    if (auto* update = FirstStateOf<seq::LevelChestUpdateState>(stateMachine)) {
        auto openChest = MakeShared<MetaIntroOpenChestState>(diContainer);
        openChest->Setup(*canvases->village);
        InjectAfter(stateMachine, *update, {openChest});
    }
    if (auto* doobering = FirstStateOf<seq::LevelChestRewardsDooberingState>(stateMachine)) {
        auto unlock = MakeShared<MetaIntroGrulkCollectionUnlockState>(diContainer);
        // Setup locks the button right away, so it is called only here, where the state that
        // unlocks it is also put into the flow.
        unlock->Setup(*canvases->main);
        InjectAfter(stateMachine, *doobering, {unlock});
    }
    return stateMachine;
}

// The subscription made in OnOkay can outlast the state's turn in the sequence, and it refers to
// this object, so it must end with it.
EventAnnouncementState::~EventAnnouncementState() { StopWaitingForChapterState(); }

void EventAnnouncementState::Setup(metagame::MetagameCanvasController& metagameCanvasController,
                                   std::shared_ptr<metagame::ICollectionEventData> promotedCollectionEvent) {
    metagameCanvasController_ = engine::ObjectRef<metagame::MetagameCanvasController>(&metagameCanvasController);
    promotedCollectionEvent_ = std::move(promotedCollectionEvent);
}

void EventAnnouncementState::Enter() {
    // No tutorial signal: the base's Enter is not run.
    lib::fsm::SequenceableState::Enter();
    di::SignalBus& bus = *services_.signalBus;
    // Input is off while the main screen changes to the teaser. It comes back when the teaser has
    // loaded, or below when the transition does not start.
    bus.Fire(ChangeInputStateSignal(false, std::nullopt));
    metagame::MetagameCanvasController* main = metagameCanvasController_.Get();
    const auto token = LifetimeTokenOf();
    // False both when the main screen is gone and when it refuses the transition; in either case
    // the callback's work, storing the key included, is left undone.
    const bool fired = main != nullptr && main->PerformTransitionWithIdentifier<storyboard::CanvasController>(
                                               TRANSITION_EVENT_COLLECTION_TEASER, [this, token, &bus](storyboard::CanvasController& screen) {
                                                   // Checked before any member is touched, as the
                                                   // screen may load after this state has been
                                                   // destroyed.
                                                   if (!token.Alive()) return;
                                                   const std::string key = promotedCollectionEvent_ != nullptr
                                                                               ? promotedCollectionEvent_->PopupNotificationId()
                                                                               : std::string();
                                                   // Not promoted again, in this run or later ones.
                                                   if (!key.empty()) prefs::PlayerPrefs::SetInt(key, 1);
                                                   // The okay handler may run much later, so it keeps a
                                                   // reference that can turn out empty; OnOkay accepts
                                                   // null.
                                                   auto screenRef = engine::ObjectRef<storyboard::CanvasController>(&screen);
                                                   if (auto* teaser = dynamic_cast<metagame::IEventCollectionTeaser*>(&screen)) {
                                                       // Okay and closing are separate: okay arranges the
                                                       // move to the Challenges panel and dismisses the
                                                       // teaser, while closing only lets the sequence go
                                                       // on.
                                                       teaser->Setup(promotedCollectionEvent_, Guard([this, screenRef] { OnOkay(screenRef.Get()); }),
                                                                     Guard([this] { OnPopupClosed(); }));
                                                   } else {
                                                       engine::Log::Warning("Event announcement: the teaser screen takes no event");
                                                   }
                                                   bus.Fire(ChangeInputStateSignal(true, std::nullopt));
                                               });
    if (fired) return;
    // The main screen refused the edge (it is transitioning): input comes back and the event is
    // offered again next time.
    engine::Log::Warning(std::string("Event announcement: the main screen refused ") + TRANSITION_EVENT_COLLECTION_TEASER +
                         "; the event is offered again next time");
    bus.Fire(ChangeInputStateSignal(true, std::nullopt));
    OnPopupClosed();
}

// The Challenges panel is not focused here, while the teaser still covers the main screen, but
// once the main screen reports its chapter state. The flag keeps a second press from subscribing
// twice, and subscribing comes before the dismissal so that a state change it causes is not
// missed.
void EventAnnouncementState::OnOkay(storyboard::CanvasController* teaser) {
    if (!waitingForChapterState_) {
        services_.signalBus->Subscribe<lib::signals::MetagameStateChangedSignal>(this, &EventAnnouncementState::OnMetagameStateChanged);
        waitingForChapterState_ = true;
    }
    if (teaser != nullptr) teaser->Dismiss(true, {});
}

// Changes to other states are ignored and the wait goes on. The first ChapterState ends the
// subscription before the panel is focused, so later returns to that state do not move the player
// again.
void EventAnnouncementState::OnMetagameStateChanged(const lib::signals::MetagameStateChangedSignal& signal) {
    if (signal.State != std::type_index(typeid(metagame::ChapterState))) return;
    StopWaitingForChapterState();
    if (auto* main = metagameCanvasController_.Get()) main->PanelController().FocusPanel(metagame::IChallengesPanel::TypeId, false);
}

// May be called at any time and repeatedly: without a running wait it does nothing. The destructor
// can come after the signal bus has ended, so the bus is asked before it is used.
void EventAnnouncementState::StopWaitingForChapterState() {
    if (!waitingForChapterState_) return;
    waitingForChapterState_ = false;
    if (services_.signalBus != nullptr && !services_.signalBus->IsEnded()) {
        services_.signalBus->TryUnsubscribe<lib::signals::MetagameStateChangedSignal>(this, &EventAnnouncementState::OnMetagameStateChanged);
    }
}

void EventAnnouncementState::OnPopupClosed() {
    // As the sequence's last state it normally leads nowhere.
    if (Finished().To() != nullptr) FollowFinished();
}

// Opens the dialog and finishes in the same call, so the chest can be pressed while the sequence
// goes on behind it. Without a main screen above the Village panel there is nowhere to show the
// dialog, and the sequence simply continues.
void MetaIntroOpenChestState::Enter() {
    MetagameFTUEState::Enter();
    auto* village = villageCanvasController_.Get();
    auto* main = village != nullptr ? village->ParentCanvasController() : nullptr;
    if (main == nullptr) {
        engine::Log::Warning("Chest lesson: the Village panel is not on the main screen; no dialog");
        FollowFinished();
        return;
    }
    ShowDialog(
        *main, DialogIndex,
        [this, token = LifetimeTokenOf()](FTUEMessageCanvasController& dialog) {
            // The state has normally been left by the time the dialog loads; the token tells
            // whether the object itself still exists.
            if (token.Alive()) OnDialogLoaded(dialog);
        },
        {}, true, false);
    // The return sequence goes on while the dialog stays on screen.
    FollowFinished();
}

// The screens are looked up again here, as they may have changed since Enter. The chest button and
// its rect are both needed: one takes the press, the other places the focus hole. If something is
// absent the dialog is closed, since no press could then do it.
void MetaIntroOpenChestState::OnDialogLoaded(FTUEMessageCanvasController& dialog) {
    messageCanvasController_ = engine::ObjectRef<FTUEMessageCanvasController>(&dialog);
    auto* village = villageCanvasController_.Get();
    auto* main = village != nullptr ? village->ParentCanvasController() : nullptr;
    auto* chest = village != nullptr ? village->GetGameObject().GetComponentInChildren<seq::ILevelRewardView>(true) : nullptr;
    ::ui::Button* button = chest != nullptr ? chest->GetButton() : nullptr;
    auto* rect = button != nullptr ? button->GetGameObject().GetComponent<::ui::RectTransform>() : nullptr;
    if (main == nullptr || button == nullptr || rect == nullptr) {
        engine::Log::Warning("Chest lesson: the Village panel has no level chest button; the dialog closes");
        dialog.CloseFTUEMessage();
        return;
    }
    dialog.SetupBackgroundMask(*main, *rect, MaskRadius, false, 0.0f, ArrowOffset);
    // The press handler captures a copy of the reference and not this state, so it still works
    // after the state is gone and does nothing if the dialog has already closed.
    auto dialogRef = messageCanvasController_;
    ForceInteractionWithButton(*main, *button, [dialogRef] {
        if (auto* shown = dialogRef.Get()) shown->CloseFTUEMessage();
    });
}

// The lock takes effect while the flow is being built, before the sequence runs, so the button is
// not available ahead of the rewards. Entering this state is what lifts it.
void MetaIntroGrulkCollectionUnlockState::Setup(metagame::MetagameCanvasController& metagameCanvasController) {
    metagameCanvasController_ = engine::ObjectRef<metagame::MetagameCanvasController>(&metagameCanvasController);
    metagameCanvasController.LockBottomHudButton(metagame::PanelIndex::GrulkCollection, true);
}

// Sits behind the state in which the rewards fly in, so the button opens only after them. It shows
// nothing and moves on at once.
void MetaIntroGrulkCollectionUnlockState::Enter() {
    MetagameFTUEState::Enter();
    if (auto* main = metagameCanvasController_.Get()) main->LockBottomHudButton(metagame::PanelIndex::GrulkCollection, false);
    FollowFinished();
}

std::vector<lib::fsm::ICanvasFSMModifier*> FTUEManagerVillageCanvasFSM::ApplyModules(lib::fsm::FiniteStateMachine& stateMachine,
                                                                                     di::Container& diContainer,
                                                                                     storyboard::CanvasController& canvasController) {
    // Destroys the modules of the previous call, so pointers returned by that call must no longer
    // be used. The new ones stay owned here and are valid until the next call.
    modules_.clear();
    modules_.push_back(diContainer.Instantiate<EventsAnnouncementModuleCanvasFSM>());
    modules_.push_back(diContainer.Instantiate<OpenLevelChestModuleCanvasFSM>());
    modules_.push_back(diContainer.Instantiate<PlayLevelModuleCanvasFSM>());
    modules_.push_back(diContainer.Instantiate<ClaimGrulkModuleCanvasFSM>());
    std::vector<lib::fsm::ICanvasFSMModifier*> applied;
    // The order matters where modules share an anchor or depend on what an earlier one inserted.
    // Each is asked immediately before it changes the flow, which the announcement module relies
    // on to have its event chosen.
    for (auto& module : modules_) {
        auto* applicable = dynamic_cast<lib::fsm::IApplicable*>(module.get());
        if (applicable == nullptr || !applicable->IsApplicable()) continue;
        module->ModifyGameFlow(stateMachine, diContainer, canvasController);
        // A module counts as applied once it has been run, even if it found no anchor state and
        // left the machine unchanged.
        applied.push_back(module.get());
    }
    return applied;
}

}  // namespace kq::qb::ftue
