/*
 * Holds the level's state machine and forwards the start and the per-frame work to it. Without a
 * loaded machine Start logs an error, while Tick and Dispose do nothing, so a second Dispose is
 * harmless.
 */
#include "level/states/StateMachineManager.hpp"

#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

StateMachineManager::StateMachineManager(LevelTimeManager& levelTimeManager) : levelTimeManager_(levelTimeManager) {}

void StateMachineManager::LoadStateMachine(std::shared_ptr<lib::fsm::FiniteStateMachine> stateMachine) {
    stateMachine_ = std::move(stateMachine);
}

void StateMachineManager::Start() {
    if (!stateMachine_) {
        engine::Log::Error("StateMachineManager: no state machine loaded to start");
        return;
    }
    stateMachine_->Start();
}

void StateMachineManager::Tick() {
    if (!stateMachine_ || levelTimeManager_.IsPaused()) return;
    if (lib::fsm::IState* current = stateMachine_->CurrentState()) current->DoWork();
}

void StateMachineManager::Dispose() {
    if (!stateMachine_) return;
    // A dynamic_cast of a null pointer gives null, so a machine without a current state skips this
    // call just as a state that is not disposable does.
    if (auto* disposable = dynamic_cast<di::IDisposable*>(stateMachine_->CurrentState())) disposable->Dispose();
    // The machine's states reach the level's services: they go now, while those services live.
    stateMachine_.reset();
}

}  // namespace kq::qb::bubbleshooter
