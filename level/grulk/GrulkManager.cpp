/*
 * Turns level signals into animator commands for one character model, held through an object
 * reference that is checked at each use. Subscribing happens in two steps: Initialize takes the
 * configuration and the first signals, and Init adds the level signals once loading has completed;
 * Disable undoes both. Reactions to a shot are not played at once: they are collected in the
 * prepared trigger and the anticipation flag until ExecutePreparedAnimationTrigger plays them. In
 * the other direction, animator state exits are turned into the intro and end-of-level events.
 */
#include "level/grulk/GrulkManager.hpp"

#include "board/systems/BlastSystem.hpp"
#include "foundation/animation/AnimationUtils.hpp"
#include "foundation/animation/AnimatorStateExitSignal.hpp"
#include "foundation/startup/OrderedInitStatusSignal.hpp"
#include "level/grulk/GrulkAnimationStateTag.hpp"
#include "level/grulk/GrulkPresentedOnscreenSignal.hpp"
#include "level/signals/AimingCancelledSignal.hpp"
#include "level/signals/AimingSignal.hpp"
#include "level/signals/ChargesUpdateSignal.hpp"
#include "level/signals/DesperateBuyPurchasedSignal.hpp"
#include "level/signals/GrulkPowerSpawnSignal.hpp"
#include "level/signals/LowBubblesWarningChangedSignal.hpp"
#include "level/signals/ShotResultScoreSignal.hpp"
#include "platform/animation/AnimatorHash.hpp"
#include "platform/engine/SceneManager.hpp"

namespace kq::qb::bubbleshooter {

namespace s = lib::bubbleshooter::signals;
using lib::animation::AnimatorStateExitSignal;
using lib::startup::OrderedInitStatusSignal;

namespace {
// The enum's numeric order is the priority order, so renumbering the parameters changes which
// reaction wins. On a tie the result is the same value either way.
GrulkAnimationParameters Larger(GrulkAnimationParameters a, GrulkAnimationParameters b) {
    return static_cast<int>(b) > static_cast<int>(a) ? b : a;
}
// The tag in the animator has to match the enumerator's name exactly, for example "LevelWin".
bool HasTag(const anim::AnimatorStateInfo& info, GrulkAnimationStateTag tag) {
    return info.IsTag(engine::EnumNames<GrulkAnimationStateTag>::Name(tag));
}
}  // namespace

GrulkManager::GrulkManager(IGrulkTemplateFactory& assetFactory, lib::configuration::ConfigsProvider& configsProvider,
                           di::SignalBus& signalBus, IGrulkSelectionService& grulkSelectionService,
                           lib::rack::systems::ResolutionSystemsManager& resolutionSystemsManager)
    : assetFactory_(assetFactory),
      configsProvider_(configsProvider),
      signalBus_(signalBus),
      grulkSelectionService_(grulkSelectionService),
      resolutionSystemsManager_(resolutionSystemsManager) {}

// Disable clears both flags, so an owner that has already called it gets no second teardown here.
GrulkManager::~GrulkManager() {
    if (initialized_ || levelSubscribed_) Disable();
}

// A repeated call does nothing until Disable has cleared the flag; without this guard the handlers
// would be subscribed twice.
void GrulkManager::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    grulkAnimationConfiguration_ = configsProvider_.Get<GrulkAnimationConfiguration>();
    // Falls back to a default configuration, because the signal handlers use this pointer without
    // a null check. With the defaults every grade gives HitNegative and the anticipation starts at
    // half charge.
    if (!grulkAnimationConfiguration_) grulkAnimationConfiguration_ = std::make_shared<GrulkAnimationConfiguration>();
    signalBus_.Subscribe<OrderedInitStatusSignal>(this, &GrulkManager::Init);
    signalBus_.Subscribe<AnimatorStateExitSignal>(this, &GrulkManager::OnAnimatorStateExitSignal);
    signalBus_.Subscribe<s::ShotResultScoreSignal>(this, &GrulkManager::OnShotResultScoreReceived);
    signalBus_.Subscribe<s::DesperateBuyPurchasedSignal>(this, &GrulkManager::OnDesperateBuyPurchased);
}

