/*
 * Keeps entries in the lists of a growing rectangle of cells, with a separate list for those that
 * get no cell range, and finds them again by region or along a path. Each entry's placement
 * records the cells it was put in, so removing and regrowing work from that record and need no
 * bounds. Queries offer the separate list first, then the cells, and leave exact shape tests and
 * repeated offers to the visitor.
 */
#include "platform/physics2d/CellGrid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace physics2d {
namespace {

// An entry spanning more cells than this is offered to every query instead (long walls).
constexpr int64_t kMaxCellsPerEntry = 1024;
// The grid never grows past this many cells; entries that would need more are offered to every query.
constexpr int64_t kMaxCells = int64_t{1} << 18;
// Cell coordinates stay far inside int range.
constexpr double kMaxCellCoordinate = double{1 << 28};

// Cell index of a coordinate, or false when it is not finite or too far out.
bool CellCoordinate(double value, double cellSize, int& cell) {
    // Floor, not truncation, keeps cells equally wide across zero: with size 1, -0.5 falls in cell
    // -1, not 0.
    const double c = std::floor(value / cellSize);
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    // The cast below is then within int range.
    if (!(c > -kMaxCellCoordinate && c < kMaxCellCoordinate)) {
        return false;
    }
    cell = static_cast<int>(c);
    return true;
}

}  // namespace

CellGrid::CellGrid(float cellSize) : cellSize_(cellSize) {
    // The negated comparison also catches NaN. Every coordinate is divided by this size.
    if (!(cellSize > 0.0f) || !std::isfinite(cellSize)) {
        throw std::invalid_argument("physics2d: the cell size must be positive and finite");
    }
}

bool CellGrid::CellsUnder(const Aabb& region, CellRange& range) const {
    return CellCoordinate(region.min.x, cellSize_, range.x0) && CellCoordinate(region.min.y, cellSize_, range.y0) &&
           CellCoordinate(region.max.x, cellSize_, range.x1) && CellCoordinate(region.max.y, cellSize_, range.y1);
}

bool CellGrid::RangeOf(const Aabb& bounds, CellRange& range) const {
    if (!CellsUnder(bounds, range)) {
        return false;
    }
    // Both ends are inclusive, hence the + 1: x 0..3 and y 0..1 make 4 * 2 = 8 cells. The 64-bit
    // product cannot overflow within the coordinate limit.
    const int64_t cells = (int64_t{range.x1} - range.x0 + 1) * (int64_t{range.y1} - range.y0 + 1);
    return cells > 0 && cells <= kMaxCellsPerEntry;
}

bool CellGrid::Covers(const CellRange& range) const {
    return width_ > 0 && range.x0 >= originX_ && range.y0 >= originY_ && range.x1 < originX_ + width_ &&
           range.y1 < originY_ + height_;
}

bool CellGrid::GrowToCover(const CellRange& range) {
    CellRange wanted = range;
    // The new rectangle includes the old one, so ranges already placed still fit when they are
    // relisted.
    if (width_ > 0) {
        wanted.x0 = std::min(wanted.x0, originX_);
        wanted.y0 = std::min(wanted.y0, originY_);
        wanted.x1 = std::max(wanted.x1, originX_ + width_ - 1);
        wanted.y1 = std::max(wanted.y1, originY_ + height_ - 1);
    }
    // Room to spare on every side, so a world filled piece by piece regrows only a few times.
    const int padX = (wanted.x1 - wanted.x0) / 4 + 2;
    // For 0..7 on both axes the padding is 7 / 4 + 2 = 3, giving -3..10, or 14 * 14 = 196 cells.
    const int padY = (wanted.y1 - wanted.y0) / 4 + 2;
    CellRange padded{wanted.x0 - padX, wanted.y0 - padY, wanted.x1 + padX, wanted.y1 + padY};
    const auto cellCount = [](const CellRange& r) { return (int64_t{r.x1} - r.x0 + 1) * (int64_t{r.y1} - r.y0 + 1); };
    // If the padded grid is too large, the bare rectangle is tried. Failure returns before any
    // member changes, leaving the current grid intact.
    if (cellCount(padded) > kMaxCells) {
        padded = wanted;
        if (cellCount(padded) > kMaxCells) {
            return false;
        }
    }
    originX_ = padded.x0;
    originY_ = padded.y0;
    width_ = padded.x1 - padded.x0 + 1;
    height_ = padded.y1 - padded.y0 + 1;
    // A cell's index depends on the origin and width, so the old lists cannot be kept; they are
    // emptied and refilled from the placements.
    cells_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), {});
    for (uint32_t entry = 0; entry < placements_.size(); ++entry) {
        const Placement& placement = placements_[entry];
        if (placement.listed && !placement.everywhere) {
            AddToCells(entry, placement.range);
        }
    }
    return true;
}

