/*
 * Boots a level in one StartLoading call: it checks the model and the board placement, seeds the
 * level, frames the camera, sets the character power, then builds the state machine and starts it.
 * The result travels through two stored callbacks. OnRackInited, run by the load signal, drops the
 * failure callback and reports success, while Fail logs and uses the failure callback up. A
 * failure callback still set after the start therefore means that the board did not load.
 * Initialize has to run before StartLoading, or that signal is missed.
 */
#include "level/boot/BubbleShooterInitService.hpp"

#include <utility>

#include "board/RackAnchors.hpp"
#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/levelfile/LevelValidation.hpp"
#include "board/signals/LevelLoadedSignal.hpp"
#include "foundation/text/Format.hpp"
#include "level/config/GameModesConfiguration.hpp"
#include "level/config/PowerChargerConfiguration.hpp"
#include "level/signals/BubbleShooterStateChangedSignal.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

namespace {
using lib::rack::signals::LevelLoadedSignal;
using lib::bubbleshooter::signals::BubbleShooterStateChangedSignal;

// Compares the underlying integers, since an enum filled from a level file can hold a value
// without an enumerator. Both ends count as known, so None passes here and gets its fallback in
// RackViewConfigFor.
bool IsKnownGameMode(GameModeType type) {
    const auto value = static_cast<std::int32_t>(type);
    return value >= static_cast<std::int32_t>(GameModeType::None) &&
           value <= static_cast<std::int32_t>(GameModeType::TimeAttack);
}
}  // namespace

BubbleShooterInitService::BubbleShooterInitService(Services services, const lib::registry::ClassRegistry& classes)
    : services_(services), classes_(classes) {}

BubbleShooterInitService::~BubbleShooterInitService() { Dispose(); }

void BubbleShooterInitService::Initialize() {
    services_.signalBus.Subscribe<LevelLoadedSignal>(this, &BubbleShooterInitService::OnRackInited);
    listeningForRack_ = true;
}

// The destructor runs this again after an explicit call; the zeroed handler id, the null machine
// and the cleared flag make that second pass do nothing.
void BubbleShooterInitService::Dispose() {
    // The handler captures this, and others may still share the machine, so it is removed before
    // the service drops its own reference.
    if (stateMachine_ && transitionedHandler_ != 0) stateMachine_->Transitioned().Remove(transitionedHandler_);
    transitionedHandler_ = 0;
    stateMachine_.reset();
    if (listeningForRack_) services_.signalBus.TryUnsubscribe<LevelLoadedSignal>(this, &BubbleShooterInitService::OnRackInited);
    listeningForRack_ = false;
}

