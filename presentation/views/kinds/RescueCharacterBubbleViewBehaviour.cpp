/*
 * Shows a bubble with a critter inside, keeps its colours in step with the entity and plays the
 * rescue when it goes. Init and recolouring share UpdateColor, which reads the entity's colour
 * afresh, so a colour signal needs to carry no colour to this view. Drop and kill signals end in
 * the same DropState, and the view is released only after the rescue animation completes.
 */
#include "presentation/views/kinds/RescueCharacterBubbleViewBehaviour.hpp"

#include "board/components/BubbleColorComponent.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/engine/ShaderUtils.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "level/signals/EntityViewColorChangedSignal.hpp"
#include "presentation/views/Extensions.hpp"
#include "presentation/views/KindViewConfigurations.hpp"
#include "presentation/views/ViewSignals.hpp"

namespace kq::qb::bubbleshooter::views::rescuecharacter {

namespace signals = lib::bubbleshooter::signals;
using namespace general;
using lib::fsm::Mode;

// A missing entity or component counts as BubbleColor::None. A configuration of another type gives
// no critter, while the colour is still passed on.
void RescueCharacterBubbleViewBehaviour::UpdateColor() {
    const auto component = Entity() ? Entity()->GetComponent<lib::rack::components::BubbleColorComponent>() : nullptr;
    const lib::rack::BubbleColor color = component ? component->Color : lib::rack::BubbleColor::None;
    const auto* config = dynamic_cast<const RescueCharacterBubbleEntityViewConfiguration*>(Config());
    ShowColorAndOverlay(*this, configsProvider_, color, config != nullptr ? config->GetCritter(color) : std::nullopt);
}

// The colours are written after the base Enter and before idle is requested, so the bubble is
// already dressed when idle begins.
void InitState::Enter() {
    general::InitState::Enter();
    static_cast<RescueCharacterBubbleViewBehaviour&>(View()).UpdateColor();
    View().TransitionTo<IdleState>();
}

void ColorChangedState::Enter() {
    static_cast<RescueCharacterBubbleViewBehaviour&>(View()).UpdateColor();
    // Popping instead of requesting idle returns to the state that was interrupted, such as a
    // position change.
    finiteStateMachine_->DoPopTransition();
}

// The collider goes off first, so the bubble stops being hit while its critter is still flying.
// The score is placed from the view's position before the animation starts to move it.
void DropState::Enter() {
    EntityViewBehaviour& view = View();
    view.ColliderEnable(false);
    signalBus_.Fire(lib::audio::PlayAudioEventSignal("fx_bug_rescued", 1.0f, false));
    const lib::rack::HexCellEntityPtr entity = Entity();
    vfxService_.SpawnScoreForEntity(view.GetTransform().Position(), entity);
    di::SignalBus* bus = &signalBus_;
    // The completion captures the bus and entity but not this state, and the link check drops the
    // release if the view has gone in the meantime.
    vfxService_.AnimateRescueCharacter(view, [alive = view.Link(), bus, entity] {
        if (alive.Alive()) FireDestroyView(*bus, entity);
    });
}

EntityViewStatemachine& RescueCharacterBubbleViewBehaviour::SetupStatemachine(di::Container&) {
    EntityViewStatemachine& machine = NewStatemachine();
    auto& init = AddState<InitState>();
    auto& idle = AddState<IdleState>();
    auto& positionChanged = AddState<PositionChangedState>();
    AddState<DropState>();
    AddState<ColorChangedState>();
    // DropState and ColorChangedState have no rows because they are marked
    // ITransitionFromAnyState, while a position change is listed as reachable from idle.
    init.AddTransition(&idle, Mode::Push);
    idle.AddTransition(&positionChanged, Mode::Push);
    return machine;
}

void RescueCharacterBubbleViewBehaviour::SetupSignalReceivers() {
    AddSignalReaction<signals::EntityViewDropSignal>([this](const auto&) { TransitionTo<DropState>(); });
    AddSignalReaction<signals::EntityViewKillSignal>([this](const auto&) { TransitionTo<DropState>(); });
    // Duration and easing come from the signal and travel as the payload, so the move's timing is
    // set by the sender.
    AddSignalReaction<signals::EntityViewPositionChangedSignal>([this](const signals::EntityViewPositionChangedSignal& s) {
        TransitionTo<PositionChangedState>(PositionChangedState::Payload{s.Duration, s.Ease});
    });
    AddSignalReaction<signals::EntityViewColorChangedSignal>([this](const auto&) { TransitionTo<ColorChangedState>(); });
    AddSignalReaction<signals::EntityViewIdleSignal>([this](const auto&) { TransitionTo<IdleState>(); });
}

}  // namespace kq::qb::bubbleshooter::views::rescuecharacter
