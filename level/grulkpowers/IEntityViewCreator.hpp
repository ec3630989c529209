#pragma once
// What the level needs of the board's views when it places a new bubble: a view for the entity.
// The rack view manager serves it.
#include "board/entities/HexCellEntity.hpp"

namespace kq::qb::bubbleshooter::grulkpowers {

class IEntityViewCreator {
public:
    virtual ~IEntityViewCreator() = default;
    virtual void CreateEntityView(const lib::rack::HexCellEntityPtr& entity) = 0;
};

}  // namespace kq::qb::bubbleshooter::grulkpowers
