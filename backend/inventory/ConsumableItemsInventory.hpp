#pragma once
// The consumable items the player holds (power-ups, their stickers, unlimited lives, life
// stickers), one instance per item, replaced by every applied inventory result. Local changes made
// in advance of the server (ChangeItemAmount, RemoveItem) fire InventoryUpdatedSignal; applying a
// result and a server's consumption answer fire nothing of their own.
#include <functional>
#include <optional>
#include <unordered_map>

#include "backend/gateway/PlayFabService.hpp"
#include "backend/inventory/IInventory.hpp"
#include "backend/inventory/PlayFabExtensions.hpp"
#include "foundation/backend/ConsumableItem.hpp"
#include "foundation/backend/ItemInstance.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace kq::qb::playfab {

class InventoryService;

class ConsumableItemsInventory final : public IInventory {
public:
    using Inject = di::Deps<InventoryService&, PlayFabService&, di::SignalBus&>;
    using Callback = std::function<void(bool)>;

    ConsumableItemsInventory(InventoryService& inventoryService, PlayFabService& playFabService,
                             di::SignalBus& signalBus);
    ~ConsumableItemsInventory() override;
    ConsumableItemsInventory(const ConsumableItemsInventory&) = delete;
    ConsumableItemsInventory& operator=(const ConsumableItemsInventory&) = delete;

    // Holds every instance whose id is exactly a consumable's name; of two instances of one item the
    // later stays (with a warning).
    void UpdateInventoryData(const lb::GetUserInventoryResult& result) override;
    // Remaining uses; 0 when the item is not held or its uses are not set.
    int GetItemAmount(lb::ConsumableItem item) const;
    // Consumes on the server when the item is held with enough uses (or unset uses), else answers
    // false at once. The answer's remaining uses replace the held ones (0 or less drops the item);
    // an answer for an item no longer held is ignored and answered true.
    void ConsumeItem(lb::ConsumableItem item, int consumeCount, Callback callback);
    // Drops the item (held or not) and fires InventoryUpdatedSignal.
    void RemoveItem(lb::ConsumableItem item);
    // A local change in advance of the server: false (and no change) for a negative change larger
    // than the held uses or of an item not held; exactly 0 uses drops the item; an item not held is
    // created. Otherwise fires InventoryUpdatedSignal and answers true.
    bool ChangeItemAmount(lb::ConsumableItem item, int amount);

    // The held instance, if any.
    const lb::ItemInstance* HeldItem(lb::ConsumableItem item) const;

private:
    InventoryService& inventoryService_;
    PlayFabService& playFabService_;
    di::SignalBus& signalBus_;
    std::unordered_map<lb::ConsumableItem, lb::ItemInstance, lib::playfab::ConsumableItemComparer,
                       lib::playfab::ConsumableItemComparer>
        consumableItems_;
    engine::Lifetime lifetime_;
};

}  // namespace kq::qb::playfab
