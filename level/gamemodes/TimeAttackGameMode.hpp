#pragma once
// Clear the board before the clock runs out: the clock's view is set up first (staying at the bottom
// of the stack), the interaction and aiming states end the play when the time is up, and every
// continued shot passes through the power-spawn state so the stack does not grow.
#include <memory>

#include "level/gamemodes/ClearTheBoardWiring.hpp"
#include "level/gamemodes/GameMode.hpp"
#include "level/gamemodes/IntroAnnouncingWinCheckState.hpp"
#include "level/states/IntroState.hpp"
#include "level/states/TimeAimingState.hpp"
#include "level/states/TimeUserInteractionState.hpp"
#include "level/states/TimeViewInitializationState.hpp"

namespace kq::qb::bubbleshooter {

class TimeAttackGameMode final : public GameMode {
public:
    using Inject = di::Deps<GameplayStatusProviderFactory&, std::unique_ptr<TimeViewInitializationState>,
                            std::unique_ptr<CameraIntroState>, std::unique_ptr<GameModeSwipeState>,
                            std::unique_ptr<GrulkIntroState>, std::unique_ptr<IntroState>,
                            std::unique_ptr<TimeUserInteractionState>, std::unique_ptr<HopperAnimatingState>,
                            std::unique_ptr<TimeAimingState>, std::unique_ptr<BubbleFlyState>,
                            std::unique_ptr<RackAnimatingState>, std::unique_ptr<TimeAttackWinCheckState>,
                            std::unique_ptr<GrulkPowerSpawnState>, std::unique_ptr<GameWonState>,
                            std::unique_ptr<DesperateBuyState>, std::unique_ptr<GameFailedState>,
                            std::unique_ptr<LoadMetagameState>>;
    TimeAttackGameMode(GameplayStatusProviderFactory& providerFactory,
                       std::unique_ptr<TimeViewInitializationState> timeViewInitialization,
                       std::unique_ptr<CameraIntroState> cameraIntro, std::unique_ptr<GameModeSwipeState> gameModeSwipe,
                       std::unique_ptr<GrulkIntroState> grulkIntro, std::unique_ptr<IntroState> intro,
                       std::unique_ptr<TimeUserInteractionState> userInteraction,
                       std::unique_ptr<HopperAnimatingState> hopperAnimating, std::unique_ptr<TimeAimingState> aiming,
                       std::unique_ptr<BubbleFlyState> bubbleFly, std::unique_ptr<RackAnimatingState> rackAnimating,
                       std::unique_ptr<TimeAttackWinCheckState> winCheck,
                       std::unique_ptr<GrulkPowerSpawnState> grulkPowerSpawn, std::unique_ptr<GameWonState> gameWon,
                       std::unique_ptr<DesperateBuyState> desperateBuy, std::unique_ptr<GameFailedState> gameFailed,
                       std::unique_ptr<LoadMetagameState> loadMetagame);

private:
    std::shared_ptr<LoadMetagameState> loadMetagame_;
};

}  // namespace kq::qb::bubbleshooter
