#pragma once
// Escort levels: the lowest rows of the board drop when the open space around the escort character
// allows it. After every pass the rule looks for the row to drop from the character's cell, drops
// it, and asks again with the row above, until the rule no longer holds or the row holds nothing.
//
// The rule owns its report event (one report per dropped row). The escort game mode adds it to the
// resolution manager for escort levels only.
#include <optional>

#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/config/EscortModeConfiguration.hpp"
#include "board/config/IConfigurationSource.hpp"
#include "board/grid/IGridManager.hpp"
#include "board/resolution/IDropInvoker.hpp"
#include "board/resolution/IPassiveResolution.hpp"
#include "board/signals/EscortModeCharacterPositionChangedSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::lib::rack::systems {

class EscortModeRowDestroySystem : public IPassiveResolution, public IDropInvoker {
public:
    using Inject = di::Deps<di::SignalBus&, IGridManager&, const configs::IConfigurationSource&,
                            const registry::ClassRegistry&>;
    // Reads both configurations now (missing ones are logged and read as defaults) and listens to the
    // character's moves for the life of the level.
    EscortModeRowDestroySystem(di::SignalBus& signalBus, IGridManager& gridManager,
                               const configs::IConfigurationSource& configsProvider,
                               const registry::ClassRegistry& classes);
    ~EscortModeRowDestroySystem() override;

    SystemResolvedEvent& SystemResolved() override { return systemResolved_; }

    void Trigger() override;

    // Flood-fills the open cells around the character (rows up to the lower of the character's row and
    // lowestRow + 1); rowToDrop is the deepest row that stopped the fill. Before the character has
    // moved, its cell becomes (0, lowestRow + 1).
    bool GetRowToDrop(int lowestRow, int& rowToDrop);
    // Marks and gives, left to right, the unresolved entities of row.
    ResolvedEntities DropRow(int row);

    const std::optional<engine::Vector2Int>& CharacterPosition() const { return characterPosition_; }

private:
    void OnCharacterPositionChanged(const qb::level::EscortModeCharacterPositionChangedSignal& signal);

    di::SignalBus& signalBus_;
    IGridManager& gridManager_;
    qb::bubbleshooter::BubbleShooterConfiguration bubbleShooterConfiguration_;
    qb::bubbleshooter::EscortModeConfiguration escortModeConfiguration_;
    std::optional<engine::Vector2Int> characterPosition_;
    SystemResolvedEvent systemResolved_;
};

}  // namespace kq::lib::rack::systems
