#include "level/gamemodes/ClearTheBoardWiring.hpp"

namespace kq::qb::bubbleshooter {

using lib::fsm::Mode;
using lib::fsm::Transition;

void WireClearTheBoard(const ClearTheBoardStates& s) {
    s.cameraIntro.SetFinished(Transition(&s.cameraIntro, &s.gameModeSwipe, Mode::PushPop));
    s.gameModeSwipe.SetFinished(Transition(&s.gameModeSwipe, &s.grulkIntro, Mode::PushPop));
    s.grulkIntro.SetFinished(Transition(&s.grulkIntro, &s.intro, Mode::PushPop));
    s.intro.SetFinished(Transition(&s.intro, &s.userInteraction, Mode::PushPop));

    s.userInteraction.SetScreenTouch(Transition(&s.userInteraction, &s.aiming, Mode::Push));
    s.userInteraction.SetHopperTouch(Transition(&s.userInteraction, &s.hopperAnimating, Mode::Push));
    s.userInteraction.SetGrulkPowerSpawn(Transition(&s.userInteraction, &s.grulkPowerSpawn, Mode::Push));
    s.hopperAnimating.SetFinished(Transition(&s.hopperAnimating, &s.userInteraction, Mode::Pop));
    s.aiming.SetShot(Transition(&s.aiming, &s.bubbleFly, Mode::Push));
    s.aiming.SetCancelled(Transition(&s.aiming, &s.userInteraction, Mode::Pop));
    s.bubbleFly.SetFinished(Transition(&s.bubbleFly, &s.rackAnimating, Mode::Push));
    s.rackAnimating.SetFinished(Transition(&s.rackAnimating, &s.winCheck, Mode::Push));
    s.winCheck.SetContinue(Transition(&s.winCheck, &s.userInteraction, Mode::Push));
    s.winCheck.SetWin(Transition(&s.winCheck, &s.gameWon, Mode::Push));
    s.winCheck.SetLose(Transition(&s.winCheck, &s.desperateBuy, Mode::Push));
    s.grulkPowerSpawn.SetFinished(Transition(&s.grulkPowerSpawn, &s.userInteraction, Mode::Pop));

    s.desperateBuy.SetSuccess(Transition(&s.desperateBuy, &s.userInteraction, Mode::Pop));
    s.desperateBuy.SetCancelled(Transition(&s.desperateBuy, &s.gameFailed, Mode::Push));
    s.gameWon.SetFinished(Transition(&s.gameWon, &s.loadMetagame, Mode::Push));
}

}  // namespace kq::qb::bubbleshooter
