#pragma once
// Drops given entities on request (a game mode clearing the board when it is won): marks them
// resolved and reports them, so the next pass's drop scan runs the drop check on that report.
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IDropInvoker.hpp"

namespace kq::lib::rack::systems {

class ManualDropSystem : public BaseResolutionSystem, public IDropInvoker {
public:
    // Nothing for an empty list; otherwise each entity is marked (one already marked keeps its mark)
    // and the whole list is reported in the given order.
    void DropEntities(const ResolvedEntities& entities);
};

}  // namespace kq::lib::rack::systems
