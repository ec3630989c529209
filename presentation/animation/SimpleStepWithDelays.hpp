#pragma once
// A step made of per-rule actions between a delay before and a delay after (game time). Init keeps
// the group's reports of the rules the step has an action for, in the group's order; Start runs
// their actions after the pre-delay (within Start when it is 0), then completes after the
// post-delay. Pending delays end with the step, so a level left mid-step calls nothing.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/di/SignalBus.hpp"
#include "platform/tween/Tween.hpp"
#include "presentation/animation/IRackAnimationStep.hpp"

namespace kq::qb::bubbleshooter::animation {

class SimpleStepWithDelays : public IRackAnimationStep {
public:
    using Action = std::function<void(const lib::rack::systems::ResolvedEntities&)>;

    ~SimpleStepWithDelays() override;
    SimpleStepWithDelays(const SimpleStepWithDelays&) = delete;
    SimpleStepWithDelays& operator=(const SimpleStepWithDelays&) = delete;

    bool Init(const RackResolvedSystems& resolvedSystems) override;
    void Start(std::function<void()> onComplete) override;

    float PreDelay() const { return preDelay_; }
    float PostDelay() const { return postDelay_; }

protected:
    SimpleStepWithDelays(di::SignalBus& signalBus, float preDelay, float postDelay);

    template <class Rule>
    void AddAction(Action action) {
        actions_.emplace_back(lib::registry::TypeIdOf<Rule>(), std::move(action));
    }
    // Fires Signal{entity} for each entity, then the sound when one is named.
    template <class Signal, class Rule>
    void AddSignalAction(const char* sound = nullptr) {
        AddAction<Rule>([this, sound](const lib::rack::systems::ResolvedEntities& entities) {
            for (const auto& entity : entities) signalBus_.Fire(Signal{entity});
            if (sound != nullptr) PlaySound(sound);
        });
    }
    void PlaySound(const char* sound);
    // The rule classes kept by the last Init, in the group's order.
    std::vector<lib::registry::TypeId> CollectedRules() const;

    di::SignalBus& signalBus_;
    float preDelay_ = 0.0f;
    float postDelay_ = 0.0f;

private:
    struct Collected {
        std::size_t action = 0;
        lib::rack::systems::ResolvedEntities entities;
    };
    void KillDelays();

    std::vector<std::pair<lib::registry::TypeId, Action>> actions_;
    std::vector<Collected> resolvedSystemsData_;
    std::size_t collected_ = 0;
    ::tween::Tween preDelayCall_;
    ::tween::Tween postDelayCall_;
};

}  // namespace kq::qb::bubbleshooter::animation
