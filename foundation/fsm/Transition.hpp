#pragma once
// A move of a state machine: the target, the state the move is declared on, and the mode.
// A plain value; the states it names are not owned by it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/fsm/Mode.hpp"

namespace kq::lib::fsm {

class IState;

class Transition {
public:
    // No states, mode Pop: a transition that is not configured.
    Transition();
    Transition(IState* from, IState* to, Mode mode);

    IState* To() const { return to_; }
    IState* From() const { return from_; }
    Mode TransitionMode() const { return mode_; }
    // Computed once: the hash of To, else of From, else the mode's integer value.
    int32_t Hash() const { return hash_; }
    // The library's own states follow a transition only when it names both states.
    bool IsConfigured() const { return from_ != nullptr && to_ != nullptr; }

    // From + " --> " + To, "null" for an absent state.
    std::string ToString() const;

    // Same To object, same From object, same mode.
    friend bool operator==(const Transition& a, const Transition& b) {
        return a.to_ == b.to_ && a.from_ == b.from_ && a.mode_ == b.mode_;
    }

private:
    IState* to_ = nullptr;
    IState* from_ = nullptr;
    Mode mode_ = Mode::Pop;
    int32_t hash_ = 0;
};

}  // namespace kq::lib::fsm

template <>
struct std::hash<kq::lib::fsm::Transition> {
    size_t operator()(const kq::lib::fsm::Transition& t) const noexcept {
        return static_cast<size_t>(static_cast<uint32_t>(t.Hash()));
    }
};
