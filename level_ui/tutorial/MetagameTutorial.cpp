/*
 * Chooses the metagame screen's tutorial modules by the player's level and applies them.
 * ApplyModules builds three modules and lets the applicable ones act: one waits for the
 * panels-loaded signal and then locks parts of the main screen, the other two insert a dialog
 * between shade states right after village preparation. MetaDialogState blocks the main screen
 * until its dialog is over, then follows Finished. The main screen is looked up at the moment of
 * use and may be absent.
 */
#include "level_ui/tutorial/MetagameTutorial.hpp"

#include "level/progress/PlayerProgressService.hpp"
#include "level_ui/tutorial/BackgroundShadeStates.hpp"
#include "platform/engine/Log.hpp"
#include "ui/metagame/IRewardChestService.hpp"
#include "ui/metagame/MetagameCanvasController.hpp"
#include "ui/metagame/MetagameSignals.hpp"
#include "ui/metagame/resume/IMetagameStoryboard.hpp"
#include "ui/metagame/states/PrepareVillageState.hpp"

namespace kq::qb::ftue {

namespace metagame = ::qb::ui::metagame;

namespace {

// The level chest the intro leads to: the one of level 5.
constexpr int kIntroChestLevel = 5;
// Compared with CurrentLevel(), while the 5 above goes to the chest service; the two numbers are
// not interchangeable.
constexpr int kIntroLevel = 4;

// [shade, the dialog state, shade hide] between the first preparation state and what it led to.
lib::fsm::FiniteStateMachine& AddAfterPreparation(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer,
                                                  std::shared_ptr<lib::fsm::ISequenceableState> dialogState) {
    auto* prepare = FirstStateOf<metagame::PrepareVillageState>(stateMachine);
    if (prepare == nullptr) return stateMachine;
    SequenceableStates states{MakeShared<BackgroundShadeShowState>(diContainer), std::move(dialogState),
                              MakeShared<BackgroundShadeHideState>(diContainer)};
    // The old transition goes in and the new one comes out, so the sequence ends where preparation
    // led before. A second call puts its states ahead of those from the first.
    prepare->Finished = stateMachine.InjectSequence(prepare->Finished, states, lib::fsm::Mode::PushPop);
    return stateMachine;
}

}  // namespace

// Null when there is no storyboard service or it has no storyboard, so callers must test the
// result.
metagame::MetagameCanvasController* MainScreenOf(const metagame::IMetagameStoryboard* storyboard) {
    if (storyboard == nullptr || storyboard->Storyboard() == nullptr) return nullptr;
    return storyboard->Storyboard()->GetController<metagame::MetagameCanvasController>();
}

MetaChapterLockModule::MetaChapterLockModule(di::SignalBus& signalBus, level::PlayerProgressService& playerProgressService,
                                             metagame::IMetagameStoryboard& storyboard,
                                             lib::configuration::ConfigsProvider* configsProvider)
    : BaseFTUEModule(configsProvider), signalBus_(signalBus), playerProgressService_(playerProgressService), storyboard_(storyboard) {}

MetaChapterLockModule::~MetaChapterLockModule() {
    if (subscribed_) signalBus_.TryUnsubscribe<metagame::MetagamePanelsLoadedSignal>(this, &MetaChapterLockModule::OnPanelsLoaded);
}

bool MetaChapterLockModule::IsApplicable() {
    // Strictly below: with an unlock level of 15, level 14 locks the panels and level 15 does not,
    // which leaves that level to MetaFullUnlockModule.
    return playerProgressService_.CurrentLevel() < Configuration().EventsUnlockLevel();
}

lib::fsm::FiniteStateMachine& MetaChapterLockModule::ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container&) {
    // The flow itself stays as it is, since the lock needs the loaded main screen and so waits for
    // the signal. The flag keeps a repeated call from subscribing twice.
    if (!subscribed_) {
        signalBus_.Subscribe<metagame::MetagamePanelsLoadedSignal>(this, &MetaChapterLockModule::OnPanelsLoaded);
        subscribed_ = true;
    }
    return stateMachine;
}

