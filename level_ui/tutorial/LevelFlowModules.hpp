#pragma once
// The modules that keep a new player inside the level scene: no challenge intro, a won level goes
// straight to the next one, a lost level starts again; and the two states they add.
#include "foundation/fsm/AbstractState.hpp"
#include "foundation/fsm/IFSMModifier.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "level_ui/tutorial/FtueStates.hpp"
#include "platform/di/Container.hpp"

namespace kq::qb::bubbleshooter {
class GrulkManager;
}

namespace kq::qb::ftue {

// When the first From state's Finished leads to a Skipped state (the first one found), From's
// Finished takes over the target and mode of the skipped state's Finished; otherwise nothing.
template <class From, class Skipped>
void BypassFollowingState(lib::fsm::FiniteStateMachine& stateMachine) {
    auto* from = FirstStateOf<From>(stateMachine);
    auto* skipped = FirstStateOf<Skipped>(stateMachine);
    if (from == nullptr || skipped == nullptr) return;
    auto* skippedState = dynamic_cast<lib::fsm::ISequenceableState*>(skipped);
    if (skippedState == nullptr || dynamic_cast<Skipped*>(from->Finished().To()) == nullptr) return;
    const lib::fsm::Transition after = skippedState->Finished();
    from->SetFinished(lib::fsm::Transition(from, after.To(), after.TransitionMode()));
}

// Takes the challenge intro off the path after the character intro.
class DisableGlitterFeverModule final : public lib::fsm::IFSMModifier {
public:
    lib::fsm::FiniteStateMachine& ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer) override;
};

// Loads the level scene again: the new boot plays the player's current main level.
class LoadNextLevelState final : public lib::fsm::AbstractState {
public:
    using Inject = di::Deps<lib::scenes::SceneService*>;
    explicit LoadNextLevelState(lib::scenes::SceneService* sceneService) : sceneService_(sceneService) {}
    void Enter() override;

private:
    lib::scenes::SceneService* sceneService_;
};

// After the won level's celebration, the next level at once.
class LoadNextLevelModule final : public lib::fsm::IFSMModifier {
public:
    lib::fsm::FiniteStateMachine& ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer) override;
};

// The character plays its failed animation, then the same level starts again.
class ReloadLevelState final : public lib::fsm::AbstractState {
public:
    using Inject = di::Deps<lib::scenes::SceneService*, bubbleshooter::GrulkManager*>;
    ReloadLevelState(lib::scenes::SceneService* sceneService, bubbleshooter::GrulkManager* grulkManager)
        : sceneService_(sceneService), grulkManager_(grulkManager) {}
    ~ReloadLevelState() override;
    void Enter() override;

private:
    void Reload();

    lib::scenes::SceneService* sceneService_;
    bubbleshooter::GrulkManager* grulkManager_;
    bool waiting_ = false;
};

// A lost level offers no continue, reports nothing and restarts.
class ReloadLostLevelModule final : public lib::fsm::IFSMModifier {
public:
    lib::fsm::FiniteStateMachine& ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer) override;
};

}  // namespace kq::qb::ftue
