/*
 * Loads the catalogue, then brings the inventory in and hands it to the registered views. Whether
 * a catalogue is present decides what an update signal does: before that its result is only held
 * for the start-up, afterwards it is applied or triggers a reload. Both the start-up and later
 * updates end in ApplyInventory, the one place that replaces the inventory. Backend answers check
 * a lifetime token first, so late ones do not touch a destroyed service.
 */
#include "backend/inventory/InventoryService.hpp"

#include <algorithm>

#include "backend/protocol/BackendData.hpp"
#include "foundation/backend/InventoryUpdatedSignal.hpp"
#include "foundation/text/Duration.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::playfab {

namespace {
bool HasTag(const lb::CatalogItem& item, const std::string& tag) {
    return std::find(item.Tags.begin(), item.Tags.end(), tag) != item.Tags.end();
}
}  // namespace

InventoryService::InventoryService(di::SignalBus& signalBus, PlayFabService& playFabService)
    : signalBus_(signalBus), playFabService_(playFabService) {
    signalBus_.Subscribe<lb::UpdateInventorySignal>(this, &InventoryService::OnUpdateInventory);
}

InventoryService::~InventoryService() {
    if (!signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<lb::UpdateInventorySignal>(this, &InventoryService::OnUpdateInventory);
    }
}

void InventoryService::StartLoading(lib::startup::OnSuccess onSuccess, lib::startup::OnFailure onFailure) {
    LoadCatalog(
        [this, onSuccess, onFailure] {
            if (inventoryResult_) {
                // ApplyInventory clears the held result, so it is given a copy that this clearing
                // cannot affect.
                const auto held = *inventoryResult_;
                ApplyInventory(held);
                if (onSuccess) onSuccess();
            } else {
                LoadInventory(onSuccess, onFailure);
            }
        },
        onFailure);
}

void InventoryService::Reset(lib::startup::OnSuccess onSuccess, lib::startup::OnFailure) {
    // Because the catalogue stays, an update signal arriving after a reset is applied at once
    // instead of being held. If nothing is held, the next StartLoading fetches the inventory from
    // the backend.
    inventoryResult_.reset();
    if (onSuccess) onSuccess();
}

// The pointer leads into the catalogue map and is valid only until the catalogue is replaced. Null
// means that the id is unknown or no catalogue is loaded yet.
const lb::CatalogItem* InventoryService::GetCatalogItem(const std::string& itemId) const {
    if (!catalog_) return nullptr;
    const auto it = catalog_->find(itemId);
    return it == catalog_->end() ? nullptr : &it->second;
}

bool InventoryService::HasItem(const std::string& itemId) const {
    return std::any_of(inventory_.begin(), inventory_.end(),
                       [&itemId](const lb::ItemInstance& instance) { return instance.ItemId == itemId; });
}

// The power-up tag is tested first, so it wins when an item has both tags. For unlimited lives the
// label shows the duration from the catalogue data and leaves the reward's amount out; without
// readable data it logs a warning and falls back to the plain amount.
std::string InventoryService::GetRewardItemLabel(const lb::GachaItem& reward) const {
    if (const auto* item = GetCatalogItem(reward.ItemId())) {
        if (HasTag(*item, "powerup")) return lib::Format("x{0}", reward.Amount());
        if (HasTag(*item, "UnlimitedLives")) {
            if (const auto data = UnlimitedLivesItemData::FromJson(item->CustomData)) {
                return lib::Duration::FormatToHours(data->UnlimitedLivesDuration());
            }
            engine::Log::Warning(item->ItemId + " has no correct unlimited lives data in PlayFab catalog.");
        }
    }
    return std::to_string(reward.Amount());
}

void InventoryService::OnUpdateInventory(const lb::UpdateInventorySignal& signal) {
    if (!catalog_) {
        // This replaces whatever was held, also with nothing: a signal without a result clears an
        // earlier one, and the start-up then loads the inventory itself.
        inventoryResult_ = signal.PlayfabUserInventoryResult();
        return;
    }
    if (signal.PlayfabUserInventoryResult()) {
        ApplyInventory(*signal.PlayfabUserInventoryResult());
    } else {
        // No callbacks are passed, so a failed reload leaves the current inventory and the views
        // as they were.
        LoadInventory({}, {});
    }
}

void InventoryService::LoadCatalog(std::function<void()> onSuccess, lib::startup::OnFailure onFailure) {
    playFabService_.GetCatalogItems([this, alive = lifetime_.Token(), onSuccess = std::move(onSuccess),
                                     onFailure = std::move(onFailure)](
                                        const std::optional<lb::GetCatalogItemsResult>& result) {
        if (alive.Expired()) return;
        if (!result) {
            if (onFailure) onFailure(CatalogLoadError);
            return;
        }
        CatalogMap catalog;
        catalog.reserve(result->Catalog.size());
        // When two catalogue entries share an id, the later one is kept.
        for (const auto& item : result->Catalog) catalog[item.ItemId] = item;
        // The map is filled aside and moved in whole, so a failed load above leaves an earlier
        // catalogue in place.
        catalog_ = std::move(catalog);
        if (onSuccess) onSuccess();
    });
}

void InventoryService::LoadInventory(lib::startup::OnSuccess onSuccess, lib::startup::OnFailure onFailure) {
    playFabService_.GetUserInventory([this, alive = lifetime_.Token(), onSuccess = std::move(onSuccess),
                                      onFailure = std::move(onFailure)](
                                         const std::optional<lb::GetUserInventoryResult>& result) {
        if (alive.Expired()) return;
        if (!result) {
            if (onFailure) onFailure(InventoryLoadError);
            return;
        }
        ApplyInventory(*result);
        if (onSuccess) onSuccess();
    });
}

void InventoryService::ApplyInventory(const lb::GetUserInventoryResult& result) {
    // Stored before the views are called, so HasItem already answers from the new result while
    // they update.
    inventory_ = result.Inventory;
    // A view may register or unregister another while it is updated: walk a copy.
    const auto views = inventoryManagers_;
    for (auto* view : views) view->UpdateInventoryData(result);
    inventoryResult_.reset();
    signalBus_.Fire(lb::InventoryUpdatedSignal{});
}

}  // namespace kq::qb::playfab
