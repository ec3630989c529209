/*
 * Keeps a 2D collision world in step with the hexagonal board and sweeps circles through it. The
 * world holds three border boxes, a circle per occupied cell and extra named objects. It is filled
 * either from the live grid by Synchronise, which returns early while nothing it tracks has
 * changed, or from a model by Build, after which Synchronise leaves it alone. CircleCast does not
 * refresh anything, so one of the two has to run before it. The owner number given to each
 * collider is what Describe turns back into a name or a cell.
 */
#include "level/shot/RackColliderSet.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "board/RackAnchors.hpp"
#include "platform/physics2d/ShapeCast.hpp"

namespace kq::lib::bubbleshooter {

namespace {

// Fixed slots of the borders in named_. The loops from kTop to kRight rely on these being
// consecutive, and SynchroniseBorders reads the result of RackAnchors::Borders in the same order.
constexpr std::size_t kTop = 0;
constexpr std::size_t kLeft = 1;
constexpr std::size_t kRight = 2;

engine::Vector2 Flat(engine::Vector3 v) { return {v.x, v.y}; }

}  // namespace

RackColliderSet::RackColliderSet(const qb::bubbleshooter::BubbleShooterConfiguration& configuration,
                                 const rack::IGridManager& grid, engine::Vector3 offset)
    : configuration_(configuration),
      grid_(grid),
      offset_(offset),
      world_(std::max(configuration.HexCellSize().x, 0.01f)) {
    // The slots are reserved before any collider exists, so objects from AddObject start at index
    // 3 and the border indices stay fixed.
    named_.push_back({kColliderTop, {}});
    named_.push_back({kColliderLeft, {}});
    named_.push_back({kColliderRight, {}});
}

RackColliderSet::~RackColliderSet() = default;

physics2d::ColliderId RackColliderSet::AddObject(const std::string& name, const physics2d::Shape& shape, int layer) {
    // Names are not compared: adding the same name twice makes two objects. A slot's index becomes
    // part of its collider's owner number, so slots must not be reordered or removed.
    named_.push_back({name, {}});
    PlaceNamed(named_.size() - 1, shape, layer);
    return named_.back().id;
}

void RackColliderSet::PlaceNamed(std::size_t index, const physics2d::Shape& shape, int layer) {
    Named& named = named_[index];
    if (world_.Contains(named.id)) {
        // Updating in place keeps the collider id, so ids already handed out go on naming the same
        // object.
        world_.SetShape(named.id, shape);
        world_.SetLayer(named.id, layer);
    } else {
        named.id = world_.Add(shape, layer, kNamedOwner + index);
    }
}

void RackColliderSet::Synchronise() {
    if (built_) return;
    const std::uint64_t changeCount = grid_.ChangeCount();
    const engine::Vector3 rackPosition = rack::RackAnchors::RackPosition;
    // The flag covers the first call, when there is no earlier state to compare with.
    if (synchronised_ && changeCount == gridChangeCount_ && rackPosition == rackPosition_ &&
        offset_ == syncedOffset_) {
        return;
    }
    const bool moved = !synchronised_ || rackPosition != rackPosition_ || offset_ != syncedOffset_;
    synchronised_ = true;
    gridChangeCount_ = changeCount;
    rackPosition_ = rackPosition;
    syncedOffset_ = offset_;

    if (changeCount == 0) {  // no grid: no board to hit
        for (physics2d::ColliderId& id : cells_) {
            world_.Remove(id);
            id = {};
        }
        for (std::size_t i = kTop; i <= kRight; ++i) {
            // Objects from AddObject stay in the world. With the top border's id cleared, the next
            // pass that finds a grid places the borders again even if the rack has not moved.
            world_.Remove(named_[i].id);
            named_[i].id = {};
        }
        return;
    }
    Resize(grid_.Columns(), grid_.Rows());
    if (moved || !world_.Contains(named_[kTop].id)) {
        SynchroniseBorders(columns_);
    }
    SynchroniseCells([this](int row) { return grid_.RowCells(row); }, 0, rows_ - 1);
}

void RackColliderSet::Build(const rack::HexGridModel& model, int firstRow, int lastRow) {
    built_ = true;
    // The next Synchronise after a Build would compare against this snapshot, not the grid.
    synchronised_ = false;
    rackPosition_ = rack::RackAnchors::RackPosition;
    syncedOffset_ = offset_;
    Resize(model.Columns(), model.Rows());
    SynchroniseBorders(columns_);
    // The requested rows are clipped to the model: with 10 rows, -2 to 20 becomes 0 to 9.
    // Occupancy comes from the model, but the cell positions still come from grid_.
    SynchroniseCells([&model](int row) { return model.RowCells(row); }, std::max(firstRow, 0),
                     std::min(lastRow, rows_ - 1));
}

void RackColliderSet::Resize(int columns, int rows) {
    if (columns == columns_ && rows == rows_) return;
    // A cell's slot is row * columns_ + column, so after a size change the old ids would sit under
    // the wrong cells. All circles are dropped and the slots start blank.
    for (physics2d::ColliderId& id : cells_) {
        world_.Remove(id);
    }
    columns_ = columns;
    rows_ = rows;
    cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), physics2d::ColliderId{});
}