// Ignores progress reports before loading is complete. The flag also makes a second completion
// report harmless, as the level handlers are subscribed once.
void GrulkManager::Init(const OrderedInitStatusSignal& signal) {
    if (!signal.IsLoadingCompleted() || levelSubscribed_) return;
    levelSubscribed_ = true;
    // Filled before the subscriptions below, whose handlers look up their parameter hashes here.
    animationParametersHashes_ =
        lib::animation::AnimationUtils::CreateHashes<GrulkAnimationParameters>(GrulkAnimationParametersComparer{});
    signalBus_.Subscribe<s::AimingSignal>(this, &GrulkManager::OnAiming);
    signalBus_.Subscribe<s::AimingCancelledSignal>(this, &GrulkManager::OnAimingCancelled);
    signalBus_.Subscribe<s::ChargesUpdateSignal>(this, &GrulkManager::OnGrulkPowerChargeUpdate);
    signalBus_.Subscribe<s::GrulkPowerSpawnSignal>(this, &GrulkManager::OnGrulkPowerSpawn);
    signalBus_.Subscribe<s::LowBubblesWarningChangedSignal>(this, &GrulkManager::OnLowBubblesWarning);
    resolutionSystemsManager_.SystemResolved().Subscribe(this, &GrulkManager::OnSystemResolved);
}

// Each group of subscriptions has its own flag, since this can be called before loading has
// completed, when only the first group exists. Calling it again finds both flags cleared and no
// view.
void GrulkManager::Disable() {
    if (initialized_) {
        initialized_ = false;
        signalBus_.TryUnsubscribe<OrderedInitStatusSignal>(this, &GrulkManager::Init);
        signalBus_.TryUnsubscribe<AnimatorStateExitSignal>(this, &GrulkManager::OnAnimatorStateExitSignal);
        signalBus_.TryUnsubscribe<s::ShotResultScoreSignal>(this, &GrulkManager::OnShotResultScoreReceived);
        signalBus_.TryUnsubscribe<s::DesperateBuyPurchasedSignal>(this, &GrulkManager::OnDesperateBuyPurchased);
    }
    if (levelSubscribed_) {
        levelSubscribed_ = false;
        signalBus_.TryUnsubscribe<s::AimingSignal>(this, &GrulkManager::OnAiming);
        signalBus_.TryUnsubscribe<s::AimingCancelledSignal>(this, &GrulkManager::OnAimingCancelled);
        signalBus_.TryUnsubscribe<s::ChargesUpdateSignal>(this, &GrulkManager::OnGrulkPowerChargeUpdate);
        signalBus_.TryUnsubscribe<s::GrulkPowerSpawnSignal>(this, &GrulkManager::OnGrulkPowerSpawn);
        signalBus_.TryUnsubscribe<s::LowBubblesWarningChangedSignal>(this, &GrulkManager::OnLowBubblesWarning);
        resolutionSystemsManager_.SystemResolved().Unsubscribe(this, &GrulkManager::OnSystemResolved);
    }
    // The view may already be gone, in which case GrulkViewGameObject gives null and only the
    // reference is reset.
    if (auto* object = GrulkViewGameObject()) object->Manager().Destroy(*object);
    grulkView_ = engine::ObjectRef<GrulkView>();
}

engine::GameObject* GrulkManager::InstantiateGrulk(engine::Vector3 position, engine::Quaternion rotation,
                                                   engine::Transform* parent,
                                                   GrulkAnimationParameters entryStateTrigger) {
    const auto configuration = grulkSelectionService_.SelectedGrulkConfiguration();
    if (!configuration) return nullptr;
    engine::GameObject* model = assetFactory_.Instantiate(configuration->Prefab, position, rotation, parent);
    if (model == nullptr) return nullptr;
    auto* view = model->GetComponent<GrulkView>();
    // A model without a GrulkView is still returned, but it is not recorded, so neither the
    // animator commands nor Disable reach it.
    if (view == nullptr) return model;
    grulkView_ = view->Ref<GrulkView>();
    // Applies the pose again as local values, so position and rotation are relative to the parent,
    // and sets the scale to 1 whatever the template had.
    view->SetLocalPosition(position);
    view->SetLocalRotation(rotation);
    view->SetLocalScale(engine::Vector3{1.0f, 1.0f, 1.0f});
    view->SetEntryStateTrigger(entryStateTrigger);
    SetActive(false);
    return model;
}