void MetaChapterLockModule::OnPanelsLoaded() {
    // Listening stops before the screen is looked up, so a missing main screen is not tried again
    // on a later signal.
    signalBus_.TryUnsubscribe<metagame::MetagamePanelsLoadedSignal>(this, &MetaChapterLockModule::OnPanelsLoaded);
    subscribed_ = false;
    metagame::MetagameCanvasController* main = MainScreenOf(&storyboard_);
    if (main == nullptr) {
        engine::Log::Warning("Metagame tutorial: the panels loaded without a main screen; nothing is locked");
        return;
    }
    for (int index : {metagame::PanelIndex::Shop, metagame::PanelIndex::Challenges, metagame::PanelIndex::Social}) {
        main->LockBottomHudButton(index, true);
        main->SetPanelActive(metagame::MetagameCanvasController::PanelClass(index), false);
    }
    main->DisableCurrencyButtonAction();
}

bool MetaFullUnlockModule::IsApplicable() {
    // Equality, not a minimum: a player already past the unlock level is not offered the dialog.
    return playerProgressService_.CurrentLevel() == Configuration().EventsUnlockLevel() &&
           Configuration().IsTutorialStepEnabled(FtueStepId::ftue_lvl_0015_mg_dialog_01) && !activatedDuringThisSession_;
}

lib::fsm::FiniteStateMachine& MetaFullUnlockModule::ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine,
                                                                  di::Container& diContainer) {
    AddAfterPreparation(stateMachine, diContainer, MakeShared<MetaUnlockState>(diContainer));
    // Offered once per run, even when the metagame scene loads again at the same level.
    activatedDuringThisSession_ = true;
    return stateMachine;
}

bool MetaIntroModule::IsApplicable() {
    return Configuration().IsTutorialStepEnabled(FtueStepId::ftue_lvl_0005_mg_dialog_01) &&
           playerProgressService_.CurrentLevel() == kIntroLevel &&
           rewardChestService_.GetLevelRewardNextLevel(kIntroChestLevel) == kIntroChestLevel;
}

lib::fsm::FiniteStateMachine& MetaIntroModule::ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer) {
    return AddAfterPreparation(stateMachine, diContainer, MakeShared<MetaIntroDialogState>(diContainer));
}

MetagameFTUEState::MetagameFTUEState(di::SignalBus& signalBus, di::Container& diContainer,
                                     lib::localisation::LocalisationService* localisationService,
                                     level::PlayerProgressService* playerProgressService, storyboard::Navigator* navigator)
    : BaseFTUEState(signalBus, diContainer, localisationService, playerProgressService, navigator) {}

MetaDialogState::MetaDialogState(di::SignalBus& signalBus, di::Container& diContainer,
                                 lib::localisation::LocalisationService* localisationService,
                                 level::PlayerProgressService* playerProgressService, storyboard::Navigator* navigator,
                                 metagame::IMetagameStoryboard* storyboard)
    : MetagameFTUEState(signalBus, diContainer, localisationService, playerProgressService, navigator), storyboard_(storyboard) {}

void MetaDialogState::Enter() {
    BaseFTUEState::Enter();
    metagame::MetagameCanvasController* main = MainScreenOf(storyboard_);
    if (main != nullptr) main->ChangeInteractableState(false);
    // The screen may be gone by the time the dialog closes, so the callback holds a reference it
    // can test instead of the bare pointer.
    auto mainRef = engine::ObjectRef<metagame::MetagameCanvasController>(main);
    ShowDialog(
        0,
        [this, mainRef] {
            // Interaction comes back before FollowFinished, so the next state does not start with
            // a blocked screen.
            if (auto* screen = mainRef.Get()) screen->ChangeInteractableState(true);
            FollowFinished();
        },
        true, true);
}

std::vector<lib::fsm::IFSMModifier*> FTUEManagerMetagame::ApplyModules(lib::fsm::FiniteStateMachine& stateMachine,
                                                                       di::Container& diContainer) {
    // Drops the modules of an earlier call, so the plain pointers returned by that call must no
    // longer be used.
    modules_.clear();
    modules_.push_back(diContainer.Instantiate<MetaChapterLockModule>());
    modules_.push_back(diContainer.Instantiate<MetaFullUnlockModule>());
    modules_.push_back(diContainer.Instantiate<MetaIntroModule>());
    std::vector<lib::fsm::IFSMModifier*> applied;
    for (auto& module : modules_) {
        auto* applicable = dynamic_cast<lib::fsm::IApplicable*>(module.get());
        // A module without IApplicable is skipped like one that declines; both stay in modules_
        // but are not in the returned list.
        if (applicable == nullptr || !applicable->IsApplicable()) continue;
        module->ModifyGameFlow(stateMachine, diContainer);
        applied.push_back(module.get());
    }
    return applied;
}

}  // namespace kq::qb::ftue
