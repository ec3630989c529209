#pragma once
// Carries a trigger on: an entity with a trigger triggers every entity with a trigger within its
// radius, each whole chain running before the next neighbour is taken. Reports nothing.
//
// Two entities inside each other's radius would trigger each other without end, so within one pass
// a given (triggered entity, source) pair is triggered at most once; acyclic chains are unaffected.
// The record is cleared whenever an entity is triggered without a source, which is how every pass
// starts.
#include <functional>
#include <unordered_set>
#include <utility>

#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IActiveResolution.hpp"
#include "board/resolution/ITriggerInvoker.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::rack::systems {

class TriggerSystem : public BaseResolutionSystem, public IActiveResolution, public ITriggerInvoker {
public:
    using Inject = di::Deps<IGridManager&>;
    explicit TriggerSystem(IGridManager& gridManager) : gridManager_(gridManager) {}

    void Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource) override;
    void SetTriggerEntity(TriggerEntityAction triggerEntity) override { triggerEntity_ = std::move(triggerEntity); }

private:
    using Pair = std::pair<const HexCellEntity*, const HexCellEntity*>;  // (triggered, source)
    struct PairHash {
        std::size_t operator()(const Pair& pair) const {
            const std::size_t first = std::hash<const HexCellEntity*>{}(pair.first);
            return first ^ (std::hash<const HexCellEntity*>{}(pair.second) + 0x9e3779b97f4a7c15ULL + (first << 6) +
                            (first >> 2));
        }
    };

    IGridManager& gridManager_;
    TriggerEntityAction triggerEntity_;
    std::unordered_set<Pair, PairHash> triggeredThisPass_;
};

}  // namespace kq::lib::rack::systems
