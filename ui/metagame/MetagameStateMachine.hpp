#pragma once
// The metagame scene's flow: resend a kept level result, have the main screen and the world
// built, then mirror which panel of the main screen has the focus (one state per panel, the UI
// state on top while another screen covers the main screen). Every transition is announced with
// MetagameStateChangedSignal; the machine starts when the storyboard presents its first screen.
#include <memory>

#include "foundation/fsm/FiniteStateMachine.hpp"
#include "level/selection/LevelSelectionService.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "ui/metagame/MetagameModuleManagers.hpp"
#include "ui/metagame/states/ChallengesState.hpp"
#include "ui/metagame/states/ChapterState.hpp"
#include "ui/metagame/states/LevelCompleteRequestResendState.hpp"
#include "ui/metagame/states/PanelStates.hpp"
#include "ui/metagame/states/PrepareVillageState.hpp"
#include "ui/metagame/states/UIState.hpp"

namespace qb::ui::metagame {

class MetagameStateMachine final : public di::ITickable, public di::IDisposable {
public:
    using Interfaces = di::Interfaces<di::ITickable, di::IDisposable>;
    using Inject = di::Deps<di::SignalBus&, di::Container&, IFTUEManagerMetagame&, IGameResumeFlowMetagame&,
                            std::unique_ptr<LevelCompleteRequestResendState>, std::unique_ptr<PrepareVillageState>,
                            std::unique_ptr<ChapterState>, std::unique_ptr<ShopState>,
                            std::unique_ptr<ChallengesState>, std::unique_ptr<SocialState>,
                            std::unique_ptr<GrulkCollectionState>, std::unique_ptr<UIState>,
                            kq::qb::level::LevelSelectionService&>;

    MetagameStateMachine() = default;
    ~MetagameStateMachine() override;
    MetagameStateMachine(const MetagameStateMachine&) = delete;
    MetagameStateMachine& operator=(const MetagameStateMachine&) = delete;

    void Construct(di::SignalBus& signalBus, di::Container& container, IFTUEManagerMetagame& ftueManagerMetagame,
                   IGameResumeFlowMetagame& gameResumeFlowMetagame,
                   std::unique_ptr<LevelCompleteRequestResendState> levelCompleteRequestResendState,
                   std::unique_ptr<PrepareVillageState> prepareVillageState,
                   std::unique_ptr<ChapterState> chapterState, std::unique_ptr<ShopState> shopState,
                   std::unique_ptr<ChallengesState> challengesState, std::unique_ptr<SocialState> socialState,
                   std::unique_ptr<GrulkCollectionState> grulkCollectionState, std::unique_ptr<UIState> uiState,
                   kq::qb::level::LevelSelectionService& levelSelectionService);

    // The handler of the storyboard's first screen: unsubscribes itself, enters the first state.
    void StartStatemachine();
    void Tick() override;
    // Disposes the current state when it is disposable; the others are left alone.
    void Dispose() override;

    kq::lib::fsm::FiniteStateMachine* StateMachine() { return stateMachine_.get(); }

private:
    std::unique_ptr<kq::lib::fsm::FiniteStateMachine> stateMachine_;
    di::SignalBus* signalBus_ = nullptr;
    bool startSubscribed_ = false;
};

}  // namespace qb::ui::metagame
