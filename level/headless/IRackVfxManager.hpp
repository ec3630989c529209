#pragma once
// An effect manager of the board animations (escort rows, critter rescues, ...): hears every report
// of the resolution pass, in registration order, through the rack animations manager.
#include "board/resolution/SystemResolvedEvent.hpp"

namespace kq::qb::bubbleshooter {

class IRackVfxManager {
public:
    virtual ~IRackVfxManager() = default;
    virtual void ProcessSystemResolveSignal(lib::registry::TypeId system,
                                            const lib::rack::systems::ResolvedEntities& entities) = 0;
    // Whether the manager still keeps the entity for an effect it plays later (a destroyed escort
    // row falls only when the camera reaches it), so that its view is not yet stale.
    virtual bool HoldsEntity(const lib::rack::HexCellEntityPtr& entity) const {
        (void)entity;
        return false;
    }
};

}  // namespace kq::qb::bubbleshooter
