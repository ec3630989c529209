/*
 * Builds the mode in one constructor: the base gets the provider factory and the type id of the
 * PopAll status provider, the shared wiring connects the states, and ownership of the listed
 * states then goes to SetStates. That order is binding, because the wiring reads pointers that the
 * last step empties.
 */
#include "level/gamemodes/PopAllGameMode.hpp"

#include "level/gamemodes/PopAllGameplayStatusProvider.hpp"

namespace kq::qb::bubbleshooter {

PopAllGameMode::PopAllGameMode(
    GameplayStatusProviderFactory& providerFactory, std::unique_ptr<CameraIntroState> cameraIntro,
    std::unique_ptr<GameModeSwipeState> gameModeSwipe, std::unique_ptr<GrulkIntroState> grulkIntro,
    std::unique_ptr<IntroState> intro, std::unique_ptr<UserInteractionState> userInteraction,
    std::unique_ptr<HopperAnimatingState> hopperAnimating, std::unique_ptr<AimingState> aiming,
    std::unique_ptr<BubbleFlyState> bubbleFly, std::unique_ptr<RackAnimatingState> rackAnimating,
    std::unique_ptr<WinCheckStatePopAll> winCheck, std::unique_ptr<GrulkPowerSpawnState> grulkPowerSpawn,
    std::unique_ptr<GameWonState> gameWon, std::unique_ptr<DesperateBuyState> desperateBuy,
    std::unique_ptr<GameFailedState> gameFailed, std::unique_ptr<LoadMetagameState> loadMetagame)
    : GameMode(providerFactory, lib::registry::TypeIdOf<PopAllGameplayStatusProvider>()),
      loadMetagame_(std::move(loadMetagame)) {
    // Must run before SetStates, whose moves leave these pointers null. The metagame state is
    // reached through the member because the initializer list has already emptied its parameter.
    WireClearTheBoard({*cameraIntro, *gameModeSwipe, *grulkIntro, *intro, *userInteraction, *hopperAnimating, *aiming,
                       *bubbleFly, *rackAnimating, *winCheck, *grulkPowerSpawn, *gameWon, *desperateBuy, *gameFailed,
                       *loadMetagame_});
    // Moving a unique_ptr changes the owner, not the object's address, so references taken while
    // wiring stay valid.
    SetStates({std::move(cameraIntro), std::move(gameModeSwipe), std::move(grulkIntro), std::move(intro),
               std::move(userInteraction), std::move(hopperAnimating), std::move(aiming), std::move(bubbleFly),
               std::move(rackAnimating), std::move(winCheck), std::move(grulkPowerSpawn), std::move(gameWon),
               std::move(desperateBuy), std::move(gameFailed)});
}

}  // namespace kq::qb::bubbleshooter
