#pragma once
// Escort levels about to be lost: when the character at the board's top end is on screen it plays
// its fail animation first; the continue offer follows when it ends (or at once when it is off
// screen).
#include "foundation/fsm/SequenceableState.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ObjectRef.hpp"

namespace kq::lib::bubbleshooter::signals {
struct EscortModeInitializedSignal;
}

namespace kq::qb::bubbleshooter {

class IEscortCharacterView;

class EscortModeLoseSequenceState final : public lib::fsm::SequenceableState, public di::IDisposable {
public:
    using Inject = di::Deps<di::SignalBus&, CameraRigManager&>;
    // Listens to EscortModeInitializedSignal for the rack-end character.
    EscortModeLoseSequenceState(di::SignalBus& signalBus, CameraRigManager& cameraRigManager);
    ~EscortModeLoseSequenceState() override;
    EscortModeLoseSequenceState(const EscortModeLoseSequenceState&) = delete;
    EscortModeLoseSequenceState& operator=(const EscortModeLoseSequenceState&) = delete;

    void Enter() override;
    void Leave() override;
    void Dispose() override;

private:
    void OnEscortModeInitialized(const lib::bubbleshooter::signals::EscortModeInitializedSignal& signal);
    void OnFailAnimationFinished();
    IEscortCharacterView* CharacterView() const;

    di::SignalBus& signalBus_;
    CameraRigManager& cameraRigManager_;
    engine::ObjectRef<engine::GameObject> rackEndCharacter_;
    bool subscribed_ = false;
};

}  // namespace kq::qb::bubbleshooter