void BubbleShooterInitService::StartLoading(lib::startup::OnSuccess onSuccess, lib::startup::OnFailure onFailure) {
    // The local shared pointer keeps the model alive through the whole boot, which passes
    // references to it on to the validation and the construction state.
    const std::shared_ptr<const level::LevelModel> levelModel = services_.progressProvider.CurrentLevelModel();
    // Both callbacks are stored before the first check, because Fail reports through the member.
    onSuccess_ = std::move(onSuccess);
    onFailure_ = std::move(onFailure);
    if (!levelModel) {
        Fail(InvalidLevelModelError);
        return;
    }
    // A level file is outside input: it is checked whole before the board, the launcher or the clock
    // is built from its numbers, against the board geometry the level context's grid is built with.
    const BubbleShooterConfiguration* bound = services_.container.TryResolve<BubbleShooterConfiguration>();
    // Without a bound configuration the limits come from a default-constructed one, and the
    // placement check further down is skipped.
    const level::LevelLimits limits = level::LevelLimits::From(bound ? *bound : BubbleShooterConfiguration{});
    if (const std::optional<std::string> fault = level::ValidateLevelModel(*levelModel, limits, &classes_)) {
        Fail(*fault + ", could not load.");
        return;
    }
    // A board whose cell (0, 0) stands at or below world height 0 has side walls of no height, so
    // shots would leave it: the level does not start.
    if (bound != nullptr) {
        const int gridRows = lib::rack::RackAnchors::GridRowsFor(*bound, levelModel->RowCount);
        if (const auto fault = lib::rack::RackAnchors::PlacementFault(*bound, bound->MaxColumns(), gridRows)) {
            Fail(lib::Format("{0} Level {1}, could not load.", *fault, levelModel->Id));
            return;
        }
    }
    engine::Log::Info(lib::Format("Level to load: {0} ({1}) [Difficulty: {2}]", levelModel->Name, levelModel->Id,
                                  levelModel->Difficulty));

    // The difficulty is read once and used for both the seeds and the board construction, so the
    // two cannot disagree.
    const level::LevelDifficulty difficulty = services_.playerSkillService.GetLevelDifficulty();
    services_.seedProviderService.Initialize(levelModel->GetDifficultyModel(difficulty).Seeds);

    // The value as the level file has it: None stays None for the announcements.
    const GameModeType gameModeType = levelModel->GameModeModel.GameModeType;
    std::string error;
    const std::optional<RackViewConfig> rackViewConfig = RackViewConfigFor(gameModeType, error);
    if (!rackViewConfig) {
        Fail(lib::Format("{0} Level {1}, could not load.", error, levelModel->Id));
        return;
    }
    services_.cameraRigManager.Initialize(*rackViewConfig);
    SetupCharacterPower();

    BuildStateMachine(*levelModel, difficulty, gameModeType);
    if (const std::optional<std::string> modeError = services_.gameModeManager.InitializeForGameMode(gameModeType)) {
        // The machine is never loaded: nothing of it runs.
        stateMachine_->Transitioned().Remove(transitionedHandler_);
        transitionedHandler_ = 0;
        Fail(lib::Format("{0} Level {1}, could not load.", *modeError, levelModel->Id));
        return;
    }
    // The mode, the level modifiers and the tutorial change the same machine in this order, so
    // each works on what the earlier ones left. The set-up chain has to be built before them.
    services_.gameModeManager.ModifyGameFlow(*stateMachine_, services_.container);
    services_.gameModeManager.ConfigureRackResolutionSystems();
    ApplyLevelModifiers();
    services_.tutorial.ApplyModules(*stateMachine_, services_.container);

    // The flow has to be complete by now: Start enters the construction state and can run the
    // whole board load before it returns.
    services_.stateMachineManager.LoadStateMachine(stateMachine_);
    services_.stateMachineManager.Start();
    // The start has no state before it, so it is announced by hand with a null source.
    services_.signalBus.Fire(BubbleShooterStateChangedSignal{nullptr, stateMachine_->CurrentState(), gameModeType});

    // The board's construction reports its load from inside the start; without it the level cannot
    // go on, and the failure is shown instead of a loading screen that never hides.
    if (onFailure_) {
        // OnRackInited would have cleared the callback. With the reason "no rows" and level 12 the
        // message reads "Level 12 board could not be built: no rows, could not load."; without a
        // reason the colon part is left out.
        const std::optional<std::string> reason = services_.setupStates.BoardLoadError();
        Fail(lib::Format("Level {0} board could not be built{1}, could not load.", levelModel->Id,
                         reason ? ": " + *reason : std::string()));
    }
}

// A missing value always comes with a filled error, to which the caller adds the level's Id. An
// entry for the exact mode wins, and None is the one mode with a fallback.
std::optional<RackViewConfig> BubbleShooterInitService::RackViewConfigFor(GameModeType gameModeType,
                                                                          std::string& error) const {
    if (!IsKnownGameMode(gameModeType)) {
        error = lib::Format("Unknown game mode {0}.", static_cast<std::int32_t>(gameModeType));
        return std::nullopt;
    }
    const std::optional<GameModesConfiguration> modes =
        lib::configs::GetConfiguration<GameModesConfiguration>(services_.configurations, classes_);
    if (!modes) {
        error = "No game modes configuration.";
        return std::nullopt;
    }
    if (auto entry = modes->GetConfiguration(gameModeType)) return entry->RackViewConfig();
    if (gameModeType == GameModeType::None) {
        // None is played as PopAll, so it is framed as PopAll.
        if (auto popAll = modes->GetConfiguration(GameModeType::PopAll)) {
            engine::Log::Warning("GameModesConfiguration has no entry for None; PopAll's entry frames the level.");
            return popAll->RackViewConfig();
        }
        error = "GameModesConfiguration has no entry for None nor for PopAll.";
        return std::nullopt;
    }
    error = lib::Format("GameModesConfiguration has no entry for {0}.", gameModeType);
    return std::nullopt;
}

int BubbleShooterInitService::BubblesToCharge() const {
    const std::optional<PowerChargerConfiguration> charger =
        lib::configs::GetConfiguration<PowerChargerConfiguration>(services_.configurations, classes_);
    const int villageLevel = services_.villageProgressService.Level();
    // A missing configuration is looked up as an empty list, so both cases take the same call. A
    // lookup that yields nothing logs a warning and charges with 0 instead of stopping the boot.
    const std::optional<int> entry = BubblesToChargeAt(charger ? charger->bubblesToChargeByLevel : std::vector<int>{}, villageLevel);
    if (!entry) {
        engine::Log::Warning(lib::Format(
            "PowerChargerConfiguration has no bubblesToChargeByLevel; village level {0} charges with 0.", villageLevel));
        return 0;
    }
    return *entry;
}

