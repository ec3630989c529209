#pragma once
// The level character: creates its model and drives its animator from what happens in the level
// (aiming, each shot's grade, the low-bubbles warning, the power charge, a power spawn, the board
// animations, a continue, the win and the loss), and tells the level flow when the intro and the
// end-of-level animations have ended.
//
// Reactions that compete before the next board animation are prepared, the larger parameter
// value winning, and played when the board animations start. Triggers are dropped while the
// animator plays "level_intro". Board reports made in emulation mode (a prediction) are ignored.
// Without a character configuration no model exists and every animator command does nothing.
#include "level/signals/ChargesUpdateSignal.hpp"
#include <optional>

#include "board/resolution/ResolutionSystemsManager.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/collections/OrderedMap.hpp"
#include "level/grulk/GrulkAnimationConfiguration.hpp"
#include "level/grulk/GrulkAnimationParameters.hpp"
#include "level/grulk/GrulkView.hpp"
#include "level/grulk/IGrulkSelectionService.hpp"
#include "level/grulk/IGrulkTemplateFactory.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/input/Event.hpp"

namespace kq::lib::animation {
class AnimatorStateExitSignal;
}
namespace kq::lib::startup {
class OrderedInitStatusSignal;
}
namespace kq::lib::bubbleshooter::signals {
struct AimingSignal;
struct DesperateBuyPurchasedSignal;
struct GrulkPowerSpawnSignal;
struct LowBubblesWarningChangedSignal;
struct ShotResultScoreSignal;
}  // namespace kq::lib::bubbleshooter::signals

namespace kq::qb::bubbleshooter {

class GrulkManager final {
public:
    // The state the animator plays while the character enters; triggers wait until it is left.
    static constexpr const char* LevelIntroStateName = "level_intro";

    GrulkManager(IGrulkTemplateFactory& assetFactory, lib::configuration::ConfigsProvider& configsProvider,
                 di::SignalBus& signalBus, IGrulkSelectionService& grulkSelectionService,
                 lib::rack::systems::ResolutionSystemsManager& resolutionSystemsManager);
    ~GrulkManager();
    GrulkManager(const GrulkManager&) = delete;
    GrulkManager& operator=(const GrulkManager&) = delete;

    void Initialize();
    // Removes the subscriptions and destroys the character's object when it exists.
    void Disable();

    // Creates the selected character's model under parent, hidden, with its entry trigger; null
    // when the character has no configuration or its template does not exist.
    engine::GameObject* InstantiateGrulk(engine::Vector3 position, engine::Quaternion rotation,
                                         engine::Transform* parent, GrulkAnimationParameters entryStateTrigger);
    engine::GameObject* GrulkViewGameObject() const;
    void SetActive(bool active);

    void TriggerAnimation(GrulkAnimationParameters parameter);
    void SetAnimationState(GrulkAnimationParameters parameter, bool value);
    void PrepareAnimationTrigger(GrulkAnimationParameters parameter);
    void ExecutePreparedAnimationTrigger();
    void TriggerPreparedRackAnimation() { ExecutePreparedAnimationTrigger(); }
    void SetRackResolve(bool value);

    void TriggerLevelWinAnimation() { TriggerAnimation(GrulkAnimationParameters::LevelWin); }
    void TriggerLevelFailedAnimation() { TriggerAnimation(GrulkAnimationParameters::LevelFail); }
    void TriggerDesperateBuyAnimation() { TriggerAnimation(GrulkAnimationParameters::HitPositive); }
    void TriggerGrulkPowerAnimation() { TriggerAnimation(GrulkAnimationParameters::PowerUp); }

    // False when the level has no character animator: its animations never start, so their ends
    // are never announced.
    bool HasAnimator() const { return CurrentAnimator() != nullptr; }

    // Handlers are keyed by their owner.
    input::Event<>& OnIntroAnimationFinished() { return onIntroAnimationFinished_; }
    input::Event<>& OnEndLevelAnimationEnded() { return onEndLevelAnimationEnded_; }

    GrulkAnimationParameters PreparedAnimationTrigger() const { return preparedAnimationTrigger_; }

private:
    void Init(const lib::startup::OrderedInitStatusSignal& signal);
    void OnAnimatorStateExitSignal(const lib::animation::AnimatorStateExitSignal& signal);
    void OnShotResultScoreReceived(const lib::bubbleshooter::signals::ShotResultScoreSignal& signal);
    void OnDesperateBuyPurchased();
    void OnAiming();
    void OnAimingCancelled();
    void OnGrulkPowerChargeUpdate(const lib::bubbleshooter::signals::ChargesUpdateSignal& signal);
    void OnGrulkPowerSpawn();
    void OnLowBubblesWarning(const lib::bubbleshooter::signals::LowBubblesWarningChangedSignal& signal);
    void OnSystemResolved(lib::registry::TypeId system, const lib::rack::systems::ResolvedEntities& entities);
    anim::Animator* CurrentAnimator() const;
    int HashOf(GrulkAnimationParameters parameter) const;

    IGrulkTemplateFactory& assetFactory_;
    lib::configuration::ConfigsProvider& configsProvider_;
    di::SignalBus& signalBus_;
    IGrulkSelectionService& grulkSelectionService_;
    lib::rack::systems::ResolutionSystemsManager& resolutionSystemsManager_;

    std::shared_ptr<GrulkAnimationConfiguration> grulkAnimationConfiguration_;
    engine::ObjectRef<GrulkView> grulkView_;
    lib::OrderedMap<GrulkAnimationParameters, int, GrulkAnimationParametersComparer, GrulkAnimationParametersComparer>
        animationParametersHashes_;
    GrulkAnimationParameters preparedAnimationTrigger_ = GrulkAnimationParameters::None;
    bool worriedState_ = false;
    bool grulkPowerAnticipationSeenThisCharge_ = false;
    bool shouldTriggerGrulkPowerAnticipation_ = false;
    GrulkAnimationParameters bubbleHitRackAnimation_ = GrulkAnimationParameters::None;
    bool initialized_ = false;
    bool levelSubscribed_ = false;
    input::Event<> onIntroAnimationFinished_;
    input::Event<> onEndLevelAnimationEnded_;
};

}  // namespace kq::qb::bubbleshooter
