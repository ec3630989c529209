#pragma once
// The level is lost for now: the character plays its fail animation, then the continue offer opens.
// A bought (or earned) continue grants its extra bubbles, seconds and character powers and goes back
// to play (Success): at once, or 3 s of game time later when powers were spawned so the player sees
// them appear. Refusing the offer opens the retry popup, which ends the level (Cancelled).
#include "foundation/fsm/AbstractState.hpp"
#include "level/grulk/GrulkManager.hpp"
#include "level/grulkpowers/GrulkPowersService.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/tween/Tween.hpp"

namespace kq::lib::bubbleshooter::signals {
struct DesperateBuyPurchasedSignal;
}

namespace kq::qb::bubbleshooter {

class DesperateBuyState : public lib::fsm::AbstractState, public di::IDisposable {
public:
    // Game-time pause after spawning character powers before play goes on.
    static constexpr float GrulkPowersSpawnDelay = 3.0f;

    using Inject = di::Deps<di::SignalBus&, GrulkManager&, grulkpowers::GrulkPowersService&>;
    DesperateBuyState(di::SignalBus& signalBus, GrulkManager& grulkManager,
                      grulkpowers::GrulkPowersService& grulkPowersService);
    ~DesperateBuyState() override;
    DesperateBuyState(const DesperateBuyState&) = delete;
    DesperateBuyState& operator=(const DesperateBuyState&) = delete;

    // Back to the interaction state (Pop) after a continue.
    lib::fsm::Transition Success() const { return success_; }
    void SetSuccess(const lib::fsm::Transition& transition) { success_ = transition; }
    // To GameFailedState (Push) once the retry popup opens.
    lib::fsm::Transition Cancelled() const { return cancelled_; }
    void SetCancelled(const lib::fsm::Transition& transition) { cancelled_ = transition; }
    std::vector<lib::fsm::Transition> TransitionProperties() const override { return {success_, cancelled_}; }

    void Enter() override;
    // Removes the purchase, retry-popup and animation subscriptions and drops a pending return.
    void Leave() override;
    void Dispose() override;

protected:
    GrulkManager& Grulk() const { return grulkManager_; }

private:
    void OnEndLevelAnimationEnded();
    void OnDesperateBuyPurchased(const lib::bubbleshooter::signals::DesperateBuyPurchasedSignal& signal);
    void OnRetryPopupOpened();
    void RemoveSubscriptions();
    void TakeSuccess();

    di::SignalBus& signalBus_;
    GrulkManager& grulkManager_;
    grulkpowers::GrulkPowersService& grulkPowersService_;
    lib::fsm::Transition success_;
    lib::fsm::Transition cancelled_;
    ::tween::Tween pendingReturn_;
    engine::Lifetime lifetime_;
};

}  // namespace kq::qb::bubbleshooter
