/*
 * Spawns the critter family, flies rescued critters to it and plays its reactions. Initialize has
 * to fill the hash maps before a trigger can reach an animator, and CreateMother has to run before
 * a flight that should end at her. AnimateRescueCharacter reserves a spot and plays the flight as
 * one tween sequence; its completion calls CreateBaby, which counts the rescue and may schedule
 * ShowBaby. Mother and babies are kept as object references that can turn null, so they are
 * resolved again at each use.
 */
#include "level/critters/CritterRescueFamilyManager.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "board/signals/LevelCompleteSignal.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/utils/RandomExtensions.hpp"
#include "level/signals/DesperateBuyPurchasedSignal.hpp"
#include "level/vfx/ViewLayers.hpp"
#include "platform/animation/AnimatorComponent.hpp"
#include "platform/engine/Log.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;
using Layers = lib::utils::LayerUtils::Layers;

namespace {

// Gives null when the object has no animator component, which the callers take as nothing to
// animate.
anim::Animator* AnimatorOf(engine::GameObject& object) {
    auto* component = object.GetComponentInChildren<anim::AnimatorComponent>(true);
    return component == nullptr ? nullptr : &component->GetAnimator();
}

}  // namespace

CritterRescueFamilyManager::CritterRescueFamilyManager(di::SignalBus& signalBus, PlatformManager& platformManager,
                                                       lib::configuration::ConfigsProvider& configs,
                                                       const BubbleShooterConfiguration& bubbleShooterConfiguration,
                                                       INamedTemplateFactory& templates)
    : signalBus_(signalBus), platformManager_(platformManager),
      bubbleShooterConfiguration_(bubbleShooterConfiguration), templates_(templates) {
    rescueCharacterVfxConfiguration_ = configs.Get<RescueCharacterVfxConfiguration>();
    // Later code dereferences this pointer without a check, so a missing record is replaced by a
    // default-constructed one.
    if (!rescueCharacterVfxConfiguration_) {
        engine::Log::Warning("No RescueCharacterVfxConfiguration; the critter flights use its defaults");
        rescueCharacterVfxConfiguration_ = std::make_shared<RescueCharacterVfxConfiguration>();
    }
    signalBus_.Subscribe<qb::level::LevelCompleteSignal>(this, &CritterRescueFamilyManager::OnLevelCompleted);
    signalBus_.Subscribe<signals::DesperateBuyPurchasedSignal>(this, &CritterRescueFamilyManager::OnDesperateBuyPurchased);
}

CritterRescueFamilyManager::~CritterRescueFamilyManager() {
    // An ended bus is left alone. Otherwise both handlers come off, so that the bus cannot call
    // into a destroyed manager.
    if (signalBus_.IsEnded()) return;
    signalBus_.TryUnsubscribe<qb::level::LevelCompleteSignal>(this, &CritterRescueFamilyManager::OnLevelCompleted);
    signalBus_.TryUnsubscribe<signals::DesperateBuyPurchasedSignal>(this,
                                                                    &CritterRescueFamilyManager::OnDesperateBuyPurchased);
}

void CritterRescueFamilyManager::Initialize() {
    // Until these maps are filled, Find returns null and the trigger methods do nothing.
    critterMotherAnimationParametersHashes_ = lib::animation::AnimationUtils::CreateHashes<CritterMotherAnimationParameters>(
        CritterMotherAnimationParametersComparer{});
    critterBabyAnimationParametersHashes_ = lib::animation::AnimationUtils::CreateHashes<CritterBabyAnimationParameters>(
        CritterBabyAnimationParametersComparer{});
}

void CritterRescueFamilyManager::CreateMother() {
    const std::string& prefab = bubbleShooterConfiguration_.MotherCritterPrefab();
    engine::GameObject* mother = templates_.Instantiate(prefab, {}, engine::Quaternion::Identity(), nullptr);
    // On failure motherView_ and motherAnimator_ stay as they were, null on a first call, and the
    // methods that use them cope with that.
    if (mother == nullptr) {
        engine::Log::Error("Critter mother template \"" + prefab + "\" not found");
        return;
    }
    motherView_ = mother->Ref();
    motherAnimator_ = AnimatorOf(*mother);
    // The local scale and rotation are set after this call, so the configured values override
    // whatever it does to them.
    platformManager_.AddToPlatform(*mother, bubbleShooterConfiguration_.MotherCritterPosition());
    auto& transform = mother->GetTransform();
    transform.SetLocalScale(bubbleShooterConfiguration_.MotherCritterSize());
    transform.SetLocalRotation(engine::Quaternion::Euler(bubbleShooterConfiguration_.MotherCritterRotation()));
}

engine::GameObject* CritterRescueFamilyManager::Mother() const { return motherView_.Get(); }

