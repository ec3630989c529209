/*
 * Drives the current state through a stack of raw pointers, while the list of registered states
 * holds the shared ownership behind them. The class-based and pop overloads only work out a
 * target; the move itself happens in one routine that leaves the old state, rewrites the stack and
 * enters the new one. Registration makes the first state current without entering it, so Start has
 * to follow before the state's work begins.
 */
#include "foundation/fsm/FiniteStateMachine.hpp"

#include <algorithm>
#include <utility>

#include "foundation/InvalidOperationException.hpp"
#include "foundation/fsm/ClassName.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"

namespace kq::lib::fsm {
FiniteStateMachine::FiniteStateMachine(std::shared_ptr<IState> initialState) {
    if (initialState == nullptr) return;
    IState* initial = initialState.get();
    AddState(std::move(initialState));
    // AddState has already pushed the state onto the empty stack, so this is the second entry;
    // with two entries DoPopTransition is allowed from the very first state.
    stack_.push_back(initial);
}

void FiniteStateMachine::AddState(std::shared_ptr<IState> state) {
    if (state == nullptr) {
        engine::Log::Error("Cannot add null state");
        return;
    }
    // Identity is compared, not class: two objects of one class can both be registered, but a move
    // by class then finds the earlier one.
    if (Contains(state.get())) {
        engine::Log::Error(Format("FSM already contains state {0}", QualifiedClassName(typeid(*state))));
        return;
    }
    if (stack_.empty()) stack_.push_back(state.get());
    IState* added = state.get();
    states_.push_back(std::move(state));
    // Comes last so that a state calling back into the machine from here finds itself registered
    // and, if it is the first, current.
    added->SetStateMachine(this);
}

void FiniteStateMachine::Start() {
    if (CurrentState() == nullptr) throw InvalidOperationException(ShortName() + " doesn't have a current state.");
    CurrentState()->Enter();
}

// The transition is taken by value, so a handler or state that reassigns its stored transition
// during the move does not change the one being carried out.
void FiniteStateMachine::DoTransition(Transition transition) {
    // 1. A move needs a current state to leave.
    if (stack_.empty()) throw InvalidOperationException(ShortName() + " doesn't have a current state.");
    // 2.
    if (transitioning_.HasHandlers()) transitioning_.Raise(transition);
    // 3. The top of the stack is left, whatever the transition's From says.
    IState* current = CurrentState();
    // Checked again because the Transitioning handlers have run since the first test, and because
    // a null entry on top passes a test for emptiness.
    if (current == nullptr) throw InvalidOperationException(ShortName() + " doesn't have a current state.");
    // The stack is still unchanged here, so CurrentState() called from inside Leave returns the
    // state being left.
    current->Leave();
    // 4.
    ChangeStack(transition);
    // 5.
    if (logTransitions_) {
        engine::Log::Info(Format("FSM {0} transition (frame: {1}):\n{2} -> {3}", ToString(), engine::Time::FrameCount(),
                                 StateText(transition.From()), StateText(transition.To())));
    }
    // 6. A move made inside this Enter completes before this one's Transitioned.
    if (IState* entered = CurrentState()) entered->Enter();
    // 7.
    if (transitioned_.HasHandlers()) transitioned_.Raise(transition);
}

void FiniteStateMachine::ChangeStack(const Transition& transition) {
    switch (transition.TransitionMode()) {
        case Mode::PushPop:
            stack_.pop_back();
            stack_.push_back(transition.To());
            return;
        case Mode::Push:
            stack_.push_back(transition.To());
            return;
        case Mode::Pop: {
            // The search runs from the top, so the occurrence nearest the top wins when a state is
            // stacked more than once.
            const auto topmost = std::find(stack_.rbegin(), stack_.rend(), transition.To());
            if (topmost == stack_.rend()) {
                throw InvalidOperationException(
                    Format("Can't transition {0} with {1}.", transition.ToString(), transition.TransitionMode()));
            }
            // base() points one past the found entry, so the target itself stays and only what
            // lies above it goes: popping [A, B, C] to A leaves [A]. If the target is already on
            // top, as in [A, A], nothing is erased and the state is simply entered again.
            stack_.erase(topmost.base(), stack_.end());
            return;
        }
    }
}

// Matches the exact dynamic class, so a state derived from the requested class is not found. A
// miss is only logged and the machine stays where it is.
void FiniteStateMachine::DoTransition(std::type_index stateClass, Mode mode) {
    const auto found = std::find_if(states_.begin(), states_.end(), [&](const std::shared_ptr<IState>& state) {
        return std::type_index(typeid(*state)) == stateClass;
    });
    if (found == states_.end()) {
        engine::Log::Error(Format("No transition can be made to {0}", QualifiedClassName(stateClass)));
        return;
    }
    DoTransition(Transition(CurrentState(), found->get(), mode));
}

void FiniteStateMachine::DoPopTransition() {
    if (stack_.size() < 2) {
        throw InvalidOperationException(ShortName() +
                                        " can't do pop transition if you have less then two states in stack.");
    }
    DoTransition(Transition(CurrentState(), stack_[stack_.size() - 2], Mode::Pop));
}

// Example: entry A -> B with Push, states X and Y, transitionMode PushPop. Y finishes into B with
// Push, X finishes into Y with PushPop, and A -> X with PushPop is returned. The entry passed in
// is not altered, so the sequence is reached only once the caller stores the result.
Transition FiniteStateMachine::InjectSequence(const Transition& entryTransition,
                                              const std::vector<std::shared_ptr<ISequenceableState>>& states,
                                              Mode transitionMode) {
    if (states.empty()) throw InvalidOperationException("InjectSequence needs at least one state.");
    // 1. The sequence ends where the entry used to go, with the entry's own mode.
    ISequenceableState* last = states.back().get();
    last->SetFinished(Transition(last, entryTransition.To(), entryTransition.TransitionMode()));
    // 2. Each state is registered and finishes into the next one.
    for (size_t i = 0; i < states.size(); ++i) {
        AddState(states[i]);
        if (i + 1 < states.size()) {
            states[i]->SetFinished(Transition(states[i].get(), states[i + 1].get(), transitionMode));
        }
    }
    // 3.
    IState* first = states.front().get();
    // Without a From the returned transition would not count as configured, so the first state
    // stands in for it.
    IState* from = entryTransition.From() != nullptr ? entryTransition.From() : first;
    return Transition(from, first, transitionMode);
}

std::string FiniteStateMachine::ToString() const { return QualifiedClassName(typeid(*this)); }

std::string FiniteStateMachine::ShortName() const { return ShortClassName(QualifiedClassName(typeid(*this))); }

bool FiniteStateMachine::Contains(const IState* state) const {
    return std::any_of(states_.begin(), states_.end(),
                       [state](const std::shared_ptr<IState>& known) { return known.get() == state; });
}

}  // namespace kq::lib::fsm
