/*
 * Turns the six-cell rings around rotators, moving entities along and passing them on where rings
 * touch. Trigger walks the rotators on screen, asks GetConveyorHead for the rotator and cell to
 * start from unless they are cached, and calls RotateInto, which turns one ring and then recurses
 * into neighbouring rotators. Entities cross between rings through the Incoming list of the
 * receiving rotator's component. turnedRotators_ keeps the recursion and the outer walk from
 * entering a rotator again, so Trigger clears it before each pass.
 */
#include "board/systems/RotatorSystem.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>

#include "board/components/RackResolutionComponent.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::rack::systems {
namespace {

using components::RotatorComponent;
using engine::Vector3Int;
using Incoming = decltype(RotatorComponent::Incoming);

Incoming::iterator FindIncoming(Incoming& incoming, const HexCellEntity* from) {
    return std::find_if(incoming.begin(), incoming.end(),
                        [from](const Incoming::value_type& entry) { return entry.first.lock().get() == from; });
}

// What `from` handed over (null when it handed nothing).
HexCellEntityPtr IncomingFrom(RotatorComponent& rotator, const HexCellEntity* from) {
    const auto it = FindIncoming(rotator.Incoming, from);
    return it == rotator.Incoming.end() ? nullptr : it->second;
}

// Keeps one entry per giver, so a later handover from the same rotator replaces the earlier one. A
// null entity is stored too, and still makes RotateInto take its receiving branch.
void SetIncoming(RotatorComponent& rotator, const HexCellEntityPtr& from, HexCellEntityPtr entity) {
    const auto it = FindIncoming(rotator.Incoming, from.get());
    if (it != rotator.Incoming.end()) {
        it->second = std::move(entity);
    } else {
        rotator.Incoming.emplace_back(from, std::move(entity));
    }
}

std::string CubeText(Vector3Int cube) {
    return "(" + std::to_string(cube.x) + ", " + std::to_string(cube.y) + ", " + std::to_string(cube.z) + ")";
}

}  // namespace

// CW takes (1, -1, 0) to (0, -1, 1), and CCW takes that back. Six turns return an offset to
// itself, which is what ends the loop in FindNeighbourRotator.
Vector3Int RotatorSystem::RotateOffsetVector(Vector3Int start, Rotation rotation) {
    if (rotation == Rotation::CW) return {-start.z, -start.x, -start.y};
    return {-start.y, -start.z, -start.x};
}

RotatorSystem::Rotation RotatorSystem::Reverse(Rotation rotation) {
    switch (rotation) {
        case Rotation::CW:
            return Rotation::CCW;
        case Rotation::CCW:
            return Rotation::CW;
        default:
            return Rotation::None;
    }
}

bool RotatorSystem::IsRotator(const HexCellEntityPtr& entity) const {
    return entity != nullptr && entity->HasComponent<RotatorComponent>();
}

void RotatorSystem::PlaceEntity(const HexCellEntityPtr& entity, Vector3Int targetCell) {
    if (entity) {
        gridManager_.SetEntity(targetCell, entity);
    } else {
        gridManager_.ClearCoordinate(targetCell);
    }
}

std::optional<Vector3Int> RotatorSystem::FindEmptyOffset(const HexCellEntityPtr& startingRotator) {
    const Vector3Int center = startingRotator->CubePosition();
    for (const Vector3Int cell : gridManager_.GetNeighboursCubeCoords(center, ROTATION_RADIUS, false)) {
        if (!IsRotator(gridManager_.GetEntity(cell))) return cell - center;
    }
    // Level loading refuses such boards and no rule creates a rotator, so this is a broken board:
    // the rotator is left alone rather than stopping the pass with an entity lifted off the grid.
    engine::Log::Error("Rotator entity at " + CubeText(center) +
                       " surrounded by the rotator entities! This is spinning out of control.");
    return std::nullopt;
}

HexCellEntityPtr RotatorSystem::FindNeighbourRotator(const HexCellEntityPtr& currentCenter, Vector3Int lookupOffset,
                                                     Rotation rotation) const {
    const Vector3Int center = currentCenter->CubePosition();
    for (Vector3Int o = RotateOffsetVector(lookupOffset, rotation); o != lookupOffset;
         o = RotateOffsetVector(o, rotation)) {
        HexCellEntityPtr entity = gridManager_.GetEntity(center + o);
        if (IsRotator(entity)) return entity;
    }
    return nullptr;
}