void RackColliderSet::SynchroniseBorders(int columns) {
    // The border positions are relative to the rack. The offset enters only here, since Borders is
    // given the unshifted rack position.
    const engine::Vector3 root = rackPosition_ + offset_;
    const int layer = configuration_.BorderLayer();
    const auto borders = rack::RackAnchors::Borders(configuration_, columns, rackPosition_);
    for (std::size_t i = kTop; i <= kRight; ++i) {
        // A board standing below world height 0 would give the walls a negative height; they keep its size.
        const rack::RackBorder& border = borders[i - kTop];
        const engine::Vector2 size{border.Size.x, std::fabs(border.Size.y)};
        PlaceNamed(i, physics2d::Box{Flat(root) + border.LocalPosition, size}, layer);
    }
}

void RackColliderSet::SynchroniseCells(const RowReader& rowCells, int firstRow, int lastRow) {
    const float radius = configuration_.BubbleRadius();
    const int layer = configuration_.EntitiesInRackLayer();
    for (int row = 0; row < rows_; ++row) {
        // Odd rows are one cell shorter: with 11 columns, row 0 has 11 cells and row 1 has 10. The
        // last slot of an odd row stays blank.
        const int length = columns_ - (row % 2);
        const bool inRange = row >= firstRow && row <= lastRow;
        // A row outside the range reads as empty, so the loop below removes any circles it still
        // has.
        const std::span<const rack::HexCellEntityPtr> cells =
            inRange ? rowCells(row) : std::span<const rack::HexCellEntityPtr>{};
        for (int column = 0; column < length; ++column) {
            physics2d::ColliderId& id = cells_[static_cast<std::size_t>(row) * columns_ + column];
            const engine::Vector2Int cell{column, row};
            // The row's span may be shorter than the row; cells past its end count as empty.
            if (static_cast<std::size_t>(column) >= cells.size() || cells[column] == nullptr) {
                if (world_.Contains(id)) {
                    world_.Remove(id);
                }
                id = {};
                continue;
            }
            const physics2d::Circle circle{Flat(grid_.ConvertOffsetToWorldCoordinates(cell) + offset_), radius};
            if (world_.Contains(id)) {
                const physics2d::Shape* shape = world_.GetShape(id);
                if (const auto* current = std::get_if<physics2d::Circle>(shape);
                    current == nullptr || current->center != circle.center || current->radius != radius) {
                    world_.SetShape(id, circle);
                }
            } else {
                // The added 1 keeps cell (0, 0) off owner 0, which Describe takes as no owner.
                // Column 3 of row 2 gets 2 * kRowStride + 4.
                const physics2d::Owner owner = static_cast<physics2d::Owner>(column) +
                                               static_cast<physics2d::Owner>(row) * kRowStride + 1;
                id = world_.Add(circle, layer, owner);
            }
        }
    }
}

