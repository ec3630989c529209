#pragma once
// The reports of one shot (everything the board reported between two playbacks) and the steps that
// play them. A group owns its step objects, made once, and reuses them every time it is played;
// groups come from a pool (five made at once, one more whenever all are out) and go back when their
// playback ends, keeping their reports until the next spawn clears them.
//
// Playing runs the steps one after another in the configured order: a step that declines in Init
// is skipped within the same call, and a step that completes inside its Start lets the next one
// run within the same call. With logging on, the group logs its start (with each rule's entity
// count), each step it starts and its end. A group without steps finishes at once.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/di/MemoryPool.hpp"
#include "presentation/animation/IRackAnimationStep.hpp"

namespace kq::qb::bubbleshooter::animation {

class RackAnimationGroup {
public:
    class Pool;
    class Factory;

    RackAnimationGroup() = default;
    RackAnimationGroup(const RackAnimationGroup&) = delete;
    RackAnimationGroup& operator=(const RackAnimationGroup&) = delete;

    // Gives the group its steps (once, by the maker of the pool's groups) and its class registry for
    // the names in the log.
    void Setup(std::vector<std::unique_ptr<IRackAnimationStep>> steps, const lib::registry::ClassRegistry* registry);
    void SetLoggingEnabled(bool enabled) { loggingEnabled_ = enabled; }
    bool LoggingEnabled() const { return loggingEnabled_; }

    void AddResolutionData(lib::registry::TypeId resolver, const lib::rack::systems::ResolvedEntities& entities);
    const RackResolvedSystems& ResolvedSystems() const { return resolvedSystems_; }
    const std::vector<std::unique_ptr<IRackAnimationStep>>& Steps() const { return steps_; }

    // Plays the steps; onComplete is called once when the last has finished.
    void Start(std::function<void()> onComplete);
    bool IsPlaying() const { return playing_; }

    // Returns the group to the pool that spawned it.
    void Dispose();

    void OnSpawned(Pool& pool);
    void OnDespawned();

private:
    // What a step's completion names: its group and its place in the order. Made once in Setup,
    // so the completion handed to a step captures one pointer and a playback allocates nothing.
    struct StepSlot {
        RackAnimationGroup* group = nullptr;
        std::size_t index = 0;
    };
    void ExecuteStep();
    void OnStepCompleted(std::size_t startedAt);
    void StepFinished();
    std::string NameOf(lib::registry::TypeId type) const;
    // Writes a step line to the view trace when one is recording (the name is looked up only then).
    void TraceStep(std::size_t index, std::string_view event) const;

    std::size_t currentStep_ = 0;
    Pool* pool_ = nullptr;
    RackResolvedSystems resolvedSystems_;
    std::vector<std::unique_ptr<IRackAnimationStep>> steps_;
    std::vector<StepSlot> stepSlots_;
    std::function<void()> onComplete_;
    bool loggingEnabled_ = false;
    bool playing_ = false;
    const lib::registry::ClassRegistry* registry_ = nullptr;
};

class RackAnimationGroup::Pool final : public di::MemoryPool<RackAnimationGroup> {
public:
    using MemoryPool::MemoryPool;

protected:
    void OnSpawned(RackAnimationGroup& group) override { group.OnSpawned(*this); }
    void OnDespawned(RackAnimationGroup& group) override { group.OnDespawned(); }
};

// Create takes a group from the pool; Release (or the group's Dispose) gives it back.
class RackAnimationGroup::Factory final : public di::PoolFactory<RackAnimationGroup, RackAnimationGroup::Pool> {
public:
    using PoolFactory::PoolFactory;
};

}  // namespace kq::qb::bubbleshooter::animation
