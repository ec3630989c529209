#pragma once
// The win check of a game mode: besides mapping the status after every shot, it announces the
// mode's starting counters once, on the first IntroStateCompletedSignal after it was made, so the
// HUD shows them before the first shot. By default the announcement is one evaluation of the
// mode's rules whose result is ignored (it fires the counting signals and latches totals).
#include "level/states/WinCheckState.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::bubbleshooter {

class IntroAnnouncingWinCheckState : public WinCheckState, public di::IDisposable {
public:
    IntroAnnouncingWinCheckState(IGameModeManager& gameModeManager, di::SignalBus& signalBus);
    ~IntroAnnouncingWinCheckState() override;
    IntroAnnouncingWinCheckState(const IntroAnnouncingWinCheckState&) = delete;
    IntroAnnouncingWinCheckState& operator=(const IntroAnnouncingWinCheckState&) = delete;

    // Drops the intro subscription when it has not fired yet.
    void Dispose() override;

protected:
    virtual void AnnounceStartingCounters();
    di::SignalBus& SignalBus() const { return signalBus_; }

private:
    void OnIntroStateCompleted();

    di::SignalBus& signalBus_;
    bool listening_ = true;
};

// The clear-the-board win check.
class WinCheckStatePopAll final : public IntroAnnouncingWinCheckState {
public:
    using Inject = di::Deps<IGameModeManager&, di::SignalBus&>;
    using IntroAnnouncingWinCheckState::IntroAnnouncingWinCheckState;
};

// The critter-rescue win check; its announcement latches the level's critter total.
class WinCheckStateCritterRescue final : public IntroAnnouncingWinCheckState {
public:
    using Inject = di::Deps<IGameModeManager&, di::SignalBus&>;
    using IntroAnnouncingWinCheckState::IntroAnnouncingWinCheckState;
};

// The beat-the-clock win check.
class TimeAttackWinCheckState final : public IntroAnnouncingWinCheckState {
public:
    using Inject = di::Deps<IGameModeManager&, di::SignalBus&>;
    using IntroAnnouncingWinCheckState::IntroAnnouncingWinCheckState;
};

}  // namespace kq::qb::bubbleshooter
