/*
 * Plays the level's bubble effects, from bursts, pops and score labels to drops and the rack push.
 * A pooled effect is taken from VFXPoolFactory, animated by a tween or its own behaviour, and
 * given back by a completion callback, a delayed call or a reset hook. Bubble views are moved
 * directly instead, by tweens linked to the view. Highlights take another path: signals subscribed
 * in Initialize set or clear the requests in VfxHighlights, and Tick draws them. Callbacks that
 * keep raw pointers rely on object references, links or both, and a new callback needs the same
 * care.
 */
#include "presentation/effects/VFXService.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "board/RackAnchors.hpp"
#include "board/components/Extensions.hpp"
#include "foundation/audio/PlayAudioBubblePopSignal.hpp"
#include "foundation/engine/LayerUtils.hpp"
#include "foundation/text/Format.hpp"
#include "foundation/tween/TweenUtils.hpp"
#include "foundation/utils/Noise.hpp"
#include "level/signals/AimingCancelledSignal.hpp"
#include "level/vfx/VfxCollectible.hpp"
#include "level/vfx/VfxHighlights.hpp"
#include "level/vfx/ViewLayers.hpp"
#include "platform/engine/Log.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Shader.hpp"
#include "platform/render/ShaderGlobals.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "platform/tween/Tweens.hpp"
#include "platform/ui/WorldLabel.hpp"
#include "presentation/effects/AtlasExtensions.hpp"
#include "presentation/effects/RevealVFXBehaviour.hpp"
#include "presentation/effects/ChargeBarVfxController.hpp"
#include "presentation/effects/PunchAndDissolve.hpp"
#include "presentation/effects/SetColors.hpp"

