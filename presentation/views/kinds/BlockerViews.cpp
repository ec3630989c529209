/*
 * Plays the clips, turns, tints and drop animations of four blocker kinds, each with its own small
 * state machine. SetupStatemachine builds the states and their edges, SetupSignalReceivers turns
 * view signals into requests for those states, and a state's Enter does the visible work. Drop and
 * kill signals lead to the same drop state, which hands the release of the view to the drop
 * animation as its completion. Gate and colour are read from the entity at the moment of use.
 * Tweens and delays can outlive the state that started them, so they are linked to the view
 * instead.
 */
#include "presentation/views/kinds/BlockerViews.hpp"

#include <cmath>

#include "board/components/BubbleColorComponent.hpp"
#include "board/components/GateComponent.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/engine/ShaderUtils.hpp"
#include "level/signals/EntityViewColorChangedSignal.hpp"
#include "platform/tween/Tweens.hpp"
#include "presentation/views/KindViewConfigurations.hpp"
#include "presentation/views/ViewSignals.hpp"

namespace kq::qb::bubbleshooter::views {

namespace signals = lib::bubbleshooter::signals;
using lib::fsm::Mode;
using lib::rack::components::GateComponent;

namespace {
// Null both for a missing entity and for an entity without a gate. Callers choose their own
// fallback: the state switcher counts as static, the active blocker keeps its rotation and shows
// the disabled tint.
std::shared_ptr<GateComponent> GateOf(const lib::rack::HexCellEntityPtr& entity) {
    return entity ? entity->GetComponent<GateComponent>() : nullptr;
}
}  // namespace

// The collider goes off before the flight starts, so the departing critter no longer takes part in
// collisions while its animation runs.
void CritterDropState::Enter() {
    EntityViewBehaviour& view = View();
    view.ColliderEnable(false);
    signalBus_.Fire(lib::audio::PlayAudioEventSignal("fx_insect_buzzing", 1.0f, false));
    vfxService_.CritterDropAnimation(view, PopAndDestroy(true));
}

// --- static blocker -------------------------------------------------------------------------

namespace staticblocker {


void IdleState::Enter() {
    if (const auto* config = general::ConfigAs<StaticBlockerEntityViewConfiguration>(*this)) general::PlayClip(View(), &config->IdleClip());
}

// The way back to idle hangs on the end of the clip. Without a configuration no clip is started,
// so this state requests no return itself.
void ImpactState::Enter() {
    const auto* config = general::ConfigAs<StaticBlockerEntityViewConfiguration>(*this);
    if (config == nullptr) return;
    general::PlayClipThen<IdleState>(View(), &config->ImpactClip());
}

// Idle and impact form a loop. Drop gets no edge here, since it is requested directly by the
// signal reactions and ends in the release of the view.
EntityViewStatemachine& StaticBlockerBehaviour::SetupStatemachine(di::Container&) {
    EntityViewStatemachine& machine = NewStatemachine();
    auto& init = AddState<InitState>();
    auto& idle = AddState<IdleState>();
    auto& impact = AddState<ImpactState>();
    AddState<DropState>();
    init.AddTransition(&idle, Mode::Push);
    idle.AddTransition(&impact, Mode::Push);
    impact.AddTransition(&idle, Mode::Push);
    return machine;
}

void StaticBlockerBehaviour::SetupSignalReceivers() {
    AddTransitionReactions<DropState, signals::EntityViewDropSignal, signals::EntityViewKillSignal>();
    AddSignalReaction<signals::EntityViewImpactSignal>([this](const auto&) { TransitionTo<ImpactState>(); });
}

}  // namespace staticblocker

// --- state switcher -------------------------------------------------------------------------

namespace stateswitcher {

namespace {
bool IsStatic(const EntityViewState& state) { return static_cast<const StateSwitcherViewBehaviour&>(state.View()).IsStaticState(); }
}  // namespace

// A missing gate counts as open, so callers need no null check and such a view consistently uses
// the static clips.
bool StateSwitcherViewBehaviour::IsStaticState() const {
    const auto gate = GateOf(Entity());
    return !gate || gate->Open;
}


void IdleState::Enter() {
    const auto* config = general::ConfigAs<StateSwitcherEntityViewConfiguration>(*this);
    if (config == nullptr) return;
    general::PlayClip(View(), IsStatic(*this) ? &config->StaticIdleClip() : &config->HazardousIdleClip());
}

void GateStatusChangeState::Enter() {
    const auto* config = general::ConfigAs<StateSwitcherEntityViewConfiguration>(*this);
    if (config == nullptr) return;
    // Scales one random draw by the authored maximum, so switchers toggled together need not
    // change in step. A draw of 0.5 with a maximum of 0.4 waits 0.2 seconds.
    const float delay = static_cast<float>(random_.NextDouble()) * config->ChangeStateDelayMax();
    auto* view = static_cast<StateSwitcherViewBehaviour*>(&View());
    // Linked to the view's binding: a view back in its pool never plays it.
    tween::DelayedCall(delay, [view, config] {
                           // The gate is read when the delay ends, not when the state was entered,
                           // so a gate toggled again meanwhile gets the clip towards its latest
                           // state. The idle state requested afterwards reads the gate once more
                           // and picks the matching loop.
                           general::PlayClip(*view, view->IsStaticState() ? &config->HazardousToStaticClip()
                                                                          : &config->StaticToHazardousClip(),
                                             [view] { view->TransitionTo<IdleState>(); });
                       })
        .SetLink(view->Link());
}

void ImpactState::Enter() {
    const auto* config = general::ConfigAs<StateSwitcherEntityViewConfiguration>(*this);
    if (config == nullptr) return;
    // The choice is deliberately the reverse of the idle one, because the gate has already toggled
    // when the impact is shown. A gate that is open now was hazardous when hit, so it plays the
    // hazardous impact clip.
    general::PlayClipThen<IdleState>(View(), IsStatic(*this) ? &config->HazardousImpactClip() : &config->StaticImpactClip());
}

// Uses the gate's present state, unlike the impact. A missing configuration skips only the clip;
// the fall and the release still happen, so the view is not left behind.
void DropState::Enter() {
    EntityViewBehaviour& view = View();
    view.ColliderEnable(false);
    if (const auto* config = general::ConfigAs<StateSwitcherEntityViewConfiguration>(*this)) {
        general::PlayClip(view, IsStatic(*this) ? &config->StaticDropClip() : &config->HazardousDropClip());
    }
    vfxService_.LinearDropAnimation(view, PopAndDestroy(true));
}

// Idle has no outgoing edges because the change and impact states are marked as reachable from any
// state. Both need their own edge to idle for the return after their clip.
EntityViewStatemachine& StateSwitcherViewBehaviour::SetupStatemachine(di::Container&) {
    EntityViewStatemachine& machine = NewStatemachine();
    auto& init = AddState<InitState>();
    auto& idle = AddState<IdleState>();
    auto& change = AddState<GateStatusChangeState>();
    auto& impact = AddState<ImpactState>();
    AddState<DropState>();
    init.AddTransition(&idle, Mode::Push);
    change.AddTransition(&idle, Mode::Push);
    impact.AddTransition(&idle, Mode::Push);
    return machine;
}

void StateSwitcherViewBehaviour::SetupSignalReceivers() {
    AddTransitionReactions<DropState, signals::EntityViewDropSignal, signals::EntityViewKillSignal>();
    AddSignalReaction<signals::EntityViewUpdateSignal>([this](const auto&) { TransitionTo<GateStatusChangeState>(); });
    AddSignalReaction<signals::EntityViewImpactSignal>([this](const auto&) { TransitionTo<ImpactState>(); });
}

}  // namespace stateswitcher

// --- active blocker -------------------------------------------------------------------------

namespace activeblocker {

namespace {
// The cast is valid because these states are added only by ActiveBlockerBehaviour's own
// SetupStatemachine.
ActiveBlockerBehaviour& Blocker(const EntityViewState& state) { return static_cast<ActiveBlockerBehaviour&>(state.View()); }

// An open gate faces half a turn about the y axis, a closed one has no turn.
engine::Quaternion TargetOrientation(bool open) { return engine::Quaternion::Euler({0.0f, open ? 180.0f : 0.0f, 0.0f}); }

// Expects unit quaternions. A quaternion and its negative describe the same rotation, hence the
// absolute value. The dot product is the cosine of half the angle between them, so 0.99999 treats
// rotations up to about half a degree apart as equal.
bool SameRotation(engine::Quaternion a, engine::Quaternion b) {
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    return std::fabs(dot) > 0.99999f;
}

// Spherical interpolation the shortest way round.
engine::Quaternion Slerp(engine::Quaternion a, engine::Quaternion b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Negating one end keeps its rotation but brings it into the same half of the sphere. Without
    // this the blend could take the long way round.
    if (dot < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa = 1.0f - t;
    float wb = t;
    // For nearly equal rotations the sine approaches zero and the division would become unstable,
    // so the linear weights stay. Between yaw 0 and 180 the dot is 0 and the angle 90 degrees; at
    // t = 0.5 both weights are about 0.707, which gives yaw 90.
    if (dot < 0.9995f) {
        const float angle = std::acos(dot);
        const float s = std::sin(angle);
        wa = std::sin((1.0f - t) * angle) / s;
        wb = std::sin(t * angle) / s;
    }
    engine::Quaternion q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    // Linear weights yield a quaternion slightly shorter than one, so the result is brought back
    // to unit length before it is used as a rotation.
    const float norm = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / norm, q.y / norm, q.z / norm, q.w / norm};
}

// The colour reaches the renderer through the property block, so it must be set before the block
// is applied. Both the initial tint and each step of the blend go through here.
void WriteTint(EntityViewBehaviour& view, engine::Color tint) {
    view.PropBlock().SetColor(lib::utils::ShaderUtils::ColorPropertyId(), tint);
    view.ApplyPropBlock();
}
}  // namespace

// The view must be an ActiveBlockerBehaviour, as the palette is reached by an unchecked cast. With
// another or no configuration the result is a default colour. A scale of 0.5 turns a main colour
// of (1, 0.8, 0.2, 1) into (0.5, 0.4, 0.1, 0.5).
engine::Color TargetTint(const EntityViewBehaviour& view) {
    const auto* config = dynamic_cast<const ActiveBlockerEntityViewConfiguration*>(view.Config());
    if (config == nullptr) return {};
    const auto gate = GateOf(view.Entity());
    const auto colour = view.Entity() ? view.Entity()->GetComponent<lib::rack::components::BubbleColorComponent>() : nullptr;
    // None and Random name no concrete colour to look up, so they count as having no colour.
    const bool hasColour = colour && colour->Color != lib::rack::BubbleColor::None && colour->Color != lib::rack::BubbleColor::Random;
    const auto* palette = static_cast<const ActiveBlockerBehaviour&>(view).Palette();
    if (gate && gate->Open && hasColour && palette != nullptr) {
        // A colour the palette has no entry for falls through to the disabled colour below.
        if (const auto entry = palette->GetBubbleColorConfig(colour->Color)) {
            const float k = config->BubbleColorScale();
            const engine::Color c = entry->mainColor;
            return {c.r * k, c.g * k, c.b * k, c.a * k};
        }
    }
    return config->BubbleColorDisabled();
}

bool ActiveBlockerBehaviour::Init(const lib::rack::HexCellEntityPtr& entity) {
    // Fetched before the base Init, so the palette is in place for whatever that sets off.
    // TargetTint without a palette would give the disabled colour even for an open, coloured
    // blocker.
    paletteHandle_ = general::ColoredBubblePalette(configsProvider_);
    return EntityViewBehaviour::Init(entity);
}

// Rotation and tint are set at once, without a tween, so the view starts out in its entity's
// present state. CurrentColor must be seeded here, because ColorChangedState compares with it and
// blends from it.
void InitState::Enter() {
    general::InitState::Enter();
    ActiveBlockerBehaviour& view = Blocker(*this);
    if (const auto gate = GateOf(Entity())) view.GetTransform().SetLocalRotation(TargetOrientation(gate->Open));
    view.CurrentColor = TargetTint(view);
    WriteTint(view, view.CurrentColor);
    view.TransitionTo<IdleState>();
}

void IdleState::Enter() {
    if (const auto* config = general::ConfigAs<ActiveBlockerEntityViewConfiguration>(*this)) general::PlayClip(View(), &config->IdleClip());
}

void ImpactState::Enter() {
    const auto* config = general::ConfigAs<ActiveBlockerEntityViewConfiguration>(*this);
    if (config == nullptr) return;
    EntityViewBehaviour* view = &View();
    // The clip may end after another state has taken over, so it pops only if the impact is still
    // current. An unconditional pop would remove that other state, for example a drop in progress.
    general::PlayClip(*view, &config->ImpactClip(), [view] {
        lib::fsm::IState* current = view->StateMachine() ? view->StateMachine()->CurrentState() : nullptr;
        if (dynamic_cast<ImpactState*>(current) != nullptr) view->StateMachine()->DoPopTransition();
    });
}

void GateStatusChangeState::Enter() {
    const auto* config = general::ConfigAs<ActiveBlockerEntityViewConfiguration>(*this);
    EntityViewBehaviour& view = View();
    const auto gate = GateOf(Entity());
    if (gate && config != nullptr) {
        const engine::Quaternion from = view.GetTransform().LocalRotation();
        const engine::Quaternion to = TargetOrientation(gate->Open);
        // Skips the tween when the view already faces the right way, as after an update that
        // changed only the colour.
        if (!SameRotation(from, to)) {
            engine::Transform* transform = &view.GetTransform();
            // The tween runs a plain number from 0 to 1 and the rotation is derived from it, so
            // the ease shapes the turn. The number is shared by both callbacks because it must
            // outlive this method.
            auto progress = std::make_shared<float>(0.0f);
            tween::To<float>([progress] { return *progress; },
                             [progress, transform, from, to](float f) {
                                 *progress = f;
                                 transform->SetLocalRotation(Slerp(from, to, f));
                             },
                             1.0f, config->SwitchGateDuration())
                .SetEase(config->SwitchGateEasing())
                .SetLink(view.Link());
        }
    }
    // Pops whether or not a turn was started, and the tween runs on without the state. The update
    // reaction requests the colour change straight after this one and relies on the gate state not
    // lingering.
    finiteStateMachine_->DoPopTransition();
}

void ColorChangedState::Enter() {
    const auto* config = general::ConfigAs<ActiveBlockerEntityViewConfiguration>(*this);
    ActiveBlockerBehaviour& view = Blocker(*this);
    const engine::Color to = TargetTint(view);
    // CurrentColor holds the last target rather than the tint on screen, so a repeated signal for
    // the same colour during a blend starts no second tween.
    if (config != nullptr && !(view.CurrentColor == to)) {
        const engine::Color from = view.CurrentColor;
        ActiveBlockerBehaviour* target = &view;
        auto progress = std::make_shared<float>(0.0f);
        tween::To<float>([progress] { return *progress; },
                         [progress, target, from, to](float f) {
                             *progress = f;
                             WriteTint(*target, engine::Color::Lerp(from, to, f));
                         },
                         1.0f, config->BubbleColorChangeDuration())
            .SetEase(config->BubbleColorChangeEasing())
            .SetLink(view.Link());
        view.CurrentColor = to;
    }
    finiteStateMachine_->DoPopTransition();
}

// The gate and colour states have no edges of their own because they leave by popping inside
// Enter, and impact pops when its clip ends. Each therefore returns to the state it was pushed
// onto.
EntityViewStatemachine& ActiveBlockerBehaviour::SetupStatemachine(di::Container&) {
    EntityViewStatemachine& machine = NewStatemachine();
    auto& init = AddState<InitState>();
    auto& idle = AddState<IdleState>();
    auto& gate = AddState<GateStatusChangeState>();
    auto& colour = AddState<ColorChangedState>();
    auto& impact = AddState<ImpactState>();
    auto& drop = AddState<DropState>();
    init.AddTransition(&idle, Mode::Push);
    idle.AddTransitions({&gate, &impact, &colour}, Mode::Push);
    drop.AddTransitions({&init, &colour}, Mode::Push);
    return machine;
}

void ActiveBlockerBehaviour::SetupSignalReceivers() {
    AddTransitionReactions<DropState, signals::EntityViewDropSignal, signals::EntityViewKillSignal>();
    AddSignalReaction<signals::EntityViewImpactSignal>([this](const auto&) { TransitionTo<ImpactState>(); });
    // A gate change affects both orientation and tint, since the palette colour shows only while
    // the gate is open. Each state does nothing visible if its part is already right, so
    // requesting both is harmless.
    AddSignalReaction<signals::EntityViewUpdateSignal>([this](const auto&) {
        TransitionTo<GateStatusChangeState>();
        TransitionTo<ColorChangedState>();
    });
    AddSignalReaction<signals::EntityViewColorChangedSignal>([this](const auto&) { TransitionTo<ColorChangedState>(); });
}

}  // namespace activeblocker

// --- hazardous blocker ----------------------------------------------------------------------

namespace hazardousblocker {


void IdleState::Enter() {
    if (const auto* config = general::ConfigAs<HazardousBlockerEntityViewConfiguration>(*this)) general::PlayClip(View(), &config->IdleClip());
}

void ImpactState::Enter() {
    const auto* config = general::ConfigAs<HazardousBlockerEntityViewConfiguration>(*this);
    if (config == nullptr) return;
    general::PlayClipThen<IdleState>(View(), &config->ImpactClip());
}

// The clip is optional and the fall is not: without a configuration the blocker still drops and is
// released. The completion is built with false, unlike the state switcher's, because this fall
// already includes the pop.
void DropState::Enter() {
    EntityViewBehaviour& view = View();
    view.ColliderEnable(false);
    if (const auto* config = general::ConfigAs<HazardousBlockerEntityViewConfiguration>(*this)) general::PlayClip(view, &config->DropClip());
    vfxService_.LinearDropAnimation(view, PopAndDestroy(false));
}

// Impact is reachable only from idle by these edges, in contrast to the state switcher, whose
// impact is marked as reachable from any state.
EntityViewStatemachine& HazardousBlockerBehaviour::SetupStatemachine(di::Container&) {
    EntityViewStatemachine& machine = NewStatemachine();
    auto& init = AddState<InitState>();
    auto& idle = AddState<IdleState>();
    auto& impact = AddState<ImpactState>();
    AddState<DropState>();
    init.AddTransition(&idle, Mode::Push);
    idle.AddTransition(&impact, Mode::Push);
    impact.AddTransition(&idle, Mode::Push);
    return machine;
}

void HazardousBlockerBehaviour::SetupSignalReceivers() {
    AddTransitionReactions<DropState, signals::EntityViewDropSignal, signals::EntityViewKillSignal>();
    AddSignalReaction<signals::EntityViewImpactSignal>([this](const auto&) { TransitionTo<ImpactState>(); });
}

}  // namespace hazardousblocker

}  // namespace kq::qb::bubbleshooter::views
