#include "board/systems/DropEntitiesSystem.hpp"

#include "board/components/RackResolutionComponent.hpp"

namespace kq::lib::rack::systems {
namespace {

bool Standing(const HexCellEntityPtr& entity) { return !entity->HasComponent<components::RackResolutionComponent>(); }

}  // namespace

std::size_t DropEntitiesSystem::CellIndex(const HexCellEntity& entity) const {
    const engine::Vector2Int offset = entity.OffsetPosition();
    return static_cast<std::size_t>(offset.y) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(offset.x);
}

void DropEntitiesSystem::MarkConnected() {
    for (const HexCellEntityPtr& anchor : gridManager_.GetAllEntitiesFromRow(0, 0, Standing)) {
        if (connected_[CellIndex(*anchor)] != 0) continue;
        stack_.clear();
        stack_.push_back(anchor.get());
        while (!stack_.empty()) {
            HexCellEntity* entity = stack_.back();
            stack_.pop_back();
            std::uint8_t& visited = connected_[CellIndex(*entity)];
            if (visited != 0) continue;  // pushed more than once before it was reached
            visited = 1;
            for (const HexCellEntityPtr& neighbour : gridManager_.GetNeighbouringEntities(entity->CubePosition())) {
                if (Standing(neighbour) && connected_[CellIndex(*neighbour)] == 0) stack_.push_back(neighbour.get());
            }
        }
    }
}

void DropEntitiesSystem::Trigger() {
    columns_ = gridManager_.Columns();
    connected_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(gridManager_.Rows()), 0);
    MarkConnected();
    ResolvedEntities dropped;
    for (const HexCellEntityPtr& entity : gridManager_.GetAllEntities()) {
        if (connected_[CellIndex(*entity)] != 0 || !Standing(entity)) continue;
        entity->AddComponent<components::RackResolutionComponent>();
        dropped.push_back(entity);
    }
    if (!dropped.empty()) ReportResolution(dropped);
}

}  // namespace kq::lib::rack::systems
