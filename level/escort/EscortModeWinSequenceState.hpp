#pragma once
// Escort levels won: the escort object flies to the character at the board's top end, whirls, and
// both high-five; the level-won state follows when the character's high-five ends. For the whole
// level the state also takes the barrier away when the celebration shows its level-complete label
// (and only then): it moves up and its sprites fade out, its particles stop emitting.
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/fsm/SequenceableState.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ObjectRef.hpp"

namespace kq::lib::bubbleshooter::signals {
struct EscortModeInitializedSignal;
}

namespace kq::qb::bubbleshooter {

class IEscortCharacterView;

class EscortModeWinSequenceState final : public lib::fsm::SequenceableState, public di::IDisposable {
public:
    static constexpr float MoveToHighFiveDuration = 3.0f;
    static constexpr const char* ArriveSound = "tovik_arrive";
    static constexpr const char* RackEndCharacterHelloSound = "moon_hello";

    using Inject = di::Deps<di::SignalBus&, lib::configuration::ConfigsProvider&>;
    // Listens to EscortModeInitializedSignal and LevelCompleteLabelStateEnteredSignal for the level.
    EscortModeWinSequenceState(di::SignalBus& signalBus, lib::configuration::ConfigsProvider& configsProvider);
    ~EscortModeWinSequenceState() override;
    EscortModeWinSequenceState(const EscortModeWinSequenceState&) = delete;
    EscortModeWinSequenceState& operator=(const EscortModeWinSequenceState&) = delete;

    void Enter() override;
    void Leave() override;
    void Dispose() override;

private:
    void OnEscortModeInitialized(const lib::bubbleshooter::signals::EscortModeInitializedSignal& signal);
    void OnLevelCompleteLabelStateEntered();
    void Whirl();
    void HighFive();
    void OnHighFiveAnimationFinished();
    IEscortCharacterView* CharacterView() const;

    di::SignalBus& signalBus_;
    lib::configuration::ConfigsProvider& configsProvider_;
    engine::ObjectRef<engine::GameObject> escortObject_;
    engine::ObjectRef<engine::GameObject> rackEndCharacter_;
    engine::ObjectRef<engine::GameObject> barrier_;
    engine::Lifetime lifetime_;
    bool subscribed_ = false;
    bool waitingForHighFive_ = false;
};

}  // namespace kq::qb::bubbleshooter
