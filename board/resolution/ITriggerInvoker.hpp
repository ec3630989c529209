#pragma once
// A rule that triggers further entities: the manager hands it its own TriggerEntity when it wires it.
#include <functional>

#include "board/entities/HexCellEntity.hpp"

namespace kq::lib::rack::systems {

using TriggerEntityAction = std::function<void(const HexCellEntityPtr& triggeredEntity,
                                               const HexCellEntityPtr& triggerSource)>;

class ITriggerInvoker {
public:
    virtual ~ITriggerInvoker() = default;
    // Write-only: the operation that runs every active rule on (triggered entity, source).
    virtual void SetTriggerEntity(TriggerEntityAction triggerEntity) = 0;
};

}  // namespace kq::lib::rack::systems
