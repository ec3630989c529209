/*
 * Turns receipt text into records, masks their secrets for logs and converts price text to cents.
 * A Google Play receipt is JSON nested in strings: the outer Payload holds a second document,
 * whose json field holds a third, so each level is parsed from text the level before it yielded.
 * Text that is empty or unreadable gives an empty record there and below, without an error to the
 * caller.
 */
#include "backend/gateway/ReceiptModels.hpp"

#include <cctype>

#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::playfab {

using lib::Format;
using lib::serialization::JsonRecord;

namespace {

template <class T>
T ReadOrEmpty(const std::string& text) {
    if (text.empty()) return T{};
    auto value = JsonRecord::FromJson<T>(text);
    return value ? std::move(*value) : T{};
}

}  // namespace

std::string MaskSecret(const std::string& secret) {
    if (secret.empty()) return "";
    return secret.substr(0, std::min<size_t>(4, secret.size())) + "… (" + std::to_string(secret.size()) + " chars)";
}

std::string ReceiptGooglePlayPayloadData::ToString() const {
    return Format("orderId: {0}, packageName: {1}, productId: {2}, purchaseTime: {3}, purchaseState: {4}, "
                  "purchaseToken: {5}",
                  orderId, packageName, productId, purchaseTime, purchaseState, MaskSecret(purchaseToken));
}

// The data member is not among the record's JSON fields, so it is filled here; json itself stays
// verbatim because it is sent along with its signature.
ReceiptGooglePlayPayload ReceiptGooglePlayPayload::Read(const std::string& text) {
    auto payload = ReadOrEmpty<ReceiptGooglePlayPayload>(text);
    payload.data = ReadOrEmpty<ReceiptGooglePlayPayloadData>(payload.json);
    return payload;
}

std::string ReceiptGooglePlayPayload::ToString() const {
    return Format("data: {0}, signature: {1}", data.ToString(), MaskSecret(signature));
}

Receipt::Receipt(const std::string& receiptText) : Receipt(ReadOrEmpty<Receipt>(receiptText)) {}

std::string Receipt::ToString() const {
    return "Store: " + Store + ", TransactionID: " + TransactionID + ", Payload: " + MaskSecret(Payload);
}

// The delegated constructor must finish first, since it fills the Payload read in the body.
ReceiptGooglePlay::ReceiptGooglePlay(const std::string& receiptText) : ReceiptGooglePlay(ReadOrEmpty<ReceiptGooglePlay>(receiptText)) {
    googlePlayPayload = ReceiptGooglePlayPayload::Read(Payload);
}

std::string ReceiptGooglePlay::ToString() const {
    return Format("Store: {0}, TransactionID: {1}, GooglePlayPayload: {2}", Store, TransactionID,
                  googlePlayPayload.ToString());
}

std::int64_t PriceInCents(const std::string& price, std::int64_t min, std::int64_t max) {
    size_t at = 0;
    bool negative = false;
    if (at < price.size() && (price[at] == '-' || price[at] == '+')) negative = price[at++] == '-';
    const size_t digitsStart = at;
    // Whole units, then at most two fraction digits; further digits are dropped.
    std::int64_t cents = 0;
    bool saturated = false;
    auto addDigit = [&](char c) {
        // Stopping here keeps cents * 10 + 9 within int64; cents then holds only a prefix of the
        // number.
        if (cents > (INT64_MAX / 10) - 10) saturated = true;
        else cents = cents * 10 + (c - '0');
    };
    while (at < price.size() && std::isdigit(static_cast<unsigned char>(price[at]))) addDigit(price[at++]);
    bool any = at > digitsStart;
    int fraction = 0;
    if (at < price.size() && price[at] == '.') {
        ++at;
        while (at < price.size() && std::isdigit(static_cast<unsigned char>(price[at]))) {
            // Extra digits are skipped but still consumed, so that "1.999" reaches the end of the
            // text and gives 199.
            if (fraction < 2) {
                addDigit(price[at]);
                ++fraction;
            }
            ++at;
            any = true;
        }
    }
    // Rejects text without a digit, such as "-", and text with leftovers, such as "1,99" or "1.99
    // USD".
    if (!any || at != price.size()) {
        engine::Log::Warning(Format("The price \"{0}\" is not a decimal number; 0 cents are sent", price));
        return 0;
    }
    // Missing fraction digits count as zeros: "5" becomes 500 and "0.5" becomes 50.
    for (; fraction < 2; ++fraction) addDigit('0');
    if (negative) cents = -cents;
    if (saturated || cents > max || cents < min) {
        // After saturation the sign picks the bound, as cents is no longer the true amount.
        const std::int64_t bound = (!saturated && cents < min) || (saturated && negative) ? min : max;
        engine::Log::Warning(Format("The price {0} is outside the range of cents the backend takes; {1} is sent", price, bound));
        return bound;
    }
    return cents;
}

}  // namespace kq::qb::playfab
