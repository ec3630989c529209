/*
 * Walks the board's rotators, counts the ring cells that exist and those that hold a rotator, and
 * turns the first bad count into an error message.
 */
#include "board/systems/RotatorRingValidator.hpp"

#include "board/components/RotatorComponent.hpp"

namespace kq::lib::rack {
namespace {

std::string CellText(engine::Vector2Int cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

}  // namespace

std::optional<std::string> RotatorRingValidator::Validate(const IGridManager& grid) {
    // The null test lets an empty ring cell count as a cell without a rotator.
    const auto isRotator = [](const HexCellEntityPtr& entity) {
        return entity != nullptr && entity->HasComponent<components::RotatorComponent>();
    };
    for (const HexCellEntityPtr& rotator : grid.GetAllEntities(isRotator)) {
        int inBoard = 0;
        int rotators = 0;
        for (const engine::Vector3Int cell : grid.GetNeighboursCubeCoords(rotator->CubePosition(), 1, false)) {
            ++inBoard;
            if (isRotator(grid.GetEntity(cell))) ++rotators;
        }
        if (inBoard < 6) {
            return "Rotator entity at " + CellText(rotator->OffsetPosition()) +
                   " has ring cells off the board; a rotator's six neighbour cells must lie on the board.";
        }
        // The test above guarantees six cells here, so this means 6 of 6; with 5 rotators and one
        // empty cell the ring passes.
        if (rotators == inBoard) {
            return "Rotator entity at " + CellText(rotator->OffsetPosition()) +
                   " is surrounded by rotator entities; its ring needs a cell without a rotator.";
        }
    }
    return std::nullopt;
}

}  // namespace kq::lib::rack
