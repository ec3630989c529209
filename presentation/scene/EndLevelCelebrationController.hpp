#pragma once
// The win sequence after a won level: a small state machine of five states, each continued from
// delayed calls, tweens and signals (nothing ticks it):
//   label     fires LevelCompleteLabelStateEnteredSignal, plays the win celebration effect, waits;
//   character plays the level character's win animation, waits;
//   launcher  launches the bubbles left in the launcher, hides it right after the last launch, waits;
//   camera    detaches the platform, flies the camera through the blur to the end-level backdrop;
//   result    fires LevelResultScreenStateEnteredSignal, waits for LevelResultPopupClosedSignal.
// Each state's Finished is a Push to the next; the result state's leads to no state, and the
// controller raises OnFinish from that transition. A background index without a backdrop is
// logged ("Missing EndLevelBackgroundSetup for index {0}") and the camera still flies to the end
// point without one, so the sequence always reaches the result screen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/fsm/AbstractState.hpp"
#include "foundation/fsm/FiniteStateMachine.hpp"
#include "level/presentation/BackgroundManagerConfiguration.hpp"
#include "level/presentation/GameWonSequenceConfiguration.hpp"
#include "level/services/IEndLevelCelebrationController.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/Math.hpp"
#include "platform/input/Event.hpp"
#include "platform/tween/Tween.hpp"

namespace kq::qb::bubbleshooter::celebration {

// What the states ask of the level scene: its effect service, character, launcher, platform,
// camera rig, background, template factory and level canvas.
class ICelebrationScene {
public:
    virtual ~ICelebrationScene() = default;
    // The win celebration effect at the camera rig.
    virtual void InstantiateGameWinCelebration() = 0;
    virtual void TriggerLevelWinAnimation() = 0;
    // Launches the launcher's leftover bubbles; onComplete runs right after the last launch (at once
    // with none left or an unlimited launcher).
    virtual void LaunchRemainingHopperBubbles(std::function<void()> onComplete) = 0;
    virtual void ShowHopper(bool show) = 0;
    virtual void DetachPlatform() = 0;
    virtual engine::Vector3 CameraPosition() const = 0;
    virtual void SetCameraPosition(engine::Vector3 position) = 0;
    virtual engine::Transform* CameraRigTransform() = 0;
    virtual engine::Transform* EndLevelCelebrationContainer() = 0;
    virtual int CurrentBackgroundIndex() const = 0;
    // A new instance of a template at a world position under parent (null: a scene root); null when
    // there is no such template.
    virtual engine::GameObject* Instantiate(const std::string& templateName, engine::Vector3 position,
                                            engine::Transform* parent) = 0;
    // Hides the level canvas's top bar; nothing while no level canvas is presented.
    virtual void HideTopBar() = 0;
};

// A state of the sequence with its Finished transition (filled in by the controller).
class CelebrationState : public lib::fsm::AbstractState {
public:
    lib::fsm::Transition Finished;
    std::vector<lib::fsm::Transition> TransitionProperties() const override { return {Finished}; }

protected:
    // Follows Finished after `delay` seconds of game time (at once for 0 or less), unless the
    // state has ended by then.
    void FinishAfter(float delay);
    void Finish();
    engine::LifetimeToken Token() const { return lifetime_.Token(); }

