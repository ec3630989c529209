#pragma once
// A rule called for every entity triggered in a pass. The source is null for the entity that starts
// the pass (the shot bubble, or the bubble a power-up hit) and the triggering entity for chained
// triggers.
#include "board/resolution/IResolutionSystem.hpp"

namespace kq::lib::rack::systems {

class IActiveResolution : public virtual IResolutionSystem {
public:
    virtual void Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource) = 0;
};

}  // namespace kq::lib::rack::systems
