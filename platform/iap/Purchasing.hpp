#pragma once
// The purchasing module's model: product types, failure reasons and processing results (numbered
// as the stores' module numbers them), products with their metadata and receipt, the purchasing
// configuration, and the two sides of a store: the controller the game drives and the listener
// the store answers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EnumNames.hpp"

namespace iap {

// The module's store identifiers.
enum class AppStore : std::int32_t { NotSpecified = 0, GooglePlay = 1, AppleAppStore = 8, fake = 12 };
QB_ENUM_NAMES(AppStore, NotSpecified, GooglePlay, AppleAppStore, fake)

enum class ProductType : std::int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };
QB_ENUM_NAMES(ProductType, Consumable, NonConsumable, Subscription)

enum class PurchaseFailureReason : std::int32_t {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};
QB_ENUM_NAMES(PurchaseFailureReason, PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable,
              SignatureInvalid, UserCancelled, PaymentDeclined, DuplicateTransaction, Unknown)

enum class InitializationFailureReason : std::int32_t { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };
QB_ENUM_NAMES(InitializationFailureReason, PurchasingUnavailable, NoProductsAvailable, AppNotKnown)

// Complete: the purchase is finished. Pending: it stays open until ConfirmPendingPurchase.
enum class PurchaseProcessingResult : std::int32_t { Complete = 0, Pending = 1 };
QB_ENUM_NAMES(PurchaseProcessingResult, Complete, Pending)

// An exact decimal number: units × 10^-scale ("4.99" is 499 at scale 2).
struct Decimal {
    std::int64_t units = 0;
    int scale = 0;
    // Digits with at most one "." between digits (up to 18 digits); none for anything else.
    static std::optional<Decimal> Parse(std::string_view text);
    std::string ToString() const;
    bool operator==(const Decimal&) const = default;
};

struct ProductMetadata {
    std::string localizedPriceString;  // "€0.99"
    Decimal localizedPrice;
    std::string isoCurrencyCode;
    std::string localizedTitle;
    std::string localizedDescription;
};

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

struct Product {
    ProductDefinition definition;
    bool availableToPurchase = false;
    ProductMetadata metadata;
    // Set while the store delivers a purchase of the product.
    bool hasReceipt = false;
    std::string receipt;
    std::string transactionID;
};

struct PurchaseEventArgs {
    Product* purchasedProduct = nullptr;
};

// The products a store is initialised with, for one store's standard module.
class ConfigurationBuilder {
public:
    explicit ConfigurationBuilder(AppStore store) : store_(store) {}
    ConfigurationBuilder& AddProduct(std::string id, ProductType type);
    AppStore Store() const { return store_; }
    const std::vector<ProductDefinition>& Products() const { return products_; }

private:
    AppStore store_;
    std::vector<ProductDefinition> products_;
};

class IStoreController {
public:
    virtual ~IStoreController() = default;
    // The configured product with this id, or null.
    virtual Product* WithID(const std::string& id) = 0;
    virtual void InitiatePurchase(Product& product) = 0;
    virtual void ConfirmPendingPurchase(Product& product) = 0;
};

// Store-specific extensions; the desktop store has none.
class IExtensionProvider {
public:
    virtual ~IExtensionProvider() = default;
};

// The store's answers, on the main thread.
class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(PurchaseEventArgs* purchaseEvent) = 0;
    virtual void OnPurchaseFailed(Product* product, PurchaseFailureReason reason) = 0;
    virtual void OnInitialized(IStoreController& controller, IExtensionProvider& extensions) = 0;
};

// A purchasing module: initialises a store for the configured products with the listener, which
// must outlive the module.
class IPurchasingModule {
public:
    virtual ~IPurchasingModule() = default;
    virtual void Initialize(IStoreListener& listener, const ConfigurationBuilder& configuration) = 0;
};

}  // namespace iap
