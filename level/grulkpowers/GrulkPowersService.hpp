#pragma once
// The level's character power: announces it and turns bubbles into power bubbles. A spawn prefers
// on-screen coloured bubbles that the level marked for powers, then any on-screen coloured bubble
// without a power, and otherwise places a new rainbow bubble in an empty on-screen cell beside an
// entity. All picks use one generator seeded with the level's board seed, so the same seed gives
// the same cells.
#include <memory>
#include <optional>
#include <vector>

#include "board/BubbleColor.hpp"
#include "board/GrulkPowerType.hpp"
#include "board/factory/RackEntityFactory.hpp"
#include "board/grid/IGridManager.hpp"
#include "board/randomizers/ISeededRandomizerSource.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/utils/SubtractiveRandom.hpp"
#include "level/grulkpowers/GrulkPowersConfiguration.hpp"
#include "level/grulkpowers/IEntityViewCreator.hpp"
#include "level/grulkpowers/IGrulkPowerSpawner.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::bubbleshooter::grulkpowers {

class GrulkPowersService final : public IGrulkPowerSpawner {
public:
    using Interfaces = di::Interfaces<IGrulkPowerSpawner>;

    GrulkPowersService(lib::configuration::ConfigsProvider& configsProvider, di::SignalBus& signalBus,
                       lib::rack::IGridManager& gridManager, lib::rack::RackEntityFactory& rackEntityFactory,
                       IEntityViewCreator& rackViewManager, lib::rack::ISeededRandomizerSource& seedProviderService,
                       const lib::registry::ClassRegistry& classes = lib::registry::ClassRegistry::Shared());

    void SetupGrulkPower(GrulkPowerType powerType, lib::rack::BubbleColor color, int bubblesToCharge);
    // The entities made into power bubbles (possibly none); GrulkPowerSpawnSignal only when some were.
    std::vector<lib::rack::HexCellEntityPtr> SpawnGrulkPower(int amount) override;

    GrulkPowerType PowerType() const { return powerType_; }

private:
    static bool PossibleSpawnEntitiesPredicate(const lib::rack::HexCellEntityPtr& entity);
    lib::rack::HexCellEntityPtr CreateEntityForGrulkPower();
    void ConvertToGrulkPower(const lib::rack::HexCellEntityPtr& entity, GrulkPowerType type);
    int NextIndex(int count);

    GrulkPowerType powerType_ = GrulkPowerType::None;
    std::unique_ptr<lib::SubtractiveRandom> random_;
    std::shared_ptr<GrulkPowersConfiguration> configuration_;
    di::SignalBus& signalBus_;
    lib::rack::IGridManager& gridManager_;
    lib::rack::RackEntityFactory& rackEntityFactory_;
    IEntityViewCreator& rackViewManager_;
    lib::rack::ISeededRandomizerSource& seedProviderService_;
    const lib::registry::ClassRegistry& classes_;
};

}  // namespace kq::qb::bubbleshooter::grulkpowers