void CellGrid::AddToCells(uint32_t entry, const CellRange& range) {
    for (int y = range.y0; y <= range.y1; ++y) {
        for (int x = range.x0; x <= range.x1; ++x) {
            Cell(x, y).push_back(entry);
        }
    }
}

void CellGrid::RemoveFromCells(uint32_t entry, const CellRange& range) {
    for (int y = range.y0; y <= range.y1; ++y) {
        for (int x = range.x0; x <= range.x1; ++x) {
            std::vector<uint32_t>& cell = Cell(x, y);
            // The last element fills the gap, which avoids shifting the list but does not preserve
            // its order.
            const auto it = std::find(cell.begin(), cell.end(), entry);
            if (it != cell.end()) {
                *it = cell.back();
                cell.pop_back();
            }
        }
    }
}

void CellGrid::Insert(uint32_t entry, const Aabb& bounds) {
    if (entry >= placements_.size()) {
        placements_.resize(entry + 1);
    }
    // Inserting a listed entry again moves it: its old listing goes first, so it never stays in
    // two places.
    Remove(entry);
    Placement placement;
    placement.listed = true;
    // The entry's stored placement is still unlisted here, so a regrow skips it and AddToCells
    // lists it once. Storing the new placement before this step would list it twice.
    if (RangeOf(bounds, placement.range) && (Covers(placement.range) || GrowToCover(placement.range))) {
        AddToCells(entry, placement.range);
    } else {
        placement.everywhere = true;
        everywhere_.push_back(entry);
    }
    placements_[entry] = placement;
}

void CellGrid::Update(uint32_t entry, const Aabb& bounds) {
    if (entry < placements_.size() && placements_[entry].listed && !placements_[entry].everywhere) {
        CellRange range;
        if (RangeOf(bounds, range) && Covers(range)) {
            // This refers to the stored range, so the old cells must be cleared before that range
            // is overwritten below.
            const CellRange& old = placements_[entry].range;
            if (old.x0 == range.x0 && old.y0 == range.y0 && old.x1 == range.x1 && old.y1 == range.y1) {
                return;  // moved within the same cells
            }
            RemoveFromCells(entry, old);
            AddToCells(entry, range);
            placements_[entry].range = range;
            return;
        }
    }
    // Reached for new entries, for ranges the grid does not cover, and for entries in the separate
    // list, which can thus return to the cells once their bounds fit.
    Insert(entry, bounds);
}

void CellGrid::Remove(uint32_t entry) {
    if (entry >= placements_.size() || !placements_[entry].listed) {
        return;
    }
    Placement& placement = placements_[entry];
    if (placement.everywhere) {
        everywhere_.erase(std::find(everywhere_.begin(), everywhere_.end(), entry));
    } else {
        RemoveFromCells(entry, placement.range);
    }
    // The slot stays, since entry numbers index the vector, but it is unlisted, so a second Remove
    // does nothing.
    placement = Placement{};
}

void CellGrid::VisitBlock(int x0, int y0, int x1, int y1, ICellVisitor& visitor) const {
    // Callers may pass blocks partly or wholly outside the grid; a block wholly outside leaves an
    // empty loop. The visitor must not change the grid, because the live cell lists are being
    // iterated.
    x0 = std::max(x0, originX_);
    y0 = std::max(y0, originY_);
    x1 = std::min(x1, originX_ + width_ - 1);
    y1 = std::min(y1, originY_ + height_ - 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            for (const uint32_t entry : Cell(x, y)) {
                visitor.Visit(entry);
            }
        }
    }
}

