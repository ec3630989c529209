/*
 * Builds the two queued requests that have a store purchase checked, one for Google Play and one
 * for iOS, from the receipt text and price of a purchase event. Each constructor turns the event
 * into request JSON before the shared base exists, so the event is not needed once construction
 * ends. The base reports both outcomes through one callback, where none means validated and an
 * error means failed.
 */
#include "backend/gateway/ReceiptValidationActions.hpp"

#include <cstdint>
#include <limits>

namespace kq::qb::playfab {

namespace lb = kq::lib::backend;
using lib::Format;
using lib::serialization::JsonRecord;

ValidationAction::ValidationAction(backendclient::IBackendTransport& transport, std::string callName, std::string name,
                                   std::string failureText, Json request, ValidationCallback callback)
    : ClientCall(transport, std::move(callName), std::move(name), ActionExecutionType::Queued),
      failureText_(std::move(failureText)),
      request_(std::move(request)),
      callback_(std::move(callback)) {}

void ValidationAction::OnSuccess(const Json&) {
    if (callback_) callback_(std::nullopt);
}

// Also reached when the gateway drops the action, so the callback gets an error then too. The
// failure text takes the code as {0} and the message as {1}.
void ValidationAction::OnFail(const BackendError& error) {
    engine::Log::Error(Format(failureText_, backendclient::ErrorCodeText(error.Error), error.ErrorMessage));
    if (callback_) callback_(error);
}

// Runs as a base constructor argument, so it must not rely on the object's own members.
lb::ValidateGooglePlayPurchaseRequest ValidateGooglePlayPurchase::BuildRequest(const PurchaseEvent& purchaseEvent) {
    const ReceiptGooglePlay receipt(purchaseEvent.Receipt);
    lb::ValidateGooglePlayPurchaseRequest request;
    request.CurrencyCode = purchaseEvent.IsoCurrencyCode;
    // The bounds match the field's type, so the cast loses nothing: "0.99" gives 99 and a negative
    // price is sent as 0.
    request.PurchasePrice = static_cast<std::uint32_t>(
        PriceInCents(purchaseEvent.LocalizedPrice, 0, std::numeric_limits<std::uint32_t>::max()));
    request.ReceiptJson = receipt.GooglePlayPayload().Json();
    request.Signature = receipt.GooglePlayPayload().Signature();
    return request;
}

ValidateGooglePlayPurchase::ValidateGooglePlayPurchase(backendclient::IBackendTransport& transport,
                                                       const PurchaseEvent& purchaseEvent, ValidationCallback callback)
    : ValidationAction(transport, "ValidateGooglePlayPurchase", "ValidateGooglePlayPurchase",
                       "Google Play purchase validation failed! {0}: {1}",
                       JsonRecord::ToJsonValue(BuildRequest(purchaseEvent)), std::move(callback)) {
    // Only what identifies the purchase: the receipt data and its signature stay out of the log.
    const ReceiptGooglePlay receipt(purchaseEvent.Receipt);
    engine::Log::Info(Format("ValidateGooglePlayPurchase requested: product {0}, order {1}",
                             receipt.GooglePlayPayload().Data().ProductId(),
                             receipt.GooglePlayPayload().Data().OrderId()));
}

lb::ValidateIOSReceiptRequest ValidateIOSPurchase::BuildRequest(const PurchaseEvent& purchaseEvent) {
    const Receipt receipt(purchaseEvent.Receipt);
    lb::ValidateIOSReceiptRequest request;
    request.CurrencyCode = purchaseEvent.IsoCurrencyCode;
    // This field is signed, so "-1.50" goes out as -150 here, unlike in the Google Play request.
    request.PurchasePrice = static_cast<std::int32_t>(PriceInCents(
        purchaseEvent.LocalizedPrice, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    // The payload goes out unparsed; an unreadable receipt makes it empty and the request is still
    // built.
    request.ReceiptData = receipt.ReceiptPayload();
    return request;
}

ValidateIOSPurchase::ValidateIOSPurchase(backendclient::IBackendTransport& transport, const PurchaseEvent& purchaseEvent,
                                         ValidationCallback callback)
    : ValidationAction(transport, "ValidateIOSReceipt", "ValidateIOSPurchase", "iOS purchase validation failed! {0}: {1}",
                       JsonRecord::ToJsonValue(BuildRequest(purchaseEvent)), std::move(callback)) {
    const Receipt receipt(purchaseEvent.Receipt);
    // The product comes from the event because this receipt record has no product field.
    engine::Log::Info(Format("ValidateIOSPurchase requested: product {0}, order {1}", purchaseEvent.ProductId,
                             receipt.ReceiptTransactionID()));
}

}  // namespace kq::qb::playfab
