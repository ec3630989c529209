#pragma once
// Helpers over board entities.
#include "board/entities/HexCellEntity.hpp"

namespace kq::lib::rack {

class HexCellEntityUtils {
public:
    // Adds to self, in source's order, each component of source whose exact class self lacks; tags are
    // skipped when excludeTagComponents is set. The component objects are shared, not copied, and a
    // component self already has is never replaced.
    static void CopyComponents(HexCellEntity& self, const HexCellEntity& source, bool excludeTagComponents);
};

}  // namespace kq::lib::rack
