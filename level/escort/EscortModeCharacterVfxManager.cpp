/*
 * Plans the escort character's climb in logical grid cells and passes it to the view as batches of
 * waypoints. Cleanup results are collected while a shot resolves. The start of the board
 * animations then turns them, with a fresh search, into queued path points, and the end of the
 * animations sends the first batch. Cleanup results must therefore arrive before the animations
 * start, because steps take their blocking entity from them at that moment. Camera and
 * destroyed-view events drain the rest of the queue, so the view may lag behind the logical cell.
 */
#include "level/escort/EscortModeCharacterVfxManager.hpp"

#include <algorithm>
#include <deque>
#include <optional>

#include "board/grid/HexGridUtils.hpp"
#include "board/signals/EscortModeCharacterPositionChangedSignal.hpp"
#include "board/systems/EntityCleanupSystem.hpp"
#include "level/signals/DestroyViewSignal.hpp"
#include "level/signals/EscortModeInitializedSignal.hpp"
#include "level/signals/EscortObjectMovementSignal.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;
using engine::Vector2Int;
using engine::Vector3Int;
using lib::rack::HexGridUtils;

namespace {

// Left, upper left, upper right, right, lower right, lower left.
constexpr Vector3Int kStepAsideDirections[] = {
    HexGridUtils::NEIGHBOUR_OFFSETS[3], HexGridUtils::NEIGHBOUR_OFFSETS[2], HexGridUtils::NEIGHBOUR_OFFSETS[1],
    HexGridUtils::NEIGHBOUR_OFFSETS[0], HexGridUtils::NEIGHBOUR_OFFSETS[5], HexGridUtils::NEIGHBOUR_OFFSETS[4],
};

std::string CellText(Vector2Int cell) { return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")"; }

}  // namespace

EscortModeCharacterVfxManager::EscortModeCharacterVfxManager(di::SignalBus& signalBus, lib::rack::IGridManager& grid,
                                                             IRackAnimationsManager& rackAnimations,
                                                             CameraRigManager& cameraRig)
    : signalBus_(signalBus), gridManager_(grid), rackAnimations_(rackAnimations), cameraRig_(cameraRig) {
    signalBus_.Subscribe<signals::EscortModeInitializedSignal>(this,
                                                               &EscortModeCharacterVfxManager::OnEscortModeInitialized);
}

EscortModeCharacterVfxManager::~EscortModeCharacterVfxManager() { Dispose(); }

void EscortModeCharacterVfxManager::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    if (!signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<signals::EscortModeInitializedSignal>(
            this, &EscortModeCharacterVfxManager::OnEscortModeInitialized);
    }
    // The remaining subscriptions are added by the first initialization signal, so there is
    // nothing more to remove if it never came.
    if (!started_) return;
    rackAnimations_.RackAnimationStarted().Remove(this);
    rackAnimations_.RackAnimationFinished().Remove(this);
    cameraRig_.RowUpdated.Remove(this);
    if (!signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<signals::DestroyViewSignal>(this, &EscortModeCharacterVfxManager::OnEntityViewDestroyed);
    }
}

bool EscortModeCharacterVfxManager::InGrid(Vector2Int cell) const {
    // The row is checked first because it selects the RowCells list on the next line. The column
    // is checked against that row's own length, since rows may differ in length.
    if (cell.y < 0 || cell.y >= gridManager_.Rows() || cell.x < 0) return false;
    return cell.x < static_cast<int>(gridManager_.RowCells(cell.y).size());
}

int EscortModeCharacterVfxManager::Distance(Vector2Int cell) const {
    // Cells outside the map read as 0, the same as unvisited, so callers can probe neighbours
    // without checking bounds.
    if (cell.x < 0 || cell.x >= static_cast<int>(grid_.size())) return 0;
    const auto& column = grid_[static_cast<std::size_t>(cell.x)];
    if (cell.y < 0 || cell.y >= static_cast<int>(column.size())) return 0;
    return column[static_cast<std::size_t>(cell.y)];
}

