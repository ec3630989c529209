/*
 * Builds the shop's items from the catalogue, then gathers store lists and product metadata
 * through asynchronous answers that may come in any order. Start-up loading and later reloads
 * share one counter, initSemaphore_, and loading_ tells which of the two may complete the start-up
 * step. StartLoading must read the history and configuration before it processes the catalogue and
 * requests stores. Later, a validated purchase is recorded, which fires a history signal, and that
 * signal makes the same object request its stores again.
 */
#include "backend/shop/ShopService.hpp"

#include "foundation/backend/UpdateInventorySignal.hpp"
#include "foundation/scenes/SceneIndex.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::shop {

ShopService::ShopService(di::SignalBus& signalBus, InAppPurchaseService& inAppPurchaseService, Sources sources,
                         const timeprovider::IServerClock& clock)
    : signalBus_(signalBus), inAppPurchaseService_(inAppPurchaseService), sources_(std::move(sources)), clock_(clock) {
    signalBus_.Subscribe<InAppPurchaseInitializedSignal>(this, &ShopService::OnInitialized);
    signalBus_.Subscribe<InAppPurchaseValidatedSignal>(this, &ShopService::OnValidated);
    signalBus_.Subscribe<PurchaseHistoryUpdateSignal>(this, &ShopService::OnHistoryUpdated);
}

ShopService::~ShopService() {
    signalBus_.TryUnsubscribe<InAppPurchaseInitializedSignal>(this, &ShopService::OnInitialized);
    signalBus_.TryUnsubscribe<InAppPurchaseValidatedSignal>(this, &ShopService::OnValidated);
    signalBus_.TryUnsubscribe<PurchaseHistoryUpdateSignal>(this, &ShopService::OnHistoryUpdated);
}

// Shares ownership, so a caller's item outlives a reload or ReplaceShopItem, but it is then no
// longer the one kept here. An unknown id gives null.
std::shared_ptr<IShopItem> ShopService::GetShopItem(const std::string& itemId) const {
    const auto found = allShopItems_.find(itemId);
    return found == allShopItems_.end() ? nullptr : found->second;
}

const ShopService::StoreItems* ShopService::GetStoreItems(const std::string& storeId) const {
    // Store lists may have arrived already, but they stay hidden until the purchase module is
    // initialised.
    if (!inAppPurchaseService_.IsInitialized()) return nullptr;
    const auto found = storeItems_.find(storeId);
    // The pointer leads into storeItems_: a reload replaces the list behind it, and StartLoading's
    // clear() makes it dangle, so callers should not keep it.
    return found == storeItems_.end() ? nullptr : &found->second;
}

std::vector<StoreConfiguration> ShopService::GetAllStores() const {
    return shopConfiguration_ ? shopConfiguration_->activeStores : std::vector<StoreConfiguration>{};
}

std::optional<PlayerPurchaseRecord> ShopService::GetLastPurchaseInfo(const std::string& itemId) const {
    return playerPurchaseHistory_.GetLastPurchaseRecord(itemId);
}

void ShopService::AddPurchaseInfo(const std::string& itemId) {
    // The record is stored before the signal is fired, so listeners that query GetLastPurchaseInfo
    // find the new purchase. Server time is used, not the device clock.
    playerPurchaseHistory_.AddPurchaseRecord(itemId, clock_.ServerTimeUtc());
    signalBus_.Fire(PurchaseHistoryUpdateSignal(itemId));
}

void ShopService::ReplaceShopItem(std::shared_ptr<IShopItem> shopItem) {
    if (!shopItem) return;
    const auto found = allShopItems_.find(shopItem->CatalogItem().ItemId);
    // Replaces existing entries only: an item whose id the catalogue pass did not accept is
    // dropped, so the set of ids stays as ProcessCatalog left it.
    if (found != allShopItems_.end()) found->second = std::move(shopItem);
}

float ShopService::LoadingProgress() const {
    // With 3 stores the total is 4, so one answer gives 1 - 3/4 = 0.25. The total starts at 1 and
    // is never set below 1, which keeps the division valid before any loading; progress then reads
    // 1.
    return 1.0f - static_cast<float>(initSemaphore_) / static_cast<float>(totalIShopEntitiesToLoad_);
}

void ShopService::StartLoading(startup::OnSuccess onSuccess, startup::OnFailure onFailure) {
    // The history comes first because ProcessCatalog drops one-time items that it shows as bought.
    playerPurchaseHistory_ = PlayerPurchaseHistory(sources_.purchaseHistory ? sources_.purchaseHistory() : std::string());
    shopConfiguration_ = sources_.shopConfiguration ? sources_.shopConfiguration() : nullptr;
    onInitSuccess_ = std::move(onSuccess);
    loading_ = true;
    const auto stores = GetAllStores();
    // One count for each store plus one for the purchase module. It is set before anything is
    // requested, since an answer may come at once and must find the full count.
    initSemaphore_ = totalIShopEntitiesToLoad_ = static_cast<int>(stores.size()) + 1;
    const auto products = ProcessCatalog();
    // Several failing stores end the step once.
    auto fail = [this, onFailure = std::move(onFailure)] {
        if (!loading_) return;
        // Clearing the flag also stops later answers from reaching DecrementInitSemaphore's
        // success path, so a failed step cannot succeed afterwards.
        loading_ = false;
        if (onFailure) onFailure(StoreLoadError);
    };
    if (products.empty()) {
        // No product to sell: the module is not asked, and its answer counts as received.
        DecrementInitSemaphore();
    } else {
        inAppPurchaseService_.Initialize(products);
    }
    storeItems_.clear();
    for (const auto& store : stores) {
        // Each callback holds its own copy of fail, yet they all test the same loading_ member,
        // which is what limits the failure to one report.
        RequestStore(store.storeID, [this, fail](bool answered) {
            if (answered) {
                DecrementInitSemaphore();
            } else {
                fail();
            }
        });
    }
}

