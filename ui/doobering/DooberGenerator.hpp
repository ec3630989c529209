#pragma once
// Turns rewards the player has just received into stored fly-to payloads: chest and event rewards
// (RewardsReceivedSignal) and a won level's event collectibles (LevelResultsSignal). Bound in the
// level and the metagame scene contexts; the payloads it stores outlive the scene.
#include <functional>
#include <memory>
#include <optional>

#include "board/PowerUpType.hpp"
#include "foundation/backend/ConsumableItem.hpp"
#include "foundation/backend/GachaItem.hpp"
#include "foundation/backend/RewardsReceivedSignal.hpp"
#include "level/signals/LevelResultsSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "ui/doobering/DooberingService.hpp"
#include "ui/metagame/IChaptersService.hpp"
#include "ui/metagame/IGrulksCollectionService.hpp"

namespace kq::lib::configuration {
class ConfigsProvider;
}
namespace kq::qb::playfab {
class PowerUpsService;
class ConsumableItemsInventory;
}  // namespace kq::qb::playfab
namespace kq::qb::level {
class PlayerProgressService;
}

namespace qb::ui::doobering {

// The counts the item rules read, from the inventory, the power-ups, the lives configuration and
// the player's progress.
struct DooberGeneratorReads {
    std::function<int(kq::lib::backend::ConsumableItem)> ItemAmount;
    std::function<int(kq::lib::rack::PowerUpType)> PowerUpStickers;
    std::function<int(kq::lib::rack::PowerUpType)> StickersToConvert;
    // Life stickers that make one life; nothing without a lives configuration.
    std::function<std::optional<int>()> StickersToUse;
    std::function<int()> CurrentLevel;
};

class DooberGenerator final : public di::IInitializable {
public:
    using Interfaces = di::Interfaces<di::IInitializable>;
    using Inject = di::Deps<DooberingService&, di::SignalBus&, metagame::IGrulksCollectionService&,
                            kq::qb::playfab::PowerUpsService&, kq::qb::playfab::ConsumableItemsInventory&,
                            kq::lib::configuration::ConfigsProvider&, metagame::IChaptersService&,
                            kq::qb::level::PlayerProgressService&>;
    DooberGenerator(DooberingService& dooberingService, di::SignalBus& signalBus,
                    metagame::IGrulksCollectionService& grulksCollectionService,
                    kq::qb::playfab::PowerUpsService& powerUpsService,
                    kq::qb::playfab::ConsumableItemsInventory& consumableItemsInventory,
                    kq::lib::configuration::ConfigsProvider& configsProvider, metagame::IChaptersService& chaptersService,
                    kq::qb::level::PlayerProgressService& playerProgressService);
    DooberGenerator(DooberingService& dooberingService, di::SignalBus& signalBus,
                    metagame::IGrulksCollectionService& grulksCollectionService,
                    metagame::IChaptersService& chaptersService, DooberGeneratorReads reads);

    // Subscribes to the rewards and the level results; the subscriptions end with the scene's bus.
    void Initialize() override;

    void OnRewardReceived(const kq::lib::backend::RewardsReceivedSignal& signal);
    void OnLevelResults(const kq::lib::bubbleshooter::signals::LevelResultsSignal& signal);
    // Stores the payload one received item flies as, if any.
    void AddPayload(const kq::lib::backend::GachaItem* item);

private:
    void AddConsumable(const kq::lib::backend::GachaConsumableItem& item);
    void AddStickers(const kq::lib::backend::GachaGrulkItem& item);

    DooberingService& dooberingService_;
    di::SignalBus& signalBus_;
    metagame::IGrulksCollectionService& grulksCollectionService_;
    metagame::IChaptersService& chaptersService_;
    DooberGeneratorReads reads_;
};

}  // namespace qb::ui::doobering
