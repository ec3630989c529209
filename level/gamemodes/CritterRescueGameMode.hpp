#pragma once
// Free the critters: the critter mother is put on the platform first (the entry state stays at the
// bottom of the stack), then the clear-the-board wiring with the critter win check and the critter
// continue offer.
#include <memory>

#include "level/endlevel/CritterRescueDesperateBuyState.hpp"
#include "level/gamemodes/ClearTheBoardWiring.hpp"
#include "level/gamemodes/GameMode.hpp"
#include "level/gamemodes/IntroAnnouncingWinCheckState.hpp"
#include "level/states/CritterRescueInitializationState.hpp"
#include "level/states/IntroState.hpp"

namespace kq::qb::bubbleshooter {

class CritterRescueGameMode final : public GameMode {
public:
    using Inject = di::Deps<GameplayStatusProviderFactory&, std::unique_ptr<CritterRescueInitializationState>,
                            std::unique_ptr<CameraIntroState>, std::unique_ptr<GameModeSwipeState>,
                            std::unique_ptr<GrulkIntroState>, std::unique_ptr<IntroState>,
                            std::unique_ptr<UserInteractionState>, std::unique_ptr<HopperAnimatingState>,
                            std::unique_ptr<AimingState>, std::unique_ptr<BubbleFlyState>,
                            std::unique_ptr<RackAnimatingState>, std::unique_ptr<WinCheckStateCritterRescue>,
                            std::unique_ptr<GrulkPowerSpawnState>, std::unique_ptr<GameWonState>,
                            std::unique_ptr<CritterRescueDesperateBuyState>, std::unique_ptr<GameFailedState>,
                            std::unique_ptr<LoadMetagameState>>;
    CritterRescueGameMode(GameplayStatusProviderFactory& providerFactory,
                          std::unique_ptr<CritterRescueInitializationState> critterRescueInitialization,
                          std::unique_ptr<CameraIntroState> cameraIntro,
                          std::unique_ptr<GameModeSwipeState> gameModeSwipe,
                          std::unique_ptr<GrulkIntroState> grulkIntro, std::unique_ptr<IntroState> intro,
                          std::unique_ptr<UserInteractionState> userInteraction,
                          std::unique_ptr<HopperAnimatingState> hopperAnimating,
                          std::unique_ptr<AimingState> aiming, std::unique_ptr<BubbleFlyState> bubbleFly,
                          std::unique_ptr<RackAnimatingState> rackAnimating,
                          std::unique_ptr<WinCheckStateCritterRescue> winCheck,
                          std::unique_ptr<GrulkPowerSpawnState> grulkPowerSpawn,
                          std::unique_ptr<GameWonState> gameWon,
                          std::unique_ptr<CritterRescueDesperateBuyState> desperateBuy,
                          std::unique_ptr<GameFailedState> gameFailed,
                          std::unique_ptr<LoadMetagameState> loadMetagame);

private:
    std::shared_ptr<LoadMetagameState> loadMetagame_;
};

}  // namespace kq::qb::bubbleshooter