engine::Vector3 CritterRescueFamilyManager::CritterBabyTargetPosition() const {
    const auto* mother = motherView_.Get();
    return mother == nullptr ? engine::Vector3{} : mother->GetTransform().Position();
}

// References whose object is gone are skipped, so the result can be shorter than babies_, and a
// position in it is not a platform spot index.
std::vector<engine::GameObject*> CritterRescueFamilyManager::Babies() const {
    std::vector<engine::GameObject*> babies;
    for (const auto& baby : babies_) {
        if (auto* object = baby.Get()) babies.push_back(object);
    }
    return babies;
}

// Plays an optional wait, a scale punch and then the drop. Start and end are fixed when the method
// is called, so a mother who moves later does not bend the path.
void CritterRescueFamilyManager::AnimateRescueCharacter(engine::GameObject& view, lib::rack::BubbleColor color,
                                                        const VfxManagerConfiguration& vfxConfig,
                                                        engine::Vector3 impactPoint, std::function<void()> onFinished) {
    const RescueCharacterVfxConfiguration& config = *rescueCharacterVfxConfiguration_;
    engine::Transform& transform = view.GetTransform();
    const engine::Vector3 start = transform.Position();
    const engine::Vector3 end = CritterBabyTargetPosition() + config.babyCritterDropTargetOffsetFromMother;
    SetLayerWithDirectChildren(view, Layers::BubbleShooterHopper);
    // The spot is reserved at take-off and not on landing, so that two flights under way together
    // cannot end up with the same one.
    const int index = GetBabyCritterRandomIndex();

    const engine::Vector3 restScale = transform.LocalScale();
    // The tween callbacks outlive this call, so their running values are shared heap objects and
    // not locals.
    auto punch = std::make_shared<float>(0.0f);
    auto progress = std::make_shared<float>(0.0f);
    auto switched = std::make_shared<bool>(false);
    // With the mother at y = 1 and a distance of 2, the view changes layer once it is below y = 3.
    const float switchHeight = CritterBabyTargetPosition().y + config.babyCritterSwitchLayerDistance;
    const lib::curves::AnimationCurve vertical = config.babyCritterDropVerticalEasing;

    tween::Sequence sequence = tween::NewSequence();
    const float matchDelay = vfxConfig.GetMatchDelay(start, impactPoint);
    if (matchDelay > 0.0f) sequence.AppendInterval(matchDelay);
    sequence.Append(tween::To<float>([punch] { return *punch; },
                                     [punch, restScale, &transform](float t) {
                                         *punch = t;
                                         // The offset is added to the saved rest scale and not to
                                         // the current one, so steps do not accumulate. A rest
                                         // scale of (1, 1, 1) and an offset of 0.2 give (1.2, 1.2,
                                         // 1.2).
                                         const float offset = tween::PunchOffset(t, RescuePunchVibrato, 1.0f);
                                         transform.SetLocalScale(restScale + engine::Vector3::One() * offset);
                                     },
                                     1.0f, RescuePunchDuration));
    sequence.Append(tween::To<float>([progress] { return *progress; },
                                     [progress, switched, switchHeight, start, end, vertical, &view](float p) {
                                         *progress = p;
                                         engine::Transform& t = view.GetTransform();
                                         // This reads the position set by the previous step, so
                                         // the change comes one step after the crossing. The flag
                                         // keeps it to a single change even if the curve lifts the
                                         // view above the height again.
                                         if (!*switched && t.Position().y < switchHeight) {
                                             *switched = true;
                                             SetLayerWithDirectChildren(view, Layers::BubbleShooterBG);
                                         }
                                         // Only x and z are taken from the straight line; y
                                         // follows the easing curve. From y = 10 to y = 2, a curve
                                         // value of 0.25 gives 10 - 8 * 0.25 = 8.
                                         const engine::Vector3 flat = engine::Vector3::Lerp(start, end, p);
                                         const float y = start.y + (end.y - start.y) * vertical.Evaluate(p);
                                         t.SetPosition({flat.x, y, flat.z});
                                     },
                                     1.0f, config.babyCritterdropDuration));
    // CreateBaby runs first, so CrittersRescued already includes this rescue when the caller is
    // notified.
    sequence.OnComplete([this, color, index, onFinished = std::move(onFinished)] {
        CreateBaby(color, index);
        if (onFinished) onFinished();
    });
    // The callbacks hold the view and its transform by plain reference, so the sequence must not
    // outlive the view; the link ties it to the view's token.
    sequence.SetLink(view.Token());
}