    engine::Lifetime lifetime_;
    ::tween::Tween delay_;
};

class LevelCompleteLabelState final : public CelebrationState {
public:
    LevelCompleteLabelState(di::SignalBus& signalBus, ICelebrationScene& scene, const GameWonSequenceConfiguration& config)
        : signalBus_(signalBus), scene_(scene), config_(config) {}
    void Enter() override;
    std::string ToString() const override { return "LevelCompleteLabelState"; }

private:
    di::SignalBus& signalBus_;
    ICelebrationScene& scene_;
    GameWonSequenceConfiguration config_;
};

class GrulkAnimationState final : public CelebrationState {
public:
    GrulkAnimationState(ICelebrationScene& scene, const GameWonSequenceConfiguration& config)
        : scene_(scene), config_(config) {}
    void Enter() override;
    std::string ToString() const override { return "GrulkAnimationState"; }

private:
    ICelebrationScene& scene_;
    GameWonSequenceConfiguration config_;
};

class HopperScoringState final : public CelebrationState {
public:
    HopperScoringState(ICelebrationScene& scene, const GameWonSequenceConfiguration& config)
        : scene_(scene), config_(config) {}
    void Enter() override;
    std::string ToString() const override { return "HopperScoringState"; }

private:
    void OnHopperEmptied();

    ICelebrationScene& scene_;
    GameWonSequenceConfiguration config_;
};

class CameraTransitionState final : public CelebrationState {
public:
    CameraTransitionState(ICelebrationScene& scene, const GameWonSequenceConfiguration& config,
                          const BackgroundManagerConfiguration& backgrounds)
        : scene_(scene), config_(config), backgrounds_(backgrounds) {}
    void Enter() override;
    std::string ToString() const override { return "CameraTransitionState"; }

    engine::Vector3 MidPosition() const { return engine::Vector3::Up() * config_.CameraIntermediatePositionHeight(); }
    engine::Vector3 EndPosition() const { return engine::Vector3::Up() * config_.CameraFinalPositionHeight(); }

private:
    void DoIntro();
    void CallUiTransition(bool isOutro);
    void DoBubbleBurst();
    void DoOutro();
    // The end-level backdrop of the background index at EndPosition, its fog animating in; logged
    // and skipped for an index without a backdrop.
    void SetupPrefab(int index);
    // Moves the rig from `from` to `to` over the duration with the ease, unclamped (an overshooting
    // ease moves past `to`), then runs onComplete.
    ::tween::Tween MoveCamera(engine::Vector3 from, engine::Vector3 to, float duration, ::tween::Ease ease,
                              std::function<void()> onComplete);

    ICelebrationScene& scene_;
    GameWonSequenceConfiguration config_;
    BackgroundManagerConfiguration backgrounds_;
    float progress_ = 0.0f;
    ::tween::Tween move_;
};

class LevelResultScreenState final : public CelebrationState {
public:
    LevelResultScreenState(di::SignalBus& signalBus, const GameWonSequenceConfiguration& config)
        : signalBus_(signalBus), config_(config) {}
    ~LevelResultScreenState() override;
    void Enter() override;
    std::string ToString() const override { return "LevelResultScreenState"; }

private:
    void OnLevelResultClosedSignal();

    di::SignalBus& signalBus_;
    GameWonSequenceConfiguration config_;
};

class EndLevelCelebrationController final : public IEndLevelCelebrationController {
public:
    using Interfaces = di::Interfaces<IEndLevelCelebrationController>;

    EndLevelCelebrationController(std::shared_ptr<LevelCompleteLabelState> levelCompleteLabelState,
                                  std::shared_ptr<GrulkAnimationState> grulkAnimationState,
                                  std::shared_ptr<HopperScoringState> hopperScoringState,
                                  std::shared_ptr<CameraTransitionState> cameraTransitionState,
                                  std::shared_ptr<LevelResultScreenState> levelResultScreenState);

    // Enters the label state; a second call does nothing (the machine runs once).
    void StartSequence() override;
    ::input::Event<>& OnFinish() override { return onFinish_; }
    const lib::fsm::FiniteStateMachine& StateMachine() const { return stateMachine_; }
    lib::fsm::FiniteStateMachine& StateMachine() { return stateMachine_; }

private:
    lib::fsm::FiniteStateMachine stateMachine_;
    ::input::Event<> onFinish_;
    bool started_ = false;
    // The first state's name for the trace (it is entered by the start, not by a transition).
    std::string firstStateName_;
};

}  // namespace kq::qb::bubbleshooter::celebration
