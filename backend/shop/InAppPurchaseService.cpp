/*
 * Runs a real-money purchase from product registration to the closing of the store's transaction.
 * The store's answers arrive through the listener methods, and the controller kept from a
 * successful initialisation is what purchases, metadata lookups and confirmations depend on. A
 * delivery with a receipt is handed to the backend and left pending; the backend's answer then
 * decides whether the store may close it. Outcomes go to the signal bus, while the three events
 * cover only products that the store knows.
 */
#include "backend/shop/InAppPurchaseService.hpp"

#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::shop {
namespace {
using qb::playfab::ReceiptValidationResult;
using iap::PurchaseFailureReason;

// Turns an empty id into none, so that a signal's listener can tell a missing id by the optional
// alone.
std::optional<std::string> NonEmpty(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

}  // namespace

InAppPurchaseService::InAppPurchaseService(di::SignalBus& signalBus,
                                           qb::playfab::IReceiptValidationService& receiptValidationService,
                                           iap::IPurchasingModule* module, iap::AppStore appStore)
    : signalBus_(signalBus), receiptValidationService_(receiptValidationService), module_(module), appStore_(appStore) {}

void InAppPurchaseService::Initialize(const std::map<std::string, iap::ProductType>& allProducts) {
    // The controller lives for the process: a second start-up (a re-entry of the bootstrap scene)
    // hears of it again without initialising the store twice.
    if (!module_ || storeController_) {
        // Answers true when a controller is already held and false when there is no module, so a
        // caller waiting for the signal gets its answer in both cases.
        signalBus_.Fire(InAppPurchaseInitializedSignal(storeController_ != nullptr));
        return;
    }
    iap::ConfigurationBuilder configuration(appStore_);
    for (const auto& [id, type] : allProducts) configuration.AddProduct(id, type);
    // Passes this service as the listener, so the outcome comes back through OnInitialized or
    // OnInitializeFailed.
    module_->Initialize(*this, configuration);
}

void InAppPurchaseService::OnInitialized(iap::IStoreController& controller, iap::IExtensionProvider&) {
    // Set before the signal fires, so that a handler which asks for metadata or starts a purchase
    // at once finds the controller.
    storeController_ = &controller;
    signalBus_.Fire(InAppPurchaseInitializedSignal(true));
}

// The controller stays null here, so a later Initialize with a module tries the store again
// instead of returning early.
void InAppPurchaseService::OnInitializeFailed(iap::InitializationFailureReason reason) {
    engine::Log::Warning(Format("IAP initialization error: {0}", reason));
    signalBus_.Fire(InAppPurchaseInitializedSignal(false));
}

// A refusal is answered with the failed signal and an error line but without OnIAPFailed, because
// no purchase was started. Otherwise the outcome arrives later through ProcessPurchase or
// OnPurchaseFailed.
void InAppPurchaseService::PurchaseProduct(const std::string& productId) {
    PurchaseFailureReason reason;
    std::string suffix;
    iap::Product* product = storeController_ ? storeController_->WithID(productId) : nullptr;
    // Must be tested before the product: without a controller the product is null as well, and the
    // failure would be reported as Unknown instead of PurchasingUnavailable.
    if (!storeController_) {
        reason = PurchaseFailureReason::PurchasingUnavailable;
        suffix = " but the InAppPurchaseService was not yet initialized!";
    } else if (!product) {
        reason = PurchaseFailureReason::Unknown;
        suffix = " but something went wrong!";
    } else if (!product->availableToPurchase) {
        reason = PurchaseFailureReason::ProductUnavailable;
        suffix = " but product is not available for purchase!";
    } else {
        // Announced before the store is called, so that the start precedes any answer the store
        // gives from within that call.
        OnIAPStarted.Invoke(*product);
        storeController_->InitiatePurchase(*product);
        return;
    }
    signalBus_.Fire(InAppPurchaseFailedSignal(productId, reason));
    engine::Log::Error("Tried to buy " + productId + suffix);
}

// A cancellation by the player is not logged, yet it is still announced like the other failures.
// Without a product the event is skipped, since it needs one to refer to, and the signal carries
// an empty id.
void InAppPurchaseService::OnPurchaseFailed(iap::Product* product, PurchaseFailureReason reason) {
    const std::string id = product ? product->definition.id : std::string();
    if (reason != PurchaseFailureReason::UserCancelled) {
        engine::Log::Warning(Format("IAP purchase failed for {0}: {1}", id, reason));
    }
    if (product) OnIAPFailed.Invoke(*product, reason);
    signalBus_.Fire(InAppPurchaseFailedSignal(id, reason));
}

// The return value tells the store whether the transaction is finished: Pending keeps it open,
// Complete closes it. Only an event without a product is completed at once; a delivery with a
// receipt is closed later, from OnValidated.
iap::PurchaseProcessingResult InAppPurchaseService::ProcessPurchase(iap::PurchaseEventArgs* purchaseEvent) {
    // The event is tested for none before anything reads its product.
    const iap::Product* product = purchaseEvent ? purchaseEvent->purchasedProduct : nullptr;
    // A copy of the product, so the signals do not depend on how long the store keeps its own
    // object.
    const DeliveredPurchase delivered = product ? DeliveredPurchase(*product) : std::nullopt;
    // No started signal is sent on this path, so listeners must accept an ended signal without a
    // matching start.
    if (!storeController_) {
        const std::string id = product ? product->definition.id : std::string();
        // Ended after the error line: the validated signal comes first, as for every delivery.
        signalBus_.Fire(InAppPurchaseValidatedSignal(NonEmpty(id), std::nullopt, ReceiptValidationResult::UnknownError));
        engine::Log::Error("Tried to process purchase of " + id + " while the InAppPurchaseService was not yet initialized!");
        signalBus_.Fire(InAppPurchaseEndedSignal(delivered));
        return iap::PurchaseProcessingResult::Pending;
    }
    signalBus_.Fire(InAppPurchaseStartedSignal(delivered));
    if (!product) {
        engine::Log::Error("Can't process purchase as the purcahseEvent is null!");
        EndDelivery(std::nullopt, std::nullopt, std::nullopt, ReceiptValidationResult::UnknownError);
        // With no product there is no transaction to validate or confirm later, so nothing is held
        // open.
        return iap::PurchaseProcessingResult::Complete;
    }
    if (!product->hasReceipt) {
        // A paid purchase that brought no receipt granted nothing: it is no success, and it stays
        // open in the store, which delivers it again.
        engine::Log::Warning("No receipt to validate for " + product->definition.id + ".");
        // Reports the product id, and the transaction id if there is one, then ends the delivery
        // here because no backend answer will follow.
        EndDelivery(delivered, product->definition.id, NonEmpty(product->transactionID), ReceiptValidationResult::NoReceipt);
        return iap::PurchaseProcessingResult::Pending;
    }
    qb::playfab::PurchaseEvent toValidate;
    toValidate.ProductId = product->definition.id;
    toValidate.Receipt = product->receipt;
    toValidate.IsoCurrencyCode = product->metadata.isoCurrencyCode;
    toValidate.LocalizedPrice = product->metadata.localizedPrice.ToString();
    // The answer may come after this call has returned and the store's event is gone, so the
    // callback owns its own copy of the product.
    const iap::Product snapshot = *product;
    // The cast carries the store's number over unchanged, so both AppStore enums must number their
    // stores alike.
    receiptValidationService_.ValidateReceipt(
        static_cast<qb::playfab::AppStore>(appStore_), toValidate,
        [this, alive = lifetime_.Token(), snapshot](ReceiptValidationResult result) {
            // The token is checked before any member is touched, because the answer can arrive
            // after the service was destroyed.
            if (alive.Alive()) OnValidated(snapshot, result);
        });
    return iap::PurchaseProcessingResult::Pending;
}

// Settles one delivery in a fixed order: the analytics event, the confirmation to the store if the
// result is final, then the closing signals. For example, ReceiptAlreadyUsed raises OnIAPFailed
// and is still confirmed, whereas UnknownError raises OnIAPFailed and leaves the transaction open.
void InAppPurchaseService::OnValidated(const iap::Product& delivered, ReceiptValidationResult result) {
    const std::string& id = delivered.definition.id;
    bool confirm = false;
    if (result == ReceiptValidationResult::ValidationSuceeded) {
        OnIAPSuccess.Invoke(delivered);
        engine::Log::Info("Receipt validation for " + id + " succeeded!");
        confirm = true;
    } else {
        // The event's reason type belongs to the store and has no value here for a refused
        // receipt, so listeners see Unknown; the exact result travels in the validated signal.
        OnIAPFailed.Invoke(delivered, PurchaseFailureReason::Unknown);
        engine::Log::Error(Format("Receipt validation for {0} failed: {1}", id, result));
        // A receipt the backend refuses for good is closed in the store; an undecided one stays open.
        confirm = result == ReceiptValidationResult::InvalidReceipt || result == ReceiptValidationResult::ReceiptAlreadyUsed ||
                  result == ReceiptValidationResult::ReceiptCancelled;
    }
    if (confirm && storeController_) {
        // The delivered product names its transaction, so the store confirms this delivery even
        // when another purchase of the product was delivered since.
        iap::Product confirmed = delivered;
        storeController_->ConfirmPendingPurchase(confirmed);
    }
    EndDelivery(delivered, id, NonEmpty(delivered.transactionID), result);
}

// Takes the product separately from the ids because a delivery without a product still has to send
// both signals.
void InAppPurchaseService::EndDelivery(const DeliveredPurchase& purchaseEvent, std::optional<std::string> productId,
                                       std::optional<std::string> transactionId, ReceiptValidationResult result) {
    signalBus_.Fire(InAppPurchaseValidatedSignal(std::move(productId), std::move(transactionId), result));
    signalBus_.Fire(InAppPurchaseEndedSignal(purchaseEvent));
}

// Gives none both before initialisation and for an unknown product; the first is logged as a
// warning, the second as an error. The metadata is returned as a copy.
std::optional<iap::ProductMetadata> InAppPurchaseService::GetProductMetadata(const std::string& productId) const {
    if (!storeController_) {
        engine::Log::Warning("Tried to get metadata for " + productId + " while the InAppPurchaseService was not initialized.");
        return std::nullopt;
    }
    const iap::Product* product = storeController_->WithID(productId);
    if (!product) {
        engine::Log::Error("Tried to get metadata for " + productId + " but the InAppPurchaseService doesn't know this product!");
        return std::nullopt;
    }
    return product->metadata;
}

}  // namespace kq::lib::shop
