#pragma once
// The store receipts a purchase event carries, and the validation outcome. Receipts are read from
// the store module's receipt text: the outer receipt (store, transaction id, payload), a Google
// Play payload (purchase data JSON and signature) and Google Play's purchase data. Empty texts
// leave the nested records empty. Their text forms are for logs, so tokens and signatures show
// masked and the payload only as its length.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/serialization/JsonRecord.hpp"
#include "platform/engine/EnumNames.hpp"

namespace kq::qb::playfab {

// The store module's store identifiers the game meets.
enum class AppStore : std::int32_t { NotSpecified = 0, GooglePlay = 1, AppleAppStore = 8, fake = 12 };
QB_ENUM_NAMES(AppStore, NotSpecified, GooglePlay, AppleAppStore, fake)

enum class ReceiptValidationResult : std::int32_t {
    UnknownError = 0,
    NoReceipt = 1,
    ValidationSuceeded = 2,
    InvalidReceipt = 3,
    ReceiptAlreadyUsed = 4,
    ReceiptCancelled = 5,
};
QB_ENUM_NAMES(ReceiptValidationResult, UnknownError, NoReceipt, ValidationSuceeded, InvalidReceipt,
              ReceiptAlreadyUsed, ReceiptCancelled)

// What validation reads of the store module's purchase event: the product's receipt text, its ISO
// currency code and its localised price as decimal text ("0.99").
struct PurchaseEvent {
    std::string ProductId;
    std::string Receipt;
    std::string IsoCurrencyCode;
    std::string LocalizedPrice;
};

struct ReceiptGooglePlayPayloadData {
    std::string orderId;
    std::string packageName;
    std::string productId;
    std::int64_t purchaseTime = 0;
    int purchaseState = 0;
    std::string purchaseToken;

    const std::string& OrderId() const { return orderId; }
    const std::string& PackageName() const { return packageName; }
    const std::string& ProductId() const { return productId; }
    std::int64_t PurchaseTime() const { return purchaseTime; }
    int PurchaseState() const { return purchaseState; }
    const std::string& PurchaseToken() const { return purchaseToken; }
    std::string ToString() const;
};
QB_JSON_RECORD(ReceiptGooglePlayPayloadData, orderId, packageName, productId, purchaseTime, purchaseState,
               purchaseToken)

struct ReceiptGooglePlayPayload {
    std::string json;
    std::string signature;
    ReceiptGooglePlayPayloadData data;  // read from json when it is not empty

    const std::string& Json() const { return json; }
    const std::string& Signature() const { return signature; }
    const ReceiptGooglePlayPayloadData& Data() const { return data; }
    std::string ToString() const;
    // Reads the payload text and then its purchase data; unreadable texts give empty records.
    static ReceiptGooglePlayPayload Read(const std::string& text);
};
QB_JSON_RECORD(ReceiptGooglePlayPayload, json, signature)

struct Receipt {
    std::string Store;
    std::string TransactionID;
    std::string Payload;

    Receipt() = default;
    explicit Receipt(const std::string& receiptText);
    const std::string& ReceiptStore() const { return Store; }
    const std::string& ReceiptTransactionID() const { return TransactionID; }
    const std::string& ReceiptPayload() const { return Payload; }
    std::string ToString() const;
};
QB_JSON_RECORD(Receipt, Store, TransactionID, Payload)

struct ReceiptGooglePlay {
    std::string Store;
    std::string TransactionID;
    std::string Payload;
    ReceiptGooglePlayPayload googlePlayPayload;  // read from Payload when it is not empty

    ReceiptGooglePlay() = default;
    explicit ReceiptGooglePlay(const std::string& receiptText);
    const std::string& ReceiptStore() const { return Store; }
    const std::string& ReceiptTransactionID() const { return TransactionID; }
    const ReceiptGooglePlayPayload& GooglePlayPayload() const { return googlePlayPayload; }
    std::string ToString() const;
};
QB_JSON_RECORD(ReceiptGooglePlay, Store, TransactionID, Payload)

// A secret shown in a log: its first four characters and its length.
std::string MaskSecret(const std::string& secret);

// A decimal price text times 100 with the fraction dropped ("1.999" -> 199), exactly; a price
// outside [min, max] saturates with a warning; a text that is no decimal number gives 0 with one.
std::int64_t PriceInCents(const std::string& price, std::int64_t min, std::int64_t max);

}  // namespace kq::qb::playfab
