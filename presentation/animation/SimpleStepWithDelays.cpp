/*
 * Copies the matching reports of a group into reusable slots, then plays them between two chained
 * delays. A slot holds the index of its action and its own copy of the entities, so the group's
 * reports are not needed once Init returns. Init has to come before Start, which runs whatever
 * slots are filled when the first delay ends.
 */
#include "presentation/animation/SimpleStepWithDelays.hpp"

#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/tween/TweenUtils.hpp"

namespace kq::qb::bubbleshooter::animation {

SimpleStepWithDelays::SimpleStepWithDelays(di::SignalBus& signalBus, float preDelay, float postDelay)
    : signalBus_(signalBus), preDelay_(preDelay), postDelay_(postDelay) {}

SimpleStepWithDelays::~SimpleStepWithDelays() { KillDelays(); }

void SimpleStepWithDelays::KillDelays() {
    if (preDelayCall_.IsActive()) preDelayCall_.Kill();
    if (postDelayCall_.IsActive()) postDelayCall_.Kill();
}

bool SimpleStepWithDelays::Init(const RackResolvedSystems& resolvedSystems) {
    collected_ = 0;
    for (const auto& report : resolvedSystems) {
        // The first action added for a rule wins; a second one for the same rule would not be
        // reached.
        for (std::size_t a = 0; a < actions_.size(); ++a) {
            if (actions_[a].first != report.Type) continue;
            if (collected_ == resolvedSystemsData_.size()) resolvedSystemsData_.emplace_back();
            Collected& kept = resolvedSystemsData_[collected_++];
            kept.action = a;
            kept.entities.assign(report.Entities.begin(), report.Entities.end());
            break;
        }
    }
    // Slots left from a larger group let go of their entities: with three slots and one report
    // kept now, the last two are emptied.
    for (std::size_t i = collected_; i < resolvedSystemsData_.size(); ++i) resolvedSystemsData_[i].entities.clear();
    // False tells the caller that no report matched an action of this step.
    return collected_ > 0;
}

std::vector<lib::registry::TypeId> SimpleStepWithDelays::CollectedRules() const {
    std::vector<lib::registry::TypeId> rules;
    for (std::size_t i = 0; i < collected_; ++i) rules.push_back(actions_[resolvedSystemsData_[i].action].first);
    return rules;
}

void SimpleStepWithDelays::PlaySound(const char* sound) { signalBus_.Fire(lib::audio::PlayAudioEventSignal(sound, 1.0f, false)); }

void SimpleStepWithDelays::Start(std::function<void()> onComplete) {
    // Starting again cancels delays still pending, and the earlier onComplete with them.
    KillDelays();
    preDelayCall_ = lib::tween::TweenUtils::DelayedExecute(preDelay_, [this, onComplete = std::move(onComplete)] {
        for (std::size_t i = 0; i < collected_; ++i) {
            const Collected& kept = resolvedSystemsData_[i];
            actions_[kept.action].second(kept.entities);
        }
        // The second delay starts once the actions have returned, so their running time is not
        // part of it.
        postDelayCall_ = lib::tween::TweenUtils::DelayedExecute(postDelay_, [onComplete] {
            if (onComplete) onComplete();
        });
    });
}

}  // namespace kq::qb::bubbleshooter::animation
