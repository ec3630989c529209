/*
 * Ties each end-of-level state class to a text key made of one shared prefix and its class name.
 */
#include "level/endlevel/EndLevelRegistration.hpp"

#include <string>

#include "foundation/fsm/IState.hpp"
#include "foundation/registry/RegisterInjectable.hpp"
#include "level/endlevel/DesperateBuyState.hpp"
#include "level/endlevel/GameFailedState.hpp"
#include "level/endlevel/GameWonState.hpp"
#include "level/endlevel/LoadMetagameState.hpp"

namespace kq::qb::bubbleshooter {

void RegisterEndLevelStates(lib::registry::ClassRegistry& classes) {
    // The keys are plain text, not derived from the C++ types, so renaming a class or namespace
    // leaves them unchanged. GameWonState, for example, is registered under
    // "KQ.QB.BubbleShooter.States.GameWonState".
    const std::string prefix = "KQ.QB.BubbleShooter.States.";
    lib::registry::RegisterInjectable<GameWonState, lib::fsm::IState>(classes, prefix + "GameWonState");
    lib::registry::RegisterInjectable<DesperateBuyState, lib::fsm::IState>(classes, prefix + "DesperateBuyState");
    lib::registry::RegisterInjectable<GameFailedState, lib::fsm::IState>(classes, prefix + "GameFailedState");
    lib::registry::RegisterInjectable<LoadMetagameState, lib::fsm::IState>(classes, prefix + "LoadMetagameState");
}

}  // namespace kq::qb::bubbleshooter
