/*
 * Builds the timed variant of clear-the-board in one constructor. The shared wiring connects the
 * common states, then four transitions are set here for the clock: its view leads into the camera
 * intro, running out of time leads to the desperate buy, and a continued shot leads to the power
 * spawn. Last, SetStates takes over the states, so all wiring has to be done before it.
 */
#include "level/gamemodes/TimeAttackGameMode.hpp"

#include "level/gamemodes/TimeAttackGameplayStatusProvider.hpp"

namespace kq::qb::bubbleshooter {

using lib::fsm::Mode;
using lib::fsm::Transition;

TimeAttackGameMode::TimeAttackGameMode(
    GameplayStatusProviderFactory& providerFactory, std::unique_ptr<TimeViewInitializationState> timeViewInitialization,
    std::unique_ptr<CameraIntroState> cameraIntro, std::unique_ptr<GameModeSwipeState> gameModeSwipe,
    std::unique_ptr<GrulkIntroState> grulkIntro, std::unique_ptr<IntroState> intro,
    std::unique_ptr<TimeUserInteractionState> userInteraction, std::unique_ptr<HopperAnimatingState> hopperAnimating,
    std::unique_ptr<TimeAimingState> aiming, std::unique_ptr<BubbleFlyState> bubbleFly,
    std::unique_ptr<RackAnimatingState> rackAnimating, std::unique_ptr<TimeAttackWinCheckState> winCheck,
    std::unique_ptr<GrulkPowerSpawnState> grulkPowerSpawn, std::unique_ptr<GameWonState> gameWon,
    std::unique_ptr<DesperateBuyState> desperateBuy, std::unique_ptr<GameFailedState> gameFailed,
    std::unique_ptr<LoadMetagameState> loadMetagame)
    : GameMode(providerFactory, lib::registry::TypeIdOf<TimeAttackGameplayStatusProvider>()),
      loadMetagame_(std::move(loadMetagame)) {
    WireClearTheBoard({*cameraIntro, *gameModeSwipe, *grulkIntro, *intro, *userInteraction, *hopperAnimating, *aiming,
                       *bubbleFly, *rackAnimating, *winCheck, *grulkPowerSpawn, *gameWon, *desperateBuy, *gameFailed,
                       *loadMetagame_});
    // The shared wiring is not given this state, so its only exit is set here. Push keeps it on
    // the stack beneath the camera intro.
    timeViewInitialization->SetFinished(Transition(timeViewInitialization.get(), cameraIntro.get(), Mode::Push));
    // When time runs out in this state or while aiming, the desperate buy is pushed directly,
    // without passing through the win check.
    userInteraction->SetTimeUp(Transition(userInteraction.get(), desperateBuy.get(), Mode::Push));
    aiming->SetTimeUp(Transition(aiming.get(), desperateBuy.get(), Mode::Push));
    // Keep this after WireClearTheBoard, so that it is the last continue transition set on the win
    // check.
    winCheck->SetContinue(Transition(winCheck.get(), grulkPowerSpawn.get(), Mode::Push));
    // The raw pointers handed to the transitions above stay valid, since the moves pass on
    // ownership without relocating the states.
    SetStates({std::move(timeViewInitialization), std::move(cameraIntro), std::move(gameModeSwipe),
               std::move(grulkIntro), std::move(intro), std::move(userInteraction), std::move(hopperAnimating),
               std::move(aiming), std::move(bubbleFly), std::move(rackAnimating), std::move(winCheck),
               std::move(grulkPowerSpawn), std::move(gameWon), std::move(desperateBuy), std::move(gameFailed)});
}

}  // namespace kq::qb::bubbleshooter
