#pragma once
// The broad phase: a uniform grid of square cells listing the entries whose bounds touch them.
// A sweep walks the cells along a path in order, so a cast can stop at the first cell that
// starts beyond its best hit. Entries too large for the grid, or far outside it, are listed
// once and offered to every query.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/physics2d/Shape.hpp"

namespace physics2d {

// Receives the entries a grid query finds; an entry listed in several cells is offered once per cell.
class ICellVisitor {
public:
    virtual ~ICellVisitor() = default;
    virtual void Visit(uint32_t entry) = 0;
    // Asked before a sweep moves on to a cell that the path enters at distance; false stops it.
    virtual bool Continue(double distance) = 0;
};

class CellGrid {
public:
    explicit CellGrid(float cellSize);

    float CellSize() const { return cellSize_; }
    // Lists entry (a small dense number) under the cells that bounds touch.
    void Insert(uint32_t entry, const Aabb& bounds);
    void Update(uint32_t entry, const Aabb& bounds);
    void Remove(uint32_t entry);

    // Offers every entry that a circle of radius moving from origin along the unit direction for
    // up to maxDistance may touch, cell by cell along the path.
    void Sweep(engine::Vector2 origin, engine::Vector2 direction, float radius, float maxDistance,
               ICellVisitor& visitor) const;
    // Offers every entry whose cells touch the region.
    void Query(const Aabb& region, ICellVisitor& visitor) const;

private:
    struct CellRange {
        int x0 = 0;
        int y0 = 0;
        int x1 = -1;
        int y1 = -1;
    };
    struct Placement {
        CellRange range;
        bool listed = false;
        bool everywhere = false;
    };

    // The cells a region touches; false when it is not finite or too far out.
    bool CellsUnder(const Aabb& region, CellRange& range) const;
    // As CellsUnder, and false too when the entry would span too many cells.
    bool RangeOf(const Aabb& bounds, CellRange& range) const;
    bool Covers(const CellRange& range) const;
    bool GrowToCover(const CellRange& range);
    void AddToCells(uint32_t entry, const CellRange& range);
    void RemoveFromCells(uint32_t entry, const CellRange& range);
    void VisitBlock(int x0, int y0, int x1, int y1, ICellVisitor& visitor) const;
    std::vector<uint32_t>& Cell(int x, int y) { return cells_[static_cast<size_t>((y - originY_) * width_ + (x - originX_))]; }
    const std::vector<uint32_t>& Cell(int x, int y) const {
        return cells_[static_cast<size_t>((y - originY_) * width_ + (x - originX_))];
    }

    float cellSize_;
    std::vector<Placement> placements_;
    std::vector<uint32_t> everywhere_;
    std::vector<std::vector<uint32_t>> cells_;
    int originX_ = 0;
    int originY_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace physics2d
