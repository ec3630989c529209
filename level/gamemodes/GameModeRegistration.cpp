/*
 * Fills a class registry with what is needed to create a game mode by name or type. Each entry
 * ties a concrete class to the interface it is handed out as and to a full text name.
 * GameModeManager finds modes by that name, while a mode asks for its status provider by type.
 */
#include "level/gamemodes/GameModeRegistration.hpp"

#include <string>

#include "foundation/fsm/IState.hpp"
#include "foundation/registry/RegisterInjectable.hpp"
#include "level/gamemodes/CritterRescueGameMode.hpp"
#include "level/gamemodes/CritterRescueGameplayStatusProvider.hpp"
#include "level/gamemodes/EscortGameMode.hpp"
#include "level/gamemodes/EscortGameplayStatusProvider.hpp"
#include "level/gamemodes/IntroAnnouncingWinCheckState.hpp"
#include "level/gamemodes/PopAllGameMode.hpp"
#include "level/gamemodes/PopAllGameplayStatusProvider.hpp"
#include "level/gamemodes/TimeAttackGameMode.hpp"
#include "level/gamemodes/TimeAttackGameplayStatusProvider.hpp"
#include "level/gamemodes/WinCheckStateEscort.hpp"

namespace kq::qb::bubbleshooter {

namespace {

constexpr const char* kModes = "KQ.QB.BubbleShooter.GameModes.";
constexpr const char* kStates = "KQ.QB.BubbleShooter.States.";

// T is the class to build and Contract the interface it is requested through. The name is the
// prefix plus the short name, so kModes with "EscortGameMode" gives
// "KQ.QB.BubbleShooter.GameModes.EscortGameMode".
template <class T, class Contract>
void Register(lib::registry::ClassRegistry& classes, const char* prefix, const char* shortName) {
    lib::registry::RegisterInjectable<T, Contract>(classes, std::string(prefix) + shortName);
}

}  // namespace

void RegisterGameModes(lib::registry::ClassRegistry& classes) {
    // These four short names must equal the ones in GameModeManager::GameModeClassName. A
    // difference still compiles, but the lookup then fails when the level is initialised.
    Register<PopAllGameMode, IGameMode>(classes, kModes, "PopAllGameMode");
    Register<TimeAttackGameMode, IGameMode>(classes, kModes, "TimeAttackGameMode");
    Register<CritterRescueGameMode, IGameMode>(classes, kModes, "CritterRescueGameMode");
    Register<EscortGameMode, IGameMode>(classes, kModes, "EscortGameMode");
    // A provider that cannot be created makes the GameMode constructor throw, so a new mode needs
    // its provider registered here as well.
    Register<PopAllGameplayStatusProvider, IGameplayStatusProvider>(classes, kModes, "PopAllGameplayStatusProvider");
    Register<CritterRescueGameplayStatusProvider, IGameplayStatusProvider>(classes, kModes,
                                                                           "CritterRescueGameplayStatusProvider");
    Register<EscortGameplayStatusProvider, IGameplayStatusProvider>(classes, kModes, "EscortGameplayStatusProvider");
    Register<TimeAttackGameplayStatusProvider, IGameplayStatusProvider>(classes, kModes,
                                                                        "TimeAttackGameplayStatusProvider");
    // Win checks are registered as plain states and under the states prefix, although they are
    // declared beside the modes.
    Register<WinCheckStatePopAll, lib::fsm::IState>(classes, kStates, "WinCheckStatePopAll");
    Register<WinCheckStateCritterRescue, lib::fsm::IState>(classes, kStates, "WinCheckStateCritterRescue");
    Register<TimeAttackWinCheckState, lib::fsm::IState>(classes, kStates, "TimeAttackWinCheckState");
    Register<WinCheckStateEscort, lib::fsm::IState>(classes, kStates, "WinCheckStateEscort");
}

}  // namespace kq::qb::bubbleshooter
