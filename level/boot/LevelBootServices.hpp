#pragma once
// What the level boot needs of the services it prepares and of the level state machine's owners,
// each as a narrow contract, so the boot runs over the real services in the game and over
// recording ones in tests.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BubbleColor.hpp"
#include "board/GrulkPowerType.hpp"
#include "board/levelfile/LevelEnums.hpp"
#include "board/levelfile/LevelModel.hpp"
#include "foundation/GameModeType.hpp"
#include "foundation/fsm/FiniteStateMachine.hpp"
#include "foundation/fsm/IFSMModifier.hpp"
#include "foundation/fsm/ISequenceableState.hpp"
#include "level/config/GameModesConfiguration.hpp"

namespace di {
class Container;
class SignalBus;
}  // namespace di

namespace kq::qb::bubbleshooter {

// The player's difficulty for the next level.
class ILevelDifficultySource {
public:
    virtual ~ILevelDifficultySource() = default;
    virtual level::LevelDifficulty GetLevelDifficulty() const = 0;
};

// The camera rig's set-up for the level's game mode.
class ILevelCameraSetup {
public:
    virtual ~ILevelCameraSetup() = default;
    virtual void Initialize(const RackViewConfig& rackViewConfig) = 0;
};

// The character power's set-up for the level.
class ILevelCharacterPowerSetup {
public:
    virtual ~ILevelCharacterPowerSetup() = default;
    virtual void SetupGrulkPower(grulkpowers::GrulkPowerType powerType, lib::rack::BubbleColor color,
                                 int bubblesToCharge) = 0;
};

// The player's village level, which picks the character power's charge.
class IVillageLevelSource {
public:
    virtual ~IVillageLevelSource() = default;
    virtual int Level() const = 0;
};

// The flow modifiers of the time windows active now, in the schedule's order.
class IActiveFlowModifiers {
public:
    using Modifiers = std::vector<std::shared_ptr<lib::fsm::IFSMModifier>>;
    virtual ~IActiveFlowModifiers() = default;
    virtual Modifiers GetActiveModifiers() const = 0;
};

// The game mode's part of the boot: pick the mode, wire its states, set the board rules.
class ILevelGameModeSetup {
public:
    virtual ~ILevelGameModeSetup() = default;
    // The failure message when the mode cannot be played (no registered class, value out of
    // range); nothing when it is ready.
    virtual std::optional<std::string> InitializeForGameMode(GameModeType gameModeType) = 0;
    virtual void ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& container) = 0;
    virtual void ConfigureRackResolutionSystems() = 0;
};

// Owner of the running level machine, which ticks it every frame once started.
class ILevelStateMachineRunner {
public:
    virtual ~ILevelStateMachineRunner() = default;
    virtual void LoadStateMachine(std::shared_ptr<lib::fsm::FiniteStateMachine> stateMachine) = 0;
    // Enters the machine's current state.
    virtual void Start() = 0;
};

// Makes the three set-up states the boot chains: board construction, board views, loading
// screen hiding. Each ends through its Finished transition.
class ILevelSetupStates {
public:
    virtual ~ILevelSetupStates() = default;
    virtual std::shared_ptr<lib::fsm::ISequenceableState> CreateRackConstructionState(
        const level::LevelModel& levelModel, level::LevelDifficulty difficulty) = 0;
    virtual std::shared_ptr<lib::fsm::ISequenceableState> CreateRackViewInitializationState() = 0;
    virtual std::shared_ptr<lib::fsm::ISequenceableState> CreateLoadingScreenHidingState() = 0;
    // Why the last board construction failed; nothing when it did not fail (or cannot tell).
    virtual std::optional<std::string> BoardLoadError() const { return std::nullopt; }
};

// The level scene's parts that live and end with the scene: its sounds, the board and the grid.
class ILevelSceneParts {
public:
    virtual ~ILevelSceneParts() = default;
    virtual void SubscribeToBubbleShooterSignals(di::SignalBus& signalBus) = 0;
    virtual void UnsubscribeFromBubbleShooterSignals(di::SignalBus& signalBus) = 0;
    virtual void DisposeRack() = 0;
    virtual void ClearGrid() = 0;
};

}  // namespace kq::qb::bubbleshooter
