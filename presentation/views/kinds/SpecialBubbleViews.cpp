/*
 * Shows the event collectible, the colour copier, the durable bubble and the hidden bubble, each
 * with its own states and signal reactions. Signals say that something changed, and the states
 * then read colour, fog, health or collectible type from the entity's components. The copier and
 * the hidden bubble swap their material when revealed and put the original back in ResetView. The
 * durable bubble instead caches its health on the view, so that the clip for a hit can still be
 * chosen by the value before it.
 */
#include "presentation/views/kinds/SpecialBubbleViews.hpp"

#include "board/components/BubbleColorComponent.hpp"
#include "board/components/EventCollectibleComponent.hpp"
#include "board/components/FogOfWarComponent.hpp"
#include "board/components/HealthComponent.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/coroutines/CoroutineUtils.hpp"
#include "foundation/engine/ShaderUtils.hpp"
#include "level/signals/EntityViewColorChangedSignal.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "presentation/views/Extensions.hpp"
#include "presentation/views/KindViewConfigurations.hpp"
#include "presentation/views/ViewSignals.hpp"

namespace kq::qb::bubbleshooter::views {

namespace signals = lib::bubbleshooter::signals;
using lib::fsm::Mode;
using general::ColoredDropState;
using general::PopState;
using general::PositionChangedState;

namespace {
// A missing entity or colour component gives None, so callers can pass the result straight to a
// palette lookup.
lib::rack::BubbleColor ColorOf(const lib::rack::HexCellEntityPtr& entity) {
    const auto color = entity ? entity->GetComponent<lib::rack::components::BubbleColorComponent>() : nullptr;
    return color ? color->Color : lib::rack::BubbleColor::None;
}
// Fog is a matter of the component being present, and its contents are not looked at. A null
// entity counts as not fogged.
bool Fogged(const lib::rack::HexCellEntityPtr& entity) {
    return entity && entity->GetComponent<lib::rack::components::FogOfWarComponent>() != nullptr;
}
// The renderer's shared material, by asset name (an empty name leaves it).
void SetMaterial(EntityViewBehaviour& view, const std::string& material) {
    // A view without a mesh renderer is passed over as well, so callers need not check for one.
    if (view.MeshRenderer() == nullptr || material.empty()) return;
    view.MeshRenderer()->SetSharedMaterial(render::TextureLibrary::FindMaterial(material));
}
// Writes the four colours into the property block and applies it at once. Anything else pending in
// that block is applied with them.
void WriteColors(EntityViewBehaviour& view, const BubbleColorConfiguration& c) {
    entityview::Extensions::SetBubbleProperties(view.PropBlock(), c.mainColor, c.altColor, c.coreColor, c.shadowColor);
    view.ApplyPropBlock();
}
}  // namespace

// --- event collectible ----------------------------------------------------------------------

namespace collectiblebubble {

// Combines two components: the colour paints the bubble and the collectible type picks the
// overlay. Either may be missing, which gives None for that part without affecting the other.
void CollectibleBubbleViewBehaviour::UpdateColor() {
    const auto component = Entity() ? Entity()->GetComponent<lib::rack::components::EventCollectibleComponent>() : nullptr;
    const CollectibleType type = component ? component->Type : CollectibleType::None;
    const auto* config = dynamic_cast<const CollectibleBubbleEntityViewConfiguration*>(Config());
    general::ShowColorAndOverlay(*this, configsProvider_, ColorOf(Entity()), config != nullptr ? config->GetCollectible(type) : std::nullopt);
}

// Colour and overlay are set before idle is requested, so the bubble does not enter idle
// undressed.
void InitState::Enter() {
    general::InitState::Enter();
    static_cast<CollectibleBubbleViewBehaviour&>(View()).UpdateColor();
    View().TransitionTo<general::IdleState>();
}

void ColorChangedState::Enter() {
    static_cast<CollectibleBubbleViewBehaviour&>(View()).UpdateColor();
    // Goes back to the interrupted state instead of forcing idle, so recolouring does not by
    // itself end a move.
    finiteStateMachine_->DoPopTransition();
}

// Serves both drop and kill. The score is placed from the view's position before the collectible
// animation starts to move it.
void DropState::Enter() {
    EntityViewBehaviour& view = View();
    view.ColliderEnable(false);
    signalBus_.Fire(lib::audio::PlayAudioEventSignal("fx_cupcake_pop", 1.0f, true));
    vfxService_.SpawnScoreForEntity(view.GetTransform().Position(), Entity());
    // The false leaves out the pop effect, so the end of the animation leads directly to the
    // release.
    vfxService_.AnimateCollectible(view, PopAndDestroy(false));
}

EntityViewStatemachine& CollectibleBubbleViewBehaviour::SetupStatemachine(di::Container&) {
    EntityViewStatemachine& machine = NewStatemachine();
    auto& init = AddState<InitState>();
    auto& idle = AddState<general::IdleState>();
    auto& positionChanged = AddState<PositionChangedState>();
    AddState<DropState>();
    AddState<ColorChangedState>();
    init.AddTransition(&idle, Mode::Push);
    idle.AddTransition(&positionChanged, Mode::Push);
    return machine;
}

void CollectibleBubbleViewBehaviour::SetupSignalReceivers() {
    AddTransitionReactions<DropState, signals::EntityViewDropSignal, signals::EntityViewKillSignal>();
    // Passes the sender's duration and easing on as the payload of the move.
    AddSignalReaction<signals::EntityViewPositionChangedSignal>([this](const signals::EntityViewPositionChangedSignal& s) {
        TransitionTo<PositionChangedState>(PositionChangedState::Payload{s.Duration, s.Ease});
    });
    AddSignalReaction<signals::EntityViewColorChangedSignal>([this](const auto&) { TransitionTo<ColorChangedState>(); });
    AddSignalReaction<signals::EntityViewIdleSignal>([this](const auto&) { TransitionTo<general::IdleState>(); });
}

}  // namespace collectiblebubble

// --- colour copier --------------------------------------------------------------------------

namespace colorcopier {

void InitState::Enter() {
    general::InitState::Enter();
    finiteStateMachine_->DoTransition<general::IdleState>(Mode::Push);
}

// Starts the reveal effect at once but puts off the new look to the end of the frame. The state
// itself is finished before that, so the callback works on captured values and not on the state.
void ChangeColorState::Enter() {
    const auto* config = general::ConfigAs<ColorCopierEntityViewConfiguration>(*this);
    EntityViewBehaviour& view = View();
    if (config != nullptr) {
        // The colour is looked up now and captured, so a change of the entity's colour later in
        // the frame does not alter this reveal.
        const std::optional<BubbleColorConfiguration> entry = config->Colors().GetBubbleColorConfig(ColorOf(Entity()));
        vfxService_.PlayReveal(IEntityViewEffects::Reveal::ColorCopier, view.GetTransform().Position());
        EntityViewBehaviour* target = &view;
        lib::coroutines::CoroutineUtils::DoEndOfFrame(view, [target, alive = view.Link(), config, entry] {
            // The view may be gone by the end of the frame, and the raw pointer must not be
            // touched before this check.
            if (!alive.Alive()) return;
            SetMaterial(*target, config->BubbleMaterial());
            // A colour with no palette entry still gets the bubble material but keeps the colours
            // it had.
            if (entry) WriteColors(*target, *entry);
        });
    }
    // Runs in the same call as the scheduling above, with or without a configuration, so the view
    // never waits in this state.
    finiteStateMachine_->DoPopTransition();
}

void ColorCopierViewBehaviour::ResetView() {
    // Read before the base reset forgets the configuration.
    const auto* config = Destroying() ? nullptr : dynamic_cast<const ColorCopierEntityViewConfiguration*>(Config());
    // Undoes the material swap made by ChangeColorState, so that a reused view starts as a copier
    // again. A view being destroyed has a null config here and skips this.
    if (config != nullptr) SetMaterial(*this, config->ColorCopierBubbleMaterial());
    EntityViewBehaviour::ResetView();
}

EntityViewStatemachine& ColorCopierViewBehaviour::SetupStatemachine(di::Container&) {
    EntityViewStatemachine& machine = NewStatemachine();
    auto& init = AddState<InitState>();
    auto& idle = AddState<general::IdleState>();
    auto& change = AddState<ChangeColorState>();
    auto& positionChanged = AddState<PositionChangedState>();
    AddState<ColoredDropState>();
    AddState<PopState>();
    init.AddTransition(&idle, Mode::Push);
    idle.AddTransitions({&change, &positionChanged}, Mode::Push);
    return machine;
}

// Drop and kill part ways here: a drop leads to the coloured drop and a kill to the pop, whereas
// the collectible uses one state for both.
void ColorCopierViewBehaviour::SetupSignalReceivers() {
    AddSignalReaction<signals::EntityViewUpdateSignal>([this](const auto&) { TransitionTo<ChangeColorState>(); });
    AddSignalReaction<signals::EntityViewDropSignal>([this](const auto&) { TransitionTo<ColoredDropState>(); });
    AddSignalReaction<signals::EntityViewKillSignal>([this](const auto&) { TransitionTo<PopState>(); });
    AddSignalReaction<signals::EntityViewPositionChangedSignal>([this](const signals::EntityViewPositionChangedSignal& s) {
        TransitionTo<PositionChangedState>(PositionChangedState::Payload{s.Duration, s.Ease});
    });
}

}  // namespace colorcopier

// --- durable bubble -------------------------------------------------------------------------

namespace durablebubble {

namespace {
// An unchecked cast, valid because these states are registered by DurableBubbleViewBehaviour.
DurableBubbleViewBehaviour& Durable(const EntityViewState& state) { return static_cast<DurableBubbleViewBehaviour&>(state.View()); }
}  // namespace

// Copies the current health to the view, with 0 for a missing entity or component. The damage
// completion treats that 0 as a bubble with no health left.
void DurableBubbleViewBehaviour::UpdateHealth() {
    const auto health = Entity() ? Entity()->GetComponent<lib::rack::components::HealthComponent>() : nullptr;
    Health = health ? health->Current : 0;
}

// Health must be read before idle is requested, since the idle clip is chosen by it.
void InitState::Enter() {
    general::InitState::Enter();
    Durable(*this).UpdateHealth();
    View().TransitionTo<IdleState>();
}

void IdleState::Enter() {
    if (const auto* config = general::ConfigAs<DurableBubbleEntityViewConfiguration>(*this)) {
        general::PlayClip(View(), config->GetIdleClip(Durable(*this).Health));
    }
}

// Works with the health from before the hit, because the cached value is refreshed only when the
// clip ends. With 3 cached and 2 on the entity, leaf 2 is spawned, the impact clip for 3 plays,
// and then 2 is read and idle follows.
void DamageState::Enter() {
    DurableBubbleViewBehaviour& view = Durable(*this);
    signalBus_.Fire(lib::audio::PlayAudioEventSignal("fx_durable_lose_leaf", 1.0f, false));
    // At a cached health of 1 no leaf is spawned, since the index would be 0.
    if (view.Health > 1) vfxService_.SpawnLeaf(Entity(), view.Health - 1);
    const auto* config = general::ConfigAs<DurableBubbleEntityViewConfiguration>(*this);
    if (config == nullptr) return;
    DurableBubbleViewBehaviour* target = &view;
    di::SignalBus* bus = &signalBus_;
    general::PlayClip(view, config->GetImpactClip(view.Health), [target, bus] {
        target->UpdateHealth();
        if (target->Health > 0) {
            target->TransitionTo<IdleState>();
        } else if (target->Entity()) {
            // At zero health the drop goes out as a signal and returns through this view's own
            // reaction to DropState. The entity is checked because the signal is addressed by it.
            bus->Fire(signals::EntityViewDropSignal{target->Entity()});
        }
    });
}

void DropState::Enter() {
    DurableBubbleViewBehaviour& view = Durable(*this);
    view.ColliderEnable(false);
    if (const auto* config = general::ConfigAs<DurableBubbleEntityViewConfiguration>(*this)) {
        DurableBubbleViewBehaviour* target = &view;
        // The drop clip is chosen by the cached health, and the refresh waits for the clip to end
        // so that the choice is not disturbed.
        general::PlayClip(view, config->GetDropClip(view.Health), [target] { target->UpdateHealth(); });
    }
    // The release depends on the fall alone, so it also happens when there is no configuration and
    // no clip.
    vfxService_.LinearDropAnimation(view, PopAndDestroy(false));
}

EntityViewStatemachine& DurableBubbleViewBehaviour::SetupStatemachine(di::Container&) {
    EntityViewStatemachine& machine = NewStatemachine();
    auto& init = AddState<InitState>();
    auto& idle = AddState<IdleState>();
    auto& damage = AddState<DamageState>();
    AddState<DropState>();
    init.AddTransition(&idle, Mode::Push);
    idle.AddTransition(&damage, Mode::Push);
    return machine;
}

void DurableBubbleViewBehaviour::SetupSignalReceivers() {
    AddTransitionReactions<DropState, signals::EntityViewDropSignal, signals::EntityViewKillSignal>();
    AddSignalReaction<signals::EntityViewDamageSignal>([this](const auto&) { TransitionTo<DamageState>(); });
}

}  // namespace durablebubble

// --- hidden bubble --------------------------------------------------------------------------

namespace hiddenbubble {


// The effect is spawned only while the entity is fogged, and its handle is kept so that it can be
// taken down later. After a reveal, idle is entered again without it.
void IdleState::Enter() {
    if (Fogged(Entity())) idleVFX_ = vfxService_.SpawnHiddenIdle(View());
}

void IdleState::Leave() { Release(); }

// A handle of 0 means there is no effect. Clearing it after the despawn makes repeated calls
// harmless, which matters because both Leave and ResetView come here.
void IdleState::Release() {
    if (idleVFX_ == 0) return;
    vfxService_.DespawnHiddenIdle(idleVFX_);
    idleVFX_ = 0;
}

// Reveals the bubble once its fog component is gone. An update that arrives while the fog is still
// there changes nothing and just returns to idle, where the idle effect is spawned again.
void UpdateState::Enter() {
    const auto* config = general::ConfigAs<HiddenBubbleEntityViewConfiguration>(*this);
    EntityViewBehaviour& view = View();
    if (config != nullptr && !Fogged(Entity())) {
        vfxService_.PlayReveal(IEntityViewEffects::Reveal::HiddenBubble, view.GetTransform().Position());
        const std::optional<BubbleColorConfiguration> entry = config->Colors().GetBubbleColorConfig(ColorOf(Entity()));
        // The material changes at once, unlike the copier's, while the colours follow at the end
        // of the frame.
        SetMaterial(view, config->BubbleMaterial());
        EntityViewBehaviour* target = &view;
        lib::coroutines::CoroutineUtils::DoEndOfFrame(view, [target, alive = view.Link(), config, entry] {
            if (!alive.Alive()) return;
            // Starting from the hidden colour gives the tween a known first value. Without a
            // palette entry or a renderer the bubble stays in this colour.
            WriteColors(*target, config->HiddenBubbleColor());
            if (entry && target->MeshRenderer() != nullptr) {
                entityview::Extensions::TweenBubbleColors(*target->MeshRenderer(), target->PropBlock(), config->HiddenBubbleColor(),
                                                          *entry, config->HiddenBubbleSwitchDuration(),
                                                          config->HiddenBubbleSwitchEasing(), target->Link());
            }
        });
    }
    // Idle is requested without waiting for the colours, so the tween runs on while the view is
    // already idle.
    view.TransitionTo<IdleState>();
}

// Takes down the idle effect and restores the hidden material so that the view can be used again.
// Both steps come before the base reset, because the configuration is read here and the idle state
// is still reachable. A view being destroyed skips them.
void HiddenBubbleViewBehaviour::ResetView() {
    if (!Destroying()) {
        if (idle_ != nullptr) idle_->Release();
        if (const auto* config = dynamic_cast<const HiddenBubbleEntityViewConfiguration*>(Config())) {
            SetMaterial(*this, config->HiddenBubbleMaterial());
        }
    }
    EntityViewBehaviour::ResetView();
    // The pointer refers to a state of the machine built in SetupStatemachine, so it is cleared
    // until a new machine sets it.
    idle_ = nullptr;
}

EntityViewStatemachine& HiddenBubbleViewBehaviour::SetupStatemachine(di::Container&) {
    EntityViewStatemachine& machine = NewStatemachine();
    auto& init = AddState<InitState>();
    auto& idle = AddState<IdleState>();
    auto& update = AddState<UpdateState>();
    auto& positionChanged = AddState<PositionChangedState>();
    AddState<ColoredDropState>();
    AddState<PopState>();
    init.AddTransition(&idle, Mode::Push);
    idle.AddTransitions({&update, &positionChanged}, Mode::Push);
    update.AddTransition(&idle, Mode::Push);
    // Kept so that ResetView can release the idle effect directly, without going through a
    // transition.
    idle_ = &idle;
    return machine;
}

// An update means that the fog may have lifted, and UpdateState checks this itself, so the signal
// can be sent without knowing the fog's state.
void HiddenBubbleViewBehaviour::SetupSignalReceivers() {
    AddSignalReaction<signals::EntityViewDropSignal>([this](const auto&) { TransitionTo<ColoredDropState>(); });
    AddSignalReaction<signals::EntityViewKillSignal>([this](const auto&) { TransitionTo<PopState>(); });
    AddSignalReaction<signals::EntityViewUpdateSignal>([this](const auto&) { TransitionTo<UpdateState>(); });
    AddSignalReaction<signals::EntityViewIdleSignal>([this](const auto&) { TransitionTo<IdleState>(); });
    AddSignalReaction<signals::EntityViewPositionChangedSignal>([this](const signals::EntityViewPositionChangedSignal& s) {
        TransitionTo<PositionChangedState>(PositionChangedState::Payload{s.Duration, s.Ease});
    });
}

}  // namespace hiddenbubble

}  // namespace kq::qb::bubbleshooter::views
