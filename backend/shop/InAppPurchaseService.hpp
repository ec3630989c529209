#pragma once
// The game's one contact with the store: registers the real-money products, starts purchases,
// hears the store's answers as its listener, has every delivered receipt validated by the backend
// and only then confirms the purchase to the store. Each step is announced on the project bus;
// three events carry the same milestones to the purchase analytics.
//
// This build's store is the desktop store (`AppStore` fake); without a purchasing module (the
// store turned off) initialisation answers InAppPurchaseInitializedSignal(false). A delivery
// without a receipt is never reported as a success: it answers NoReceipt and stays open in the
// store. Main thread only.
#include <map>
#include <optional>
#include <string>

#include "backend/gateway/IReceiptValidationService.hpp"
#include "backend/shop/InAppPurchaseSignals.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/iap/Purchasing.hpp"
#include "platform/ui/Event.hpp"

namespace kq::lib::shop {

class InAppPurchaseService final : public iap::IStoreListener {
public:
    // `module` (none: no store on this platform) must outlive the service.
    InAppPurchaseService(di::SignalBus& signalBus, qb::playfab::IReceiptValidationService& receiptValidationService,
                         iap::IPurchasingModule* module, iap::AppStore appStore = iap::AppStore::fake);
    InAppPurchaseService(const InAppPurchaseService&) = delete;
    InAppPurchaseService& operator=(const InAppPurchaseService&) = delete;

    ui::Event<const iap::Product&> OnIAPStarted;
    ui::Event<const iap::Product&> OnIAPSuccess;
    ui::Event<const iap::Product&, iap::PurchaseFailureReason> OnIAPFailed;

    bool IsInitialized() const { return storeController_ != nullptr; }
    iap::AppStore AppStore() const { return appStore_; }
    // Product id (the catalogue item id) -> product type.
    void Initialize(const std::map<std::string, iap::ProductType>& allProducts);
    void PurchaseProduct(const std::string& productId);
    std::optional<iap::ProductMetadata> GetProductMetadata(const std::string& productId) const;

    void OnInitializeFailed(iap::InitializationFailureReason reason) override;
    iap::PurchaseProcessingResult ProcessPurchase(iap::PurchaseEventArgs* purchaseEvent) override;
    void OnPurchaseFailed(iap::Product* product, iap::PurchaseFailureReason reason) override;
    void OnInitialized(iap::IStoreController& controller, iap::IExtensionProvider& extensions) override;

private:
    void OnValidated(const iap::Product& delivered, qb::playfab::ReceiptValidationResult result);
    // Ends a delivery: the validated signal, then the ended one.
    void EndDelivery(const DeliveredPurchase& purchaseEvent, std::optional<std::string> productId,
                     std::optional<std::string> transactionId, qb::playfab::ReceiptValidationResult result);

    iap::IStoreController* storeController_ = nullptr;
    di::SignalBus& signalBus_;
    qb::playfab::IReceiptValidationService& receiptValidationService_;
    iap::IPurchasingModule* module_;
    iap::AppStore appStore_;
    engine::Lifetime lifetime_;  // validation answers after the service ended are dropped
};

}  // namespace kq::lib::shop
