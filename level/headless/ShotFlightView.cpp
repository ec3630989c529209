/*
 * Carries a shot from its launch signal to its hit signal. OnEntityViewShot prepares the waypoints
 * and the view, then takes either the immediate route or a timed tween; both end in the same
 * callback, which calls Land. Land settles the view and fires the hit. The two methods share
 * flying_, raised at launch and lowered at landing, and both routes carry the token of lifetime_,
 * which Dispose ends.
 */
#include "level/headless/ShotFlightView.hpp"

#include "board/RackAnchors.hpp"
#include "board/components/TargetComponent.hpp"
#include "foundation/engine/LayerUtils.hpp"
#include "level/signals/BubbleHitRackSignal.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;
using engine::Vector3;

// A negative index means the layer is not registered; 0 is a valid index and is returned as it is.
int ShotFlightView::BoardViewLayer() {
    const int layer = lib::utils::LayerUtils::IndexOf(lib::utils::LayerUtils::Layers::BubbleInRack);
    return layer >= 0 ? layer : lib::utils::LayerUtils::IndexOf(lib::utils::LayerUtils::Layers::Default);
}

ShotFlightView::ShotFlightView(di::SignalBus& signalBus, IEntityViewManager& entityViews, lib::rack::IGridManager& grid,
                               const BubbleShooterConfiguration& configuration, const PresentationSettings& presentation)
    : signalBus_(signalBus), entityViews_(entityViews), grid_(grid), configuration_(configuration),
      presentation_(presentation) {
    signalBus_.Subscribe<signals::EntityViewShotSignal>(this, &ShotFlightView::OnEntityViewShot);
}

ShotFlightView::~ShotFlightView() { Dispose(); }

// The body runs once, so an explicit call followed by the destructor does no harm. The bus may
// have ended first, and then there is nothing to unsubscribe from.
void ShotFlightView::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    lifetime_.End();
    if (!signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<signals::EntityViewShotSignal>(this, &ShotFlightView::OnEntityViewShot);
    }
}

// Adds up the legs, moving the by-value from along the way. From (0,0,0) through (0,30,0) and
// (40,30,0) the legs are 30 and 40, so 70 / 50 gives 1.4 seconds. An empty list gives 0.
float ShotFlightView::FlightDuration(Vector3 from, const std::vector<Vector3>& waypoints) {
    float length = 0.0f;
    for (const Vector3& point : waypoints) {
        length += Vector3::Distance(from, point);
        from = point;
    }
    return length / FlightSpeed;
}

void ShotFlightView::OnEntityViewShot(const signals::EntityViewShotSignal& signal) {
    // Leaves before the waypoints, the view or the flight count are touched, so a refused shot has
    // no effect here.
    if (!signal.Entity || (filter_ && !filter_(signal.Entity))) return;
    auto& waypoints = *signal.EntityShotModel.Waypoints;
    // Done before the duration and the path are worked out, so the flight ends exactly at the
    // point Land later reads from the back of the same list. The Waypoints pointer must not be
    // null.
    if (!waypoints.empty()) waypoints.back() = grid_.ConvertOffsetToWorldCoordinates(signal.EntityShotModel.LandingGridCoord);

    engine::Transform* view = entityViews_.GetView(signal.Entity);
    if (view == nullptr) view = &entityViews_.CreateView(signal.Entity);
    if (signal.Parent != nullptr) view->SetParent(signal.Parent, true);
    ++flying_;

    // The view is captured as a raw pointer, so this token is what tells the later callbacks
    // whether it may still be used. The signal is captured by copy, as the parameter is only a
    // reference.
    const engine::LifetimeToken viewAlive = view->Token();
    auto land = [this, signal, view, viewAlive] { Land(signal, viewAlive.Alive() ? view : nullptr); };
    // A shot without waypoints has no path to fly, so it takes the immediate route even when the
    // presentation is timed.
    if (presentation_.IsInstant() || waypoints.empty()) {
        presentation_.After(0.0f, land, lifetime_.Token());
        return;
    }
    const float duration = FlightDuration(view->Position(), waypoints);
    // Linked to this view manager, not to the entity's view: a view removed mid-flight still lands
    // the shot, so the level's flight state always hears the hit.
    tween::Path([view, viewAlive] { return viewAlive.Alive() ? view->Position() : Vector3{}; },
                [view, viewAlive](Vector3 p) {
                    if (viewAlive.Alive()) view->SetPosition(p);
                },
                waypoints, duration)
        .SetLink(lifetime_.Token())
        .OnComplete(land);
}

// A null view means it was destroyed in flight: the view steps are skipped, but the impact is
// still recorded and the hit still fired.
void ShotFlightView::Land(const signals::EntityViewShotSignal& signal, engine::Transform* view) {
    // Lowered before the signal is fired, so a listener that reads FlightsInProgress during the
    // hit no longer counts this shot.
    --flying_;
    const auto& waypoints = *signal.EntityShotModel.Waypoints;
    // The last waypoint wins; without waypoints the view's own position is used, and without a
    // view either, the origin.
    const Vector3 hitPosition = waypoints.empty() ? (view ? view->Position() : Vector3{}) : waypoints.back();
    if (view != nullptr) {
        view->SetPosition(hitPosition);
        if (signal.Entity->HasComponent<lib::rack::components::TargetComponent>()) {
            entityViews_.RemoveView(signal.Entity);
        } else {
            // The board's drawn layer, which the bubbles camera draws; the configuration's board
            // layer is its colliders' physics layer, which no camera need draw.
            view->GetGameObject().SetLayer(BoardViewLayer());
        }
    }
    // Written before the hit is fired, so its listeners already read the new impact point.
    lib::rack::RackAnchors::LastRackImpact = hitPosition;
    signals::BubbleHitRackSignal hit;
    hit.Model = signal.EntityShotModel;
    hit.HitPosition = hitPosition;
    signalBus_.Fire(hit);
}

}  // namespace kq::qb::bubbleshooter