// Both paths call SetupGrulkPower: a level without a character sets the power to None explicitly
// rather than leaving the power service as it was.
void BubbleShooterInitService::SetupCharacterPower() {
    const std::optional<GrulkConfiguration> character = services_.grulkSelectionService.SelectedGrulkConfiguration();
    const int bubblesToCharge = BubblesToCharge();
    if (!character) {
        engine::Log::Info("No character configuration for the level: no character power.");
        services_.grulkPowersService.SetupGrulkPower(grulkpowers::GrulkPowerType::None, lib::rack::BubbleColor::None,
                                                     bubblesToCharge);
        return;
    }
    services_.grulkPowersService.SetupGrulkPower(character->GrulkPower, character->Color, bubblesToCharge);
}

void BubbleShooterInitService::BuildStateMachine(const level::LevelModel& levelModel, level::LevelDifficulty difficulty,
                                                 GameModeType gameModeType) {
    using lib::fsm::Mode;
    using lib::fsm::Transition;
    // A repeated boot replaces the machine. The old one may still be shared outside, so its
    // handler goes first and cannot announce transitions for the new level.
    if (stateMachine_ && transitionedHandler_ != 0) stateMachine_->Transitioned().Remove(transitionedHandler_);

    auto rackConstruction = services_.setupStates.CreateRackConstructionState(levelModel, difficulty);
    // The construction state enters through the constructor as the machine's first state, so only
    // the two later ones go through AddState.
    stateMachine_ = std::make_shared<lib::fsm::FiniteStateMachine>(rackConstruction);
    // The mode is captured by value because the handler outlives this call. The returned id is
    // kept for removing the handler, with 0 standing for none.
    transitionedHandler_ = stateMachine_->Transitioned().Add([this, gameModeType](const Transition& transition) {
        services_.signalBus.Fire(BubbleShooterStateChangedSignal{transition.From(), transition.To(), gameModeType});
    });

    auto rackViewInitialization = services_.setupStates.CreateRackViewInitializationState();
    stateMachine_->AddState(rackViewInitialization);
    // Transition takes raw pointers, so both states have to outlive it.
    rackConstruction->SetFinished(Transition(rackConstruction.get(), rackViewInitialization.get(), Mode::PushPop));

    auto loadingScreenHiding = services_.setupStates.CreateLoadingScreenHidingState();
    stateMachine_->AddState(loadingScreenHiding);
    // The hiding state gets no Finished transition here; what follows it is left to the steps that
    // modify the machine afterwards.
    rackViewInitialization->SetFinished(
        Transition(rackViewInitialization.get(), loadingScreenHiding.get(), Mode::PushPop));
}

void BubbleShooterInitService::ApplyLevelModifiers() {
    // The provider's pick is a plain list, so an exception of a modifier leaves nothing open.
    const auto modifiers = services_.progressProvider.GetLevelModifiers(services_.schedulablesManager.GetActiveModifiers());
    // Null entries are skipped, and the others are applied in the order the provider returned
    // them.
    for (const auto& modifier : modifiers) {
        if (modifier) modifier->ModifyGameFlow(*stateMachine_, services_.container);
    }
}

void BubbleShooterInitService::OnRackInited() {
    loadingProgress_ = 1.0f;
    // Dropping the failure callback tells StartLoading, which is still running when the load
    // happens inside Start, that the board was loaded.
    onFailure_ = nullptr;
    // The exchange empties the member before the call, so a nested or repeated call finds nothing
    // left to invoke.
    if (auto onSuccess = std::exchange(onSuccess_, nullptr)) onSuccess();
    services_.signalBus.Unsubscribe<LevelLoadedSignal>(this, &BubbleShooterInitService::OnRackInited);
    listeningForRack_ = false;
}

// Uses the failure callback up, so one boot reports failure at most once; with no callback left, a
// call only logs.
void BubbleShooterInitService::Fail(const std::string& message) {
    engine::Log::Error("BubbleShooterInitService: " + message);
    if (auto onFailure = std::exchange(onFailure_, nullptr)) onFailure(message);
}

}  // namespace kq::qb::bubbleshooter
