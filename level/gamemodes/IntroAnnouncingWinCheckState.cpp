/*
 * Runs a one-time announcement when the intro completes, by listening from construction until the
 * first signal or until disposal.
 */
#include "level/gamemodes/IntroAnnouncingWinCheckState.hpp"

#include "level/signals/IntroStateCompletedSignal.hpp"

namespace kq::qb::bubbleshooter {

using lib::bubbleshooter::signals::IntroStateCompletedSignal;

IntroAnnouncingWinCheckState::IntroAnnouncingWinCheckState(IGameModeManager& gameModeManager, di::SignalBus& signalBus)
    : WinCheckState(gameModeManager), signalBus_(signalBus) {
    signalBus_.Subscribe<IntroStateCompletedSignal>(this, &IntroAnnouncingWinCheckState::OnIntroStateCompleted);
}

IntroAnnouncingWinCheckState::~IntroAnnouncingWinCheckState() { Dispose(); }

void IntroAnnouncingWinCheckState::Dispose() {
    // Makes repeated calls harmless: the signal handler, an outside owner and the destructor can
    // each get here.
    if (!listening_) return;
    listening_ = false;
    if (!signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<IntroStateCompletedSignal>(this, &IntroAnnouncingWinCheckState::OnIntroStateCompleted);
    }
}

void IntroAnnouncingWinCheckState::OnIntroStateCompleted() {
    // Unsubscribes before announcing, so a further intro signal cannot trigger a second
    // announcement.
    Dispose();
    AnnounceStartingCounters();
}

void IntroAnnouncingWinCheckState::AnnounceStartingCounters() { (void)gameModeManager_.GameplayStatus(); }

}  // namespace kq::qb::bubbleshooter
