/*
 * Builds transitions as plain values whose hash is fixed at construction.
 */
#include "foundation/fsm/Transition.hpp"

#include "foundation/fsm/IState.hpp"

namespace kq::lib::fsm {
namespace {

int32_t HashOf(const IState* state) {
    // Identity hash folded to 32 bits (both halves of the address count).
    const auto value = static_cast<uint64_t>(std::hash<const IState*>{}(state));
    // For example, an address hash of 0x0000000100000002 folds to 1 ^ 2 = 3.
    return static_cast<int32_t>(static_cast<uint32_t>(value ^ (value >> 32)));
}

}  // namespace

Transition::Transition() : Transition(nullptr, nullptr, Mode::Pop) {}

Transition::Transition(IState* from, IState* to, Mode mode) : to_(to), from_(from), mode_(mode) {
    // Transitions sharing a target share a hash whatever their From or mode; equality tells them
    // apart, and equal ones still hash alike.
    if (to_ != nullptr) {
        hash_ = HashOf(to_);
    } else if (from_ != nullptr) {
        hash_ = HashOf(from_);
    } else {
        hash_ = static_cast<int32_t>(mode_);
    }
}

std::string Transition::ToString() const {
    const std::string from = from_ != nullptr ? from_->ToString() : "null";
    const std::string to = to_ != nullptr ? to_->ToString() : "null";
    return from + " --> " + to;
}

}  // namespace kq::lib::fsm
