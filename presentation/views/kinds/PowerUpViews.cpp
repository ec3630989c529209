/*
 * Drives launcher power-ups from their first display through the launcher slot to the shot.
 * LauncherPowerUpView builds one shared state machine, and its template flags decide whether the
 * shot flies back to idle and whether a kill pops the view. Signals carry the slot position or the
 * shot model, which travel as the payload of the requested state. Flying shots finish through
 * DoOnComplete, while the colour remover schedules its own hit and release.
 */
#include "presentation/views/kinds/PowerUpViews.hpp"

#include <any>

#include "level/signals/BubbleHitRackSignal.hpp"
#include "level/signals/EntityViewPutIntoHopperSignal.hpp"
#include "level/signals/EntityViewShotSignal.hpp"
#include "platform/tween/Tweens.hpp"
#include "presentation/views/KindViewConfigurations.hpp"
#include "presentation/views/ViewSignals.hpp"

namespace kq::qb::bubbleshooter::views {

namespace signals = lib::bubbleshooter::signals;
using namespace general;
using lib::fsm::Mode;

// The base Enter runs first, then the overlay is shown before idle is requested. A configuration
// of another type makes the cast yield null, and an empty texture name is passed on instead.
template <class TConfig>
void OverlayInitState<TConfig>::Enter() {
    general::InitState::Enter();
    const auto* config = dynamic_cast<const TConfig*>(Config());
    ShowOverlay(View(), config != nullptr ? config->Texture() : std::string());
    View().TransitionTo<IdleState>();
}

// Runs at the end of the flight. The dimming may be absent, in which case the flash is skipped but
// the shake and the impact effect still happen. The effect is called through a member pointer, so
// the bomb and the multi-matcher differ only in what their constructors pass.
void ImpactShotState::DoOnComplete(const lib::bubbleshooter::EntityShotModel& model, engine::Vector3 hitPosition) {
    general::ShotState::DoOnComplete(model, hitPosition);
    if (IScreenDimming* dimming = cameraRigManager_.ScreenDimming()) dimming->Flash(0.1f, {}, {});
    cameraRigManager_.Shake(0.3f, shakeStrength_, 10);
    (vfxPowerUpService_.*impact_)(hitPosition);
}

// The payload must be the bare shot model, because any_cast throws on another type, including the
// model-with-parent payload of the flying shots. Null or empty waypoints fall back to the view's
// own position.
void colorremover::ShotState::Enter() {
    const auto model = std::any_cast<lib::bubbleshooter::EntityShotModel>(Payload());
    // 1. The raw last waypoint: the remover acts where the aim ended.
    const engine::Vector3 hitPosition =
        model.Waypoints && !model.Waypoints->empty() ? model.Waypoints->back() : View().GetTransform().Position();
    const lib::rack::HexCellEntityPtr entity = Entity();
    di::SignalBus* bus = &signalBus_;
    // 2.
    tween::DelayedCall(HitDelay, [bus, model, hitPosition, entity] {
        signals::BubbleHitRackSignal hit;
        // Model, position and entity were captured by value, so this later call uses the shot as
        // it was on entry. The hit is fired before the release.
        hit.Model = model;
        hit.HitPosition = hitPosition;
        bus->Fire(hit);
        FireDestroyView(*bus, entity);
    }).SetLink(View().Link());
    // 3.
    if (IScreenDimming* dimming = cameraRigManager_.ScreenDimming()) dimming->Show(true, {});
}

template <class TInit, class TShot, bool Flies, bool Pops>
EntityViewStatemachine& LauncherPowerUpView<TInit, TShot, Flies, Pops>::SetupStatemachine(di::Container&) {
    EntityViewStatemachine& machine = NewStatemachine();
    auto& init = AddState<TInit>();
    auto& idle = AddState<IdleState>();
    auto& hopperInit = AddState<HopperInitState>();
    auto& hopperIdle = AddState<HopperIdleState>();
    auto& shot = AddState<TShot>();
    // PopState is registered under the same flag as the kill reaction below, so the two must stay
    // paired.
    if constexpr (Pops) AddState<PopState>();
    init.AddTransition(&idle, Mode::Push);
    idle.AddTransition(&hopperInit, Mode::Push);
    hopperInit.AddTransition(&hopperIdle, Mode::Push);
    hopperIdle.AddTransition(&shot, Mode::PushPop);
    if constexpr (Flies) shot.AddTransition(&idle, Mode::PushPop);
    return machine;
}

template <class TInit, class TShot, bool Flies, bool Pops>
void LauncherPowerUpView<TInit, TShot, Flies, Pops>::SetupSignalReceivers() {
    this->template AddSignalReaction<signals::EntityViewPutIntoHopperSignal>([this](const signals::EntityViewPutIntoHopperSignal& s) {
        this->template TransitionTo<HopperInitState>(HopperInitState::Payload{s.Position, s.Parent});
    });
    this->template AddSignalReaction<signals::EntityViewShotSignal>([this](const signals::EntityViewShotSignal& s) {
        // The payload type has to match what TShot unpacks: the flying states take model and
        // parent, the colour remover the model alone.
        if constexpr (Flies) {
            this->template TransitionTo<TShot>(general::ShotState::Payload{s.EntityShotModel, s.Parent});
        } else {
            this->template TransitionTo<TShot>(s.EntityShotModel);  // the shot model itself, no parent
        }
    });
    if constexpr (Pops) {
        this->template AddSignalReaction<signals::EntityViewKillSignal>([this](const auto&) { this->template TransitionTo<PopState>(); });
    }
}

// The template bodies live in this source, so other sources can link only against the combinations
// listed here. A new power-up needs its view and its overlay state added.
template class LauncherPowerUpView<colorbomb::InitState, colorbomb::ShotState, true, false>;
template class LauncherPowerUpView<clearvisiblerack::InitState, general::ShotState, true, false>;
template class LauncherPowerUpView<colorremover::InitState, colorremover::ShotState, false, false>;
template class LauncherPowerUpView<multimatcher::InitState, multimatcher::ShotState, true, true>;
template class OverlayInitState<ColorBombEntityViewConfiguration>;
template class OverlayInitState<ClearVisibleRackEntityViewConfiguration>;
template class OverlayInitState<ColorRemoverEntityViewConfiguration>;
template class OverlayInitState<MultiMatcherEntityViewConfiguration>;

}  // namespace kq::qb::bubbleshooter::views
