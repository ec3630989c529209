#include "level/autoplay/AutoplayPlayer.hpp"

#include "board/components/IPowerUpGroupComponent.hpp"
#include "board/signals/GrulkPowerSignals.hpp"
#include "board/signals/LevelCompleteSignal.hpp"
#include "level/input/InputGesture.hpp"
#include "level/signals/BubbleLaunchedSignal.hpp"
#include "level/signals/GameModeTimeEndedSignal.hpp"
#include "level/signals/OutOfBubblesSignal.hpp"
#include "level/signals/UserInteractionStateEnter.hpp"
#include "level/signals/UserInteractionStateLeave.hpp"
#include "platform/engine/Time.hpp"

namespace kq::qb::bubbleshooter::autoplay {

namespace signals = lib::bubbleshooter::signals;

AutoplayPlayer::AutoplayPlayer(AutoplayPlayerDeps deps, AutoplayShotPlanner& planner)
    : deps_(std::move(deps)), planner_(planner) {
    auto& bus = deps_.signalBus;
    bus.Subscribe<signals::UserInteractionStateEnter>(this, &AutoplayPlayer::OnUserInteractionStateEnter);
    bus.Subscribe<signals::UserInteractionStateLeave>(this, &AutoplayPlayer::OnUserInteractionStateLeave);
    bus.Subscribe<qb::level::ChargesUpdateSignal>(this, &AutoplayPlayer::OnChargesUpdate);
    bus.Subscribe<signals::BubbleLaunchedSignal>(this, &AutoplayPlayer::OnBubbleLaunched);
    bus.Subscribe<qb::level::LevelCompleteSignal>(this, &AutoplayPlayer::OnLevelComplete);
    bus.Subscribe<signals::OutOfBubblesSignal>(this, &AutoplayPlayer::OnOutOfBubbles);
    bus.Subscribe<signals::GameModeTimeEndedSignal>(this, &AutoplayPlayer::OnTimeEnded);
}

AutoplayPlayer::~AutoplayPlayer() {
    auto& bus = deps_.signalBus;
    if (bus.IsEnded()) return;
    bus.TryUnsubscribe<signals::UserInteractionStateEnter>(this, &AutoplayPlayer::OnUserInteractionStateEnter);
    bus.TryUnsubscribe<signals::UserInteractionStateLeave>(this, &AutoplayPlayer::OnUserInteractionStateLeave);
    bus.TryUnsubscribe<qb::level::ChargesUpdateSignal>(this, &AutoplayPlayer::OnChargesUpdate);
    bus.TryUnsubscribe<signals::BubbleLaunchedSignal>(this, &AutoplayPlayer::OnBubbleLaunched);
    bus.TryUnsubscribe<qb::level::LevelCompleteSignal>(this, &AutoplayPlayer::OnLevelComplete);
    bus.TryUnsubscribe<signals::OutOfBubblesSignal>(this, &AutoplayPlayer::OnOutOfBubbles);
    bus.TryUnsubscribe<signals::GameModeTimeEndedSignal>(this, &AutoplayPlayer::OnTimeEnded);
}

void AutoplayPlayer::OnUserInteractionStateEnter() {
    // Back to the interaction with an aim pressed and nothing launched: the level refused that aim.
    if (aimPressed_ && phase_ != Phase::Holding) {
        aimPressed_ = false;
        ++refusedAims_;
    }
    // The turn is played from the next tick, outside the state machine's transition.
    if (!HasEnded() && phase_ != Phase::Holding) phase_ = Phase::TurnReady;
}

void AutoplayPlayer::OnUserInteractionStateLeave() {
    if (phase_ == Phase::TurnReady) phase_ = Phase::Waiting;
}

void AutoplayPlayer::OnChargesUpdate(const qb::level::ChargesUpdateSignal& signal) {
    chargeFull_ = signal.MaxCharge > 0 && signal.CurrentCharge >= signal.MaxCharge;
}

void AutoplayPlayer::OnBubbleLaunched(const signals::BubbleLaunchedSignal&) {
    aimPressed_ = false;
    refusedAims_ = 0;
    if (!HasEnded()) ++result_.UsedBubbles;
}

void AutoplayPlayer::OnLevelComplete(const qb::level::LevelCompleteSignal&) { Finish(AutoplayPlayEnd::Won); }
void AutoplayPlayer::OnOutOfBubbles() { Finish(AutoplayPlayEnd::OutOfBubbles); }
void AutoplayPlayer::OnTimeEnded() { Finish(AutoplayPlayEnd::TimeUp); }

void AutoplayPlayer::Finish(AutoplayPlayEnd end) {
    if (HasEnded()) return;
    end_ = end;
    phase_ = Phase::Waiting;
}

void AutoplayPlayer::Tick() {
    switch (phase_) {
        case Phase::Waiting:
            return;
        case Phase::Swapping:
            // A tap that did not swap leaves the interaction current: the aim is played anyway.
            held_ += engine::Time::DeltaTime();
            if (held_ >= SWAP_WAIT_SECONDS) phase_ = Phase::TurnReady;
            return;
        case Phase::TurnReady:
            PlayTurn();
            return;
        case Phase::Holding:
            held_ += engine::Time::DeltaTime();
            if (held_ >= HOLD_SECONDS) {
                deps_.touches.Up(deps_.touches.NextFrame());
                phase_ = Phase::Waiting;
            }
            return;
    }
}

void AutoplayPlayer::PlayTurn() {
    if (aimAfterSwap_) {
        const engine::Vector3 direction = *aimAfterSwap_;
        aimAfterSwap_.reset();
        PressAim(direction);
        return;
    }
    if (chargeFull_ && DischargePower()) {
        // The spawn pause follows; the next turn comes with the next entry of the interaction.
        phase_ = Phase::Waiting;
        return;
    }
    if (refusedAims_ > 0) {
        // The same board would give the refused aim again: straight up is always taken.
        PressAim(engine::Vector3{0.0f, 1.0f, 0.0f});
        return;
    }
    const HopperManager& hopper = deps_.hopperManager;
    const auto& loaded = hopper.EntitiesInHopper();
    const lib::rack::HexCellEntityPtr primary = hopper.PrimaryEntity();
    // The launcher does not swap away a loaded power-up.
    const bool canSwap = loaded.size() >= 2 && primary &&
                         !primary->HasComponentGroup<lib::rack::components::IPowerUpGroupComponent>();
    const auto plan = planner_.PlanTurn(hopper.ShootingBubblePosition(), primary, canSwap ? loaded[1] : nullptr);
    if (!plan) {
        // No aim gives a shot: straight up, so the play goes on.
        PressAim(engine::Vector3{0.0f, 1.0f, 0.0f});
        return;
    }
    if (plan->Swap) {
        aimAfterSwap_ = plan->Direction;
        TapLauncher();
        return;
    }
    PressAim(plan->Direction);
}

bool AutoplayPlayer::DischargePower() {
    chargeFull_ = false;
    deps_.signalBus.Fire(qb::level::PowerChargeDischargeSignal{});
    const auto spawned = deps_.grulkPowersService.SpawnGrulkPower(1);
    ++result_.GrulkPowerDischarges;
    return !spawned.empty();
}

void AutoplayPlayer::TapLauncher() {
    // The launcher takes a tap inside its touch zone, which is centred below the loaded bubble.
    const engine::Vector2 pixel = deps_.screenOf(deps_.hopperManager.TouchZoneCentre());
    const int frame = deps_.touches.NextFrame();
    deps_.touches.Down(frame, pixel);
    deps_.touches.Up(frame + 1, pixel);
    held_ = 0.0f;
    phase_ = Phase::Swapping;
}

void AutoplayPlayer::PressAim(engine::Vector3 direction) {
    // A finger that starts off the screen is not taken: a shallow aim comes closer to the launcher.
    const engine::Vector3 from = deps_.hopperManager.ShootingBubblePosition();
    float reach = deps_.aimReach;
    engine::Vector2 pixel = deps_.screenOf(from + direction * reach);
    for (int tries = 0; tries < 8 && !lib::input::InputGesture::IsWithinScreen(pixel); ++tries) {
        reach *= 0.5f;
        pixel = deps_.screenOf(from + direction * reach);
    }
    deps_.touches.Down(deps_.touches.NextFrame(), pixel);
    aimPressed_ = true;
    held_ = 0.0f;
    phase_ = Phase::Holding;
}

}  // namespace kq::qb::bubbleshooter::autoplay
