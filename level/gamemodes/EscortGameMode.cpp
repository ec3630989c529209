/*
 * Builds the state flow of the escort mode and gives the board its one extra row rule. The
 * constructor lets the shared clear-the-board wiring connect the common states, sets the escort
 * transitions after it, and then passes the states to the base class. The base uses the first of
 * them as the point where the level machine enters the mode.
 */
#include "level/gamemodes/EscortGameMode.hpp"

#include "board/systems/EscortModeRowDestroySystem.hpp"
#include "level/gamemodes/EscortGameplayStatusProvider.hpp"

namespace kq::qb::bubbleshooter {

using lib::fsm::Mode;
using lib::fsm::Transition;

EscortGameMode::EscortGameMode(
    GameplayStatusProviderFactory& providerFactory,
    lib::rack::systems::ResolutionSystemsManager& resolutionSystemsManager,
    std::unique_ptr<EscortModeInitializationState> escortModeInitialization,
    std::unique_ptr<CameraIntroState> cameraIntro, std::unique_ptr<GameModeSwipeState> gameModeSwipe,
    std::unique_ptr<GrulkIntroState> grulkIntro, std::unique_ptr<EscortModeIntroState> intro,
    std::unique_ptr<UserInteractionState> userInteraction, std::unique_ptr<HopperAnimatingState> hopperAnimating,
    std::unique_ptr<EscortModeAimingState> aiming, std::unique_ptr<BubbleFlyState> bubbleFly,
    std::unique_ptr<RackAnimatingState> rackAnimating, std::unique_ptr<WinCheckStateEscort> winCheck,
    std::unique_ptr<GrulkPowerSpawnState> grulkPowerSpawn, std::unique_ptr<GameWonState> gameWon,
    std::unique_ptr<DesperateBuyState> desperateBuy, std::unique_ptr<GameFailedState> gameFailed,
    std::unique_ptr<EscortModeWinSequenceState> winSequence, std::unique_ptr<EscortModeLoseSequenceState> loseSequence,
    std::unique_ptr<LoadMetagameState> loadMetagame)
    : GameMode(providerFactory, lib::registry::TypeIdOf<EscortGameplayStatusProvider>()),
      resolutionSystemsManager_(resolutionSystemsManager),
      loadMetagame_(std::move(loadMetagame)) {
    // The wiring needs the states while the parameters still own them, so it has to run before
    // SetStates moves them away. loadMetagame was already moved in the initializer list, so the
    // member is dereferenced here and not the emptied parameter.
    WireClearTheBoard({*cameraIntro, *gameModeSwipe, *grulkIntro, *intro, *userInteraction, *hopperAnimating, *aiming,
                       *bubbleFly, *rackAnimating, *winCheck, *grulkPowerSpawn, *gameWon, *desperateBuy, *gameFailed,
                       *loadMetagame_});
    escortModeInitialization->SetFinished(
        Transition(escortModeInitialization.get(), cameraIntro.get(), Mode::PushPop));
    // Set after the shared wiring, so the escort sequences are the last targets given to the win
    // check. A win runs winCheck, winSequence, gameWon; a loss runs winCheck, loseSequence,
    // desperateBuy.
    winCheck->SetWin(Transition(winCheck.get(), winSequence.get(), Mode::Push));
    winSequence->SetFinished(Transition(winSequence.get(), gameWon.get(), Mode::Push));
    winCheck->SetLose(Transition(winCheck.get(), loseSequence.get(), Mode::Push));
    loseSequence->SetFinished(Transition(loseSequence.get(), desperateBuy.get(), Mode::Push));
    // The initialization state must stay first, because ModifyGameFlow enters the mode through the
    // front of this list. Moving the pointers does not move the states themselves, so the raw
    // pointers held by the transitions above stay valid.
    SetStates({std::move(escortModeInitialization), std::move(cameraIntro), std::move(gameModeSwipe),
               std::move(grulkIntro), std::move(intro), std::move(userInteraction), std::move(hopperAnimating),
               std::move(aiming), std::move(bubbleFly), std::move(rackAnimating), std::move(winCheck),
               std::move(grulkPowerSpawn), std::move(gameWon), std::move(desperateBuy), std::move(gameFailed),
               std::move(winSequence), std::move(loseSequence)});
}

void EscortGameMode::ConfigureRackResolutionSystems() {
    resolutionSystemsManager_.AddSystem<lib::rack::systems::EscortModeRowDestroySystem>();
}

}  // namespace kq::qb::bubbleshooter