engine::GameObject* GrulkManager::GrulkViewGameObject() const {
    auto* view = grulkView_.Get();
    return view == nullptr ? nullptr : &view->GetGameObject();
}

void GrulkManager::SetActive(bool active) {
    if (auto* view = grulkView_.Get()) view->SetActive(active);
}

anim::Animator* GrulkManager::CurrentAnimator() const {
    auto* view = grulkView_.Get();
    return view == nullptr ? nullptr : view->CachedAnimator();
}

// Before Init has filled the table, or for a parameter missing from it, the hash is computed from
// the enumerator's name.
int GrulkManager::HashOf(GrulkAnimationParameters parameter) const {
    if (const int* hash = animationParametersHashes_.Find(parameter)) return *hash;
    return anim::StringToHash(engine::EnumNames<GrulkAnimationParameters>::Name(parameter));
}

void GrulkManager::TriggerAnimation(GrulkAnimationParameters parameter) {
    auto* animator = CurrentAnimator();
    if (animator == nullptr) return;
    // Looks at layer 0 only. A trigger arriving during the intro is discarded here, not queued for
    // later.
    if (animator->GetCurrentAnimatorStateInfo(0).IsName(LevelIntroStateName)) return;
    animator->SetTrigger(HashOf(parameter));
}

// Unlike triggers, bools are also set during the intro, so aiming or worry that begins then is not
// lost.
void GrulkManager::SetAnimationState(GrulkAnimationParameters parameter, bool value) {
    if (auto* animator = CurrentAnimator()) animator->SetBool(HashOf(parameter), value);
}

void GrulkManager::SetRackResolve(bool value) { SetAnimationState(GrulkAnimationParameters::RackResolve, value); }

// Keeps only one candidate: preparing a parameter of value 5 after one of value 3 leaves 5, and in
// the opposite order 5 stays as well.
void GrulkManager::PrepareAnimationTrigger(GrulkAnimationParameters parameter) {
    preparedAnimationTrigger_ = Larger(preparedAnimationTrigger_, parameter);
}

// Plays what has been collected since the last call, first the prepared reaction and then the
// anticipation. Both are cleared afterwards, so a second call with nothing newly prepared does
// nothing.
void GrulkManager::ExecutePreparedAnimationTrigger() {
    if (preparedAnimationTrigger_ != GrulkAnimationParameters::None) {
        const auto trigger = preparedAnimationTrigger_;
        TriggerAnimation(trigger);
        // Reports which character reacted and with which trigger; the anticipation below sends no
        // such signal.
        signalBus_.Fire(GrulkPresentedOnscreenSignal{grulkSelectionService_.SelectedGrulk(), trigger, 0});
        preparedAnimationTrigger_ = GrulkAnimationParameters::None;
    }
    if (shouldTriggerGrulkPowerAnticipation_) {
        TriggerAnimation(GrulkAnimationParameters::PowerUpAnticipation);
        // Marks the anticipation as used up, so further charge updates cannot arm it again until
        // the charge has returned to 0.
        grulkPowerAnticipationSeenThisCharge_ = true;
        shouldTriggerGrulkPowerAnticipation_ = false;
    }
}

void GrulkManager::OnAiming() { SetAnimationState(GrulkAnimationParameters::Aiming, true); }
void GrulkManager::OnAimingCancelled() { SetAnimationState(GrulkAnimationParameters::Aiming, false); }

