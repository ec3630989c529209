#pragma once
// The standard purchasing module of the desktop store, over the web client: the store's calls
// (POST {storeUrl}/Products, /Purchase, /Pending, /Confirm, in the backend wire format) for the
// store account of this device. It asks the purchase-sheet policy before every purchase.
//
// Initialisation reads the store's products: the configured ones it sells are available, with
// their metadata; none sold (or no answer) fails the initialisation. After a successful
// initialisation the purchases the store charged but the game never confirmed are delivered
// again. Each transaction is delivered once per run; one left pending stays open in the store
// until it is confirmed, or is delivered again at the next start.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/LifetimeToken.hpp"
#include "platform/iap/PurchaseSheetPolicy.hpp"
#include "platform/iap/Purchasing.hpp"
#include "platform/net/WebClient.hpp"

namespace iap {

class DesktopStore final : public IPurchasingModule, public IStoreController, public IExtensionProvider {
public:
    // The client, the policy and the listener given to Initialize must outlive the store.
    DesktopStore(net::WebClient& client, std::string storeUrl, std::string account, PurchaseSheetPolicy& policy);

    void Initialize(IStoreListener& listener, const ConfigurationBuilder& configuration) override;
    Product* WithID(const std::string& id) override;
    void InitiatePurchase(Product& product) override;
    // Confirms the delivery of the product's transaction id (any open one of the product when the
    // id is empty).
    void ConfirmPendingPurchase(Product& product) override;

    // The price text shown for a price: the currency's sign before it ("€0.99"), or the code
    // after it for a currency without a known sign ("0.99 CHF").
    static std::string PriceText(const Decimal& price, const std::string& currency);

private:
    struct Delivery {
        std::string productId;
        std::string transactionId;
        std::string receipt;
    };
    using Answer = std::function<void(const std::optional<nlohmann::json>& data)>;
    void Call(const std::string& call, nlohmann::json body, Answer answer);
    void Deliver(Delivery delivery);

    net::WebClient& client_;
    std::string storeUrl_;
    std::string account_;
    PurchaseSheetPolicy& policy_;
    IStoreListener* listener_ = nullptr;
    std::map<std::string, std::unique_ptr<Product>> products_;
    std::map<std::string, Delivery> open_;  // by transaction id: delivered, awaiting confirmation
    bool purchasing_ = false;       // a purchase is at the store
    engine::Lifetime lifetime_;  // answers arriving after the store ended are dropped
};

}  // namespace iap
