#pragma once
// The level's view of the power-ups: the uses of each type's usable item ("<type>Item") and its
// stickers ("<type>") in the consumable inventory, the types made unlimited for the current level
// (until the next scene load), and using one up: the server is asked and the local count drops at
// once; a server refusal removes the item locally until the next inventory result.
#include <functional>
#include <memory>
#include <unordered_set>

#include "backend/inventory/ConsumableItemsInventory.hpp"
#include "backend/protocol/BackendConfigurations.hpp"
#include "board/entities/HexCellEntity.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/scenes/SceneLoadedSignal.hpp"
#include "level/enums/Extensions.hpp"
#include "level/services/IPowerUpsService.hpp"
#include "level/signals/UnlimitedPowerupsSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::playfab {

class PowerUpsService final : public bubbleshooter::IPowerUpsService {
public:
    using PowerUpType = lib::rack::PowerUpType;
    using ConfigurationSource = std::function<std::shared_ptr<PowerUpsConfiguration>()>;
    using Interfaces = di::Interfaces<bubbleshooter::IPowerUpsService>;
    using Inject = di::Deps<lib::configuration::ConfigsProvider&, ConsumableItemsInventory&, di::SignalBus&>;

    PowerUpsService(ConfigurationSource configsProvider, ConsumableItemsInventory& consumableItemsInventory,
                    di::SignalBus& signalBus);
    PowerUpsService(lib::configuration::ConfigsProvider& configsProvider,
                    ConsumableItemsInventory& consumableItemsInventory, di::SignalBus& signalBus);
    ~PowerUpsService() override;
    PowerUpsService(const PowerUpsService&) = delete;
    PowerUpsService& operator=(const PowerUpsService&) = delete;

    // Read on first use and kept; null when the provider has none.
    const PowerUpsConfiguration* GetPowerUpsConfiguration();

    std::int32_t GetPowerUpAmount(PowerUpType type) const override;
    int GetPowerUpStickers(PowerUpType type) const;
    // Stickers that make one power-up; 0 without a configuration.
    int GetStickersToConvert(PowerUpType type);
    bool IsPowerupUnlimited(PowerUpType type) const override;
    void ConsumePowerUp(PowerUpType type) override;
    // Drops the type's usable item locally (InventoryUpdatedSignal fires).
    void PowerUpConsumeFailed(PowerUpType type);
    // The power-up a board entity carries: Recolor > DestroyColor > ClearScreen > MultiMatch.
    static PowerUpType GetEntityPowerupType(const lib::rack::HexCellEntity& entity);

private:
    void Subscribe();
    void OnSceneLoaded(const lib::scenes::SceneLoadedSignal& signal);
    void OnUnlimitedPowerups(const lib::bubbleshooter::signals::UnlimitedPowerupsSignal& signal);

    std::shared_ptr<PowerUpsConfiguration> powerUpsConfiguration_;
    ConfigurationSource configsProvider_;
    ConsumableItemsInventory& consumableItemsInventory_;
    di::SignalBus& signalBus_;
    std::unordered_set<PowerUpType, bubbleshooter::enums::PowerUpTypeComparer, bubbleshooter::enums::PowerUpTypeComparer>
        unlimitedPowerups_;
    engine::Lifetime lifetime_;
};

}  // namespace kq::qb::playfab
