#pragma once
// Drives the level's state machine: starts it and calls the current state's per-frame work every
// frame, except while the level is paused (signals and callbacks still reach the states then).
#include <memory>

#include "foundation/fsm/FiniteStateMachine.hpp"
#include "level/time/LevelTimeManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"

namespace kq::qb::bubbleshooter {

class StateMachineManager final : public di::ITickable, public di::IDisposable {
public:
    using Inject = di::Deps<LevelTimeManager&>;
    using Interfaces = di::Interfaces<di::ITickable, di::IDisposable>;

    explicit StateMachineManager(LevelTimeManager& levelTimeManager);

    // Keeps the level machine; it replaces any machine loaded before.
    void LoadStateMachine(std::shared_ptr<lib::fsm::FiniteStateMachine> stateMachine);
    // Enters the loaded machine's current state; an error when nothing is loaded.
    void Start();
    // The current state's DoWork, when a machine is loaded and the level is not paused.
    void Tick() override;
    // Disposes the current state when it is disposable, then lets the machine go.
    void Dispose() override;

    lib::fsm::FiniteStateMachine* StateMachine() const { return stateMachine_.get(); }

private:
    LevelTimeManager& levelTimeManager_;
    std::shared_ptr<lib::fsm::FiniteStateMachine> stateMachine_;
};

}  // namespace kq::qb::bubbleshooter