int CritterRescueFamilyManager::GetBabyCritterRandomIndex() {
    const int spots = bubbleShooterConfiguration_.MaxNumberVisibleCritterBabies();
    // Without spots the draw below could never succeed.
    if (spots <= 0 || static_cast<int>(spawnedIndicesUsed_.size()) >= spots) return -1;
    lib::IRandom& random = lib::RandomExtensions::Shared();
    // The guard above leaves at least one index free, so a draw can succeed. With 3 spots and 0
    // and 2 taken, it repeats until 1 comes up. Spots are not given back, so each one serves a
    // single rescue.
    while (true) {
        const int index = random.Next(0, spots);
        if (std::find(spawnedIndicesUsed_.begin(), spawnedIndicesUsed_.end(), index) != spawnedIndicesUsed_.end()) continue;
        spawnedIndicesUsed_.push_back(index);
        return index;
    }
}

void CritterRescueFamilyManager::CreateBaby(lib::rack::BubbleColor color, int index) {
    crittersRescued_ += 1;
    // The count has already gone up, so with a maximum of 4 the first three rescues can show a
    // baby and the fourth cannot, even though its flight may have reserved a spot.
    if (crittersRescued_ < bubbleShooterConfiguration_.MaxNumberVisibleCritterBabies() && index != -1) {
        // A random share of the configured delay spreads out babies rescued together: a draw of
        // 0.25 with a delay of 4 waits 1 second.
        const float delay =
            static_cast<float>(lib::RandomExtensions::Shared().NextDouble()) * rescueCharacterVfxConfiguration_->babyCritterSpawnDelay;
        // The lambda captures this, so the pending call is linked to the manager's own lifetime.
        tween::DelayedCall(delay, [this, color, index] { ShowBaby(color, index); }, true).SetLink(lifetime_.Token());
    }
    TriggerMotherAnimation(CritterMotherAnimationParameters::BabyRelease);
}

void CritterRescueFamilyManager::ShowBaby(lib::rack::BubbleColor color, int index) {
    const std::string& prefab = bubbleShooterConfiguration_.BabyCritterPrefab();
    engine::GameObject* baby = templates_.Instantiate(prefab, {}, engine::Quaternion::Identity(), nullptr);
    // Only the baby is lost here: the rescue has been counted and its spot stays taken.
    if (baby == nullptr) {
        engine::Log::Error("Critter baby template \"" + prefab + "\" not found");
        return;
    }
    babies_.push_back(baby->Ref());
    // The baby's skin: its template's first renderer (a sprite when it has none) wears the
    // material of its colour.
    render::Renderer* skin = baby->GetComponentInChildren<render::Renderer>(true);
    if (skin == nullptr) skin = &baby->AddComponent<render::SpriteRenderer>();
    skin->SetSharedMaterial(render::TextureLibrary::FindMaterial(rescueCharacterVfxConfiguration_->BabyCritterMaterialForColor(color)));
    platformManager_.AddCritterToPlatform(*baby, index);
    signalBus_.Fire(lib::audio::PlayAudioEventSignal(BabyJumpSound, 1.0f, false));
}

void CritterRescueFamilyManager::TriggerMotherAnimation(CritterMotherAnimationParameters parameter) {
    // The animator is a raw pointer into the mother's object, so it may be used only while
    // motherView_ still resolves.
    if (motherAnimator_ == nullptr || motherView_.Get() == nullptr) return;
    if (const int* hash = critterMotherAnimationParametersHashes_.Find(parameter)) motherAnimator_->SetTrigger(*hash);
}

void CritterRescueFamilyManager::TriggerBabyAnimation(CritterBabyAnimationParameters parameter) {
    const int* hash = critterBabyAnimationParametersHashes_.Find(parameter);
    if (hash == nullptr) return;
    // Animators are looked up afresh for living babies, so no stale pointer is kept. A baby still
    // waiting for its delayed ShowBaby misses the trigger.
    for (engine::GameObject* baby : Babies()) {
        if (auto* animator = AnimatorOf(*baby)) animator->SetTrigger(*hash);
    }
}

void CritterRescueFamilyManager::TriggerLevelFailedAnimation() {
    TriggerMotherAnimation(CritterMotherAnimationParameters::CritterFail);
    TriggerBabyAnimation(CritterBabyAnimationParameters::CritterFail);
}

void CritterRescueFamilyManager::OnLevelCompleted(const qb::level::LevelCompleteSignal& /*signal*/) {
    TriggerMotherAnimation(CritterMotherAnimationParameters::CritterWin);
    TriggerBabyAnimation(CritterBabyAnimationParameters::CritterWin);
}

void CritterRescueFamilyManager::OnDesperateBuyPurchased(const signals::DesperateBuyPurchasedSignal& /*signal*/) {
    TriggerMotherAnimation(CritterMotherAnimationParameters::Idle);
    TriggerBabyAnimation(CritterBabyAnimationParameters::Idle);
}

}  // namespace kq::qb::bubbleshooter