std::map<std::string, iap::ProductType> ShopService::ProcessCatalog() {
    // Cleared even when there is no catalogue, so items of an earlier load do not survive a
    // re-entry.
    allShopItems_.clear();
    std::map<std::string, iap::ProductType> products;
    const std::optional<CatalogMap>* catalog = sources_.catalog ? &sources_.catalog() : nullptr;
    if (!catalog || !*catalog) return products;
    for (const auto& [id, item] : **catalog) {
        if (item.ItemClass != IN_APP_PURCHASE_CATALOG_ITEM_CLASS || item.CustomData.empty()) continue;
        auto shopItem = std::make_shared<ShopItem>(item.CustomData, item, *this);
        // Bought before and one-time: neither a shop item nor a store product.
        if (!shopItem->IsAvailable()) continue;
        // The type must be read before the next line moves shopItem away. Both maps get the same
        // ids, so OnInitialized can ask for metadata by the keys of allShopItems_.
        products[id] = shopItem->ProductType();
        allShopItems_[id] = std::move(shopItem);
    }
    return products;
}

void ShopService::RequestStore(const std::string& storeId, std::function<void(bool answered)> done) {
    if (!sources_.storeItems) {
        // Without a request source the answer is given synchronously, before RequestStore returns.
        done(false);
        return;
    }
    sources_.storeItems(storeId, [this, alive = lifetime_.Token(), storeId, done = std::move(done)](std::optional<StoreItems> items) {
        // The token is tested before any member is touched, because the answer may arrive after
        // this object is destroyed. It also protects the callers' callbacks, which capture this.
        if (!alive.Alive()) return;
        // Only a missing list is a failure; an empty list is a valid answer and replaces the old
        // contents.
        if (!items) {
            engine::Log::Warning(std::string(StoreLoadError) + ": " + storeId);
            done(false);
            return;
        }
        storeItems_[storeId] = std::move(*items);
        done(true);
    });
}

void ShopService::DecrementInitSemaphore() {
    // Answers outside the start-up loading (a late or repeated module signal) count for nothing.
    if (!loading_ || --initSemaphore_ > 0) return;
    loading_ = false;
    // The callback is moved out and loading_ cleared before the call, so a callback that starts
    // another load does not have its new state overwritten.
    if (auto done = std::move(onInitSuccess_)) done();
}

void ShopService::OnInitialized(const InAppPurchaseInitializedSignal& signal) {
    // A failed initialisation still counts as an answer: start-up goes on, with the items lacking
    // product metadata.
    if (signal.Success) {
        for (auto& [id, item] : allShopItems_) item->SetProductMetadata(inAppPurchaseService_.GetProductMetadata(id));
    } else {
        engine::Log::Warning("Error while initializing the in app purchases!");
    }
    DecrementInitSemaphore();
}

void ShopService::OnValidated(const InAppPurchaseValidatedSignal& signal) {
    if (signal.ValidationResult != qb::playfab::ReceiptValidationResult::ValidationSuceeded || !signal.ProductId) return;
    // This also starts the store reload, by way of the history signal and OnHistoryUpdated.
    AddPurchaseInfo(*signal.ProductId);
    if (sources_.activeSceneName &&
        sources_.activeSceneName() == engine::EnumNames<scenes::SceneIndex>::Name(scenes::SceneIndex::bootstrap)) {
        signalBus_.Fire(backend::UpdateInventorySignal());
    }
}

void ShopService::OnHistoryUpdated(const PurchaseHistoryUpdateSignal&) {
    // The counter is not 0 while a load or reload is pending. Starting another would overwrite the
    // count that the outstanding answers still reduce, so the request is dropped, not queued.
    if (initSemaphore_ != 0) {
        engine::Log::Warning("Stores haven't finished reloading");
        return;
    }
    initSemaphore_ = static_cast<int>(GetAllStores().size());
    // A store that does not answer keeps its old list and still counts, so the reload ends.
    for (const auto& store : GetAllStores()) {
        const std::string storeId = store.storeID;
        RequestStore(storeId, [this, storeId](bool) {
            // With two stores the first answer leaves 1 and reports ReloadFinish false; the second
            // leaves 0 and reports true. Without stores no signal is fired.
            --initSemaphore_;
            signalBus_.Fire(StoreReloadedSignal(storeId, initSemaphore_ <= 0));
        });
    }
}

}  // namespace kq::lib::shop