// Leaves the start through the first rotator in turning direction and goes on from ring to ring
// until no further neighbour is found or a loop closes. With a single neighbouring rotator both
// searches find the same one, so the start is its own head.
HexCellEntityPtr RotatorSystem::GetConveyorHead(const HexCellEntityPtr& startingRotator, Rotation rotation,
                                                Vector3Int& startingCell) {
    const std::optional<Vector3Int> empty = FindEmptyOffset(startingRotator);
    if (!empty) return nullptr;
    Vector3Int lookup = *empty;
    HexCellEntityPtr prev;
    HexCellEntityPtr next;
    HexCellEntityPtr current = startingRotator;
    HexCellEntityPtr node;
    // A chain may run into a loop that does not pass through the start; the walk then ends at the
    // first rotator it would visit a second time, as it does at the start of a closed loop.
    std::unordered_set<const HexCellEntity*> reached{startingRotator.get()};
    bool closedLoop = false;
    while (true) {
        node = current;
        if (next == startingRotator || (next && !reached.insert(next.get()).second)) {
            closedLoop = true;
            break;
        }
        if (!prev) {
            prev = FindNeighbourRotator(current, lookup, Reverse(rotation));
        } else {
            // lookup now points from the next rotator back to the one just left.
            // FindNeighbourRotator never examines that direction, so the walk cannot step straight
            // back.
            lookup = current->CubePosition() - next->CubePosition();
            node = next;
            prev = current;
        }
        next = FindNeighbourRotator(node, lookup, rotation);
        if (!next || next == prev) break;
        current = node;
    }
    if (!prev && !closedLoop) {
        startingCell = startingRotator->CubePosition() + lookup;
        return startingRotator;
    }
    // The turn starts one step past the previous rotator: with that one at offset (1, -1, 0) and
    // CW, this is offset (0, -1, 1), a cell both rings share.
    startingCell = node->CubePosition() + RotateOffsetVector(prev->CubePosition() - node->CubePosition(), rotation);
    return node;
}

bool RotatorSystem::HasTurned(const HexCellEntityPtr& entity) const {
    return std::find(turnedRotators_.begin(), turnedRotators_.end(), entity) != turnedRotators_.end();
}

std::vector<HexCellEntityPtr> RotatorSystem::RotateEntities(const HexCellEntityPtr& rotatorEntity,
                                                            Vector3Int startingOffset, Rotation rotation) {
    std::vector<HexCellEntityPtr> moved;
    RotateInto(rotatorEntity, startingOffset, rotation, moved);
    return moved;
}

