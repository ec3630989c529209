/*
 * Gives states their default text form, taken from the dynamic class, and lets callers print a
 * null state.
 */
#include "foundation/fsm/IState.hpp"

#include <typeinfo>

#include "foundation/fsm/ClassName.hpp"

namespace kq::lib::fsm {

std::string IState::ToString() const { return QualifiedClassName(typeid(*this)); }

std::string StateText(const IState* state) { return state != nullptr ? state->ToString() : std::string(); }

}  // namespace kq::lib::fsm
