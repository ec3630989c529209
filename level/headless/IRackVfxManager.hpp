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
};

}  // namespace kq::qb::bubbleshooter
