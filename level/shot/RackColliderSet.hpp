#pragma once
// The board's colliders for the shot casts, kept from the grid model: one circle of BubbleRadius on
// the entities' layer at each occupied cell, and the three border boxes on the border layer (the
// ceiling half a cell above row 0 and the two side walls touching the outer edges of the first and
// last column). Before a cast, Synchronise brings the set up to date when the grid, the rack anchor
// or the offset changed, so entities spawned or converted between passes are seen.
//
// The set can be shifted by a world offset, so a second copy of the board (the simulated player's)
// can stand beside the first one in the same or its own physics world.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/grid/HexGridModel.hpp"
#include "board/grid/IGridManager.hpp"
#include "platform/engine/Math.hpp"
#include "platform/physics2d/World.hpp"

namespace kq::lib::bubbleshooter {

class RackColliderSet {
public:
    // Which of the set's objects a collider belongs to.
    struct ObjectInfo {
        // "Entity_{column}_{row}" for a board entity, the border's name, or the name given to AddObject.
        std::string Name;
        // World position of the object (a circle's or box's centre).
        engine::Vector3 Position;
        // The cell of a board entity's collider.
        std::optional<engine::Vector2Int> Cell;
    };

    static constexpr const char* kColliderTop = "ColliderTop";
    static constexpr const char* kColliderLeft = "ColliderLeft";
    static constexpr const char* kColliderRight = "ColliderRight";

    // Reads the configuration once. The grid must outlive the set. offset moves every collider.
    RackColliderSet(const qb::bubbleshooter::BubbleShooterConfiguration& configuration,
                    const rack::IGridManager& grid, engine::Vector3 offset = {});
    ~RackColliderSet();
    RackColliderSet(const RackColliderSet&) = delete;
    RackColliderSet& operator=(const RackColliderSet&) = delete;

    // Rebuilds what changed since the last call: nothing when the grid's change count, the rack anchor
    // and the offset are as they were. Allocates nothing once the board has been seen at its size.
    void Synchronise();
    // Builds the set once from a model, with circles only for the entities of rows firstRow to
    // lastRow (clamped to the model), and keeps it so: later Synchronise calls leave this snapshot
    // alone until the next Build. For a copy of the board that shots are cast against while the
    // real board stays untouched.
    void Build(const rack::HexGridModel& model, int firstRow, int lastRow);
    // Moves the whole set; applied at the next Synchronise.
    void SetOffset(engine::Vector3 offset) { offset_ = offset; }
    engine::Vector3 Offset() const { return offset_; }

    // Adds a named box or circle on any layer that is not part of the board (a scene object the
    // casts may meet). Stays until the set is destroyed.
    physics2d::ColliderId AddObject(const std::string& name, const physics2d::Shape& shape, int layer);

    const physics2d::World& World() const { return world_; }
    // The hit World().CircleCast gives for a cast without a length limit, found the board's way: the
    // borders and named objects are cast against one by one, the board's circles only in the rows the
    // path crosses before its nearest border or object hit. When two hits lie within a rounding
    // margin of each other (where the world breaks the tie by the order of additions) or the path
    // meets no border, the world's own cast answers.
    std::optional<physics2d::CircleCastHit> CircleCast(engine::Vector2 origin, float radius, engine::Vector2 direction,
                                                       std::uint32_t layerMask) const;
    // The object a collider of this set belongs to, or none for a collider the set does not know.
    std::optional<ObjectInfo> Describe(physics2d::ColliderId collider) const;
    // The border collider of that name ("ColliderTop", ...), for checks.
    std::optional<physics2d::ColliderId> Border(const std::string& name) const;

private:
    // Owners of the set's colliders: a cell is column + row * kRowStride + 1, a border or named
    // object kNamedOwner + its index.
    static constexpr physics2d::Owner kRowStride = 1u << 16;
    static constexpr physics2d::Owner kNamedOwner = physics2d::Owner{1} << 40;

    using RowReader = std::function<std::span<const rack::HexCellEntityPtr>(int row)>;

    void SynchroniseBorders(int columns);
    // Resizes the cell table to the board's size when it changed.
    void Resize(int columns, int rows);
    // A circle for every entity of rows firstRow..lastRow, none elsewhere.
    void SynchroniseCells(const RowReader& rowCells, int firstRow, int lastRow);
    void PlaceNamed(std::size_t index, const physics2d::Shape& shape, int layer);

    qb::bubbleshooter::BubbleShooterConfiguration configuration_;
    const rack::IGridManager& grid_;
    engine::Vector3 offset_;
    physics2d::World world_;

    struct Named {
        std::string name;
        physics2d::ColliderId id;
    };
    std::vector<Named> named_;  // the three borders first, then AddObject's objects
    std::vector<physics2d::ColliderId> cells_;  // per cell, row-major with the grid's column count; default when empty
    int columns_ = 0;
    int rows_ = 0;

    bool synchronised_ = false;
    bool built_ = false;  // a Build snapshot that Synchronise keeps
    std::uint64_t gridChangeCount_ = 0;
    engine::Vector3 rackPosition_;
    engine::Vector3 syncedOffset_;
};

}  // namespace kq::lib::bubbleshooter
