/*
 * Turns board signals into clips, falls and view release for three hazards, with one small state
 * machine per view. A signal reaction requests a state, and that state's Enter reads the entity
 * and the kind's configuration, then picks a clip. Drop and kill signals both lead to the kind's
 * DropState, which switches the collider off and passes PopAndDestroy as the completion that
 * releases the view. The thief caches its clip index on the view, so the index must be refreshed
 * before a state reads it, whereas the spawner works out its phase afresh on entry.
 */
#include "presentation/views/kinds/HazardViews.hpp"

#include "board/components/CounterComponent.hpp"
#include "board/components/RotatorComponent.hpp"
#include "platform/render/Shader.hpp"
#include "presentation/scene/AnimationExtensions.hpp"
#include "presentation/views/KindViewConfigurations.hpp"
#include "presentation/views/ViewSignals.hpp"

namespace kq::qb::bubbleshooter::views {

namespace signals = lib::bubbleshooter::signals;
using lib::fsm::Mode;
using lib::rack::components::CounterComponent;

// Builds the completion that a drop hands to its animation. It captures pointers to the view and
// the services instead of the state itself, so running it later does not reach back into the
// state. The entity is taken now, when the drop starts, but the position is read at completion, so
// after a fall the pop appears where the view ended up.
std::function<void()> KindDropStateBase::PopAndDestroy(bool pop) {
    EntityViewBehaviour* view = &View();
    return [alive = view->Link(), view, pop, effects = &vfxService_, bus = &signalBus_, entity = Entity()] {
        // The raw view pointer may be used only after this check. If the link has died, neither
        // the pop nor the destroy signal is sent.
        if (!alive.Alive()) return;
        if (pop) effects->SpawnPopVfx(view->GetTransform().Position());
        general::FireDestroyView(*bus, entity);
    };
}

namespace {
}  // namespace

// --- hopper thief ---------------------------------------------------------------------------

namespace hopperthief {

namespace {
// The cast is unchecked, so the states that use it must be registered on a
// HopperThiefViewBehaviour and nothing else.
HopperThiefViewBehaviour& Thief(const EntityViewState& state) { return static_cast<HopperThiefViewBehaviour&>(state.View()); }
}  // namespace

// The shift by one keeps index 0 free for a missing entity or component: Current 0 gives 1,
// Current 2 gives 3. The result is a snapshot, so a later change of the counter stays unseen until
// this runs again.
void HopperThiefViewBehaviour::UpdateCounter() {
    const auto counter = Entity() ? Entity()->GetComponent<CounterComponent>() : nullptr;
    counter_ = counter ? counter->Current + 1 : 0;
}


// Works from the cached index, not the live counter. Without the thief's configuration the state
// is entered but starts no clip.
void IdleState::Enter() {
    const auto* config = general::ConfigAs<HopperThiefEntityViewConfiguration>(*this);
    if (config == nullptr) return;
    general::PlayClip(View(), config->GetIdleClip(Thief(*this).Counter()));
}

// An impact does not refresh the counter, so this clip and the idle clip requested after it use
// the same index unless an update signal comes in between.
void ImpactState::Enter() {
    const auto* config = general::ConfigAs<HopperThiefEntityViewConfiguration>(*this);
    if (config == nullptr) return;
    general::PlayClipThen<IdleState>(View(), config->GetImpactClip(Thief(*this).Counter()));
}

// Sees the index already refreshed by the update reaction. If Current went from 2 to 1, the index
// here is 2, so the clip is chosen by the new value and not the old one.
void ChangeCounterState::Enter() {
    const auto* config = general::ConfigAs<HopperThiefEntityViewConfiguration>(*this);
    if (config == nullptr) return;
    general::PlayClipThen<IdleState>(View(), config->GetCounterChangeClip(Thief(*this).Counter()));
}

void DropState::Enter() {
    EntityViewBehaviour& view = View();
    view.ColliderEnable(false);
    if (const auto* config = general::ConfigAs<HopperThiefEntityViewConfiguration>(*this)) general::PlayClip(view, &config->DropClip());
    // The release hangs on the end of the fall and not on the drop clip, so a view without
    // configuration still falls, pops and is released.
    vfxService_.LinearDropAnimation(view, PopAndDestroy(true));
}

EntityViewStatemachine& HopperThiefViewBehaviour::SetupStatemachine(di::Container&) {
    EntityViewStatemachine& machine = NewStatemachine();
    auto& init = AddState<InitState>();
    auto& idle = AddState<IdleState>();
    auto& impact = AddState<ImpactState>();
    auto& changeCounter = AddState<ChangeCounterState>();
    AddState<DropState>();
    // Impact, counter change and drop have no incoming rows because their classes are marked
    // ITransitionFromAnyState. A new state without that mark needs a row here.
    init.AddTransition(&idle, Mode::Push);
    impact.AddTransition(&idle, Mode::Push);
    changeCounter.AddTransition(&idle, Mode::Push);
    return machine;
}

void HopperThiefViewBehaviour::SetupSignalReceivers() {
    AddTransitionReactions<DropState, signals::EntityViewDropSignal, signals::EntityViewKillSignal>();
    AddSignalReaction<signals::EntityViewImpactSignal>([this](const auto&) { TransitionTo<ImpactState>(); });
    AddSignalReaction<signals::EntityViewUpdateSignal>([this](const auto&) {
        // Must come before the transition, because ChangeCounterState picks its clip from the
        // cached index as soon as it is entered.
        UpdateCounter();
        TransitionTo<ChangeCounterState>();
    });
}

}  // namespace hopperthief

// --- spawner --------------------------------------------------------------------------------

namespace spawner {

// The -1 lets callers tell a missing counter from phase 0, which is the phase that triggers
// spawning.
int Phase(const lib::rack::HexCellEntityPtr& entity) {
    const auto counter = entity ? entity->GetComponent<CounterComponent>() : nullptr;
    if (!counter) return -1;
    // With a Limit of 3, Current 2 gives 2, 3 gives 0 and 4 gives 1. The test for 0 also prevents
    // a modulo by zero.
    return counter->Limit == 0 ? counter->Current : counter->Current % counter->Limit;
}

// This toggles the sign instead of setting it, so two calls with true cancel each other out.
void SpawnerBehaviour::SetOrientation(bool leftOrientation) {
    if (!leftOrientation) return;
    engine::Vector3 scale = GetTransform().LocalScale();
    scale.x = -scale.x;
    GetTransform().SetLocalScale(scale);
}

void InitState::Enter() {
    general::InitState::Enter();
    const auto* config = general::ConfigAs<SpawnerEntityViewConfiguration>(*this);
    const int column = Entity() ? Entity()->OffsetPosition().x : 0;
    // The boundary column counts as left: with LeftOrientationX at 4, columns 0 to 4 are mirrored
    // and column 5 is not. A missing entity is treated as column 0.
    if (config != nullptr) static_cast<SpawnerBehaviour&>(View()).SetOrientation(config->LeftOrientationX() >= column);
    View().TransitionTo<IdleState>();
}

// Reads the phase live, so each entry shows the counter as it stands at that moment. Without a
// counter or configuration no clip is started.
void IdleState::Enter() {
    const int phase = Phase(Entity());
    const auto* config = general::ConfigAs<SpawnerEntityViewConfiguration>(*this);
    if (phase < 0 || config == nullptr) return;
    general::PlayClip(View(), config->GetIdleClip(phase));
}

// A junction with no clip of its own: it looks at the phase and moves on at once. Phase 0 goes to
// spawning, and anything else goes to idle, including the -1 of a missing counter, for which idle
// then plays nothing.
void CountState::Enter() {
    if (Phase(Entity()) == 0) {
        finiteStateMachine_->DoTransition<SpawnBubblesState>(Mode::Push);
    } else {
        View().TransitionTo<IdleState>();
    }
}

void SpawnBubblesState::Enter() {
    const auto* config = general::ConfigAs<SpawnerEntityViewConfiguration>(*this);
    if (config == nullptr) return;
    lib::fsm::FiniteStateMachine* machine = finiteStateMachine_;
    // The completion holds the machine pointer and not this state, and it requests idle once the
    // spawn clip has ended.
    general::PlayClip(View(), &config->SpawnClip(), [machine] { machine->DoTransition<IdleState>(Mode::Push); });
}

// The phase is read at the start of the impact, while the idle state that follows reads it again.
// A counter change during the clip therefore shows up in the idle clip.
void ImpactState::Enter() {
    const int phase = Phase(Entity());
    const auto* config = general::ConfigAs<SpawnerEntityViewConfiguration>(*this);
    if (phase < 0 || config == nullptr) return;
    general::PlayClipThen<IdleState>(View(), config->GetImpactClip(phase));
}

void DropState::Enter() {
    EntityViewBehaviour& view = View();
    view.ColliderEnable(false);
    // The score appears as the drop begins, whereas the pop waits for the completion below.
    vfxService_.SpawnScoreForEntity(view.GetTransform().Position(), Entity());
    const auto* config = general::ConfigAs<SpawnerEntityViewConfiguration>(*this);
    general::PlayClip(view, config != nullptr ? &config->DropClip() : nullptr, PopAndDestroy(true));
}

EntityViewStatemachine& SpawnerBehaviour::SetupStatemachine(di::Container&) {
    EntityViewStatemachine& machine = NewStatemachine();
    auto& init = AddState<InitState>();
    auto& idle = AddState<IdleState>();
    auto& spawn = AddState<SpawnBubblesState>();
    auto& impact = AddState<ImpactState>();
    auto& drop = AddState<DropState>();
    auto& count = AddState<CountState>();
    init.AddTransition(&idle, Mode::Push);
    idle.AddTransitions({&spawn, &impact, &count}, Mode::Push);
    impact.AddTransition(&count, Mode::Push);
    count.AddTransitions({&idle, &spawn}, Mode::Push);
    drop.AddTransition(&init, Mode::Push);
    return machine;
}

void SpawnerBehaviour::SetupSignalReceivers() {
    AddTransitionReactions<DropState, signals::EntityViewDropSignal, signals::EntityViewKillSignal>();
    AddSignalReaction<signals::EntityViewImpactSignal>([this](const auto&) { TransitionTo<ImpactState>(); });
    AddSignalReaction<signals::EntityViewUpdateSignal>([this](const auto&) { TransitionTo<CountState>(); });
}

}  // namespace spawner

// --- rotator --------------------------------------------------------------------------------

namespace rotatorhazard {

// The name is looked up on the first call and the id is kept in a function-local static for later
// calls.
int FlipProperty() {
    static const int id = render::Shader::PropertyToID("_Flip");
    return id;
}

// Collects the flip, the idle clip's setup and a zero overlay opacity in the property block, then
// applies them together before idle starts. The base Enter runs first, so these values are written
// after its own work.
void InitState::Enter() {
    general::InitState::Enter();
    EntityViewBehaviour& view = View();
    const auto rotator = Entity() ? Entity()->GetComponent<lib::rack::components::RotatorComponent>() : nullptr;
    const bool clockwise = rotator && rotator->Rotation == lib::utils::enums::Rotation::Clockwise;
    // A missing entity or rotator component counts as not clockwise and gets 1.
    view.PropBlock().SetFloat(FlipProperty(), clockwise ? -1.0f : 1.0f);
    if (const auto* config = general::ConfigAs<RotatorEntityViewConfiguration>(*this)) {
        animation::Extensions::SetupAnimationClip(view.PropBlock(), config->IdleClip());
    }
    view.PropBlock().SetFloat(general::OverlayOpacityProperty(), 0.0f);
    // The writes above go into the block, and this call hands them to the view, so any further
    // property must be set before it.
    view.ApplyPropBlock();
    view.TransitionTo<IdleState>();
}

void IdleState::Enter() {
    if (const auto* config = general::ConfigAs<RotatorEntityViewConfiguration>(*this)) general::PlayClip(View(), &config->IdleClip());
}

void UpdateState::Enter() {
    const auto* config = general::ConfigAs<RotatorEntityViewConfiguration>(*this);
    if (config == nullptr) return;
    general::PlayClipThen<IdleState>(View(), &config->RotateClip());
}

void ImpactState::Enter() {
    const auto* config = general::ConfigAs<RotatorEntityViewConfiguration>(*this);
    if (config == nullptr) return;
    general::PlayClipThen<IdleState>(View(), &config->ImpactClip());
}

// Needs no configuration, since no drop clip is played. The false passed on leaves out the pop, so
// the end of the fall leads straight to the release.
void DropState::Enter() {
    EntityViewBehaviour& view = View();
    view.ColliderEnable(false);
    vfxService_.LinearDropAnimation(view, PopAndDestroy(false));
}

EntityViewStatemachine& RotatorHazardViewBehaviour::SetupStatemachine(di::Container&) {
    EntityViewStatemachine& machine = NewStatemachine();
    auto& init = AddState<InitState>();
    auto& idle = AddState<IdleState>();
    auto& update = AddState<UpdateState>();
    auto& impact = AddState<ImpactState>();
    AddState<DropState>();
    init.AddTransition(&idle, Mode::Push);
    idle.AddTransitions({&update, &impact}, Mode::Push);
    impact.AddTransition(&idle, Mode::Push);
    update.AddTransition(&idle, Mode::Push);
    return machine;
}

// Unlike the thief and the spawner, the rotator also takes an idle signal, so it can be sent back
// to idle without a clip having to end.
void RotatorHazardViewBehaviour::SetupSignalReceivers() {
    AddSignalReaction<signals::EntityViewUpdateSignal>([this](const auto&) { TransitionTo<UpdateState>(); });
    AddTransitionReactions<DropState, signals::EntityViewDropSignal, signals::EntityViewKillSignal>();
    AddSignalReaction<signals::EntityViewImpactSignal>([this](const auto&) { TransitionTo<ImpactState>(); });
    AddSignalReaction<signals::EntityViewIdleSignal>([this](const auto&) { TransitionTo<IdleState>(); });
}

}  // namespace rotatorhazard

}  // namespace kq::qb::bubbleshooter::views
