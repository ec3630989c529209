#pragma once
// The view signals of a level in one place: the classes routed to an entity's view (the one list
// the view manager subscribes from) and their declaration on the level bus in the order the
// presentation installer declares them.
#include <tuple>

#include "level/signals/DestroyViewSignal.hpp"
#include "level/signals/EntityViewColorChangedSignal.hpp"
#include "level/signals/EntityViewDisableRendererSignal.hpp"
#include "level/signals/EntityViewPutIntoHopperSignal.hpp"
#include "level/signals/EntityViewRemainingInHopperLaunchSignal.hpp"
#include "level/signals/EntityViewRemovedFromHopperSignal.hpp"
#include "level/signals/EntityViewShotSignal.hpp"
#include "platform/di/SignalBus.hpp"
#include "presentation/views/signals/EntityViewDamageSignal.hpp"
#include "presentation/views/signals/EntityViewDropSignal.hpp"
#include "presentation/views/signals/EntityViewIdleSignal.hpp"
#include "presentation/views/signals/EntityViewImpactSignal.hpp"
#include "presentation/views/signals/EntityViewKillSignal.hpp"
#include "presentation/views/signals/EntityViewPositionChangedSignal.hpp"
#include "presentation/views/signals/EntityViewSpawnGrulkPowerAddedSignal.hpp"
#include "presentation/views/signals/EntityViewUpdateSignal.hpp"
#include "presentation/views/signals/HitRackTriggerSignal.hpp"
#include "presentation/views/signals/PowerupLaunchVfxTriggerSignal.hpp"

namespace kq::qb::bubbleshooter {

namespace view_signals = lib::bubbleshooter::signals;

// Every view signal in declaration order; the routed ones are those marked RoutedToEntityView.
using ViewSignals = std::tuple<
    view_signals::DestroyViewSignal, view_signals::EntityViewUpdateSignal, view_signals::EntityViewDropSignal,
    view_signals::EntityViewKillSignal, view_signals::EntityViewImpactSignal, view_signals::EntityViewDamageSignal,
    view_signals::EntityViewPositionChangedSignal, view_signals::EntityViewIdleSignal,
    view_signals::EntityViewColorChangedSignal, view_signals::EntityViewSpawnGrulkPowerAddedSignal,
    view_signals::EntityViewPutIntoHopperSignal, view_signals::EntityViewRemovedFromHopperSignal,
    view_signals::EntityViewShotSignal, view_signals::HitRackTriggerSignal,
    view_signals::EntityViewDisableRendererSignal, view_signals::EntityViewRemainingInHopperLaunchSignal,
    view_signals::PowerupLaunchVfxTriggerSignal>;

template <class S>
constexpr bool IsRoutedViewSignal = lib::bubbleshooter::signals::EntityViewBehaviourSignal<S>;

// Calls f.template operator()<S>() for every routed view signal class, in declaration order.
template <class F>
void ForEachRoutedViewSignal(F&& f) {
    [&]<class... S>(std::tuple<S...>*) {
        (
            [&] {
                if constexpr (IsRoutedViewSignal<S>) f.template operator()<S>();
            }(),
            ...);
    }(static_cast<ViewSignals*>(nullptr));
}

// Declares every view signal the bus has not declared yet, in declaration order.
inline void DeclareViewSignals(di::SignalBus& levelBus) {
    [&]<class... S>(std::tuple<S...>*) {
        (
            [&] {
                if (!levelBus.IsDeclared<S>()) levelBus.DeclareSignal<S>();
            }(),
            ...);
    }(static_cast<ViewSignals*>(nullptr));
}

}  // namespace kq::qb::bubbleshooter
