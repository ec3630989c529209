/*
 * Redirects transitions of an already built level machine so that play stays in the level scene. A
 * module finds a state by its type and points that state's exit elsewhere; when the state is
 * missing, the machine is left unchanged. Winning and losing both end in loading the same scene,
 * the loss after an animation when there is a character manager.
 */
#include "level_ui/tutorial/LevelFlowModules.hpp"

#include "level/endlevel/GameWonState.hpp"
#include "level/grulk/GrulkManager.hpp"
#include "level/states/GrulkIntroState.hpp"
#include "level/states/IGlitterFeverIntroState.hpp"
#include "level/states/WinCheckState.hpp"

namespace kq::qb::ftue {

lib::fsm::FiniteStateMachine& DisableGlitterFeverModule::ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container&) {
    // If the character intro leads to the challenge intro and that leads to X, the character intro
    // now leads to X in the challenge intro's mode.
    BypassFollowingState<bubbleshooter::GrulkIntroState, bubbleshooter::IGlitterFeverIntroState>(stateMachine);
    return stateMachine;
}

void LoadNextLevelState::Enter() {
    if (sceneService_ != nullptr) sceneService_->LoadScene(lib::scenes::SceneIndex::bubbleshooter);
}

lib::fsm::FiniteStateMachine& LoadNextLevelModule::ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer) {
    auto* won = FirstStateOf<bubbleshooter::GameWonState>(stateMachine);
    if (won == nullptr) return stateMachine;
    auto next = MakeShared<LoadNextLevelState>(diContainer);
    // The transition below is given a plain pointer, so the machine gets the shared one first.
    stateMachine.AddState(next);
    won->SetFinished(lib::fsm::Transition(won, next.get(), lib::fsm::Mode::Push));
    return stateMachine;
}

ReloadLevelState::~ReloadLevelState() {
    if (waiting_ && grulkManager_ != nullptr) grulkManager_->OnEndLevelAnimationEnded().Remove(this);
}

void ReloadLevelState::Enter() {
    if (grulkManager_ == nullptr) {
        Reload();
        return;
    }
    // Set and registered before the animation is triggered, so an end reported during the trigger
    // call is not missed; the flag tells the destructor whether the listener is still there.
    waiting_ = true;
    grulkManager_->OnEndLevelAnimationEnded().Add(this, [this] {
        grulkManager_->OnEndLevelAnimationEnded().Remove(this);
        waiting_ = false;
        Reload();
    });
    grulkManager_->TriggerLevelFailedAnimation();
}

void ReloadLevelState::Reload() {
    if (sceneService_ != nullptr) sceneService_->LoadScene(lib::scenes::SceneIndex::bubbleshooter);
}

lib::fsm::FiniteStateMachine& ReloadLostLevelModule::ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer) {
    // Without a win check nothing decides the loss: the machine stays as it is.
    auto* winCheck = FirstStateOf<bubbleshooter::WinCheckState>(stateMachine);
    if (winCheck == nullptr) return stateMachine;
    auto reload = MakeShared<ReloadLevelState>(diContainer);
    stateMachine.AddState(reload);
    // Replaces the losing exit outright; the transition that was set there is not kept.
    winCheck->SetLose(lib::fsm::Transition(winCheck, reload.get(), lib::fsm::Mode::Push));
    return stateMachine;
}

}  // namespace kq::qb::ftue
