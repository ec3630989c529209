#pragma once
// The base of every entity view state, the view's state machine, and the two marker interfaces of
// the transition rule. A state keeps the transitions that leave it (the rule searches them in the
// order they were added and may append to them) and the payload of the transition that entered it.
#include <any>
#include <memory>
#include <vector>

#include "board/entities/HexCellEntity.hpp"
#include "foundation/fsm/AbstractState.hpp"
#include "foundation/fsm/FiniteStateMachine.hpp"
#include "foundation/fsm/Transition.hpp"

namespace kq::qb::bubbleshooter {

class EntityViewBehaviour;
class EntityViewConfiguration;

// A state that may be entered from any state of its machine, declared or not (drop, pop, ...).
class ITransitionFromAnyState {
public:
    virtual ~ITransitionFromAnyState() = default;
};

// A state from which any state of its machine may be entered, declared or not.
class ITransitionToAnyState {
public:
    virtual ~ITransitionToAnyState() = default;
};

class EntityViewStatemachine final : public lib::fsm::FiniteStateMachine {
public:
    // No initial state: the first state added becomes it.
    explicit EntityViewStatemachine(EntityViewBehaviour& view) : view_(&view) {}

    EntityViewBehaviour& View() const { return *view_; }

    // Hands the payload to the target (when it is an entity view state), then performs the move.
    void DoTransition(const lib::fsm::Transition& transition, std::any payload);
    using FiniteStateMachine::DoTransition;

private:
    EntityViewBehaviour* view_;
};

class EntityViewState : public lib::fsm::AbstractState {
public:
    // The view owning the machine this state was added to.
    EntityViewBehaviour& View() const;
    const lib::rack::HexCellEntityPtr& Entity() const;
    // The kind's configuration; a state casts it to its kind's class.
    const EntityViewConfiguration* Config() const;

    // The transitions that leave this state, in the order added.
    std::vector<lib::fsm::Transition>& Transitions() { return transitions_; }
    const std::vector<lib::fsm::Transition>& Transitions() const { return transitions_; }
    // The data handed over by the transition that entered this state (empty: none).
    const std::any& Payload() const { return payload_; }

    // Stores the payload; called before the state is entered.
    void SetupPayload(std::any payload) { payload_ = std::move(payload); }
    void AddTransition(lib::fsm::IState* to, lib::fsm::Mode mode) { transitions_.emplace_back(this, to, mode); }
    void AddTransitions(const std::vector<lib::fsm::IState*>& targets, lib::fsm::Mode mode) {
        for (lib::fsm::IState* to : targets) AddTransition(to, mode);
    }

private:
    std::vector<lib::fsm::Transition> transitions_;
    std::any payload_;
};

}  // namespace kq::qb::bubbleshooter
