#pragma once
// What the rack needs of the effect pools: building the pools of one level from the tag classes of
// the entities on the board when the rack is created.
#include <typeindex>
#include <unordered_set>

namespace kq::qb::bubbleshooter {

class IVfxPoolsCreator {
public:
    virtual ~IVfxPoolsCreator() = default;
    virtual void CreatePools(const std::unordered_set<std::type_index>& usedEntityTags) = 0;
};

}  // namespace kq::qb::bubbleshooter
