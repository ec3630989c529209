#pragma once
// The level scene's one start-up item: turns the progress provider's current level into a running
// level. It seeds the level, frames the camera for the game mode, sets up the character power,
// builds the level state machine (board construction, board views, loading screen hiding, then the
// game mode's states, the active flow modifiers and the tutorial modules) and starts it. Success is
// reported from inside the start, when the board has been loaded (LevelLoadedSignal); every
// transition of the machine, and its start, is announced with BubbleShooterStateChangedSignal.
//
// A boot input that is missing or invalid fails the item with a clear message before anything is
// started; a board that cannot be built fails it after the start.
#include <memory>
#include <optional>
#include <string>

#include "board/config/IConfigurationSource.hpp"
#include "foundation/fsm/FiniteStateMachine.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/startup/IOrderedInitItem.hpp"
#include "level/boot/LevelBootServices.hpp"
#include "level/grulk/IGrulkSelectionService.hpp"
#include "level/seeds/SeedProviderService.hpp"
#include "level/selection/IFunnelProgressProvider.hpp"
#include "level/services/ILevelTutorial.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::bubbleshooter {

class BubbleShooterInitService final : public lib::startup::IOrderedInitItem,
                                       public di::IInitializable,
                                       public di::IDisposable {
public:
    static constexpr const char* LoadingMessageText = "Loading Bubble SHooter";
    static constexpr const char* InvalidLevelModelError = "Invalid level model, could not load.";

    using Interfaces = di::Interfaces<lib::startup::IOrderedInitItem, di::IInitializable, di::IDisposable>;

    // The services the boot drives; all belong to the level context or the project.
    struct Services {
        di::Container& container;
        di::SignalBus& signalBus;
        ILevelGameModeSetup& gameModeManager;
        IActiveFlowModifiers& schedulablesManager;
        ILevelStateMachineRunner& stateMachineManager;
        level::IFunnelProgressProvider& progressProvider;
        ILevelCameraSetup& cameraRigManager;
        const lib::configs::IConfigurationSource& configurations;
        level::SeedProviderService& seedProviderService;
        ILevelTutorial& tutorial;
        ILevelDifficultySource& playerSkillService;
        ILevelCharacterPowerSetup& grulkPowersService;
        IGrulkSelectionService& grulkSelectionService;
        IVillageLevelSource& villageProgressService;
        ILevelSetupStates& setupStates;
    };

    explicit BubbleShooterInitService(Services services,
                                      const lib::registry::ClassRegistry& classes = lib::registry::ClassRegistry::Shared());
    ~BubbleShooterInitService() override;
    BubbleShooterInitService(const BubbleShooterInitService&) = delete;
    BubbleShooterInitService& operator=(const BubbleShooterInitService&) = delete;

    // Listens for the board's load from now on.
    void Initialize() override;
    // Stops listening and lets the machine go while the level's services its states reach live.
    void Dispose() override;

    // 0 until the board is loaded, then 1.
    float LoadingProgress() const override { return loadingProgress_; }
    std::string LoadingMessage() const override { return LoadingMessageText; }
    // Boots the level; returns once the machine has been started (success already reported then).
    void StartLoading(lib::startup::OnSuccess onSuccess, lib::startup::OnFailure onFailure) override;

    // The machine of the last boot that built one; null before.
    const std::shared_ptr<lib::fsm::FiniteStateMachine>& StateMachine() const { return stateMachine_; }

private:
    // The camera framing of the level's mode; the failure message otherwise.
    std::optional<RackViewConfig> RackViewConfigFor(GameModeType gameModeType, std::string& error) const;
    int BubblesToCharge() const;
    void SetupCharacterPower();
    void BuildStateMachine(const level::LevelModel& levelModel, level::LevelDifficulty difficulty,
                           GameModeType gameModeType);
    void ApplyLevelModifiers();
    void OnRackInited();
    void Fail(const std::string& message);

    Services services_;
    const lib::registry::ClassRegistry& classes_;
    float loadingProgress_ = 0.0f;
    lib::startup::OnSuccess onSuccess_;
    lib::startup::OnFailure onFailure_;
    std::shared_ptr<lib::fsm::FiniteStateMachine> stateMachine_;
    lib::fsm::TransitionEvent::HandlerId transitionedHandler_ = 0;
    bool listeningForRack_ = false;
};

}  // namespace kq::qb::bubbleshooter
