#pragma once
// The escort mode's intro: after a short pause the barrier drops onto the camera rig and the escort
// object flies in from below and whirls once; then the ordinary intro ends the set-up (launcher
// shown, IntroStateCompletedSignal, Finished).
#include "foundation/fsm/SequenceableState.hpp"
#include "level/states/IntroState.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/tween/Tween.hpp"

namespace kq::lib::bubbleshooter::signals {
struct EscortModeInitializedSignal;
}

namespace kq::qb::bubbleshooter {

class EscortModeIntroState final : public IntroState, public di::IDisposable {
public:
    // The chain's timings (seconds) and sounds.
    static constexpr float StartDelay = 0.2f;  // ignores the time scale
    static constexpr float BarrierMoveDuration = 1.0f;
    static constexpr float EscortObjectMoveDuration = 1.0f;
    static constexpr float EscortObjectMoveDelay = 0.75f;
    static constexpr float WhirlDuration = 1.5f;
    static constexpr float WhirlDelay = 0.03f;
    static constexpr float WhirlDegrees = -360.0f;
    static constexpr const char* HelloSound = "tovik_hello";
    static constexpr const char* WhirlSound = "tovik_whirl";

    // Listens to EscortModeInitializedSignal for the objects.
    EscortModeIntroState(di::SignalBus& signalBus, IPlatformManager& platformManager, HopperManager& hopperManager);
    ~EscortModeIntroState() override;
    EscortModeIntroState(const EscortModeIntroState&) = delete;
    EscortModeIntroState& operator=(const EscortModeIntroState&) = delete;

    void Enter() override;
    // Drops the initialisation subscription and stops a running chain.
    void Dispose() override;

private:
    void OnEscortModeInitialized(const lib::bubbleshooter::signals::EscortModeInitializedSignal& signal);
    void FlyIn();
    void Whirl();

    engine::ObjectRef<engine::GameObject> escortObject_;
    engine::ObjectRef<engine::GameObject> barrier_;
    ::tween::Tween current_;
    engine::Lifetime lifetime_;
    bool subscribed_ = false;
};

// Turns the object by `degrees` about its local z axis over `duration` (ease InOutBack) after
// `delay`; the intro and the win sequence whirl the escort object this way.
::tween::Tween WhirlAboutLocalZ(engine::GameObject& object, float degrees, float duration, float delay,
                                engine::LifetimeToken owner);

}  // namespace kq::qb::bubbleshooter
