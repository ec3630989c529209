#pragma once
// Bring the escort character to the top: won when its last announced cell is in row 0 (everything
// still on the board then drops), lost when it is not there and the launcher has run empty.
//
// Until the first EscortModeCharacterPositionChangedSignal no cell is known, which counts as not at
// row 0: a first shot that opens no way up announces no position and must not win the level.
#include <optional>

#include "level/gamemodes/BoardCounter.hpp"
#include "level/gamemodes/IGameplayStatusProvider.hpp"
#include "level/hopper/HopperManager.hpp"
#include "level/services/IRackService.hpp"
#include "platform/engine/Math.hpp"

namespace kq::qb::level {
class EscortModeCharacterPositionChangedSignal;
}

namespace kq::qb::bubbleshooter {

class EscortGameplayStatusProvider final : public IGameplayStatusProvider {
public:
    using Inject = di::Deps<di::SignalBus&, lib::rack::IGridManager&, HopperManager&, IRackService&>;
    EscortGameplayStatusProvider(di::SignalBus& signalBus, lib::rack::IGridManager& gridManager,
                                 HopperManager& hopperManager, IRackService& rackService);
    ~EscortGameplayStatusProvider() override;
    EscortGameplayStatusProvider(const EscortGameplayStatusProvider&) = delete;
    EscortGameplayStatusProvider& operator=(const EscortGameplayStatusProvider&) = delete;

    GameplayStatus GetCurrentStatus() override;

    // The escort character's last announced cell (offset coordinates), none before the first.
    const std::optional<engine::Vector2Int>& CharacterCell() const { return characterCell_; }

private:
    void OnCharacterPositionChanged(const qb::level::EscortModeCharacterPositionChangedSignal& signal);

    BoardCounter counter_;
    HopperManager& hopperManager_;
    IRackService& rackService_;
    std::optional<engine::Vector2Int> characterCell_;
};

}  // namespace kq::qb::bubbleshooter
