#pragma once
// Test doubles of the store side, and the shop's signals on a test bus: a purchasing module that records what it is asked, and a
// receipt validation that holds each request until the test answers it.
#include <map>
#include <string>
#include <vector>

#include "backend/gateway/IReceiptValidationService.hpp"
#include "backend/shop/InAppPurchaseSignals.hpp"
#include "backend/shop/ShopSignals.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/backend/UpdateInventorySignal.hpp"
#include "foundation/schedulables/SchedulableEndedSignal.hpp"
#include "foundation/schedulables/SchedulableStartedSignal.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/iap/Purchasing.hpp"

namespace kq::lib::shop {

// A store that records what the service asks of it.
class RecordingStore final : public iap::IPurchasingModule, public iap::IStoreController, public iap::IExtensionProvider {
public:
    void Initialize(iap::IStoreListener& listener, const iap::ConfigurationBuilder& configuration) override {
        this->listener = &listener;
        for (const auto& definition : configuration.Products()) {
            iap::Product product;
            product.definition = definition;
            product.availableToPurchase = definition.id != "sold_out";
            product.metadata = {"€0.99", iap::Decimal{99, 2}, "EUR", "Coins", "500 coins"};
            products[definition.id] = product;
        }
        ++initializations;
    }
    iap::Product* WithID(const std::string& id) override {
        const auto found = products.find(id);
        return found == products.end() ? nullptr : &found->second;
    }
    void InitiatePurchase(iap::Product& product) override { initiated.push_back(product.definition.id); }
    void ConfirmPendingPurchase(iap::Product& product) override { confirmed.push_back(product.definition.id); }

    iap::IStoreListener* listener = nullptr;
    std::map<std::string, iap::Product> products;
    std::vector<std::string> initiated, confirmed;
    int initializations = 0;
};

// Holds each validation until the test answers it.
class HeldValidation final : public qb::playfab::IReceiptValidationService {
public:
    void ValidateReceipt(qb::playfab::AppStore store, const qb::playfab::PurchaseEvent& event, Callback callback) override {
        stores.push_back(store);
        events.push_back(event);
        callbacks.push_back(std::move(callback));
    }
    std::vector<qb::playfab::AppStore> stores;
    std::vector<qb::playfab::PurchaseEvent> events;
    std::vector<Callback> callbacks;
};

// The bus with the signals the shop, the configurations and the schedules use.
inline di::SignalBus& WithShopSignals(di::SignalBus& bus) {
    bus.DeclareSignal<InAppPurchaseInitializedSignal>();
    bus.DeclareSignal<InAppPurchaseFailedSignal>();
    bus.DeclareSignal<InAppPurchaseStartedSignal>();
    bus.DeclareSignal<InAppPurchaseValidatedSignal>();
    bus.DeclareSignal<InAppPurchaseEndedSignal>();
    bus.DeclareSignal<PurchaseHistoryUpdateSignal>();
    bus.DeclareSignal<StoreReloadedSignal>();
    bus.DeclareSignal<backend::UpdateInventorySignal>();
    bus.DeclareSignal<backend::TitleDataReceivedSignal>();
    bus.DeclareSignal<lib::schedulables::SchedulableStartedSignal>();
    bus.DeclareSignal<lib::schedulables::SchedulableEndedSignal>();
    return bus;
}

}  // namespace kq::lib::shop
