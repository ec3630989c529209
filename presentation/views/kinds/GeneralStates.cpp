/*
 * Moves, recolours and releases bubble views through states that several kinds share, with the
 * helpers they use. A state typically reads its payload or entity on entry, starts a tween or
 * effect, and finishes in a callback that pops the state or fires a signal. Looks are written to
 * the view's property block and show once ApplyPropBlock is called. Callbacks that outlast Enter
 * are mostly wrapped in WhileBound, so they do nothing once the view has lost its binding. Views
 * are not destroyed here: DestroyViewSignal asks for their release, normally as the last step.
 */
#include "presentation/views/kinds/GeneralStates.hpp"

#include <memory>

#include "board/RackAnchors.hpp"
#include "board/components/BubbleColorComponent.hpp"
#include "board/components/TargetComponent.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/engine/EngineExtensions.hpp"
#include "foundation/engine/ShaderUtils.hpp"
#include "foundation/fsm/ClassName.hpp"
#include "foundation/text/Format.hpp"
#include "level/signals/BubbleHitRackSignal.hpp"
#include "level/signals/DestroyViewSignal.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Shader.hpp"
#include "platform/tween/Tweens.hpp"
#include "presentation/scene/AnimationExtensions.hpp"
#include "presentation/views/EntityViewBehaviour.hpp"
#include "presentation/views/Extensions.hpp"
#include "presentation/views/KindViewConfigurations.hpp"
#include "presentation/views/signals/EntityViewIdleSignal.hpp"

