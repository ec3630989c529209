#pragma once
// Clear the board (also played for levels of mode None): the clear-the-board wiring with the
// PopAll win check.
#include <memory>

#include "level/gamemodes/ClearTheBoardWiring.hpp"
#include "level/gamemodes/GameMode.hpp"
#include "level/gamemodes/IntroAnnouncingWinCheckState.hpp"
#include "level/states/IntroState.hpp"

namespace kq::qb::bubbleshooter {

class PopAllGameMode final : public GameMode {
public:
    using Inject = di::Deps<GameplayStatusProviderFactory&, std::unique_ptr<CameraIntroState>,
                            std::unique_ptr<GameModeSwipeState>, std::unique_ptr<GrulkIntroState>,
                            std::unique_ptr<IntroState>, std::unique_ptr<UserInteractionState>,
                            std::unique_ptr<HopperAnimatingState>, std::unique_ptr<AimingState>,
                            std::unique_ptr<BubbleFlyState>, std::unique_ptr<RackAnimatingState>,
                            std::unique_ptr<WinCheckStatePopAll>, std::unique_ptr<GrulkPowerSpawnState>,
                            std::unique_ptr<GameWonState>, std::unique_ptr<DesperateBuyState>,
                            std::unique_ptr<GameFailedState>, std::unique_ptr<LoadMetagameState>>;
    // Takes every state it wires, fresh from the level container, and sets all their transitions;
    // States lists them in the order above (LoadMetagameState, pushed from the won state, is kept
    // by the mode but not listed).
    PopAllGameMode(GameplayStatusProviderFactory& providerFactory, std::unique_ptr<CameraIntroState> cameraIntro,
                   std::unique_ptr<GameModeSwipeState> gameModeSwipe, std::unique_ptr<GrulkIntroState> grulkIntro,
                   std::unique_ptr<IntroState> intro, std::unique_ptr<UserInteractionState> userInteraction,
                   std::unique_ptr<HopperAnimatingState> hopperAnimating, std::unique_ptr<AimingState> aiming,
                   std::unique_ptr<BubbleFlyState> bubbleFly, std::unique_ptr<RackAnimatingState> rackAnimating,
                   std::unique_ptr<WinCheckStatePopAll> winCheck, std::unique_ptr<GrulkPowerSpawnState> grulkPowerSpawn,
                   std::unique_ptr<GameWonState> gameWon, std::unique_ptr<DesperateBuyState> desperateBuy,
                   std::unique_ptr<GameFailedState> gameFailed, std::unique_ptr<LoadMetagameState> loadMetagame);

private:
    std::shared_ptr<LoadMetagameState> loadMetagame_;
};

}  // namespace kq::qb::bubbleshooter
