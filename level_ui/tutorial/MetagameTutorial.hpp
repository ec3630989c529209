#pragma once
// The metagame tutorial: while the metagame machine is constructed it introduces the main screen in
// stages. Below the events' unlock level only the collection and Village panels can be reached; at
// main level index 4, while the level-5 chest is still to be earned, a welcome dialog opens the
// metagame; on reaching the unlock level a dialog announces the full main screen once per run.
#include <memory>
#include <vector>

#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/fsm/IFSMModuleManager.hpp"
#include "level_ui/tutorial/BaseFTUEModule.hpp"
#include "level_ui/tutorial/BaseFTUEState.hpp"
#include "platform/di/SignalBus.hpp"
#include "ui/metagame/MetagameModuleManagers.hpp"

namespace kq::qb::level {
class PlayerProgressService;
}
namespace qb::ui::metagame {
class IMetagameStoryboard;
class IRewardChestService;
class MetagameCanvasController;
}  // namespace qb::ui::metagame

namespace kq::qb::ftue {

// The main screen of the metagame storyboard, or null while it is not shown.
::qb::ui::metagame::MetagameCanvasController* MainScreenOf(const ::qb::ui::metagame::IMetagameStoryboard* storyboard);

// Locks the Shop, Challenges and Social buttons, the currency action and those panels once the
// panels have loaded.
class MetaChapterLockModule final : public BaseFTUEModule {
public:
    using Inject = di::Deps<di::SignalBus&, level::PlayerProgressService&, ::qb::ui::metagame::IMetagameStoryboard&,
                            lib::configuration::ConfigsProvider*>;
    MetaChapterLockModule(di::SignalBus& signalBus, level::PlayerProgressService& playerProgressService,
                          ::qb::ui::metagame::IMetagameStoryboard& storyboard, lib::configuration::ConfigsProvider* configsProvider);
    ~MetaChapterLockModule() override;

    bool IsApplicable() override;
    lib::fsm::FiniteStateMachine& ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer) override;

private:
    void OnPanelsLoaded();

    di::SignalBus& signalBus_;
    level::PlayerProgressService& playerProgressService_;
    ::qb::ui::metagame::IMetagameStoryboard& storyboard_;
    bool subscribed_ = false;
};

// The dialog that announces the full main screen, once per run of the app.
class MetaFullUnlockModule final : public BaseFTUEModule {
public:
    using Inject = di::Deps<level::PlayerProgressService&, lib::configuration::ConfigsProvider*>;
    MetaFullUnlockModule(level::PlayerProgressService& playerProgressService, lib::configuration::ConfigsProvider* configsProvider)
        : BaseFTUEModule(configsProvider), playerProgressService_(playerProgressService) {}

    bool IsApplicable() override;
    lib::fsm::FiniteStateMachine& ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer) override;

    static bool ActivatedDuringThisSession() { return activatedDuringThisSession_; }
    // For tests only: the run starts afresh.
    static void ResetActivatedDuringThisSessionForTests() { activatedDuringThisSession_ = false; }

private:
    level::PlayerProgressService& playerProgressService_;
    static inline bool activatedDuringThisSession_ = false;
};

// The welcome dialog at main level index 4 while the level-5 chest is still to be earned.
class MetaIntroModule final : public BaseFTUEModule {
public:
    using Inject = di::Deps<level::PlayerProgressService&, ::qb::ui::metagame::IRewardChestService&,
                            lib::configuration::ConfigsProvider*>;
    MetaIntroModule(level::PlayerProgressService& playerProgressService, ::qb::ui::metagame::IRewardChestService& rewardChestService,
                    lib::configuration::ConfigsProvider* configsProvider)
        : BaseFTUEModule(configsProvider), playerProgressService_(playerProgressService), rewardChestService_(rewardChestService) {}

    bool IsApplicable() override;
    lib::fsm::FiniteStateMachine& ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer) override;

private:
    level::PlayerProgressService& playerProgressService_;
    ::qb::ui::metagame::IRewardChestService& rewardChestService_;
};

// The base of the tutorial states of the metagame scene: the player's main progress gives the
// level of their texts.
class MetagameFTUEState : public BaseFTUEState {
public:
    using Inject = di::Deps<di::SignalBus&, di::Container&, lib::localisation::LocalisationService*, level::PlayerProgressService*,
                            storyboard::Navigator*>;
    MetagameFTUEState(di::SignalBus& signalBus, di::Container& diContainer, lib::localisation::LocalisationService* localisationService,
                      level::PlayerProgressService* playerProgressService, storyboard::Navigator* navigator);
};

// The main screen is not interactable while the root dialog (index 0, closed by a click) shows;
// when it goes, the screen is interactable again and the state follows Finished.
class MetaDialogState : public MetagameFTUEState {
public:
    using Inject = di::Deps<di::SignalBus&, di::Container&, lib::localisation::LocalisationService*, level::PlayerProgressService*,
                            storyboard::Navigator*, ::qb::ui::metagame::IMetagameStoryboard*>;
    MetaDialogState(di::SignalBus& signalBus, di::Container& diContainer, lib::localisation::LocalisationService* localisationService,
                    level::PlayerProgressService* playerProgressService, storyboard::Navigator* navigator,
                    ::qb::ui::metagame::IMetagameStoryboard* storyboard);
    void Enter() override;

private:
    ::qb::ui::metagame::IMetagameStoryboard* storyboard_;
};

class MetaIntroDialogState final : public MetaDialogState {
public:
    using MetaDialogState::MetaDialogState;
};
class MetaUnlockState final : public MetaDialogState {
public:
    using MetaDialogState::MetaDialogState;
};

class FTUEManagerMetagame final : public ::qb::ui::metagame::IFTUEManagerMetagame {
public:
    using Interfaces = di::Interfaces<::qb::ui::metagame::IFTUEManagerMetagame>;
    // Makes the three modules through the container and applies, in order, those that apply.
    std::vector<lib::fsm::IFSMModifier*> ApplyModules(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer) override;

private:
    std::vector<std::unique_ptr<lib::fsm::IFSMModifier>> modules_;
};

}  // namespace kq::qb::ftue