namespace kq::qb::bubbleshooter::views::general {

namespace signals = lib::bubbleshooter::signals;
using lib::utils::LayerUtils;
using lib::utils::ShaderUtils;
using engine::Vector3;

void ChangeViewLayer(EntityViewBehaviour& view, LayerUtils::Layers layer) {
    int index = LayerUtils::IndexOf(layer);
    // A negative index means the layer is not registered, and it must not reach ChangeLayer as a
    // layer number.
    if (index < 0) index = LayerUtils::IndexOf(LayerUtils::Layers::Default);
    lib::extensionmethods::EngineExtensions::ChangeLayer(view.GetGameObject(), index, true);
}

// The null check lets completion callbacks pass on the entity they captured without testing it
// first.
void FireDestroyView(di::SignalBus& bus, const lib::rack::HexCellEntityPtr& entity) {
    if (entity) bus.Fire(signals::DestroyViewSignal{entity});
}

// Without a clip the block is still applied, so properties the caller wrote beforehand show up. In
// that case onComplete runs inside this call, which means PlayClipThen can change state before it
// returns.
void PlayClip(EntityViewBehaviour& view, const Clip* clip, std::function<void()> onComplete) {
    if (clip == nullptr) {
        view.ApplyPropBlock();
        if (onComplete) onComplete();
        return;
    }
    animation::Extensions::SetupAnimationClip(view.PropBlock(), *clip, std::move(onComplete));
    view.ApplyPropBlock();
}

// The lookup key is ColoredBubbleTag whatever kind of view is asking, so other kinds get the same
// colours as the plain bubble.
std::shared_ptr<const BubbleColorConfigurationCollection> ColoredBubblePalette(lib::configuration::ConfigsProvider* provider) {
    if (provider == nullptr) return nullptr;
    auto collection = provider->Get<EntityViewConfigurationCollection>();
    if (!collection) return nullptr;
    const auto* colored = dynamic_cast<const ColoredBubbleEntityViewConfiguration*>(
        collection->GetConfig(std::type_index(typeid(lib::rack::components::tags::ColoredBubbleTag))));
    if (colored == nullptr) return nullptr;
    // Aliasing constructor: the pointer leads to the palette inside the entry but shares ownership
    // of the whole collection, so the palette cannot dangle while the handle is held.
    return std::shared_ptr<const BubbleColorConfigurationCollection>(collection, &colored->Colors());
}

int OverlayOpacityProperty() {
    // The static makes the name lookup happen once, on the first call; later calls return the
    // stored id.
    static const int id = render::Shader::PropertyToID("_OverlayOpacity");
    return id;
}

// Without a palette the block keeps the colours it had. Without an overlay the previous texture
// also stays in the block, but opacity 0 hides it, so opacity has to be written in both cases.
void ShowColorAndOverlay(EntityViewBehaviour& view, lib::configuration::ConfigsProvider* provider, lib::rack::BubbleColor color,
                         const std::optional<std::string>& overlay) {
    if (const auto palette = ColoredBubblePalette(provider)) entityview::Extensions::SetBubbleProperties(view.PropBlock(), *palette, color);
    if (overlay) view.PropBlock().SetTexture(ShaderUtils::OverlayTex(), *overlay);
    view.PropBlock().SetFloat(OverlayOpacityProperty(), overlay ? 1.0f : 0.0f);
    view.ApplyPropBlock();
}

void ShowOverlay(EntityViewBehaviour& view, const std::string& texture) {
    view.PropBlock().SetTexture(ShaderUtils::OverlayTex(), texture);
    view.PropBlock().SetFloat(OverlayOpacityProperty(), 1.0f);
    view.ApplyPropBlock();
}

namespace {
// Runs the callback only while the view still shows the same binding.
template <class F>
std::function<void()> WhileBound(EntityViewBehaviour& view, F f) {
    // The link is taken when the callback is created and tested when it runs. This is what allows
    // the wrapped callbacks to hold bare view pointers: after the binding ends, f is not called
    // and the pointers are not touched.
    return [alive = view.Link(), f = std::move(f)]() mutable {
        if (alive.Alive()) f();
    };
}

// Gives None for a null entity as well as for one without a colour component, so callers need no
// check.
lib::rack::BubbleColor ColorOf(const lib::rack::HexCellEntityPtr& entity) {
    const auto color = entity ? entity->GetComponent<lib::rack::components::BubbleColorComponent>() : nullptr;
    return color ? color->Color : lib::rack::BubbleColor::None;
}
}  // namespace

// Makes no transition itself; derived init states call this first and then move on to their own
// idle state.
void InitState::Enter() {
    const engine::Vector2Int offset = Entity() ? Entity()->OffsetPosition() : engine::Vector2Int{};
    View().GetTransform().SetPosition(gridManager_.ConvertOffsetToWorldCoordinates(offset));
}

void HopperInitState::Enter() {
    const Payload payload = std::any_cast<Payload>(EntityViewState::Payload());
    EntityViewBehaviour& view = View();
    // 1.
    view.GetTransform().SetParent(payload.Parent, true);
    // Set after the parent, so the slot's position is what remains whatever the change of parent
    // did.
    view.GetTransform().SetPosition(payload.Position);
    // 2.
    view.PropBlock().SetFloat(ShaderUtils::AnimScalePropertyId(), 0.0f);
    // The animation scale stays at 0 while the bubble waits in the launcher; ShotState::Leave sets
    // it back to 1.
    view.ApplyPropBlock();
    // 3.
    ChangeViewLayer(view, LayerUtils::Layers::BubbleShooterHopper);
    // 4.
    view.TransitionTo<HopperIdleState>();
}

// Gives one duration per point, and none for an empty list. From (0, 0, 0) through (0, 25, 0) and
// (50, 25, 0) the legs are 25 and 50 units long, so at speed 50 the result is 0.5 and 1.0 seconds.
std::vector<float> ShotState::LegDurations(Vector3 from, const std::vector<Vector3>& positions) {
    std::vector<float> legs;
    legs.reserve(positions.size());
    for (const Vector3& point : positions) {
        legs.push_back(Vector3::Distance(from, point) / ShotFlightSpeed);
        // Each leg starts where the previous one ended; from is a by-value copy, so the caller's
        // point is unchanged.
        from = point;
    }
    return legs;
}

void ShotState::Enter() {
    const Payload payload = std::any_cast<Payload>(EntityViewState::Payload());
    EntityViewBehaviour& view = View();
    // 1.
    view.GetTransform().SetParent(payload.Parent, true);
    // 2.
    const lib::bubbleshooter::EntityShotModel& model = payload.EntityShotModel;
    // A targeted bubble lands on the cell of the entity it hit. With no target component, or no
    // collided entity, it lands on the model's LandingGridCoord.
    const bool targeted = Entity() && Entity()->HasComponent<lib::rack::components::TargetComponent>();
    const engine::Vector2Int landing =
        targeted && model.CollidedEntity ? model.CollidedEntity->OffsetPosition() : model.LandingGridCoord;
    // 3. In place: every holder of the shot's list sees the cell centre.
    if (model.Waypoints && !model.Waypoints->empty()) model.Waypoints->back() = hexGridService_.ConvertOffsetToWorldCoordinates(landing);
    // 4.
    FlyOnWayPoints(model);
}

// Builds one linear tween per waypoint and plays them in sequence. Positions and model are copied,
// because the payload they come from is gone once Enter returns while the flight goes on.
void ShotState::FlyOnWayPoints(const lib::bubbleshooter::EntityShotModel& model) {
    EntityViewBehaviour& view = View();
    const std::vector<Vector3> positions = model.Waypoints ? *model.Waypoints : std::vector<Vector3>{};
    const std::vector<float> legs = LegDurations(view.GetTransform().Position(), positions);
    const std::size_t n = positions.size();
    const Vector3 hit = n == 0 ? view.GetTransform().Position() : positions.back();
    // The captured self needs this state to be owned by a shared_ptr, otherwise shared_from_this
    // throws. It lets the landing finish even if the machine drops the state during it.
    auto complete = WhileBound(view, [self = shared_from_this(), model, hit] { self->DoOnComplete(model, hit); });
    // With no waypoints the landing runs at once, still inside Enter, with the view's current
    // position as the hit point.
    if (n == 0) {
        complete();
        return;
    }
    engine::Transform* transform = &view.GetTransform();
    const lib::rack::HexCellEntityPtr entity = Entity();
    di::SignalBus* bus = &signalBus_;
    tween::Sequence sequence = tween::NewSequence();
    for (std::size_t i = 0; i < n; ++i) {
        tween::Tween leg = tween::To<Vector3>([transform] { return transform->Position(); },
                                              [transform](Vector3 p) { transform->SetPosition(p); }, positions[i], legs[i])
                               .SetEase(tween::Ease::Linear);
        // Neither the first nor the last leg counts as a bounce. With four waypoints the legs at
        // index 1 and 2 do; with two or fewer there is none.
        if (i > 0 && i + 1 < n) {
            // A wall bounce.
            leg.OnComplete([entity, bus] {
                // For the coloured bubble this requests IdleState in mid-flight. The sequence does
                // not depend on the current state, so the bubble flies on and still reaches
                // DoOnComplete.
                bus->Fire(signals::EntityViewIdleSignal{entity});
                bus->Fire(lib::audio::PlayAudioEventSignal("fx_bubble_rack", 1.0f, false));
            });
        }
        sequence.Append(leg);
    }
    sequence.OnComplete(complete);
    // Ties the flight to the view's binding, since the legs move the transform through a bare
    // pointer.
    sequence.SetLink(view.Link());
}

void ShotState::DoOnComplete(const lib::bubbleshooter::EntityShotModel& model, Vector3 hitPosition) {
    EntityViewBehaviour& view = View();
    // Held in a local because firing the release may unbind the view before the remaining steps
    // run.
    const lib::rack::HexCellEntityPtr entity = view.Entity();
    // 1.
    ChangeViewLayer(view, LayerUtils::Layers::BubbleInRack);
    // 2. The targeted power-up's view is released at impact.
    if (entity && entity->HasComponent<lib::rack::components::TargetComponent>()) FireDestroyView(signalBus_, entity);
    // Where effects stagger from; the rack's view manager writes the same point when it hears the hit.
    lib::rack::RackAnchors::LastRackImpact = hitPosition;
    // 3.
    signals::BubbleHitRackSignal hit;
    // The order matters: the impact point is stored before the signal goes out, so listeners that
    // read it get this shot's value. For a flight with waypoints it is the centre of the landing
    // cell, as Enter overwrote the last waypoint.
    hit.Model = model;
    hit.HitPosition = hitPosition;
    signalBus_.Fire(hit);
}

// Undoes the zero scale set by HopperInitState. This may happen before landing, when a bounce
// moves the machine to idle.
void ShotState::Leave() {
    View().PropBlock().SetFloat(ShaderUtils::AnimScalePropertyId(), 1.0f);
    View().ApplyPropBlock();
}

void PositionChangedState::Enter() {
    const Payload payload = std::any_cast<Payload>(EntityViewState::Payload());
    EntityViewBehaviour& view = View();
    // 1.
    tweenId_ = lib::Format("{0}_{1}_OnComplete", lib::fsm::QualifiedClassName(typeid(*this)),
                           std::to_string(std::hash<const void*>{}(&view.GetGameObject())));
    // 2.
    const engine::Vector2Int offset = Entity() ? Entity()->OffsetPosition() : engine::Vector2Int{};
    const Vector3 target = hexGridService_.ConvertOffsetToWorldCoordinates(offset);
    // 3.
    engine::Transform* transform = &view.GetTransform();
    // If the state is entered again during a move, two tweens would pull the same transform to
    // different cells. The new tween starts from wherever the old one left the view.
    KillMove();
    move_ = tween::To<Vector3>([transform] { return transform->Position(); }, [transform](Vector3 p) { transform->SetPosition(p); },
                               target, payload.Duration)
                .SetEase(payload.Ease)
                .SetLink(view.Link())
                .OnComplete([this] {
                    // Cleared before the pop, because the pop leaves this state and Leave would
                    // otherwise kill the tween from inside its own completion callback. That
                    // callback holds a bare this, which is why Leave and Dispose must stop an
                    // unfinished move.
                    move_ = {};
                    finiteStateMachine_->DoPopTransition();
                });
}

// The member is emptied before Kill, so a nested call finds nothing left to stop. It is also
// called with no move running, as on the first Enter. Passing false stops the tween without
// jumping to its target.
void PositionChangedState::KillMove() {
    tween::Tween move = move_;
    move_ = {};
    move.Kill(false);
}

void PositionChangedState::Leave() { KillMove(); }
void PositionChangedState::Dispose() { KillMove(); }

void ColoredDropState::Enter() {
    EntityViewBehaviour& view = View();
    // 1.
    view.ColliderEnable(false);
    // 2. and 3.
    const lib::rack::HexCellEntityPtr entity = Entity();
    EntityViewBehaviour* v = &view;
    // The entity is captured at the start of the fall, so the release names the bubble that began
    // to drop. The burst comes first because it needs the view, which the release may take away.
    vfxService_.LinearDropAnimation(view, WhileBound(view, [this, v, entity] {
                                        vfxService_.SpawnBurstVfx(*v);
                                        FireDestroyView(signalBus_, entity);
                                    }));
}

// Waits for no animation. The release is fired last, since both effects read the view and it may
// be gone afterwards.
void PopState::Enter() {
    EntityViewBehaviour& view = View();
    const lib::rack::HexCellEntityPtr entity = Entity();
    vfxService_.SpawnPopVfx(view.GetTransform().Position());
    vfxService_.SpawnBurstVfx(view);
    FireDestroyView(signalBus_, entity);
}

// The scoring configuration is fetched once, here, and may be null; Enter then shows a score of 0.
RemainingInHopperLaunchState::RemainingInHopperLaunchState(IEntityViewEffects& vfxService, di::SignalBus& signalBus,
                                                           lib::configuration::ConfigsProvider& configsProvider)
    : vfxService_(vfxService), signalBus_(signalBus), scoringConfiguration_(configsProvider.Get<score::ScoringConfiguration>()) {}

void RemainingInHopperLaunchState::Enter() {
    EntityViewBehaviour& view = View();
    EntityViewBehaviour* v = &view;
    const lib::rack::HexCellEntityPtr entity = Entity();
    vfxService_.BubbleHopperCelebrationAnimation(view, WhileBound(view, [this, v, entity] {
                                                     // Read when the flight ends, so the pop and the
                                                     // score appear where the bubble arrived and not at
                                                     // its launcher slot.
                                                     const Vector3 p = v->GetTransform().Position();
                                                     vfxService_.SpawnPopVfx(p);
                                                     vfxService_.SpawnBurstVfx(*v);
                                                     const int score = scoringConfiguration_ ? scoringConfiguration_->UnusedHopperBubblesScore() : 0;
                                                     vfxService_.SpawnScoreVfx(p, std::to_string(score));
                                                     FireDestroyView(signalBus_, entity);
                                                 }));
}

// The renderer stays off after the pop; for the coloured bubble, its InitState turns it on again.
void DisableRendererState::Enter() {
    if (auto* renderer = View().MeshRenderer()) renderer->SetEnabled(false);
    finiteStateMachine_->DoPopTransition();
}

// The colour is read from the entity on entry, so its colour component must already hold the new
// value when the signal is fired. The palette is the state's own copy from setup.
void ColorChangedState::Enter() {
    EntityViewBehaviour& view = View();
    entityview::Extensions::SetBubbleProperties(view.PropBlock(), bubbleColorConfigurationCollection_, ColorOf(Entity()));
    view.ApplyPropBlock();
    finiteStateMachine_->DoPopTransition();
}

// Hands the effect two callbacks: the first ends this state, the second hides the plain bubble.
// Both capture the view and not the state, and WhileBound guards that pointer.
void AddGrulkPowerState::Enter() {
    EntityViewBehaviour& view = View();
    EntityViewBehaviour* v = &view;
    vfxService_.SpawnGrulkPower(
        view,
        WhileBound(view,
                   [v] {
                       auto* machine = v->StateMachine();
                       // Another state may be current by now, for instance a PositionChangedState
                       // pushed on top by a rotator move. Popping without this test would end that
                       // state instead.
                       if (machine != nullptr && dynamic_cast<AddGrulkPowerState*>(machine->CurrentState()) != nullptr) {
                           machine->DoPopTransition();
                       }
                   }),
        WhileBound(view, [v] {
            if (auto* renderer = v->MeshRenderer()) renderer->SetEnabled(false);
        }));
}

}  // namespace kq::qb::bubbleshooter::views::general