// Acts on changes only; a repeated signal with the same value leaves the animator alone.
void GrulkManager::OnLowBubblesWarning(const s::LowBubblesWarningChangedSignal& signal) {
    if (signal.Enabled == worriedState_) return;
    worriedState_ = signal.Enabled;
    SetAnimationState(GrulkAnimationParameters::Worried, worriedState_);
}

// Remembers that a blast took place, so that the next shot result uses the configured power
// animation in place of the one for its grade. Nothing is played here.
void GrulkManager::OnSystemResolved(lib::registry::TypeId system, const lib::rack::systems::ResolvedEntities&) {
    // A predicted blast must not mark the real shot, as the mark would last until the next shot
    // result.
    if (lib::rack::systems::ResolutionSystemsManager::EmulationMode()) return;
    if (system == lib::registry::TypeIdOf<lib::rack::systems::BlastSystem>()) {
        bubbleHitRackAnimation_ = grulkAnimationConfiguration_->GrulkPowerTriggeredAnimation();
    }
}

// The blast animation, if one is marked, replaces the grade's animation but still competes by
// value with whatever is already prepared. The mark is cleared, so it affects a single shot
// result. If the configured power animation is None, the grade decides as usual.
void GrulkManager::OnShotResultScoreReceived(const s::ShotResultScoreSignal& signal) {
    const auto animation = bubbleHitRackAnimation_ != GrulkAnimationParameters::None
                               ? bubbleHitRackAnimation_
                               : grulkAnimationConfiguration_->GetGrulkAnimationByShotResult(signal.ShotResult);
    preparedAnimationTrigger_ = Larger(preparedAnimationTrigger_, animation);
    bubbleHitRackAnimation_ = GrulkAnimationParameters::None;
}

// Arms the anticipation once per charge cycle; ExecutePreparedAnimationTrigger plays it later. A
// charge of 0 begins a new cycle and also cancels an anticipation that is armed but not yet
// played.
void GrulkManager::OnGrulkPowerChargeUpdate(const s::ChargesUpdateSignal& signal) {
    if (signal.CurrentCharge == 0) {
        grulkPowerAnticipationSeenThisCharge_ = false;
        shouldTriggerGrulkPowerAnticipation_ = false;
        return;
    }
    // MaxCharge is tested before it is used as the divisor, and the casts avoid an integer
    // division that would give 0 for every partial charge. With a threshold of 0.5 and a maximum
    // of 10, a charge of 4 gives 0.4 and does nothing, while 5 gives 0.5 and arms it.
    if (signal.CurrentCharge > 0 && !grulkPowerAnticipationSeenThisCharge_ && signal.MaxCharge > 0 &&
        grulkAnimationConfiguration_->GrulkPowerAnticipationPercentage() <=
            static_cast<float>(signal.CurrentCharge) / static_cast<float>(signal.MaxCharge)) {
        shouldTriggerGrulkPowerAnticipation_ = true;
    }
}

void GrulkManager::OnGrulkPowerSpawn() { TriggerGrulkPowerAnimation(); }

void GrulkManager::OnDesperateBuyPurchased() { TriggerAnimation(GrulkAnimationParameters::ReturnToIdle); }

// The signal can come from other animators too, so it is matched against this character's handle
// first. Win and loss share one event, and an exit with none of these tags invokes none. In each
// of these cases the playback speed then returns to 1, provided the character still exists.
void GrulkManager::OnAnimatorStateExitSignal(const AnimatorStateExitSignal& signal) {
    auto* animator = CurrentAnimator();
    if (animator == nullptr || !(signal.Animator() == animator->Handle())) return;
    if (HasTag(signal.StateInfo(), GrulkAnimationStateTag::Intro)) {
        onIntroAnimationFinished_.Invoke();
    } else if (HasTag(signal.StateInfo(), GrulkAnimationStateTag::LevelWin) ||
               HasTag(signal.StateInfo(), GrulkAnimationStateTag::LevelFail)) {
        onEndLevelAnimationEnded_.Invoke();
    }
    // A handler may have ended the character.
    if (auto* still = CurrentAnimator()) still->SetSpeed(1.0f);
}

}  // namespace kq::qb::bubbleshooter
