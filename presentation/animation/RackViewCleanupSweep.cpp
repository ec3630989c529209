#include "presentation/animation/RackViewCleanupSweep.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "board/systems/EntityCleanupSystem.hpp"
#include "board/systems/EscortModeRowDestroySystem.hpp"
#include "foundation/registry/RegisterInjectable.hpp"
#include "foundation/tween/TweenUtils.hpp"
#include "platform/engine/Log.hpp"
#include "presentation/views/signals/EntityViewDamageSignal.hpp"
#include "presentation/views/signals/EntityViewDropSignal.hpp"
#include "presentation/views/signals/EntityViewKillSignal.hpp"

namespace kq::qb::bubbleshooter::animation {

namespace vs = lib::bubbleshooter::signals;
using lib::rack::systems::EntityCleanupSystem;

RackViewCleanupSweep::RackViewCleanupSweep(RackAnimationsManager& animations, di::SignalBus& signalBus,
                                           IEntityViewManager& views, di::Container& container)
    : animations_(animations), signalBus_(signalBus), views_(views), registry_(lib::registry::BoundRegistry(container)) {
    animations_.RegisterRackVfxManager(*this);
    animations_.RackAnimationFinished().Add(this, [this] { OnPlaybackFinished(); });
    signalBus_.Subscribe<vs::EntityViewKillSignal>(this, [this](const vs::EntityViewKillSignal& s) { OnViewHandled(s.Entity); });
    signalBus_.Subscribe<vs::EntityViewDropSignal>(this, [this](const vs::EntityViewDropSignal& s) { OnViewHandled(s.Entity); });
    signalBus_.Subscribe<vs::EntityViewDamageSignal>(this,
                                                    [this](const vs::EntityViewDamageSignal& s) { OnViewHandled(s.Entity); });
}

RackViewCleanupSweep::~RackViewCleanupSweep() {
    for (auto& sweep : sweeps_) {
        if (sweep.IsActive()) sweep.Kill();
    }
    animations_.RackAnimationFinished().Remove(this);
    if (!signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<vs::EntityViewKillSignal>(this);
        signalBus_.TryUnsubscribe<vs::EntityViewDropSignal>(this);
        signalBus_.TryUnsubscribe<vs::EntityViewDamageSignal>(this);
    }
}

void RackViewCleanupSweep::ProcessSystemResolveSignal(lib::registry::TypeId resolvedSystem,
                                                      const lib::rack::systems::ResolvedEntities& entities) {
    const bool cleanup = resolvedSystem == lib::registry::TypeIdOf<EntityCleanupSystem>();
    for (const auto& entity : entities) {
        if (!entity) continue;
        Reported& reported = reported_[entity.get()];
        reported.entity = entity;
        if (cleanup) {
            reported.cleanedUp = true;
        } else if (std::find(reported.rules.begin(), reported.rules.end(), resolvedSystem) == reported.rules.end()) {
            reported.rules.push_back(resolvedSystem);
        }
    }
}

void RackViewCleanupSweep::OnPlaybackFinished() {
    std::vector<Reported> cleanedUp;
    for (auto& [key, reported] : reported_) {
        if (reported.cleanedUp) cleanedUp.push_back(std::move(reported));
    }
    reported_.clear();
    if (cleanedUp.empty()) return;
    std::erase_if(sweeps_, [](const ::tween::Tween& sweep) { return !sweep.IsActive(); });
    sweeps_.push_back(lib::tween::TweenUtils::DelayedExecute(
        SweepDelay, [this, cleanedUp = std::move(cleanedUp)]() mutable { Sweep(std::move(cleanedUp)); }));
}

void RackViewCleanupSweep::Sweep(std::vector<Reported> cleanedUp) {
    // The escort mode's destroyed rows fall when the camera reaches them, which can be well after
    // the playback: their manager keeps them until then.
    const auto escortRows = lib::registry::TypeIdOf<lib::rack::systems::EscortModeRowDestroySystem>();
    for (const Reported& reported : cleanedUp) {
        const bool handled = handled_.erase(reported.entity.get()) > 0;
        if (handled || views_.GetView(reported.entity) == nullptr) continue;
        if (std::find(reported.rules.begin(), reported.rules.end(), escortRows) != reported.rules.end()) continue;
        std::string rules;
        for (const auto rule : reported.rules) {
            const auto* entry = registry_.Find(rule);
            rules += (rules.empty() ? "" : ", ") + (entry ? entry->ShortName : std::string(rule.name()));
        }
        engine::Log::Error("A removed bubble's view was still shown a second after its replay, killed now; reported by: " +
                           (rules.empty() ? std::string("no rule") : rules));
        signalBus_.Fire(vs::EntityViewKillSignal{reported.entity});
    }
    // Signals seen so far belong to playbacks already swept or to entities that need no sweep.
    handled_.clear();
}

}  // namespace kq::qb::bubbleshooter::animation
