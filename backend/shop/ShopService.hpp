#pragma once
// The model of the real-money shop: one shop item per catalogue item of class "InAppPurchase"
// with custom data (not a one-time item bought before), the product list handed to the purchase
// module, the stores of the shop configuration, and the player's purchase history, recorded and
// followed by a reload of the stores after every validated purchase. It is the innermost
// IShopItemProvider and the start-up item "Loading shop items ..." of the last start-up step.
//
// The step completes once every store answered and the purchase module reported its
// initialisation, in any order; with no product to sell the module is not asked and its answer
// counts at once. A store that does not answer at start-up fails the step once; during a reload it
// keeps its old list and still counts, so the reload ends with ReloadFinish. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/shop/IShopItemProvider.hpp"
#include "backend/shop/InAppPurchaseService.hpp"
#include "backend/shop/ShopSignals.hpp"
#include "foundation/backend/CatalogItem.hpp"
#include "foundation/startup/IOrderedInitItem.hpp"
#include "foundation/startup/IOrderedReinitItem.hpp"
#include "foundation/timeprovider/IServerClock.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace kq::lib::shop {

// A re-init item too: a re-entry of the bootstrap scene loads the shop again.
class ShopService final : public IShopItemProvider, public startup::IOrderedInitItem, public startup::IOrderedReinitItem {
public:
    using Interfaces = di::Interfaces<IShopItemProvider, startup::IOrderedInitItem, startup::IOrderedReinitItem>;
    static constexpr const char* IN_APP_PURCHASE_CATALOG_ITEM_CLASS = "InAppPurchase";
    static constexpr const char* LoadingMessageText = "Loading shop items ...";
    static constexpr const char* StoreLoadError = "Error while loading store items";

    using CatalogMap = std::unordered_map<std::string, backend::CatalogItem>;
    using StoreItems = std::vector<backend::StoreItem>;
    using StoreAnswer = std::function<void(std::optional<StoreItems>)>;
    // What the shop reads from the rest of the game: the inventory's catalogue, the backend
    // store request (answered once, on the main thread), the shop configuration, the player's
    // read-only purchase history text and the active scene's name.
    struct Sources {
        std::function<const std::optional<CatalogMap>&()> catalog;
        std::function<void(const std::string& storeId, StoreAnswer answer)> storeItems;
        std::function<std::shared_ptr<ShopConfiguration>()> shopConfiguration;
        std::function<std::string()> purchaseHistory;
        std::function<std::string()> activeSceneName;
    };

    // Subscribes for its life to the purchase module's initialisation, the validated purchases
    // and the history changes.
    ShopService(di::SignalBus& signalBus, InAppPurchaseService& inAppPurchaseService, Sources sources,
                const timeprovider::IServerClock& clock);
    ~ShopService() override;
    ShopService(const ShopService&) = delete;
    ShopService& operator=(const ShopService&) = delete;

    std::shared_ptr<IShopItem> GetShopItem(const std::string& itemId) const override;
    const StoreItems* GetStoreItems(const std::string& storeId) const override;
    std::vector<StoreConfiguration> GetAllStores() const override;
    std::optional<PlayerPurchaseRecord> GetLastPurchaseInfo(const std::string& itemId) const override;
    void AddPurchaseInfo(const std::string& itemId) override;
    void ReplaceShopItem(std::shared_ptr<IShopItem> shopItem) override;
    bool HasPurchaseRecords() const { return playerPurchaseHistory_.HasPurchaseRecords(); }
    // Every shop entry by catalogue item id.
    const std::map<std::string, std::shared_ptr<IShopItem>>& AllShopItems() const { return allShopItems_; }

    float LoadingProgress() const override;
    std::string LoadingMessage() const override { return LoadingMessageText; }
    void StartLoading(startup::OnSuccess onSuccess, startup::OnFailure onFailure) override;

private:
    std::map<std::string, iap::ProductType> ProcessCatalog();
    // Asks the backend for the store's items and keeps them when they come.
    void RequestStore(const std::string& storeId, std::function<void(bool answered)> done);
    void DecrementInitSemaphore();
    void OnInitialized(const InAppPurchaseInitializedSignal& signal);
    void OnValidated(const InAppPurchaseValidatedSignal& signal);
    void OnHistoryUpdated(const PurchaseHistoryUpdateSignal& signal);

    di::SignalBus& signalBus_;
    InAppPurchaseService& inAppPurchaseService_;
    Sources sources_;
    const timeprovider::IServerClock& clock_;
    std::map<std::string, std::shared_ptr<IShopItem>> allShopItems_;
    std::map<std::string, StoreItems> storeItems_;
    std::shared_ptr<ShopConfiguration> shopConfiguration_;
    PlayerPurchaseHistory playerPurchaseHistory_;
    int initSemaphore_ = 0;
    int totalIShopEntitiesToLoad_ = 1;
    bool loading_ = false;  // the start-up step runs
    startup::OnSuccess onInitSuccess_;
    engine::Lifetime lifetime_;  // store answers after the shop ended are dropped
};

}  // namespace kq::lib::shop