void EscortModeCharacterVfxManager::OnEscortModeInitialized(const signals::EscortModeInitializedSignal& signal) {
    pathPoints_.clear();
    clearedEntities_.clear();
    awaitingForPathToClear_ = false;
    // A repeated signal resets the path and the position but must not add the handlers a second
    // time.
    if (!started_) {
        started_ = true;
        rackAnimations_.RackAnimationStarted().Add(this, [this] { OnRackAnimationStarted(); });
        rackAnimations_.RackAnimationFinished().Add(this, [this] { OnRackAnimationFinished(); });
        cameraRig_.RowUpdated.Add(this, [this](int row) { OnCameraMoved(row); });
        signalBus_.Subscribe<signals::DestroyViewSignal>(this, &EscortModeCharacterVfxManager::OnEntityViewDestroyed);
    }

    Vector2Int cell{};
    if (signal.EscortObject != nullptr) {
        // The logical start comes from where the object stands at this moment, so the signal has
        // to arrive before the intro moves the object away from its cell.
        cell = gridManager_.ConvertWorldToOffsetCoordinates(signal.EscortObject->GetTransform().Position());
    } else {
        engine::Log::Error("EscortModeInitializedSignal without an escort object; the character starts at (0, 0)");
    }
    if (!InGrid(cell)) {
        // Content keeps the escort object on the board; a stray one still gets a cell to search from.
        const int row = std::clamp(cell.y, 0, std::max(0, gridManager_.Rows() - 1));
        const int length = static_cast<int>(gridManager_.RowCells(row).size());
        // The inner max keeps the upper bound from dropping below the lower one, which std::clamp
        // requires. In a row of 11 cells, x = 12 becomes 10.
        const Vector2Int clamped{std::clamp(cell.x, 0, std::max(0, length - 1)), row};
        engine::Log::Error("Escort object at cell " + CellText(cell) + " is outside the grid; using " + CellText(clamped));
        cell = clamped;
    }
    characterPosition_ = cell;
    // An all-zero map lets Distance answer "unvisited" until the first search runs.
    grid_.assign(static_cast<std::size_t>(gridManager_.Columns()),
                 std::vector<int>(static_cast<std::size_t>(gridManager_.Rows()), 0));
}

void EscortModeCharacterVfxManager::ProcessSystemResolveSignal(lib::registry::TypeId system,
                                                               const lib::rack::systems::ResolvedEntities& entities) {
    if (!started_ || system != lib::registry::TypeIdOf<lib::rack::systems::EntityCleanupSystem>()) return;
    for (const auto& entity : entities) {
        if (!entity) continue;
        const Vector2Int cell = entity->OffsetPosition();
        const bool known = std::any_of(clearedEntities_.begin(), clearedEntities_.end(),
                                       [cell](const auto& entry) { return entry.first == cell; });
        if (!known) clearedEntities_.emplace_back(cell, entity);
    }
}

void EscortModeCharacterVfxManager::OnRackAnimationStarted() {
    const Vector2Int start = characterPosition_;
    if (gridManager_.GetEntity(start)) {
        // Only the view steps aside; the logical cell stays, and the search starts from it.
        const Vector3Int aside = FindClosestCubeCoordWithoutEntity(HexGridUtils::ConvertToCubeCoordinates(start));
        // The null entity means this step waits for nothing. It is queued before the climb, so it
        // goes out even when the search below finds no higher row.
        pathPoints_.push_back({HexGridUtils::ConvertToOffsetCoordinates(aside), nullptr});
    }

    const int highest = FillGridWithMovePoints(start);
    // Row indices fall towards the top, so a result equal to the start row means there is nothing
    // to climb to, and the logical cell stays.
    if (highest >= start.y) return;

    std::optional<Vector2Int> target;
    int distance = 0;
    for (int column = 0; column < static_cast<int>(grid_.size()); ++column) {
        const int value = Distance({column, highest});
        // Occupied (-1) and unvisited (0) cells are skipped. The strict comparison keeps the
        // leftmost of equally near cells: distances 5, 4, 4 in columns 2, 6, 7 select column 6.
        if (value > 0 && (!target || value < distance)) {
            target = Vector2Int{column, highest};
            distance = value;
        }
    }
    if (!target) return;

    const std::vector<Vector2Int> path = RebuildPath(*target, distance);
    // Updated before the signal fires, so a listener that asks for CharacterPosition already gets
    // the new cell.
    characterPosition_ = *target;
    signalBus_.Fire(qb::level::EscortModeCharacterPositionChangedSignal(*target));
    for (const Vector2Int cell : path) {
        // Stays null when this shot did not clear the cell, which makes the step free to send at
        // once.
        lib::rack::HexCellEntityPtr cleared;
        for (const auto& [at, entity] : clearedEntities_) {
            if (at == cell) {
                cleared = entity;
                break;
            }
        }
        pathPoints_.push_back({cell, cleared});
    }
}

// Walks back from the target, looking each time for a neighbour whose distance value is one lower.
// With distance 4 the path has three entries: the target goes to entry 2, a neighbour of value 3
// to entry 1, and one of value 2 to entry 0. Distance 1 means the target is the start and gives an
// empty path.
std::vector<Vector2Int> EscortModeCharacterVfxManager::RebuildPath(Vector2Int target, int distance) const {
    // Entry k holds the cell at distance value k + 2; the start (value 1) is not part of the path.
    std::vector<Vector2Int> path(static_cast<std::size_t>(std::max(0, distance - 1)));
    if (path.empty()) return path;
    path.back() = target;
    for (int k = distance - 2; k >= 1; --k) {
        bool found = false;
        for (const Vector2Int n : gridManager_.GetNeighboursOffsetCoords(path[static_cast<std::size_t>(k)], 1, false)) {
            if (Distance(n) == k + 1) {
                path[static_cast<std::size_t>(k - 1)] = n;
                found = true;
                break;
            }
        }
        if (!found) {
            engine::Log::Error("Escort path broken before " + CellText(path[static_cast<std::size_t>(k)]));
            // Entries below k were never filled in. Dropping them leaves only the connected tail
            // that ends at the target.
            path.erase(path.begin(), path.begin() + k);
            break;
        }
    }
    return path;
}