void RotatorSystem::RotateInto(const HexCellEntityPtr& rotatorEntity, Vector3Int startingOffset, Rotation rotation,
                               std::vector<HexCellEntityPtr>& moved) {
    RotatorComponent& rotator = *rotatorEntity->GetComponent<RotatorComponent>();
    const Vector3Int center = rotatorEntity->CubePosition();
    // A ring has six cells: at most six rotators are met and seven offsets handled.
    std::array<HexCellEntityPtr, 6> chain;
    std::size_t chainLength = 0;
    std::array<Vector3Int, 8> handled;
    std::size_t handledCount = 0;
    HexCellEntityPtr carried;
    Vector3Int offset;
    const auto isHandled = [&](Vector3Int o) {
        return std::find(handled.begin(), handled.begin() + static_cast<std::ptrdiff_t>(handledCount), o) !=
               handled.begin() + static_cast<std::ptrdiff_t>(handledCount);
    };

    if (rotator.Incoming.empty()) {
        // The conveyor starts here: lift the entity of the starting cell.
        offset = RotateOffsetVector(startingOffset, rotation);
        carried = gridManager_.GetEntity(center + startingOffset);
        // Emptying the starting cell opens the gap that the last step fills: in a ring without
        // other rotators, step six returns here and puts down the final carried entity.
        gridManager_.ClearCoordinate(center + startingOffset);
    } else {
        // A neighbouring rotator handed an entity over: it enters the ring one step past the giver.
        const auto first = rotator.Incoming.begin();
        const HexCellEntityPtr from = first->first.lock();
        const Vector3Int o = RotateOffsetVector((from ? from->CubePosition() : center) - center, rotation);
        // This cell also lies in the giver's ring, so it is marked as handled and placing starts
        // one further on: for a giver at (1, -1, 0) and CW, (0, -1, 1) is skipped and (-1, 0, 1)
        // comes first.
        handled[handledCount++] = o;
        offset = RotateOffsetVector(o, rotation);
        carried = first->second;
        rotator.Incoming.erase(first);
    }

    int run = 0;  // rotators met in a row
    for (int steps = 0; steps < 6; ++steps) {
        if (carried) moved.push_back(carried);
        // offset does not advance here, so once a handled cell comes up the remaining steps place
        // nothing more.
        if (isHandled(offset)) continue;
        const Vector3Int cell = center + offset;
        HexCellEntityPtr e = gridManager_.GetEntity(cell);
        if (!IsRotator(e)) {
            PlaceEntity(carried, cell);
            run = 0;
            carried = std::move(e);
        } else {
            ++run;
            RotatorComponent& other = *e->GetComponent<RotatorComponent>();
            // Only the first rotator of a run receives the carried entity. carried then becomes
            // what the met rotator had handed over; if that is null, PlaceEntity empties the next
            // cell that holds no rotator.
            if (run == 1) SetIncoming(other, rotatorEntity, carried);
            carried = IncomingFrom(rotator, e.get());
            if (HasTurned(e)) {
                // The cell after a rotator that has already turned is left alone.
                offset = RotateOffsetVector(offset, rotation);
                ++steps;
            }
            // A run keeps its first and its latest rotator: after R1, R2, R3 in a row the chain
            // holds R1 and R3.
            if (run <= 2) {
                chain[chainLength++] = e;
            } else {
                chain[chainLength - 1] = e;
            }
        }
        handled[handledCount++] = offset;
        offset = RotateOffsetVector(offset, rotation);
    }

    // Recorded before the recursion, so a neighbour that meets this rotator sees it as turned and
    // does not turn it again.
    turnedRotators_.push_back(rotatorEntity);
    for (std::size_t i = 0; i < chainLength; ++i) {
        if (HasTurned(chain[i])) continue;
        RotateInto(chain[i], Vector3Int{}, rotation, moved);
    }
    // Cleared last, because neighbours can hand entries back during the recursion; leftovers would
    // make the next pass take the receiving branch instead of lifting from the starting cell.
    rotator.Incoming.clear();
}

void RotatorSystem::Report(const std::vector<HexCellEntityPtr>& entities) {
    if (systemResolved_.HasSubscribers()) systemResolved_.Raise(registry::TypeIdOf<RotatorSystem>(), entities);
}

void RotatorSystem::Trigger() {
    turnedRotators_.clear();
    if (!gridManager_.MayHoldComponent(CountedComponent::Rotator)) return;  // no rotator on the board
    // This filter only chooses where a conveyor is entered; rotators reached from there are turned
    // without a test for resolution.
    const auto unresolvedRotator = [this](const HexCellEntityPtr& entity) {
        return IsRotator(entity) && !entity->HasComponent<components::RackResolutionComponent>();
    };
    // Rotators never move, so the lazy walk over the screen is not disturbed by the turns.
    for (const HexCellEntityPtr& entity : gridManager_.GetAllEntitiesOnScreen(unresolvedRotator)) {
        if (HasTurned(entity)) continue;
        RotatorComponent& rotator = *entity->GetComponent<RotatorComponent>();
        HexCellEntityPtr head = rotator.HeadRotator.lock();
        if (!head) {
            head = GetConveyorHead(entity, rotator.Rotation, rotator.StartingCell);
            if (!head) continue;  // surrounded by rotators: logged, left alone this pass
            rotator.HeadRotator = head;
        }
        auto moved = lists_.Borrow();
        RotateInto(head, rotator.StartingCell - head->CubePosition(), rotator.Rotation, *moved);
        auto distinct = lists_.Borrow();
        // An entity handed over can be appended by both rings; a, b, a becomes a, b in
        // first-carried order.
        for (const HexCellEntityPtr& m : *moved) {
            if (std::find(distinct->begin(), distinct->end(), m) == distinct->end()) distinct->push_back(m);
        }
        // A conveyor that carried nothing raises neither report, though its rotators stay listed
        // as turned.
        if (distinct->empty()) continue;
        Report(*distinct);
        Report(turnedRotators_);
    }
}

}  // namespace kq::lib::rack::systems
