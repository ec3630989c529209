#pragma once
// One step of a board animation group, and the reports a group hands its steps: rule classes in the
// order of their first report, each with its entities in report order.
#include <cstddef>
#include <functional>
#include <vector>

#include "board/resolution/SystemResolvedEvent.hpp"
#include "foundation/registry/ClassRegistry.hpp"

namespace kq::qb::bubbleshooter::animation {

// The reports of one group. Clearing keeps the storage of every list, so a reused group collects
// the next shot's reports without allocating once it has seen as many rules and entities.
class RackResolvedSystems {
public:
    struct Entry {
        lib::registry::TypeId Type = lib::registry::TypeIdOf<void>();
        lib::rack::systems::ResolvedEntities Entities;
    };

    // Appends to the list of `type`, or starts a new list (a copy of the entities) at the end.
    void Add(lib::registry::TypeId type, const lib::rack::systems::ResolvedEntities& entities);
    // The list of `type`, or null when no report of it was collected.
    const lib::rack::systems::ResolvedEntities* Find(lib::registry::TypeId type) const;
    void Clear();

    std::size_t Size() const { return used_; }
    bool Empty() const { return used_ == 0; }
    const Entry* begin() const { return entries_.data(); }
    const Entry* end() const { return entries_.data() + used_; }

private:
    std::vector<Entry> entries_;
    std::size_t used_ = 0;
};

class IRackAnimationStep {
public:
    virtual ~IRackAnimationStep() = default;
    // Looks at the group's reports and keeps what the step plays; false skips the step.
    virtual bool Init(const RackResolvedSystems& resolvedSystems) = 0;
    // Plays the step; onComplete is called exactly once when it is done, within this call or later.
    virtual void Start(std::function<void()> onComplete) = 0;
};

}  // namespace kq::qb::bubbleshooter::animation
