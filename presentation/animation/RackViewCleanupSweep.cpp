/*
 * Collects what the rules report during a shot and, a while after the playback, kills the views of
 * removed bubbles that nothing else dealt with. Reports build up in reported_ and view signals in
 * handled_; when the playback finishes, both move into a Pending with its own delayed sweep.
 * Several sweeps can therefore wait side by side while the next shot already collects into the
 * emptied members.
 */
#include "presentation/animation/RackViewCleanupSweep.hpp"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "board/systems/EntityCleanupSystem.hpp"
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
    // The delayed calls capture this object and an iterator into pending_, so they must end before
    // either is gone.
    for (auto& pending : pending_) {
        if (pending.sweep.IsActive()) pending.sweep.Kill();
    }
    animations_.RackAnimationFinished().Remove(this);
    if (!signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<vs::EntityViewKillSignal>(this);
        signalBus_.TryUnsubscribe<vs::EntityViewDropSignal>(this);
        signalBus_.TryUnsubscribe<vs::EntityViewDamageSignal>(this);
    }
}

// A signal counts for the shot now collecting and for each sweep still waiting, because a late
// effect may deal with a view after its playback has ended.
void RackViewCleanupSweep::OnViewHandled(const lib::rack::HexCellEntityPtr& entity) {
    handled_.insert(entity.get());
    for (auto& pending : pending_) pending.handled.insert(entity.get());
}

void RackViewCleanupSweep::ProcessSystemResolveSignal(lib::registry::TypeId resolvedSystem,
                                                      const lib::rack::systems::ResolvedEntities& entities) {
    const bool cleanup = resolvedSystem == lib::registry::TypeIdOf<EntityCleanupSystem>();
    for (const auto& entity : entities) {
        if (!entity) continue;
        Reported& reported = reported_[entity.get()];
        reported.entity = entity;
        // The cleanup report marks the entity but is not listed as a rule, so the logged error
        // names only the others. Reports from A, B, A and then the cleanup leave the rules A, B
        // and cleanedUp set.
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
    // A moved-from set has no guaranteed content, so it is cleared before the next shot adds its
    // marks.
    Marks handled = std::move(handled_);
    handled_.clear();
    // With nothing cleaned up there is nothing to sweep, and this playback's marks are dropped.
    if (cleanedUp.empty()) return;
    Pending& pending = pending_.emplace_back();
    pending.cleanedUp = std::move(cleanedUp);
    pending.handled = std::move(handled);
    // A list iterator stays valid while other entries are added or erased, so each delayed call
    // can sweep and then erase its own entry, whatever the order in which playbacks come and go.
    const auto at = std::prev(pending_.end());
    pending.sweep = lib::tween::TweenUtils::DelayedExecute(SweepDelay, [this, at] {
        Sweep(*at);
        pending_.erase(at);
    });
}

void RackViewCleanupSweep::Sweep(Pending& pending) {
    for (const Reported& reported : pending.cleanedUp) {
        // Skips a bubble whose view was signalled in the meantime or is no longer registered; what
        // remains is a view that nobody took care of.
        if (pending.handled.contains(reported.entity.get()) || views_.GetView(reported.entity) == nullptr) continue;
        if (animations_.HeldByAnEffectManager(reported.entity)) continue;
        std::string rules;
        for (const auto rule : reported.rules) {
            // A rule class missing from the registry is named by its raw type name instead.
            const auto* entry = registry_.Find(rule);
            rules += (rules.empty() ? "" : ", ") + (entry ? entry->ShortName : std::string(rule.name()));
        }
        engine::Log::Error("A removed bubble's view was still shown a second after its replay, killed now; reported by: " +
                           (rules.empty() ? std::string("no rule") : rules));
        signalBus_.Fire(vs::EntityViewKillSignal{reported.entity});
    }
}

}  // namespace kq::qb::bubbleshooter::animation
