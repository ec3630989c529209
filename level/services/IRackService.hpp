#pragma once
// What the launcher needs of the board's facade: run the resolution pass of a shot.
#include "board/entities/HexCellEntity.hpp"

namespace kq::qb::bubbleshooter {

class IRackService {
public:
    virtual ~IRackService() = default;
    // One whole resolution pass started on the entity, with every passive rule, then its announcement.
    virtual void ResolveRack(const lib::rack::HexCellEntityPtr& shotEntity) = 0;
};

}  // namespace kq::qb::bubbleshooter
