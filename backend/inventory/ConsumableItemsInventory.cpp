/*
 * Keeps a local table of held consumables and changes it along three paths. The inventory service
 * pushes in whole results, which rebuild the table. Callers change amounts ahead of the server,
 * which fires a signal. A consumption goes to the server first and touches the table only when the
 * answer arrives, so the item is looked up afresh at that point.
 */
#include "backend/inventory/ConsumableItemsInventory.hpp"

#include <cstdlib>

#include "backend/inventory/InventoryService.hpp"
#include "foundation/backend/InventoryUpdatedSignal.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::playfab {

namespace {
using ItemNames = engine::EnumNames<lb::ConsumableItem>;
}

ConsumableItemsInventory::ConsumableItemsInventory(InventoryService& inventoryService, PlayFabService& playFabService,
                                                   di::SignalBus& signalBus)
    : inventoryService_(inventoryService), playFabService_(playFabService), signalBus_(signalBus) {
    inventoryService_.AddInventoryManager(*this);
}

// The service holds a plain pointer to this view, so the view must be taken out before it is
// destroyed.
ConsumableItemsInventory::~ConsumableItemsInventory() { inventoryService_.RemoveInventoryManager(*this); }

void ConsumableItemsInventory::UpdateInventoryData(const lb::GetUserInventoryResult& result) {
    // Starting from empty drops items the result no longer lists, and with them any local change
    // made ahead of the server.
    consumableItems_.clear();
    for (const auto& instance : result.Inventory) {
        const auto item = ItemNames::Parse(instance.ItemId);
        if (!item) continue;
        if (consumableItems_.contains(*item)) {
            engine::Log::Warning("The inventory holds two instances of " + instance.ItemId + "; the later one is kept.");
        }
        consumableItems_[*item] = instance;
    }
}

int ConsumableItemsInventory::GetItemAmount(lb::ConsumableItem item) const {
    const auto* held = HeldItem(item);
    return held ? held->RemainingUses.value_or(0) : 0;
}

// The pointer leads into the table: it is valid only until the entry is erased or the next result
// rebuilds the table.
const lb::ItemInstance* ConsumableItemsInventory::HeldItem(lb::ConsumableItem item) const {
    const auto it = consumableItems_.find(item);
    return it == consumableItems_.end() ? nullptr : &it->second;
}

void ConsumableItemsInventory::ConsumeItem(lb::ConsumableItem item, int consumeCount, Callback callback) {
    const auto* held = HeldItem(item);
    if (!held || (held->RemainingUses && *held->RemainingUses < consumeCount)) {
        if (callback) callback(false);
        return;
    }
    // The lambda captures the item and not the held pointer, because the entry may be gone by the
    // time the answer comes.
    playFabService_.ConsumeItem(
        consumeCount, held->ItemInstanceId,
        [this, item, alive = lifetime_.Token(), callback = std::move(callback)](
            const std::optional<lb::ConsumeItemResult>& answer) {
            // Once this object is destroyed the answer is dropped and the callback does not run;
            // the check comes first because the rest uses members.
            if (alive.Expired()) return;
            if (!answer) {
                if (callback) callback(false);
                return;
            }
            // A local change or a newer result may have dropped the item meanwhile: the next
            // inventory result brings the server's view.
            if (const auto it = consumableItems_.find(item); it != consumableItems_.end()) {
                if (answer->RemainingUses <= 0) {
                    consumableItems_.erase(it);
                } else {
                    it->second.RemainingUses = answer->RemainingUses;
                }
            }
            if (callback) callback(true);
        });
}

void ConsumableItemsInventory::RemoveItem(lb::ConsumableItem item) {
    consumableItems_.erase(item);
    signalBus_.Fire(lb::InventoryUpdatedSignal{});
}

bool ConsumableItemsInventory::ChangeItemAmount(lb::ConsumableItem item, int amount) {
    const auto it = consumableItems_.find(item);
    if (it != consumableItems_.end()) {
        auto& uses = it->second.RemainingUses;
        // With 3 uses held, -4 is refused, while -3 passes and leaves 0, which drops the entry
        // below. Unset uses pass this check and stay unset.
        if (amount < 0 && uses && *uses < std::abs(amount)) return false;
        if (uses) {
            *uses += amount;
            // The uses reference points into the entry, so nothing may read it after this erase.
            if (*uses == 0) consumableItems_.erase(it);
        }
    } else {
        if (amount < 0) return false;
        lb::ItemInstance instance;
        instance.ItemId = std::string(ItemNames::Name(item));
        instance.RemainingUses = amount;
        consumableItems_.emplace(item, std::move(instance));
    }
    signalBus_.Fire(lb::InventoryUpdatedSignal{});
    return true;
}

}  // namespace kq::qb::playfab
