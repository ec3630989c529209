/*
 * Declares a mode that receives its states ready-made from the container and owns them from then
 * on. Its constructor connects the states to each other, and the base class supplies the status
 * provider and keeps the ordered state list. Construction alone changes neither the level machine
 * nor the board: the flow is joined on by the inherited ModifyGameFlow, and the row rule by
 * ConfigureRackResolutionSystems, each in its own call.
 */
#pragma once
// Bring the escort character to the top: the escort objects are placed first, the escort intro and
// aiming take the places of the ordinary ones, and the win and the loss each play their escort
// sequence before the level-won state and the continue offer. The board gets the escort row rule.
#include <memory>

#include "board/resolution/ResolutionSystemsManager.hpp"
#include "level/escort/EscortModeAimingState.hpp"
#include "level/escort/EscortModeInitializationState.hpp"
#include "level/escort/EscortModeIntroState.hpp"
#include "level/escort/EscortModeLoseSequenceState.hpp"
#include "level/escort/EscortModeWinSequenceState.hpp"
#include "level/gamemodes/ClearTheBoardWiring.hpp"
#include "level/gamemodes/GameMode.hpp"
#include "level/gamemodes/WinCheckStateEscort.hpp"

namespace kq::qb::bubbleshooter {

class EscortGameMode final : public GameMode {
public:
    using Inject = di::Deps<GameplayStatusProviderFactory&, lib::rack::systems::ResolutionSystemsManager&,
                            std::unique_ptr<EscortModeInitializationState>, std::unique_ptr<CameraIntroState>,
                            std::unique_ptr<GameModeSwipeState>, std::unique_ptr<GrulkIntroState>,
                            std::unique_ptr<EscortModeIntroState>, std::unique_ptr<UserInteractionState>,
                            std::unique_ptr<HopperAnimatingState>, std::unique_ptr<EscortModeAimingState>,
                            std::unique_ptr<BubbleFlyState>, std::unique_ptr<RackAnimatingState>,
                            std::unique_ptr<WinCheckStateEscort>, std::unique_ptr<GrulkPowerSpawnState>,
                            std::unique_ptr<GameWonState>, std::unique_ptr<DesperateBuyState>,
                            std::unique_ptr<GameFailedState>, std::unique_ptr<EscortModeWinSequenceState>,
                            std::unique_ptr<EscortModeLoseSequenceState>, std::unique_ptr<LoadMetagameState>>;
    // The parameters follow the order of the types in Inject, so a state added to one list belongs
    // at the same position in the other. Each state pointer must be non-null, because the
    // constructor dereferences all of them while wiring. The base constructor runs first and
    // throws when the status provider cannot be made, in which case no state has been wired yet.
    EscortGameMode(GameplayStatusProviderFactory& providerFactory,
                   lib::rack::systems::ResolutionSystemsManager& resolutionSystemsManager,
                   std::unique_ptr<EscortModeInitializationState> escortModeInitialization,
                   std::unique_ptr<CameraIntroState> cameraIntro, std::unique_ptr<GameModeSwipeState> gameModeSwipe,
                   std::unique_ptr<GrulkIntroState> grulkIntro, std::unique_ptr<EscortModeIntroState> intro,
                   std::unique_ptr<UserInteractionState> userInteraction,
                   std::unique_ptr<HopperAnimatingState> hopperAnimating,
                   std::unique_ptr<EscortModeAimingState> aiming, std::unique_ptr<BubbleFlyState> bubbleFly,
                   std::unique_ptr<RackAnimatingState> rackAnimating, std::unique_ptr<WinCheckStateEscort> winCheck,
                   std::unique_ptr<GrulkPowerSpawnState> grulkPowerSpawn, std::unique_ptr<GameWonState> gameWon,
                   std::unique_ptr<DesperateBuyState> desperateBuy, std::unique_ptr<GameFailedState> gameFailed,
                   std::unique_ptr<EscortModeWinSequenceState> winSequence,
                   std::unique_ptr<EscortModeLoseSequenceState> loseSequence,
                   std::unique_ptr<LoadMetagameState> loadMetagame);

    // Adds EscortModeRowDestroySystem to the board's rules.
    void ConfigureRackResolutionSystems() override;

private:
    // Not owned, so it must outlive the mode's use of it. The constructor only stores it; the
    // manager is first touched when the board rules are configured.
    lib::rack::systems::ResolutionSystemsManager& resolutionSystemsManager_;
    // Held here because this state is wired into the flow but is not part of the list given to
    // SetStates, so the base class does not keep it alive.
    std::shared_ptr<LoadMetagameState> loadMetagame_;
};

}  // namespace kq::qb::bubbleshooter
