#include "level/gamemodes/CritterRescueGameMode.hpp"

#include "level/gamemodes/CritterRescueGameplayStatusProvider.hpp"

namespace kq::qb::bubbleshooter {

using lib::fsm::Mode;
using lib::fsm::Transition;

CritterRescueGameMode::CritterRescueGameMode(
    GameplayStatusProviderFactory& providerFactory,
    std::unique_ptr<CritterRescueInitializationState> critterRescueInitialization,
    std::unique_ptr<CameraIntroState> cameraIntro, std::unique_ptr<GameModeSwipeState> gameModeSwipe,
    std::unique_ptr<GrulkIntroState> grulkIntro, std::unique_ptr<IntroState> intro,
    std::unique_ptr<UserInteractionState> userInteraction, std::unique_ptr<HopperAnimatingState> hopperAnimating,
    std::unique_ptr<AimingState> aiming, std::unique_ptr<BubbleFlyState> bubbleFly,
    std::unique_ptr<RackAnimatingState> rackAnimating, std::unique_ptr<WinCheckStateCritterRescue> winCheck,
    std::unique_ptr<GrulkPowerSpawnState> grulkPowerSpawn, std::unique_ptr<GameWonState> gameWon,
    std::unique_ptr<CritterRescueDesperateBuyState> desperateBuy, std::unique_ptr<GameFailedState> gameFailed,
    std::unique_ptr<LoadMetagameState> loadMetagame)
    : GameMode(providerFactory, lib::registry::TypeIdOf<CritterRescueGameplayStatusProvider>()),
      loadMetagame_(std::move(loadMetagame)) {
    WireClearTheBoard({*cameraIntro, *gameModeSwipe, *grulkIntro, *intro, *userInteraction, *hopperAnimating, *aiming,
                       *bubbleFly, *rackAnimating, *winCheck, *grulkPowerSpawn, *gameWon, *desperateBuy, *gameFailed,
                       *loadMetagame_});
    critterRescueInitialization->SetFinished(
        Transition(critterRescueInitialization.get(), cameraIntro.get(), Mode::Push));
    SetStates({std::move(critterRescueInitialization), std::move(cameraIntro), std::move(gameModeSwipe),
               std::move(grulkIntro), std::move(intro), std::move(userInteraction), std::move(hopperAnimating),
               std::move(aiming), std::move(bubbleFly), std::move(rackAnimating), std::move(winCheck),
               std::move(grulkPowerSpawn), std::move(gameWon), std::move(desperateBuy), std::move(gameFailed)});
}

}  // namespace kq::qb::bubbleshooter
