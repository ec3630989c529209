/*
 * Drops board rows one at a time for as long as a flood fill from the character's cell finds a row
 * that qualifies. Trigger alternates GetRowToDrop, which searches, with DropRow, which marks the
 * found row's entities as resolved. Marked entities count as open, so each new fill can pass
 * through the rows already dropped. The character's position comes from a signal and is kept
 * between passes.
 */
#include "board/systems/EscortModeRowDestroySystem.hpp"

#include <algorithm>
#include <deque>
#include <set>
#include <utility>

#include "board/components/RackResolutionComponent.hpp"

namespace kq::lib::rack::systems {
namespace {

bool Unresolved(const HexCellEntityPtr& entity) {
    return entity != nullptr && !entity->HasComponent<components::RackResolutionComponent>();
}

}  // namespace

EscortModeRowDestroySystem::EscortModeRowDestroySystem(di::SignalBus& signalBus, IGridManager& gridManager,
                                                       const configs::IConfigurationSource& configsProvider,
                                                       const registry::ClassRegistry& classes)
    : signalBus_(signalBus),
      gridManager_(gridManager),
      bubbleShooterConfiguration_(
          configs::GetConfiguration<qb::bubbleshooter::BubbleShooterConfiguration>(configsProvider, classes)
              .value_or(qb::bubbleshooter::BubbleShooterConfiguration{})),
      escortModeConfiguration_(
          configs::GetConfiguration<qb::bubbleshooter::EscortModeConfiguration>(configsProvider, classes)
              .value_or(qb::bubbleshooter::EscortModeConfiguration{})) {
    signalBus_.Subscribe<qb::level::EscortModeCharacterPositionChangedSignal>(
        this, &EscortModeRowDestroySystem::OnCharacterPositionChanged);
}

EscortModeRowDestroySystem::~EscortModeRowDestroySystem() {
    if (signalBus_.IsEnded()) return;
    signalBus_.TryUnsubscribe<qb::level::EscortModeCharacterPositionChangedSignal>(
        this, &EscortModeRowDestroySystem::OnCharacterPositionChanged);
}

void EscortModeRowDestroySystem::OnCharacterPositionChanged(
    const qb::level::EscortModeCharacterPositionChangedSignal& signal) {
    characterPosition_ = signal.Position;
}

void EscortModeRowDestroySystem::Trigger() {
    int row = 0;
    if (!GetRowToDrop(gridManager_.CurrentLowestRow(), row)) return;
    while (true) {
        const ResolvedEntities dropped = DropRow(row);
        if (dropped.empty()) return;
        if (systemResolved_.HasSubscribers()) systemResolved_.Raise(registry::TypeIdOf<EscortModeRowDestroySystem>(), dropped);
        if (!GetRowToDrop(row - 1, row)) return;
    }
}

bool EscortModeRowDestroySystem::GetRowToDrop(int lowestRow, int& rowToDrop) {
    const int below = lowestRow + 1;
    // Set once and then kept: with lowestRow 7 the cell becomes (0, 8) and stays so for later
    // calls, whatever row they pass, until a signal replaces it.
    if (!characterPosition_) characterPosition_ = engine::Vector2Int{0, below};
    const engine::Vector2Int character = *characterPosition_;
    const int maxRow = std::max(below, character.y);
    const std::pair<int, int> target{0, below};

    std::set<std::pair<int, int>> visited{{character.x, character.y}};
    std::deque<engine::Vector2Int> queue{character};
    int deepest = 0;
    int topmost = below;
    while (!queue.empty()) {
        const engine::Vector2Int cell = queue.front();
        queue.pop_front();
        for (const engine::Vector2Int& n : gridManager_.GetNeighboursOffsetCoords(cell, 1, false)) {
            // The insert comes first, so blocked cells and cells past maxRow are remembered too
            // and no cell is examined twice.
            if (!visited.insert({n.x, n.y}).second || n.y > maxRow) continue;
            if (!Unresolved(gridManager_.GetEntity(n))) {
                topmost = std::min(topmost, n.y);
                queue.push_back(n);
            } else {
                deepest = std::max(deepest, n.y);
            }
        }
    }
    rowToDrop = deepest;
    // Rows in this band drop whatever the shape of the hole: with limits 4 and 10, a deepest row
    // of 4 to 9 passes and 10 goes on to the depth test.
    if (deepest < bubbleShooterConfiguration_.RowsOnScreen() &&
        deepest >= escortModeConfiguration_.EndOfRackRowsOnScreen()) {
        return true;
    }
    // Outside the band the fill must have touched column 0 just below the lowest row, and the hole
    // must be deep enough: blocking row 9 with topmost open row 3 gives 6, which passes a limit of
    // 6 but not 7.
    return visited.contains(target) && deepest - topmost >= escortModeConfiguration_.MaxHoleDepth();
}

ResolvedEntities EscortModeRowDestroySystem::DropRow(int row) {
    ResolvedEntities dropped;
    for (int column = 0; column < gridManager_.Columns(); ++column) {
        HexCellEntityPtr entity = gridManager_.GetEntity(engine::Vector2Int{column, row});
        if (!Unresolved(entity)) continue;
        entity->AddComponent<components::RackResolutionComponent>();
        dropped.push_back(std::move(entity));
    }
    return dropped;
}

}  // namespace kq::lib::rack::systems