void CellGrid::Query(const Aabb& region, ICellVisitor& visitor) const {
    for (const uint32_t entry : everywhere_) {
        visitor.Visit(entry);
    }
    CellRange range;
    if (width_ == 0) {
        return;
    }
    // A region without usable cell coordinates, such as an infinite one, gets the whole grid, so
    // nothing is missed.
    if (!CellsUnder(region, range)) {
        VisitBlock(originX_, originY_, originX_ + width_ - 1, originY_ + height_ - 1, visitor);
        return;
    }
    // One cell of slack on each side absorbs rounding at cell borders.
    VisitBlock(range.x0 - 1, range.y0 - 1, range.x1 + 1, range.y1 + 1, visitor);
}

// Walks the cells under the path's centre line in order (a DDA); at each it offers every cell within
// `reach` cells, which holds anything a circle centred in that cell could touch.
void CellGrid::Sweep(engine::Vector2 origin, engine::Vector2 direction, float radius, float maxDistance,
                     ICellVisitor& visitor) const {
    for (const uint32_t entry : everywhere_) {
        visitor.Visit(entry);
    }
    if (width_ == 0) {
        return;
    }
    const double size = cellSize_;
    // A hundredth of a cell beyond the radius covers rounding at cell borders.
    const int reach = static_cast<int>(std::floor(double{radius} / size + 0.01)) + 1;
    // The walk area is wider than the grid by `reach`, because a circle centred outside can still
    // touch entries inside. With radius 0.5 and cell size 1, `reach` is 1.
    const int minX = originX_ - reach;
    const int minY = originY_ - reach;
    const int maxX = originX_ + width_ - 1 + reach;
    const int maxY = originY_ + height_ - 1 + reach;

    // Clip the path to the cells that can matter, so an endless cast ends.
    const double o[2] = {origin.x, origin.y};
    const double d[2] = {direction.x, direction.y};
    const double lo[2] = {minX * size, minY * size};
    const double hi[2] = {(maxX + 1) * size, (maxY + 1) * size};
    double t0 = 0.0;
    double t1 = maxDistance;
    for (int i = 0; i < 2; ++i) {
        // A path parallel to this axis never crosses its borders: it is either outside for its
        // whole length or not limited by them.
        if (d[i] == 0.0) {
            if (o[i] < lo[i] || o[i] > hi[i]) {
                return;
            }
            continue;
        }
        // Distances at which the path crosses the two borders, swapped when it runs backwards.
        // From -5 in direction 1 with borders -2 and 12 they are 3 and 17, so the walk starts at
        // 3.
        double a = (lo[i] - o[i]) / d[i];
        double b = (hi[i] - o[i]) / d[i];
        if (a > b) {
            std::swap(a, b);
        }
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    // Ends a path that misses the area, or whose maximum distance is negative or NaN.
    if (!(t0 <= t1)) {
        return;
    }

    int cell[2];
    int step[2];
    double next[2];
    double delta[2];
    const int minCell[2] = {minX, minY};
    const int maxCell[2] = {maxX, maxY};
    for (int i = 0; i < 2; ++i) {
        // A start exactly on the upper border would floor to one cell past the end; the clamp
        // brings it back.
        cell[i] = std::clamp(static_cast<int>(std::floor((o[i] + d[i] * t0) / size)), minCell[i], maxCell[i]);
        step[i] = d[i] > 0.0 ? 1 : (d[i] < 0.0 ? -1 : 0);
        if (step[i] == 0) {
            next[i] = std::numeric_limits<double>::infinity();
            delta[i] = 0.0;
        } else {
            // Moving up, the next border is the cell's far edge; moving down, its near one. From
            // 0.5 in direction 1 with size 1, `next` is 0.5 and `delta` 1.
            const double border = (step[i] > 0 ? cell[i] + 1 : cell[i]) * size;
            next[i] = (border - o[i]) / d[i];
            delta[i] = size / std::abs(d[i]);
        }
    }
    while (true) {
        VisitBlock(cell[0] - reach, cell[1] - reach, cell[0] + reach, cell[1] + reach, visitor);
        // Crosses the nearer border first; a tie steps in y, and x follows on the next round.
        // Neighbouring blocks overlap, so entries are offered repeatedly.
        const int axis = next[0] < next[1] ? 0 : 1;
        if (next[axis] > t1 || !visitor.Continue(next[axis])) {
            return;
        }
        cell[axis] += step[axis];
        next[axis] += delta[axis];
        if (cell[axis] < minCell[axis] || cell[axis] > maxCell[axis]) {
            return;
        }
    }
}

}  // namespace physics2d