namespace kq::qb::bubbleshooter {
namespace {

using Layers = lib::utils::LayerUtils::Layers;
using lib::bubbleshooter::signals::VFXDataModel;
using lib::bubbleshooter::signals::VFXType;

engine::Vector3 LerpUnclamped(engine::Vector3 a, engine::Vector3 b, float t) { return engine::Vector3::Lerp(a, b, t); }

// A tween's ease from an animation curve.
std::function<float(float)> CurveEase(const lib::curves::AnimationCurve& curve) {
    return [curve](float t) { return curve.Evaluate(t); };
}

}  // namespace

VFXService::VFXService(Services services) : services_(services) {}

VFXService::~VFXService() {
    lifetime_.End();
    if (!subscribed_) return;
    services_.signalBus.TryUnsubscribe<lib::bubbleshooter::signals::HighlightResolvedSignal>(
        this, &VFXService::OnHighlightResolved);
    services_.signalBus.TryUnsubscribe<lib::bubbleshooter::signals::AimingCancelledSignal>(
        this, &VFXService::OnAimingCancelled);
}

void VFXService::Initialize() {
    // The globals are written on each call, even a repeated one, while the guard below lets the
    // subscriptions happen once. Without it a second Initialize would register both handlers
    // again.
    if (services_.shaderGlobals != nullptr) services_.vfxConfig.SetupShaderGlobals(*services_.shaderGlobals);
    // Programs are built when first drawn; there is nothing to compile ahead.
    engine::Log::Info("VFXService: shader warm-up skipped (programs are built on first use)");
    if (subscribed_) return;
    subscribed_ = true;
    // VfxHighlights is reached through static calls and not through a member, so highlights set
    // before this service started are dropped here, ahead of the first signal.
    VfxHighlights::ClearEntitiesHighlight();
    services_.signalBus.Subscribe<lib::bubbleshooter::signals::AimingCancelledSignal>(this,
                                                                                     &VFXService::OnAimingCancelled);
    services_.signalBus.Subscribe<lib::bubbleshooter::signals::HighlightResolvedSignal>(
        this, &VFXService::OnHighlightResolved);
}

void VFXService::Tick() { VfxHighlights::Draw(services_.vfxConfig.highlightVfxConfiguration); }

void VFXService::OnAimingCancelled() { VfxHighlights::ClearEntitiesHighlight(); }

void VFXService::OnHighlightResolved(const lib::bubbleshooter::signals::HighlightResolvedSignal& signal) {
    highlightRequests_.clear();
    if (signal.HighlightingData != nullptr) {
        for (engine::Vector2Int cell : *signal.HighlightingData) highlightRequests_.push_back(CreateVFXDataModel(cell));
    }
    VfxHighlights::Setup(highlightRequests_);
}

VFXDataModel VFXService::CreateVFXDataModel(engine::Vector2Int offsetCoordinates) const {
    return CreateVFXDataModel(services_.gridManager.GetEntity(offsetCoordinates), offsetCoordinates);
}

VFXDataModel VFXService::CreateVFXDataModel(const lib::rack::HexCellEntityPtr& entity,
                                            engine::Vector2Int offsetCoordinates) const {
    VFXDataModel data;
    data.Position = services_.gridManager.ConvertOffsetToWorldCoordinates(offsetCoordinates);
    data.VfxType = entity != nullptr ? VFXType::Highlighted : VFXType::None;
    data.Entity = entity;
    return data;
}

void VFXService::Despawn(VFXViewBehaviour& vfxView) {
    // typeid on the reference gives the class of the actual object, not VFXViewBehaviour, and that
    // class is the key the pool was made under.
    VFXPool* pool = services_.vfxPoolFactory.GetPool(std::type_index(typeid(vfxView)));
    if (pool != nullptr && pool->IsActive(vfxView)) pool->Despawn(vfxView);
}

// Gives a plain instance back to its pool after a delay in seconds. Zero or less returns it before
// this method ends, so the caller must not touch it afterwards. The delayed form is linked to the
// pools' lifetime, since it keeps a raw pointer to the pool. At the time of return the object must
// still exist and still be out, which covers an instance returned by other means.
void VFXService::ReturnAfter(GameObjectsPool<engine::Transform>& pool, engine::Transform& instance, float seconds) {
    const engine::ObjectRef<engine::GameObject> object = instance.GetGameObject().Ref();
    auto giveBack = [pool = &pool, instance = &instance, object] {
        if (object && pool->IsActive(*instance)) pool->Despawn(*instance);
    };
    if (seconds <= 0.0f) {
        giveBack();
        return;
    }
    tween::DelayedCall(seconds, std::move(giveBack)).SetLink(services_.vfxPoolFactory.Link());
}

float VFXService::Random(float min, float max) const { return lib::RandomRange(services_.random, min, max); }

void VFXService::SpawnBurstVfx(EntityViewBehaviour& view) {
    const lib::rack::BubbleColor color = lib::rack::components::extensions::GetColor(view.Entity());
    auto* pool = services_.vfxPoolFactory.GetPool(PrefabPool::BubbleBurst);
    engine::Transform* instance =
        pool == nullptr ? nullptr : pool->TrySpawn(view.GetGameObject().GetTransform().Position(), nullptr);
    if (instance != nullptr) {
        engine::GameObject& object = instance->GetGameObject();
        if (auto* setColors = object.GetComponent<SetColors>()) setColors->Set(color);
        const GrulkPowerVfxConfiguration& burst = services_.vfxConfig.grulkPowerVfxConfiguration;
        // PunchAndDissolve gets the pool together with the instance and the pools' lifetime, and
        // no delayed return is set up here, unlike for the pop. The sound fired below doesn't
        // depend on an instance, so a burst that can't be shown is still heard.
        PunchAndDissolve(*pool, *instance,
                         {burst.BubbleBurstPunchScale(), burst.BubbleBurstPunchDuration(), burst.BubbleBurstPunchVibrato(),
                          burst.BubbleBurstPunchElasticity(), burst.BubbleBurstPunchEasing()},
                         burst.BubbleBurstAnimConfiguration(), GetAtlasCount(color), GetAtlasIndex(color),
                         services_.vfxPoolFactory.Link(), "VFXService: the burst");
    }
    services_.signalBus.Fire(lib::audio::PlayAudioBubblePopSignal{});
}

void VFXService::SpawnPopVfx(engine::Vector3 position) {
    auto* pool = services_.vfxPoolFactory.GetPool(PrefabPool::BubbleMatch);
    engine::Transform* instance = pool == nullptr ? nullptr : pool->TrySpawn(position, nullptr);
    services_.signalBus.Fire(lib::audio::PlayAudioBubblePopSignal{});
    if (instance != nullptr) ReturnAfter(*pool, *instance, PopLifetime);
}

void VFXService::SpawnScoreForEntity(engine::Vector3 position, const lib::rack::HexCellEntityPtr& entity) {
    if (services_.scoreService == nullptr) return;
    const std::int32_t score = services_.scoreService->GetScoreForEntity(entity);
    if (score > 0) SpawnScoreVfx(position, std::to_string(score));
}

void VFXService::SpawnScoreVfx(engine::Vector3 position, const std::string& text) {
    auto* pool = services_.vfxPoolFactory.GetPool(PrefabPool::BubbleScore);
    engine::Transform* instance = pool == nullptr ? nullptr : pool->TrySpawn(position, nullptr);
    if (instance == nullptr) return;
    engine::GameObject& object = instance->GetGameObject();
    auto* label = object.GetComponentInChildren<ui::WorldLabel>(true);
    if (label == nullptr) {
        engine::Log::Warning("VFXService: the score effect has no label; it is returned at once");
        ReturnAfter(*pool, *instance, 0.0f);
        return;
    }
    const VfxManagerConfiguration& c = services_.vfxConfig;
    // Adding 0.5 before the cast rounds to the nearest pixel size: 31.6 becomes 32.1 and is cut to
    // 32. The lower bound of 1 keeps a size such as 0.3 from ending up as 0.
    label->pixelSize = std::max(1, static_cast<int>(c.rackScoreFontSize + 0.5f));
    label->SetText(text);

    // Neighbouring cells of different parity start apart, so overlapping labels stay readable.
    const engine::Vector2Int cell = services_.gridManager.ConvertWorldToOffsetCoordinates(position);
    // The lowest bit of x ^ y is set when one coordinate is odd and the other even. Cell (2, 3)
    // gives 1 and takes no delay; cell (2, 4) gives 6, whose lowest bit is clear, and takes the
    // configured one.
    const float d = ((cell.x ^ cell.y) & 1) != 0 ? 0.0f : c.rackScoreOverlayOffsetDelay;

    engine::Transform* labelTransform = &label->GetGameObject().GetTransform();
    const float startHeight = labelTransform->LocalPosition().y;
    tween::Sequence sequence = tween::NewSequence();
    sequence.SetDelay(d);
    sequence.Append(tween::PunchScale([labelTransform] { return labelTransform->LocalScale(); },
                                      [labelTransform](engine::Vector3 s) { labelTransform->SetLocalScale(s); },
                                      engine::Vector3::One() * c.rackScorePunchScale, c.rackScorePunchDuration,
                                      c.rackScorePunchVibrato, c.rackScorePunchElasticity));
    sequence.Insert(d + c.rackScoreFadeDelay,
                    tween::To<float>([label] { return label->GetColor().a; },
                                     [label](float a) {
                                         engine::Color color = label->GetColor();
                                         color.a = a;
                                         label->SetColor(color);
                                     },
                                     0.0f, c.rackScoreFadeDuration));
    sequence.Insert(d, tween::To<float>([labelTransform] { return labelTransform->LocalPosition().y; },
                                        [labelTransform](float y) {
                                            engine::Vector3 p = labelTransform->LocalPosition();
                                            p.y = y;
                                            labelTransform->SetLocalPosition(p);
                                        },
                                        startHeight + c.rackScoreVerticalMoveScale, c.rackScoreVerticalMoveDuration));
    const engine::ObjectRef<engine::GameObject> ref = object.Ref();
    sequence
        .OnComplete([pool, instance, label, labelTransform, ref] {
            // The instance will be spawned again, so the faded alpha and the punched scale are put
            // back before it is returned; otherwise the next score would start invisible. The
            // object is checked first, because the captured label and transforms are raw pointers
            // into it.
            if (!ref) return;
            engine::Color color = label->GetColor();
            color.a = 1.0f;
            label->SetColor(color);
            labelTransform->SetLocalScale(engine::Vector3::One());
            if (pool->IsActive(*instance)) pool->Despawn(*instance);
        })
        .SetLink(services_.vfxPoolFactory.Link());
}

// Hands the creation step to vfxGrulkPowers as a callback, which places the power's icon on the
// bubble when it is called. The selected power is read now, not in the callback, so a later change
// of selection doesn't alter this icon; with nothing selected it stays None. Without
// vfxGrulkPowers the method returns early and neither callback runs.
void VFXService::SpawnGrulkPower(EntityViewBehaviour& view, std::function<void()> onGrulkPowerCreation,
                                 std::function<void()> onGrulkPowerVisible) {
    grulkpowers::GrulkPowerType power = grulkpowers::GrulkPowerType::None;
    if (services_.grulkSelectionService != nullptr) {
        if (auto selected = services_.grulkSelectionService->SelectedGrulkConfiguration()) power = selected->GrulkPower;
    }
    if (services_.vfxGrulkPowers == nullptr) return;
    const engine::ObjectRef<engine::GameObject> target = view.GetGameObject().Ref();
    const engine::LifetimeToken binding = view.Link();
    EntityViewBehaviour* viewPtr = &view;
    auto onCreation = [this, target, binding, viewPtr, power, onGrulkPowerCreation = std::move(onGrulkPowerCreation)] {
        // The reference tells whether the object was destroyed, the link whether the view has
        // since been bound anew. In either case onGrulkPowerCreation isn't called; past this test
        // viewPtr may be used.
        if (!target || binding.Expired()) return;  // the view is gone or shows another entity now
        auto* pool = services_.vfxPoolFactory.GetPool(PrefabPool::GrulkPowerVfx);
        engine::Transform& targetTransform = target->GetTransform();
        engine::Transform* instance = pool == nullptr ? nullptr : pool->TrySpawn(targetTransform.Position(), &targetTransform);
        if (instance != nullptr) {
            const engine::ObjectRef<engine::GameObject> decoration = instance->GetGameObject().Ref();
            const engine::LifetimeToken pools = services_.vfxPoolFactory.Link();
            // The icon is a child of the bubble, so it has to leave when the view is reset, or it
            // would show on the next entity. The pools' lifetime is tested first: after Dispose
            // the pool pointer is dead and must not be followed, not even to ask whether the
            // instance is active.
            viewPtr->AddOnReset([pool, instance, decoration, pools] {
                if (pools.Alive() && decoration && pool->IsActive(*instance)) pool->Despawn(*instance);
            });
            if (auto* sprite = instance->GetGameObject().GetComponentInChildren<render::SpriteRenderer>(true)) {
                std::optional<GrulksPowerHudIcon> icon;
                if (services_.grulksPowerHudConfiguration != nullptr) {
                    icon = services_.grulksPowerHudConfiguration->GetGrulkPowerIcon(power);
                }
                // An empty handle is set when no icon is found, since a pooled sprite would
                // otherwise keep the picture from its previous use.
                sprite->SetSprite(icon ? render::TextureLibrary::Texture(icon->icon) : render::TextureHandle{});
            }
        }
        if (onGrulkPowerCreation) onGrulkPowerCreation();
    };
    services_.vfxGrulkPowers->Spawn(view.Entity(), std::move(onCreation), std::move(onGrulkPowerVisible));
}

// Starts the charge bar effect at the entity's cell, or at the default cell for a null entity, and
// passes it the bar as its target. The bar is looked up before the pool, so a level without a bar
// doesn't log a missing pool. An instance of the wrong class is already out of the pool when the
// cast fails, which is why it goes straight back.
void VFXService::SpawnChargeBarVfx(const lib::rack::HexCellEntityPtr& entity) {
    IChargeBarVfxTarget* chargeBar = GetChargeBarController();
    if (chargeBar == nullptr) return;
    VFXPool* pool = services_.vfxPoolFactory.GetPool<ChargeBarVfxController>();
    if (pool == nullptr) return;
    const engine::Vector2Int cell = entity != nullptr ? entity->OffsetPosition() : engine::Vector2Int{};
    VFXViewBehaviour* effect = pool->TrySpawn(services_.gridManager.ConvertOffsetToWorldCoordinates(cell), nullptr);
    auto* flight = dynamic_cast<ChargeBarVfxController*>(effect);
    if (flight == nullptr) {
        if (effect != nullptr) pool->Despawn(*effect);
        return;
    }
    flight->Animate(entity, *chargeBar, [pool, flight, object = flight->GetGameObject().Ref()] {
        if (object && pool->IsActive(*flight)) pool->Despawn(*flight);
    });
}

// Health picks the pool, and 2 and 1 are the accepted values: any other, such as 0 or 3, logs a
// warning and spawns nothing. The instance stays out for the duration set on its particle system;
// with no particle system the time is 0 and ReturnAfter takes it back at once.
void VFXService::SpawnLeaf(const lib::rack::HexCellEntityPtr& entity, int health) {
    PrefabPool kind;
    if (health == 2) {
        kind = PrefabPool::LeafHealthTwo;
    } else if (health == 1) {
        kind = PrefabPool::LeafHealthOne;
    } else {
        engine::Log::Warning(lib::Format(NoLeafWarning, std::to_string(health)));
        return;
    }
    auto* pool = services_.vfxPoolFactory.GetPool(kind);
    if (pool == nullptr) return;
    const engine::Vector2Int cell = entity != nullptr ? entity->OffsetPosition() : engine::Vector2Int{};
    engine::Transform* instance = pool->TrySpawn(services_.gridManager.ConvertOffsetToWorldCoordinates(cell), nullptr);
    if (instance == nullptr) return;
    auto* particles = instance->GetGameObject().GetComponent<render::ParticleSystem>();
    ReturnAfter(*pool, *instance, particles != nullptr ? particles->Settings().duration : 0.0f);
}

// Creates the celebration at the camera's position plus the configured offset, or at the offset
// alone when there is no camera rig. It isn't pooled and nothing here takes it back, so that is
// left to the caller; null can mean no template factory or no prefab name.
engine::GameObject* VFXService::InstantiateGameWinCelebration() {
    const VfxManagerConfiguration& c = services_.vfxConfig;
    if (services_.templates == nullptr || c.celebrationPrefab.empty()) return nullptr;
    const engine::Vector3 origin =
        services_.cameraRigManager != nullptr ? services_.cameraRigManager->Position() : engine::Vector3{};
    return services_.templates->Instantiate(c.celebrationPrefab, origin + c.celebrationOffset,
                                            engine::Quaternion::Identity(), nullptr);
}

void VFXService::BubbleHopperCelebrationAnimation(EntityViewBehaviour& view, std::function<void()> onComplete) {
    engine::GameObject& object = view.GetGameObject();
    SetLayerWithDirectChildren(object, Layers::BubbleShooterHopper);
    const VfxManagerConfiguration& c = services_.vfxConfig;
    const engine::Vector3 start = object.GetTransform().Position();
    const engine::Vector2 u = lib::InsideUnitCircle(services_.random);
    const engine::Vector3 end = start + engine::Vector3{u.x, 0.0f, u.y} * c.bubbleCelebrationLateral;
    // The tween stops at 1 - r, somewhere from 0.6 to 0.9, so the bubble doesn't reach its end
    // point. With r = 0.25 it stops three quarters of the way, at the height the curve gives for
    // 0.75.
    const float r = Random(0.1f, 0.4f);
    auto progress = std::make_shared<float>(0.0f);
    engine::Transform* transform = &object.GetTransform();
    const lib::curves::AnimationCurve trajectory = c.bubbleCelebrationTrajectory;
    const float vertical = c.bubbleCelebrationVertical;
    tween::To<float>([progress] { return *progress; },
                     [progress, transform, start, end, trajectory, vertical](float f) {
                         *progress = f;
                         transform->SetPosition(LerpUnclamped(start, end, f) +
                                                engine::Vector3::Up() * (trajectory.Evaluate(f) * vertical));
                     },
                     1.0f - r, c.bubbleCelebrationDuration)
        .SetId(object.InstanceId())
        .OnComplete([target = object.Ref(), onComplete = std::move(onComplete)] {
            if (target) SetLayerWithDirectChildren(*target, Layers::BubbleInRack);
            if (onComplete) onComplete();
        })
        .SetLink(view.Link());
}

// Returns a path function that holds copies of its settings, and so doesn't depend on the
// configuration afterwards. The same start, end, t and seed give the same point, which lets
// MoveOnTrajectory ask for a second point on the path without keeping any history.
VFXService::Trajectory VFXService::CritterTrajectory(const VfxManagerConfiguration& config) {
    const float freq = config.rackCritterFlyFreq;
    const engine::Vector3 randomness{config.rackCritterFlyRandomRight, config.rackCritterFlyRandomUp,
                                     config.rackCritterFlyRandomForward};
    const lib::curves::AnimationCurve drop = config.rackCritterFlyDropOverTime;
    const float amplitude = config.rackCritterFlyDropAmplitude;
    return [freq, randomness, drop, amplitude](engine::Vector3 start, engine::Vector3 end, float t, int seed) {
        const engine::Vector3 p = engine::Vector3::Lerp(start, end, std::clamp(t, 0.0f, 1.0f));
        const float s = static_cast<float>(seed);
        // The seed shifts the place where the noise is read, so bubbles with different seeds can
        // wander differently along the same line. With freq 0.5, seed 3 and p = (2, 4, 6), q is
        // (4, 5, 6). Each axis then reads the noise at the other two coordinates.
        const engine::Vector3 q = p * freq + engine::Vector3{s, s, s};
        const engine::Vector3 n = engine::Vector3{lib::PerlinNoise(q.y, q.z) * randomness.x,
                                                  lib::PerlinNoise(q.x, q.z) * randomness.y,
                                                  lib::PerlinNoise(q.x, q.y) * randomness.z} -
                                  engine::Vector3{0.5f, 0.5f, 0.5f};
        // Multiplying the noise by t cancels it at the start and lets it grow along the way, so it
        // causes no jump when the flight begins.
        return p + n * t + engine::Vector3::Up() * (drop.Evaluate(t) * amplitude);
    };
}

// Flies a bubble along a trajectory function, with a tween that moves f from 0 to 1 under the
// given easing curve. Each step sets the position for f and takes the rotation from the path
// itself. The bubble is on the hopper layer meanwhile and is back on the rack layer before
// onComplete runs.
void VFXService::MoveOnTrajectory(EntityViewBehaviour& view, Trajectory trajectory, engine::Vector3 startPos,
                                  engine::Vector3 endPos, float duration, const lib::curves::AnimationCurve& easing,
                                  std::function<void()> onComplete) {
    engine::GameObject& object = view.GetGameObject();
    const int seed = TrajectorySeed(object);
    SetLayerWithDirectChildren(object, Layers::BubbleShooterHopper);
    auto progress = std::make_shared<float>(0.0f);
    engine::Transform* transform = &object.GetTransform();
    tween::To<float>([progress] { return *progress; },
                     [progress, transform, trajectory, startPos, endPos, seed](float f) {
                         *progress = f;
                         const engine::Vector3 at = trajectory(startPos, endPos, f, seed);
                         transform->SetPosition(at);
                         // This point lies 0.1 back on the path, and the rotation looks from the
                         // current point towards it, so the forward axis points back along the
                         // path. The first steps ask for a negative t, which the trajectory must
                         // accept; CritterTrajectory clamps its base point to the start for them.
                         const engine::Vector3 behind = trajectory(startPos, endPos, f - 0.1f, seed);
                         const engine::Vector3 look = behind - at;
                         // A zero vector has no direction to look along. The limit is on the
                         // squared length, so points closer than 0.00001 keep the last rotation.
                         if (look.SqrMagnitude() > 1e-10f) transform->SetRotation(engine::Quaternion::LookRotation(look));
                     },
                     1.0f, duration)
        .SetEase(CurveEase(easing))
        .SetId(object.InstanceId())
        .OnComplete([target = object.Ref(), onComplete = std::move(onComplete)] {
            if (target) SetLayerWithDirectChildren(*target, Layers::BubbleInRack);
            if (onComplete) onComplete();
        })
        .SetLink(view.Link());
}

// Shakes the critter and, from the first shake step, sends it flying past the camera. onComplete
// goes to the flight, not to the shake, so it runs when the flight ends, however long the shake
// lasts. The shake turns from the rotation stored at the beginning, so its angles don't add up
// from step to step.
void VFXService::CritterDropAnimation(EntityViewBehaviour& view, std::function<void()> onComplete) {
    const VfxManagerConfiguration& c = services_.vfxConfig;
    engine::Transform* transform = &view.GetGameObject().GetTransform();
    const engine::Quaternion rest = transform->Rotation();
    auto angles = std::make_shared<engine::Vector3>();
    EntityViewBehaviour* viewPtr = &view;
    auto started = std::make_shared<bool>(false);
    tween::Shake([angles] { return *angles; },
                 [angles, transform, rest, started, viewPtr, this, &c, onComplete](engine::Vector3 shake) mutable {
                     *angles = shake;
                     transform->SetRotation(rest * engine::Quaternion::Euler(shake));
                     // Without this flag each shake step would start another flight, with an
                     // onComplete that had already been moved away.
                     if (*started) return;
                     // The flight starts with the shake and runs alongside it.
                     *started = true;
                     const float flight = Random(c.rackCritterFlyDurationMin, c.rackCritterFlyDurationMax);
                     const engine::Vector3 p = transform->Position();
                     engine::Vector3 up = engine::Vector3::Up(), right = engine::Vector3::Right(), eye{};
                     if (services_.cameraRigManager != nullptr) {
                         const engine::Transform& rig = services_.cameraRigManager->Transform();
                         up = rig.TransformDirection(engine::Vector3::Up());
                         right = rig.TransformDirection(engine::Vector3::Right());
                         eye = services_.cameraRigManager->Position();
                     }
                     const float alongUp = Random(-1.0f, 1.0f);
                     const float alongRight = Random(-1.0f, 1.0f);
                     const engine::Vector3 dir = up * alongUp + right * alongRight;
                     // The aim is a point at distance rackCritterFlyAvoidCamera from the camera,
                     // off to a random side in its up and right plane, so the critter heads
                     // towards the viewer but not at the camera itself. The aim gives just the
                     // direction: a flight of 2 s at speed 3 ends 6 units from the bubble, however
                     // far the aim is. Without a rig, the world axes and the origin are used.
                     const engine::Vector3 aim = eye + dir.Normalized() * c.rackCritterFlyAvoidCamera;
                     const engine::Vector3 end = p + (aim - p).Normalized() * (flight * c.rackCritterFlySpeed);
                     MoveOnTrajectory(*viewPtr, CritterTrajectory(c), p, end, flight, c.rackCritterFlySpeedOverTime,
                                      std::move(onComplete));
                 },
                 c.rackCritterShakeDuration,
                 engine::Vector3{c.rackCritterShakeStrength, c.rackCritterShakeStrength, c.rackCritterShakeStrength},
                 10, 90.0f, true)
        .SetLink(view.Link());
}

// Moves the bubble straight to a point offset by rackDropVerticalDistance, whose sign sets whether
// it goes down or up, and by random amounts on x and z. With an offset of 0.5, each of these lies
// between -0.5 and 0.5. The pop uses the target captured here and comes before onComplete.
void VFXService::LinearDropAnimation(EntityViewBehaviour& view, std::function<void()> onComplete) {
    const VfxManagerConfiguration& c = services_.vfxConfig;
    engine::Transform* transform = &view.GetGameObject().GetTransform();
    const float o = c.rackDropRandomOffset;
    const float x = Random(-o, o);
    const float z = Random(-o, o);
    const engine::Vector3 target = transform->Position() + engine::Vector3{x, c.rackDropVerticalDistance, z};
    const float duration = Random(c.rackDropDurationMin, c.rackDropDurationMax);
    tween::To<engine::Vector3>([transform] { return transform->Position(); },
                               [transform](engine::Vector3 p) { transform->SetPosition(p); }, target, duration)
        .SetEase(c.rackDropVerticalEasing)
        .OnComplete([this, target, onComplete = std::move(onComplete)] {
            SpawnPopVfx(target);
            if (onComplete) onComplete();
        })
        .SetLink(view.Link());
}

// The pop waits for the match delay measured from the last rack impact, and its position is copied
// now, so it doesn't follow the bubble. Without a family manager the callback runs right away,
// while the pop stays scheduled.
void VFXService::AnimateRescueCharacter(EntityViewBehaviour& view, std::function<void()> onFinishedCallback) {
    const engine::Vector3 position = view.GetGameObject().GetTransform().Position();
    const float delay = services_.vfxConfig.GetMatchDelay(position, lib::rack::RackAnchors::LastRackImpact);
    // Real time, as the critter's own flight; the call ends with the pools.
    lib::tween::TweenUtils::DelayedExecute(delay, [this, position] { SpawnPopVfx(position); }, true)
        .SetLink(services_.vfxPoolFactory.Link());
    if (services_.critterRescueFamilyManager == nullptr) {
        if (onFinishedCallback) onFinishedCallback();
        return;
    }
    services_.critterRescueFamilyManager->AnimateRescueCharacter(
        view.GetGameObject(), lib::rack::components::extensions::GetColor(view.Entity()), services_.vfxConfig,
        lib::rack::RackAnchors::LastRackImpact, std::move(onFinishedCallback));
}

void VFXService::PlayReveal(Reveal reveal, engine::Vector3 position) {
    RevealVFXBehaviour* vfx = nullptr;
    if (reveal == Reveal::ColorCopier) {
        vfx = Spawn<ColorCopierRevealVFXBehaviour>(position, nullptr);
    } else {
        vfx = Spawn<HiddenBubbleRevealVFXBehaviour>(position, nullptr);
    }
    if (vfx == nullptr) return;
    const engine::ObjectRef<engine::GameObject> object = vfx->GetGameObject().Ref();
    // One callback serves both kinds of reveal, as Despawn finds the pool from the object's actual
    // class.
    vfx->Execute(-1, -1, 0.0f, [this, vfx, object] {
        if (object) Despawn(*vfx);
    });
}

// Spawns an idle effect as a child of the bubble and returns a handle for DespawnHiddenIdle, or 0
// when nothing was spawned. No timer is set here, so the caller should keep the handle.
int VFXService::SpawnHiddenIdle(EntityViewBehaviour& view) {
    engine::Transform& parent = view.GetGameObject().GetTransform();
    VFXViewBehaviour* vfx = Spawn<HiddenBubbleIdleVFXBehaviour>(parent.Position(), &parent);
    if (vfx == nullptr) return 0;
    // A pooled instance can come back by another route and be spawned again while its old handle
    // is still listed. If handle 3 pointed to it and it now gets handle 4, entry 3 is dropped, so
    // a late DespawnHiddenIdle(3) does nothing instead of removing the new owner's effect.
    std::erase_if(hiddenIdle_, [vfx](const auto& entry) { return entry.second == vfx; });
    const int handle = ++nextHiddenIdle_;
    hiddenIdle_[handle] = vfx;
    return handle;
}

void VFXService::DespawnHiddenIdle(int handle) {
    const auto found = hiddenIdle_.find(handle);
    if (found == hiddenIdle_.end()) return;
    VFXViewBehaviour* vfx = found->second;
    hiddenIdle_.erase(found);
    Despawn(*vfx);
}

void VFXService::AnimateCollectible(EntityViewBehaviour& view, std::function<void()> onFinishedCallback) {
    ICollectibleCounterTarget* topBar = GetTopBarView();
    if (topBar == nullptr) {
        // With no top bar to fly to, the callback still runs, at once, so whoever waits for the
        // collectible isn't held up.
        if (onFinishedCallback) onFinishedCallback();
        return;
    }
    VfxCollectible::AnimateCollectible(view.GetGameObject(), services_.vfxConfig, *topBar,
                                       std::move(onFinishedCallback))
        .SetLink(view.Link());
}

// Sends the push to the shaders as one global vector: the position in x, y, z and the current
// intensity in w. A push of 0.8 at (1, 2, 0) starts as (1, 2, 0, 0.8) and fades to (1, 2, 0, 0).
// The first write comes before the tween, so the full intensity doesn't wait for its first step.
// The tween touches no pooled object and is linked to this service's own lifetime.
void VFXService::DoRackPush(const VFXDataModel& data) {
    const VfxManagerConfiguration& c = services_.vfxConfig;
    static const int pushOrigin = render::Shader::PropertyToID(PushOriginProperty);
    auto intensity = std::make_shared<float>(c.rackPushIntensity);
    const engine::Vector3 at = data.Position;
    auto write = [intensity, at](float value) {
        *intensity = value;
        render::ShaderGlobals::SetGlobalVector(pushOrigin, render::Vector4{at.x, at.y, at.z, value});
    };
    write(c.rackPushIntensity);
    ::tween::Tween push = tween::To<float>([intensity] { return *intensity; }, write, 0.0f, c.rackPushDuration);
    if (c.useAnimationCurve) {
        push.SetEase(CurveEase(c.rackPushEasingCurve));
    } else {
        push.SetEase(c.rackPushEasing);
    }
    push.SetLink(lifetime_.Token());
}

// Null when there is no level canvas, so callers have to test the result; the top bar lookup below
// follows the same rule.
IChargeBarVfxTarget* VFXService::GetChargeBarController() const {
    return services_.levelCanvas != nullptr ? services_.levelCanvas->ChargeBar() : nullptr;
}

ICollectibleCounterTarget* VFXService::GetTopBarView() const {
    return services_.levelCanvas != nullptr ? services_.levelCanvas->TopBar() : nullptr;
}

}  // namespace kq::qb::bubbleshooter
