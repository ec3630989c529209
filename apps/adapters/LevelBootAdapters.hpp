/*
 * Wraps the game's services in small classes that implement the interfaces level boot asks for, so
 * boot code need not know the services themselves. The adapters hold plain references and own
 * nothing, so the services must outlive them. Most calls pass straight through; the others touch
 * the camera rig first, copy the active modifiers into a list, or turn a success flag and error
 * text into one optional.
 */
#pragma once
// The level boot's contracts over the game's services: each adapter forwards to the one service
// the composition root hands it.
#include <memory>
#include <optional>
#include <string>

#include "board/grid/HexGridService.hpp"
#include "board/services/RackService.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/schedulables/SchedulablesManager.hpp"
#include "level/boot/LevelBootServices.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/gamemodes/GameModeManager.hpp"
#include "level/grulkpowers/GrulkPowersService.hpp"
#include "level/hopper/IHopperView.hpp"
#include "level/states/StateMachineManager.hpp"

namespace kq::adapters {

namespace bs = qb::bubbleshooter;
using qb::GameModeType;

// Makes sure the scene's rig exists (through its transform) before the manager takes it over.
class CameraRigSetup final : public bs::ILevelCameraSetup {
public:
    CameraRigSetup(bs::CameraRigManager& cameraRig, bs::ICameraRigTransform& rig) : cameraRig_(cameraRig), rig_(rig) {}
    void Initialize(const bs::RackViewConfig& rackViewConfig) override {
        // The result is dropped because the call is made for its effect. It looks idle but must
        // stay ahead of Initialize.
        rig_.RigTransform();
        cameraRig_.Initialize(rackViewConfig);
    }

private:
    bs::CameraRigManager& cameraRig_;
    bs::ICameraRigTransform& rig_;
};

class CharacterPowerSetup final : public bs::ILevelCharacterPowerSetup {
public:
    explicit CharacterPowerSetup(bs::grulkpowers::GrulkPowersService& powers) : powers_(powers) {}
    void SetupGrulkPower(bs::grulkpowers::GrulkPowerType powerType, lib::rack::BubbleColor color,
                         int bubblesToCharge) override {
        powers_.SetupGrulkPower(powerType, color, bubblesToCharge);
    }

private:
    bs::grulkpowers::GrulkPowersService& powers_;
};

class ActiveFlowModifiers final : public bs::IActiveFlowModifiers {
public:
    explicit ActiveFlowModifiers(lib::schedulables::SchedulablesManager& schedulables) : schedulables_(schedulables) {}
    // Builds a new list on each call, so one returned earlier does not follow later changes in
    // what is active. With nothing active the list is empty.
    Modifiers GetActiveModifiers() const override {
        Modifiers modifiers;
        for (auto modifier : schedulables_.GetActiveSchedulables<lib::fsm::IFSMModifier>()) modifiers.push_back(modifier);
        return modifiers;
    }

private:
    lib::schedulables::SchedulablesManager& schedulables_;
};

class GameModeSetup final : public bs::ILevelGameModeSetup {
public:
    explicit GameModeSetup(bs::GameModeManager& gameModes) : gameModes_(gameModes) {}
    // None means success and a text means failure. Callers should test whether there is a value,
    // not whether the text is empty, since the manager may fail without filling it in.
    std::optional<std::string> InitializeForGameMode(GameModeType gameModeType) override {
        std::string error;
        if (gameModes_.InitializeForGameMode(gameModeType, &error)) return std::nullopt;
        return error;
    }
    // Machine and container are passed on by reference, so the manager works on the caller's own
    // objects, not on copies.
    void ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& container) override {
        gameModes_.ModifyGameFlow(stateMachine, container);
    }
    void ConfigureRackResolutionSystems() override { gameModes_.ConfigureRackResolutionSystems(); }

private:
    bs::GameModeManager& gameModes_;
};

class StateMachineRunner final : public bs::ILevelStateMachineRunner {
public:
    explicit StateMachineRunner(bs::StateMachineManager& manager) : manager_(manager) {}
    // The caller's share of the machine is moved on to the manager; this adapter keeps none.
    void LoadStateMachine(std::shared_ptr<lib::fsm::FiniteStateMachine> stateMachine) override {
        manager_.LoadStateMachine(std::move(stateMachine));
    }
    // Takes no machine, so what runs depends on what was loaded into the manager before.
    void Start() override { manager_.Start(); }

private:
    bs::StateMachineManager& manager_;
};

class LevelSceneParts final : public bs::ILevelSceneParts {
public:
    LevelSceneParts(lib::audio::AudioManager& audio, lib::rack::RackService& rack, lib::rack::HexGridService& grid)
        : audio_(audio), rack_(rack), grid_(grid) {}
    // The bus is given on each call and not kept here, so the caller must pass the same one when
    // unsubscribing.
    void SubscribeToBubbleShooterSignals(di::SignalBus& bus) override { audio_.SubscribeToBubbleShooterSignals(bus); }
    void UnsubscribeFromBubbleShooterSignals(di::SignalBus& bus) override {
        audio_.UnsubscribeFromBubbleShooterSignals(bus);
    }
    // Rack and grid are cleared by separate calls and neither adapter method calls the other, so
    // the caller sets the order.
    void DisposeRack() override { rack_.Dispose(); }
    void ClearGrid() override { grid_.ClearGrid(); }

private:
    lib::audio::AudioManager& audio_;
    lib::rack::RackService& rack_;
    lib::rack::HexGridService& grid_;
};

// The player-skill service's difficulty.
template <class Skill>
class DifficultyOf final : public bs::ILevelDifficultySource {
public:
    // Skill can be any type whose GetLevelDifficulty result converts to LevelDifficulty, so this
    // header needs no include for it. The value is asked for on each call and not cached.
    explicit DifficultyOf(Skill& skill) : skill_(skill) {}
    qb::level::LevelDifficulty GetLevelDifficulty() const override { return skill_.GetLevelDifficulty(); }

private:
    Skill& skill_;
};

}  // namespace kq::adapters
