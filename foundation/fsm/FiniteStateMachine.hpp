#pragma once
// A stack of states: the top is the current state. Push puts a state on the current one,
// PushPop replaces the current one, Pop unwinds to an earlier one. The machine does not tick
// itself: its owner calls Start once, then the current state's DoWork every frame.
#include <concepts>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "foundation/fsm/IState.hpp"
#include "foundation/fsm/ISequenceableState.hpp"
#include "foundation/fsm/Mode.hpp"
#include "foundation/fsm/Transition.hpp"
#include "foundation/fsm/TransitionEvent.hpp"

namespace kq::lib::fsm {

class FiniteStateMachine {
public:
    // With an initial state the stack starts as [initial, initial], so a pop from the initial
    // state re-enters it; without one the machine starts empty.
    explicit FiniteStateMachine(std::shared_ptr<IState> initialState = nullptr);
    virtual ~FiniteStateMachine() = default;
    FiniteStateMachine(const FiniteStateMachine&) = delete;
    FiniteStateMachine& operator=(const FiniteStateMachine&) = delete;

    // The registered states, in registration order; the machine keeps them alive.
    const std::vector<std::shared_ptr<IState>>& States() const { return states_; }
    // Bottom first; one state may appear more than once.
    const std::vector<IState*>& Stack() const { return stack_; }

    bool LogTransitions() const { return logTransitions_; }
    void SetLogTransitions(bool enabled) { logTransitions_ = enabled; }

    // Raised before a move leaves the current state.
    TransitionEvent& Transitioning() { return transitioning_; }
    // Raised after the move has entered the new state (inner moves first).
    TransitionEvent& Transitioned() { return transitioned_; }

    // The top of the stack; null when the stack is empty.
    IState* CurrentState() const { return stack_.empty() ? nullptr : stack_.back(); }
    template <typename T>
    T* GetCurrentState() const {
        return dynamic_cast<T*>(CurrentState());
    }

    // Registers a state once; the first state of an empty machine becomes current.
    void AddState(std::shared_ptr<IState> state);
    // Enters the current state; no event, no log line.
    void Start();

    // Performs one move; see the steps in the source.
    void DoTransition(Transition transition);
    // A move from the current state to the first registered state of exactly that class.
    void DoTransition(std::type_index stateClass, Mode mode);
    template <typename T>
    void DoTransition(Mode mode) {
        DoTransition(std::type_index(typeid(T)), mode);
    }
    // Uses the registered state of the object's class, not necessarily the object itself.
    template <typename T>
        requires std::derived_from<T, IState>
    void DoTransition(const T& state, Mode mode) {
        DoTransition(std::type_index(typeid(state)), mode);
    }
    // Pops to the entry just below the top.
    void DoPopTransition();

    // Chains the states between entryTransition's From and its target: each state finishes
    // into the next one with transitionMode, the last one into the entry's target with the
    // entry's mode. Returns the transition to store in place of the entry.
    Transition InjectSequence(const Transition& entryTransition,
                              const std::vector<std::shared_ptr<ISequenceableState>>& states,
                              Mode transitionMode);

    // The machine's qualified class name.
    virtual std::string ToString() const;

private:
    std::string ShortName() const;
    bool Contains(const IState* state) const;
    void ChangeStack(const Transition& transition);

    std::vector<std::shared_ptr<IState>> states_;
    std::vector<IState*> stack_;
    bool logTransitions_ = false;
    TransitionEvent transitioning_;
    TransitionEvent transitioned_;
};

}  // namespace kq::lib::fsm