// Casts against the named objects first, and their nearest hit limits which rows of cells need
// testing. The world's own cast answers instead when the input is unusable, when no named object
// is hit, or when the two nearest contacts are too close to call.
std::optional<physics2d::CircleCastHit> RackColliderSet::CircleCast(engine::Vector2 origin, float radius,
                                                                   engine::Vector2 direction,
                                                                   std::uint32_t layerMask) const {
    constexpr float kUnlimited = std::numeric_limits<float>::infinity();
    const auto byTheWorld = [&] { return world_.CircleCast(origin, radius, direction, kUnlimited, layerMask); };
    // The world's own checks and normalisation, so the casts below measure the same distances.
    const float length = std::sqrt(engine::Vector2::Dot(direction, direction));
    const float rowStep = configuration_.HexCellSize().y * 0.75f;
    // The comparisons are negated so that NaN fails them too and takes this exit.
    if (!(length > 0.0f) || !std::isfinite(length) || !(radius >= 0.0f) || !std::isfinite(radius) ||
        !std::isfinite(origin.x) || !std::isfinite(origin.y) || !(rowStep > 0.0f)) {
        return byTheWorld();
    }
    const physics2d::CircleCastInput input{origin, radius, direction / length, kUnlimited};

    std::optional<physics2d::CircleCastHit> best;
    float runnerUp = kUnlimited;
    const auto consider = [&](physics2d::ColliderId id, const physics2d::Shape& shape, int layer) {
        const std::optional<physics2d::ShapeCastOutput> contact = physics2d::CastCircle(shape, input);
        if (!contact) return;
        if (best && !(contact->distance < best->distance)) {
            runnerUp = std::min(runnerUp, contact->distance);
            return;
        }
        // The old best is never farther than the old runner-up, so it can simply replace it.
        // Contacts at 5, 8 and 3 leave best at 3 and runnerUp at 5.
        if (best) runnerUp = best->distance;
        best = physics2d::CircleCastHit{id, layer, 0, contact->centroid, contact->point, contact->normal, contact->distance};
    };
    for (const Named& named : named_) {
        const physics2d::Shape* shape = world_.GetShape(named.id);
        if (shape == nullptr) continue;
        const int layer = *world_.GetLayer(named.id);
        if ((layerMask & physics2d::LayerBit(layer)) != 0) consider(named.id, *shape, layer);
    }
    // Without a hit there is no finite end to the path, and so no range of rows to derive.
    if (!best) {
        return byTheWorld();
    }
    // Rows whose circles the swept circle can touch on its way to that hit, with a row to spare on
    // each side for rounding.
    const float reach = radius + configuration_.BubbleRadius();
    const float endY = origin.y + input.direction.y * best->distance;
    const float top = rackPosition_.y + offset_.y;  // centre height of row 0
    const float low = std::min(origin.y, endY) - reach;
    const float high = std::max(origin.y, endY) + reach;
    // Row numbers grow downwards, so the highest point gives the first row. With top 0, rowStep
    // 0.75, low -7 and high -2, the range is rows 1 to 11 before clamping. The uneven clamp limits
    // make firstRow exceed lastRow for a path wholly above or below the board, which skips the
    // loop. Clamping as floats also keeps the later casts to int in range.
    const float firstRow = std::clamp(std::floor((top - high) / rowStep) - 1.0f, 0.0f, static_cast<float>(rows_));
    const float lastRow = std::clamp(std::ceil((top - low) / rowStep) + 1.0f, -1.0f, static_cast<float>(rows_ - 1));
    // Rows are taken in the order the path meets them; once a row's band (its centres' height, widened
    // by the reach and half a row for rounding) starts beyond the nearest hit so far, no later row can
    // hold a nearer one.
    const float dy = input.direction.y;
    const int cellLayer = configuration_.EntitiesInRackLayer();
    const bool cellsOnMask = (layerMask & physics2d::LayerBit(cellLayer)) != 0;
    const float band = reach + rowStep * 0.5f;
    const bool upwards = dy > 0.0f;
    const int first = static_cast<int>(upwards ? lastRow : firstRow);
    const int last = static_cast<int>(upwards ? firstRow : lastRow);
    const int step = upwards ? -1 : 1;
    for (int row = first; cellsOnMask && firstRow <= lastRow && row != last + step; row += step) {
        const float rowY = top - rowStep * static_cast<float>(row);
        // A horizontal path never enters or leaves a band, so every row in the range is tested.
        if (dy != 0.0f) {
            const float enter = ((upwards ? rowY - band : rowY + band) - origin.y) / dy;
            if (enter > best->distance) break;
        }
        const std::size_t start = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_);
        for (int column = 0; column < columns_ - (row % 2); ++column) {
            const physics2d::ColliderId id = cells_[start + static_cast<std::size_t>(column)];
            if (id == physics2d::ColliderId{}) continue;
            const physics2d::Shape* shape = world_.GetShape(id);
            const auto* circle = shape != nullptr ? std::get_if<physics2d::Circle>(shape) : nullptr;
            if (circle == nullptr) continue;
            // A circle well off the path's line, or behind its start, cannot be touched: skip the cast.
            const engine::Vector2 towards = circle->center - origin;
            const float along = engine::Vector2::Dot(towards, input.direction);
            const float margin = radius + circle->radius + 1e-3f * (1.0f + std::fabs(along));
            // The squared distance minus the squared part along the path is the squared distance
            // from the line, which needs no square root. For a circle at (3, 4) from the origin
            // and direction (0, 1), along is 4 and 25 - 16 leaves 9; with both radii 0.5 the
            // margin is 1.005, so it is skipped.
            if (along < -margin || engine::Vector2::Dot(towards, towards) - along * along > margin * margin) continue;
            consider(id, *shape, cellLayer);
        }
    }
    // On a near tie the order of testing could decide the winner, so the world's cast settles it.
    // At a distance of 10 the tolerance is 0.0011. A single contact leaves runnerUp infinite and
    // passes.
    if (runnerUp - best->distance <= 1e-4f * (1.0f + best->distance)) {
        return byTheWorld();
    }
    // The owner is looked up for the winner only; until here it holds a placeholder 0.
    best->owner = *world_.GetOwner(best->collider);
    return best;
}

