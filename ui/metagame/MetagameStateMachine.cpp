/*
 * Builds the metagame scene's state machine and drives it. Construct takes ownership of the
 * states, hands them to the machine, links them with transitions, lets the optional modules change
 * the graph and then waits for the storyboard signal. That signal starts the machine once; from
 * then on each transition with a target is logged and fired on the bus. Tick passes the frame to
 * the current state, and Dispose reaches just that state.
 */
#include "ui/metagame/MetagameStateMachine.hpp"

#include <array>
#include <typeindex>

#include "foundation/fsm/ClassName.hpp"
#include "foundation/signals/MetagameStateChangedSignal.hpp"
#include "foundation/signals/UiStoryboardLoadedSignal.hpp"
#include "level/selection/IEventFunnelProgressProvider.hpp"
#include "platform/engine/Log.hpp"

namespace qb::ui::metagame {

using kq::lib::fsm::IState;
using kq::lib::fsm::Mode;
using kq::lib::fsm::Transition;

// The flag is true just between Construct and the first storyboard signal. Destroyed in that
// window, the object must leave the bus, or the signal would call into freed memory.
MetagameStateMachine::~MetagameStateMachine() {
    if (startSubscribed_ && signalBus_ != nullptr) {
        signalBus_->TryUnsubscribe<kq::lib::signals::UiStoryboardLoadedSignal>(
            this, &MetagameStateMachine::StartStatemachine);
    }
}

void MetagameStateMachine::Construct(
    di::SignalBus& signalBus, di::Container& container, IFTUEManagerMetagame& ftueManagerMetagame,
    IGameResumeFlowMetagame& gameResumeFlowMetagame,
    std::unique_ptr<LevelCompleteRequestResendState> levelCompleteRequestResendState,
    std::unique_ptr<PrepareVillageState> prepareVillageState, std::unique_ptr<ChapterState> chapterState,
    std::unique_ptr<ShopState> shopState, std::unique_ptr<ChallengesState> challengesState,
    std::unique_ptr<SocialState> socialState, std::unique_ptr<GrulkCollectionState> grulkCollectionState,
    std::unique_ptr<UIState> uiState, kq::qb::level::LevelSelectionService& levelSelectionService) {
    signalBus_ = &signalBus;
    // The raw pointers are taken before the moves below, which leave the unique_ptrs empty. The
    // machine owns the states from then on, and these pointers serve to wire the transitions. The
    // UI state gets no pointer because no transition is built for it here.
    auto* resend = levelCompleteRequestResendState.get();
    auto* prepare = prepareVillageState.get();
    auto* chapter = chapterState.get();
    auto* shop = shopState.get();
    auto* challenges = challengesState.get();
    auto* social = socialState.get();
    auto* collection = grulkCollectionState.get();

    // 1-2: the resend state first (the bottom of the stack), then the others in this order.
    stateMachine_ = std::make_unique<kq::lib::fsm::FiniteStateMachine>(std::move(levelCompleteRequestResendState));
    stateMachine_->AddState(std::move(prepareVillageState));
    stateMachine_->AddState(std::move(chapterState));
    stateMachine_->AddState(std::move(shopState));
    stateMachine_->AddState(std::move(challengesState));
    stateMachine_->AddState(std::move(socialState));
    stateMachine_->AddState(std::move(grulkCollectionState));
    stateMachine_->AddState(std::move(uiState));

    // 3-4: resend -> prepare -> the Challenges state after an event's level, else the Village.
    resend->Finished = Transition(resend, prepare, Mode::PushPop);
    // The runtime type of the progress provider makes the choice. A dynamic_cast of null gives
    // null, so having no provider leads to the Village as well.
    const bool eventReturn =
        dynamic_cast<kq::qb::level::IEventFunnelProgressProvider*>(levelSelectionService.ProgressProvider()) != nullptr;
    prepare->Finished = eventReturn ? Transition(prepare, challenges, Mode::PushPop)
                                    : Transition(prepare, chapter, Mode::PushPop);

    // 5: the panel states are fully connected, each to itself too, in panel-index order.
    const std::array<BasePanelViewState*, PanelIndex::Count> panels{shop, collection, chapter, challenges, social};
    for (BasePanelViewState* from : panels) {
        // Each state gets five transitions whose position equals the target's panel index, 25 in
        // all. For the shop state, entry 2 leads to the chapter state and entry 0 back to the shop
        // itself.
        std::vector<Transition> transitions;
        for (BasePanelViewState* to : panels) transitions.emplace_back(from, to, Mode::PushPop);
        from->PanelTransitions(std::move(transitions));
    }

    // 6-7: the tutorial's modules; only when none applied, the resume flow's.
    if (ftueManagerMetagame.ApplyModules(*stateMachine_, container).empty()) {
        gameResumeFlowMetagame.ApplyModules(*stateMachine_, container);
    }

    // 8: every transition is announced once its target has been entered.
    stateMachine_->Transitioned().Add([this](const Transition& transition) {
        // A transition may carry no target; it is skipped, because the lines below dereference the
        // target.
        if (transition.To() == nullptr) return;
        // Taken as a reference so that typeid gives the concrete state class and not IState;
        // listeners of the signal can then compare it with the state type they wait for.
        const IState& target = *transition.To();
        ::engine::Log::Info("Metagame state: " + kq::lib::fsm::ShortClassName(kq::lib::fsm::QualifiedClassName(typeid(target))));
        signalBus_->Fire(kq::lib::signals::MetagameStateChangedSignal{std::type_index(typeid(target))});
    });

    // 9: the machine starts with the storyboard's first screen.
    signalBus.Subscribe<kq::lib::signals::UiStoryboardLoadedSignal>(this, &MetagameStateMachine::StartStatemachine);
    startSubscribed_ = true;
}

void MetagameStateMachine::StartStatemachine() {
    // Leaving the bus comes first, so a storyboard loaded later cannot start the machine a second
    // time. Clearing the flag tells the destructor that nothing is left to undo.
    signalBus_->TryUnsubscribe<kq::lib::signals::UiStoryboardLoadedSignal>(this, &MetagameStateMachine::StartStatemachine);
    startSubscribed_ = false;
    ::engine::Log::Info("Metagame state: " +
                        kq::lib::fsm::ShortClassName(kq::lib::fsm::QualifiedClassName(typeid(*stateMachine_->CurrentState()))));
    stateMachine_->Start();
}

void MetagameStateMachine::Tick() {
    // Until Construct has run there is no machine, and a frame then does nothing.
    if (stateMachine_ == nullptr) return;
    if (IState* current = stateMachine_->CurrentState()) current->DoWork();
}

void MetagameStateMachine::Dispose() {
    if (stateMachine_ == nullptr) return;
    // The cast gives null both for a missing current state and for one that is not disposable, so
    // neither case needs its own check. The machine itself stays alive until this object is
    // destroyed.
    if (auto* disposable = dynamic_cast<di::IDisposable*>(stateMachine_->CurrentState())) disposable->Dispose();
}

}  // namespace qb::ui::metagame
