#pragma once
// One aiming sample: where the launcher shoots from, in which direction, which entity, and the offset
// between the board's colliders and the grid's cells (zero unless the colliders are a shifted copy).
#include "board/entities/HexCellEntity.hpp"
#include "platform/engine/Math.hpp"

namespace kq::lib::bubbleshooter {

class AimModel {
public:
    AimModel(engine::Vector3 shootingPoint, engine::Vector3 direction, rack::HexCellEntityPtr entity)
        : AimModel(shootingPoint, direction, std::move(entity), engine::Vector3{}) {}
    AimModel(engine::Vector3 shootingPoint, engine::Vector3 direction, rack::HexCellEntityPtr entity,
             engine::Vector3 rackShift)
        : shootingPoint_(shootingPoint), direction_(direction), entity_(std::move(entity)), rackShift_(rackShift) {}

    // The launch point, world units.
    engine::Vector3 ShootingPoint() const { return shootingPoint_; }
    // The aim direction, unit length.
    engine::Vector3 Direction() const { return direction_; }
    // The entity to be shot (the launcher's primary entity), or null.
    const rack::HexCellEntityPtr& Entity() const { return entity_; }
    // Where the colliders stand relative to the grid's cells.
    engine::Vector3 RackShift() const { return rackShift_; }

private:
    engine::Vector3 shootingPoint_;
    engine::Vector3 direction_;
    rack::HexCellEntityPtr entity_;
    engine::Vector3 rackShift_;
};

}  // namespace kq::lib::bubbleshooter
