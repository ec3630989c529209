/*
 * Turns a level's mode value into a live mode object and forwards the level's calls to it. The
 * value is mapped to a class name, the name to a registry entry, and the entry's type to an object
 * from the factory. A failure at any of these steps is reported through the same path, before any
 * member is changed.
 */
#include "level/gamemodes/GameModeManager.hpp"

#include <exception>

#include "foundation/InvalidOperationException.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

namespace {

// Has to match the prefix used in RegisterGameModes, because classes are found by their complete
// name.
constexpr const char* kGameModesNamespace = "KQ.QB.BubbleShooter.GameModes.";

// Gives the number, since it is used for values that match no known mode.
std::string ValueText(GameModeType type) {
    return std::to_string(static_cast<int>(type));
}

}  // namespace

GameModeManager::GameModeManager(GameModeFactory& gameModeFactory, lib::registry::ClassRegistry* classes)
    : gameModeFactory_(gameModeFactory),
      classes_(classes != nullptr ? *classes : lib::registry::ClassRegistry::Shared()) {}

std::optional<std::string> GameModeManager::GameModeClassName(GameModeType type) {
    const char* name = nullptr;
    switch (type) {
        case GameModeType::None:
        case GameModeType::PopAll:
            name = "PopAllGameMode";
            break;
        case GameModeType::CritterRescue:
            name = "CritterRescueGameMode";
            break;
        case GameModeType::EscortMode:
            name = "EscortGameMode";
            break;
        case GameModeType::TimeAttack:
            name = "TimeAttackGameMode";
            break;
    }
    // The switch has no default, so a number outside the enumerators leaves the name null and ends
    // here.
    if (name == nullptr) {
        return std::nullopt;
    }
    return std::string(kGameModesNamespace) + name;
}

bool GameModeManager::InitializeForGameMode(GameModeType gameModeType, std::string* error) {
    // Always returns false, so each failing step can log, fill the optional error and leave in one
    // statement.
    auto fail = [&](const std::string& message) {
        engine::Log::Error(message);
        if (error != nullptr) {
            *error = message;
        }
        return false;
    };
    const std::optional<std::string> className = GameModeClassName(gameModeType);
    if (!className) {
        return fail("Unknown game mode " + ValueText(gameModeType) + ": the level cannot be played");
    }
    const lib::registry::ClassRegistry::Entry* entry = classes_.Find(*className);
    // The entry must exist, be constructible with injected dependencies and expose IGameMode.
    // Testing this first gives a clearer reason than a failed creation would.
    if (entry == nullptr || !entry->CreateInjected || entry->ContractOf(lib::registry::TypeIdOf<IGameMode>()) == nullptr) {
        return fail("Game mode " + std::string(engine::EnumNames<GameModeType>::Name(gameModeType)) + " has no registered class " + *className +
                    ": the level cannot be played");
    }
    std::unique_ptr<IGameMode> mode;
    // Exceptions derived from std::exception become an ordinary false result here; anything else
    // passes through to the caller.
    try {
        mode = gameModeFactory_.Create(entry->Type);
    } catch (const std::exception& e) {
        return fail("Game mode " + std::string(engine::EnumNames<GameModeType>::Name(gameModeType)) + " could not be created: " + e.what());
    }
    if (!mode) {
        return fail("Game mode " + std::string(engine::EnumNames<GameModeType>::Name(gameModeType)) + " could not be created");
    }
    // Reached only once the new mode exists, so a failed call keeps the previous mode and type. On
    // a repeated call the old mode is destroyed by the assignment below, after the new one has
    // been built.
    currentGameMode_ = gameModeType == GameModeType::None ? GameModeType::PopAll : gameModeType;
    gameMode_ = std::move(mode);
    return true;
}

// Also throws after Dispose, which empties gameMode_ but leaves currentGameMode_ as it was.
IGameMode& GameModeManager::RequireMode(const char* operation) const {
    if (!gameMode_) {
        throw lib::InvalidOperationException(std::string("GameModeManager.") + operation +
                                             ": no game mode has been initialised");
    }
    return *gameMode_;
}

lib::fsm::FiniteStateMachine& GameModeManager::ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine,
                                                              di::Container& container) {
    return RequireMode("ModifyGameFlow").ModifyGameFlow(stateMachine, container);
}

void GameModeManager::ConfigureRackResolutionSystems() {
    RequireMode("ConfigureRackResolutionSystems").ConfigureRackResolutionSystems();
}

// Not a plain getter: each call evaluates the rules again, which can fire signals or drop the
// remaining entities.
GameplayStatus GameModeManager::GameplayStatus() {
    return RequireMode("GameplayStatus").GameplayStatusProvider().GetCurrentStatus();
}

}  // namespace kq::qb::bubbleshooter