// The queue is first in, first out, so the first value a cell gets is its shortest distance. Cells
// are marked when queued, not when taken out, so none enters twice. The start is never tested for
// an entity, so a bubble that landed on the character does not stop the search.
int EscortModeCharacterVfxManager::FillGridWithMovePoints(Vector2Int start) {
    const auto columns = static_cast<std::size_t>(gridManager_.Columns());
    const auto rows = static_cast<std::size_t>(gridManager_.Rows());
    grid_.assign(columns, std::vector<int>(rows, 0));
    int highest = start.y;
    const int limit = std::max(gridManager_.CurrentLowestRow() + 1, start.y);
    // The map stays all zero and the start row is returned, which the caller reads as no climb.
    if (!InGrid(start)) return highest;

    At(start) = 1;
    std::deque<Vector2Int> queue{start};
    while (!queue.empty()) {
        const Vector2Int q = queue.front();
        queue.pop_front();
        const int value = At(q);
        for (const Vector2Int n : gridManager_.GetNeighboursOffsetCoords(q, 1, false)) {
            // At indexes without a bounds check, so neighbours must lie within the Columns by Rows
            // map allocated above.
            if (n.y > limit || At(n) != 0) continue;
            if (gridManager_.GetEntity(n)) {
                // The mark keeps the occupied cell out of the queue and spares a second entity
                // lookup from another neighbour.
                At(n) = -1;
                continue;
            }
            At(n) = value + 1;
            queue.push_back(n);
            highest = std::min(highest, n.y);
        }
    }
    return highest;
}

Vector3Int EscortModeCharacterVfxManager::FindClosestCubeCoordWithoutEntity(Vector3Int start) const {
    for (int r = 1; r <= MaxStepAsideDistance; ++r) {
        for (const Vector3Int direction : kStepAsideDirections) {
            // Scaling the direction in cube coordinates keeps the candidate on a straight axis,
            // which offset coordinates would not do across staggered rows.
            const Vector3Int candidate = start + direction * r;
            const Vector2Int offset = HexGridUtils::ConvertToOffsetCoordinates(candidate);
            if (InGrid(offset) && !gridManager_.GetEntity(offset)) return candidate;
        }
    }
    return start;
}

// Sends the leading steps that wait for nothing and keeps the rest in order. With A and B free, C
// waiting and D free, A and B go out, while C and D stay queued because D can only be reached
// through C.
void EscortModeCharacterVfxManager::SendPathFollowCommands() {
    signals::EscortObjectMovementSignal movement;
    std::size_t taken = 0;
    while (taken < pathPoints_.size() && !pathPoints_[taken].Entity) {
        movement.CellWaypoints.push_back(pathPoints_[taken].Coordinate);
        movement.Waypoints.push_back(gridManager_.ConvertOffsetToWorldCoordinates(pathPoints_[taken].Coordinate));
        ++taken;
    }
    pathPoints_.erase(pathPoints_.begin(), pathPoints_.begin() + static_cast<std::ptrdiff_t>(taken));
    // The queue and this flag are settled before the signal fires, so a handler that calls back in
    // sees the remaining steps only.
    awaitingForPathToClear_ = !pathPoints_.empty();
    if (taken > 0) signalBus_.Fire(movement);
}

void EscortModeCharacterVfxManager::OnRackAnimationFinished() {
    // Queued points hold their own entity pointers, so the list can be emptied here for the next
    // shot without releasing any waiting step.
    clearedEntities_.clear();
    SendPathFollowCommands();
}

void EscortModeCharacterVfxManager::OnCameraMoved(int /*row*/) { SendPathFollowCommands(); }

void EscortModeCharacterVfxManager::OnEntityViewDestroyed(const signals::DestroyViewSignal& signal) {
    if (!signal.Entity) return;
    for (std::size_t i = 0; i < pathPoints_.size(); ++i) {
        if (pathPoints_[i].Entity != signal.Entity) continue;
        // Must be cleared before sending, because sending stops at the first point that still has
        // an entity.
        pathPoints_[i].Entity = nullptr;
        // Only the release of the front step sends anything. If a later step is freed first, it
        // goes out together with the front one once that is released too.
        if (i == 0 && awaitingForPathToClear_) SendPathFollowCommands();
        return;
    }
}

}  // namespace kq::qb::bubbleshooter
