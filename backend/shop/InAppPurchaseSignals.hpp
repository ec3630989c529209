#pragma once
// The store-purchase milestones on the project bus. A purchase event travels as the purchased
// product as the store delivered it (its receipt and transaction id included), or none.
#include <optional>
#include <string>
#include <utility>

#include "backend/gateway/InAppPurchaseValidatedSignal.hpp"
#include "platform/iap/Purchasing.hpp"

namespace kq::lib::shop {

using DeliveredPurchase = std::optional<iap::Product>;

class InAppPurchaseInitializedSignal {
public:
    explicit InAppPurchaseInitializedSignal(bool success) : Success(success) {}
    bool Success;
};

class InAppPurchaseFailedSignal {
public:
    InAppPurchaseFailedSignal(std::string productId, iap::PurchaseFailureReason failureReason)
        : ProductId(std::move(productId)), FailureReason(failureReason) {}
    std::string ProductId;
    iap::PurchaseFailureReason FailureReason;
};

class InAppPurchaseStartedSignal {
public:
    explicit InAppPurchaseStartedSignal(DeliveredPurchase purchaseEvent) : PurchaseEvent(std::move(purchaseEvent)) {}
    DeliveredPurchase PurchaseEvent;
};

class InAppPurchaseEndedSignal {
public:
    explicit InAppPurchaseEndedSignal(DeliveredPurchase purchaseEvent) : PurchaseEvent(std::move(purchaseEvent)) {}
    DeliveredPurchase PurchaseEvent;
};

using InAppPurchaseValidatedSignal = qb::playfab::InAppPurchaseValidatedSignal;

}  // namespace kq::lib::shop