std::optional<RackColliderSet::ObjectInfo> RackColliderSet::Describe(physics2d::ColliderId collider) const {
    const std::optional<physics2d::Owner> owner = world_.GetOwner(collider);
    const physics2d::Shape* shape = world_.GetShape(collider);
    if (!owner || shape == nullptr || *owner == 0) {
        return std::nullopt;
    }
    const engine::Vector2 centre = physics2d::Position(*shape);
    ObjectInfo info;
    info.Position = {centre.x, centre.y, 0.0f};
    // Named owners start at kNamedOwner and anything lower is a cell, so cell numbers have to stay
    // below it.
    if (*owner >= kNamedOwner) {
        const std::size_t index = static_cast<std::size_t>(*owner - kNamedOwner);
        if (index >= named_.size()) {
            return std::nullopt;
        }
        info.Name = named_[index].name;
        return info;
    }
    // Reverses the numbering from SynchroniseCells: 2 * kRowStride + 4 loses 1, then the remainder
    // gives column 3 and the quotient row 2.
    const physics2d::Owner cell = *owner - 1;
    info.Cell = engine::Vector2Int{static_cast<int>(cell % kRowStride), static_cast<int>(cell / kRowStride)};
    info.Name = "Entity_" + std::to_string(info.Cell->x) + "_" + std::to_string(info.Cell->y);
    return info;
}

std::optional<physics2d::ColliderId> RackColliderSet::Border(const std::string& name) const {
    // Only the three border slots are searched, so an added object with a border's name is not
    // found. A border without a collider gives none.
    for (std::size_t i = kTop; i <= kRight; ++i) {
        if (named_[i].name == name && world_.Contains(named_[i].id)) {
            return named_[i].id;
        }
    }
    return std::nullopt;
}

}  // namespace kq::lib::bubbleshooter
