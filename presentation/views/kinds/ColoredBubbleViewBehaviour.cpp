/*
 * Sets up the coloured bubble's view as a state machine driven by signals. SetupStatemachine
 * creates the states and the edges between them, SetupSignalReceivers turns each subscribed signal
 * into a transition request, and InitState gives the bubble its starting look before it rests in
 * IdleState. Apart from InitState, the states come from the shared general ones. Signals that
 * carry data pass it on as the target state's own Payload type, which that state casts back on
 * entry. States with no incoming edge here, such as PopState, are marked in their class as
 * reachable from any state.
 */
#include "presentation/views/kinds/ColoredBubbleViewBehaviour.hpp"

#include "board/components/BubbleColorComponent.hpp"
#include "foundation/engine/ShaderUtils.hpp"
#include "level/signals/EntityViewColorChangedSignal.hpp"
#include "level/signals/EntityViewDisableRendererSignal.hpp"
#include "level/signals/EntityViewPutIntoHopperSignal.hpp"
#include "level/signals/EntityViewRemainingInHopperLaunchSignal.hpp"
#include "level/signals/EntityViewRemovedFromHopperSignal.hpp"
#include "level/signals/EntityViewShotSignal.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "presentation/views/Extensions.hpp"
#include "presentation/views/KindViewConfigurations.hpp"
#include "presentation/views/ViewSignals.hpp"

namespace kq::qb::bubbleshooter::views::coloredbubble {

namespace signals = lib::bubbleshooter::signals;
using namespace general;
using lib::fsm::Mode;
using lib::utils::ShaderUtils;

// The base call places the view on its cell. The renderer is switched on again because
// DisableRendererState and AddGrulkPowerState switch it off and do not restore it. With a
// configuration of another class the colours are left as they are, but the overlay is still
// cleared; an entity without a colour component is shown as None.
void InitState::Enter() {
    general::InitState::Enter();
    EntityViewBehaviour& view = View();
    if (auto* renderer = view.MeshRenderer()) renderer->SetEnabled(true);
    const auto* config = dynamic_cast<const ColoredBubbleEntityViewConfiguration*>(Config());
    const auto color = Entity() ? Entity()->GetComponent<lib::rack::components::BubbleColorComponent>() : nullptr;
    if (config != nullptr) {
        entityview::Extensions::SetBubbleProperties(view.PropBlock(), config->Colors(),
                                                    color ? color->Color : lib::rack::BubbleColor::None);
    }
    // An overlay shown earlier through the same property block would otherwise stay visible on the
    // plain bubble.
    view.PropBlock().SetFloat(OverlayOpacityProperty(), 0.0f);
    view.ApplyPropBlock();
    view.TransitionTo<IdleState>();
}

// Config() is read during setup, so the configuration has to be in place before this runs.
EntityViewStatemachine& ColoredBubbleViewBehaviour::SetupStatemachine(di::Container&) {
    // 1.
    const auto* config = dynamic_cast<const ColoredBubbleEntityViewConfiguration*>(Config());
    // A copy of the palette, empty when the configuration is of another class. ColorChangedState
    // keeps it for its whole life, separate from the configuration.
    BubbleColorConfigurationCollection colors = config != nullptr ? config->Colors() : BubbleColorConfigurationCollection{};
    // 2.
    EntityViewStatemachine& machine = NewStatemachine();
    // 3.
    auto& init = AddState<InitState>();
    auto& positionChanged = AddState<PositionChangedState>();
    auto& idle = AddState<IdleState>();
    auto& hopperInit = AddState<HopperInitState>();
    auto& hopperIdle = AddState<HopperIdleState>();
    auto& shot = AddState<ShotState>();
    auto& addGrulkPower = AddState<AddGrulkPowerState>();
    auto& remainingLaunch = AddState<RemainingInHopperLaunchState>();
    AddState<PopState>();
    AddState<ColoredDropState>();
    // Moves the palette into the state, so colors must not be read after this line.
    AddState<ColorChangedState>(std::move(colors));
    AddState<DisableRendererState>();
    // 4.
    init.AddTransition(&idle, Mode::Push);
    // PositionChangedState finishes with DoPopTransition, so it is pushed and the state beneath it
    // is there to return to.
    idle.AddTransitions({&positionChanged, &hopperInit}, Mode::Push);
    hopperInit.AddTransition(&hopperIdle, Mode::Push);
    hopperIdle.AddTransitions({&shot, &remainingLaunch}, Mode::PushPop);
    addGrulkPower.AddTransition(&positionChanged, Mode::Push);
    // Needed in mid-flight too: ShotState fires EntityViewIdleSignal at a wall bounce, which asks
    // for IdleState while the flight tween is still running.
    shot.AddTransition(&idle, Mode::PushPop);
    return machine;
}

void ColoredBubbleViewBehaviour::SetupSignalReceivers() {
    AddSignalReaction<signals::EntityViewDropSignal>([this](const auto&) { TransitionTo<ColoredDropState>(); });
    AddSignalReaction<signals::EntityViewKillSignal>([this](const auto&) { TransitionTo<PopState>(); });
    // ShotState::Enter casts the payload to exactly this type and throws std::bad_any_cast on any
    // other, so the two must change together.
    AddSignalReaction<signals::EntityViewShotSignal>([this](const signals::EntityViewShotSignal& s) {
        TransitionTo<ShotState>(ShotState::Payload{s.EntityShotModel, s.Parent});
    });
    AddSignalReaction<signals::EntityViewPutIntoHopperSignal>([this](const signals::EntityViewPutIntoHopperSignal& s) {
        TransitionTo<HopperInitState>(HopperInitState::Payload{s.Position, s.Parent});
    });
    // Only duration and easing travel with the signal. The state reads the target cell from the
    // entity, so the entity's position must be updated before the signal is fired.
    AddSignalReaction<signals::EntityViewPositionChangedSignal>([this](const signals::EntityViewPositionChangedSignal& s) {
        TransitionTo<PositionChangedState>(PositionChangedState::Payload{s.Duration, s.Ease});
    });
    AddSignalReaction<signals::EntityViewColorChangedSignal>([this](const auto&) { TransitionTo<ColorChangedState>(); });
    AddSignalReaction<signals::EntityViewRemovedFromHopperSignal>([this](const auto&) { TransitionTo<IdleState>(); });
    AddSignalReaction<signals::EntityViewSpawnGrulkPowerAddedSignal>([this](const auto&) { TransitionTo<AddGrulkPowerState>(); });
    AddSignalReaction<signals::EntityViewIdleSignal>([this](const auto&) { TransitionTo<IdleState>(); });
    AddSignalReaction<signals::EntityViewDisableRendererSignal>([this](const auto&) { TransitionTo<DisableRendererState>(); });
    AddSignalReaction<signals::EntityViewRemainingInHopperLaunchSignal>(
        [this](const auto&) { TransitionTo<RemainingInHopperLaunchState>(); });
}

void ColoredBubbleViewBehaviour::ResetView() {
    EntityViewBehaviour::ResetView();
    // Nothing here detaches these components, so their Dispose has to cope with being called again
    // at a later reset.
    for (di::IDisposable* disposable : GetGameObject().GetComponentsInChildren<di::IDisposable>(true)) disposable->Dispose();
}

}  // namespace kq::qb::bubbleshooter::views::coloredbubble
