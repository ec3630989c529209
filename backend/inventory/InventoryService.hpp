#pragma once
// The backend catalogue and the player's inventory on the client. The start-up loads the catalogue
// and then applies the inventory result that the player initialisation delivered (or loads the
// inventory when none was held); later UpdateInventorySignals apply their result at once, or
// reload from the backend when they carry none. Every applied result goes to all registered views
// before InventoryUpdatedSignal fires.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/gateway/PlayFabService.hpp"
#include "backend/inventory/IInventory.hpp"
#include "foundation/backend/CatalogItem.hpp"
#include "foundation/backend/GachaItem.hpp"
#include "foundation/backend/GetUserInventoryResult.hpp"
#include "foundation/backend/UpdateInventorySignal.hpp"
#include "foundation/startup/IOrderedInitItem.hpp"
#include "foundation/startup/IOrderedReinitItem.hpp"
#include "foundation/startup/IOrderedResetItem.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace kq::qb::playfab {

class InventoryService final : public lib::startup::IOrderedInitItem,
                               public lib::startup::IOrderedResetItem,
                               public lib::startup::IOrderedReinitItem {
public:
    using Interfaces = di::Interfaces<lib::startup::IOrderedInitItem, lib::startup::IOrderedResetItem,
                                      lib::startup::IOrderedReinitItem>;
    using Inject = di::Deps<di::SignalBus&, PlayFabService&>;
    using CatalogMap = std::unordered_map<std::string, lb::CatalogItem>;

    static constexpr const char* LoadingMessageText = "Loading inventory";
    static constexpr const char* CatalogLoadError = "Items catalog load error.";
    static constexpr const char* InventoryLoadError = "Inventory load error.";

    InventoryService(di::SignalBus& signalBus, PlayFabService& playFabService);
    ~InventoryService() override;
    InventoryService(const InventoryService&) = delete;
    InventoryService& operator=(const InventoryService&) = delete;

    float LoadingProgress() const override { return 0.0f; }
    std::string LoadingMessage() const override { return LoadingMessageText; }
    void StartLoading(lib::startup::OnSuccess onSuccess, lib::startup::OnFailure onFailure) override;
    // Forgets a held inventory result; the catalogue and the views' data stay until the next load.
    void Reset(lib::startup::OnSuccess onSuccess, lib::startup::OnFailure onFailure) override;

    const std::optional<CatalogMap>& Catalog() const { return catalog_; }
    void SetCatalog(std::optional<CatalogMap> catalog) { catalog_ = std::move(catalog); }
    const lb::CatalogItem* GetCatalogItem(const std::string& itemId) const;
    // True when the last applied inventory holds an instance of exactly that id.
    bool HasItem(const std::string& itemId) const;
    // The amount text shown under a reward: "x3" for a power-up, the hours of unlimited lives,
    // else the plain amount.
    std::string GetRewardItemLabel(const lb::GachaItem& reward) const;

    void AddInventoryManager(IInventory& view) { inventoryManagers_.insert(&view); }
    void RemoveInventoryManager(IInventory& view) { inventoryManagers_.erase(&view); }

    // The result held for the start-up, if any.
    const std::optional<lb::GetUserInventoryResult>& HeldInventoryResult() const { return inventoryResult_; }

private:
    void OnUpdateInventory(const lb::UpdateInventorySignal& signal);
    void LoadCatalog(std::function<void()> onSuccess, lib::startup::OnFailure onFailure);
    void LoadInventory(lib::startup::OnSuccess onSuccess, lib::startup::OnFailure onFailure);
    void ApplyInventory(const lb::GetUserInventoryResult& result);

    std::set<IInventory*> inventoryManagers_;
    std::optional<CatalogMap> catalog_;
    di::SignalBus& signalBus_;
    PlayFabService& playFabService_;
    std::optional<lb::GetUserInventoryResult> inventoryResult_;
    std::vector<lb::ItemInstance> inventory_;
    engine::Lifetime lifetime_;
};

}  // namespace kq::qb::playfab
