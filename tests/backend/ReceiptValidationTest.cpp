// Store receipts: reading the receipt texts, the requests' prices in cents, the outcome of each
// backend answer, and what reaches the log.
#include <gtest/gtest.h>

#include <limits>

#include "GatewayFixture.hpp"
#include "backend/gateway/ReceiptValidationActions.hpp"
#include "platform/engine/Log.hpp"

namespace gateway_test {
namespace {

using R = ReceiptValidationResult;

// A Google Play receipt as the store module writes it: the payload is JSON text holding the
// purchase data as JSON text and its signature.
std::string GooglePlayReceipt(const std::string& orderId = "GPA.1", const std::string& token = "tok-secret-123456") {
    // The order id appears twice, here and as the TransactionID of the outer receipt, so both
    // levels agree. The purchase token is the value the log tests search for, and it sits in the
    // innermost text.
    const Json data = {{"orderId", orderId}, {"packageName", "com.kq.qb"}, {"productId", "coins_100"},
                       {"purchaseTime", 1700000000000LL}, {"purchaseState", 0}, {"purchaseToken", token}};
    // Each dump turns one level into a string member of the next, so the quotes of the purchase
    // data are escaped twice in the finished receipt. A reader has to parse three times to reach
    // orderId: the receipt, its Payload, and the json member of that.
    const Json payload = {{"json", data.dump()}, {"signature", "sig-secret-abcdef"}};
    return Json{{"Store", "GooglePlay"}, {"TransactionID", orderId}, {"Payload", payload.dump()}}.dump();
}

// Product and currency are fixed, so tests vary only the price text and the receipt. The price
// stays text up to the request, where it becomes cents.
PurchaseEvent Purchase(const std::string& price, std::string receipt = GooglePlayReceipt()) {
    return PurchaseEvent{"coins_100", std::move(receipt), "EUR", price};
}

// The third argument is the upper bound of the result and the second the lower one. Digits past
// the second decimal are cut, not rounded: 1.999 gives 199, not 200.
TEST(ReceiptModelsTest, PricesAreCentsOfTheExactDecimalWithTheFractionDropped) {
    // The limit is widened to 64 bits so that 4294967295 keeps its value when it is passed and
    // compared as a signed number.
    const std::int64_t max = std::numeric_limits<std::uint32_t>::max();
    struct Case {
        const char* price;
        std::int64_t cents;
        bool warned;
    };
    // 0.29 and 0.57 are picked because binary floating point gets them wrong: 0.29 * 100 is
    // slightly below 29 as a double and would be cut to 28. A price out of range stops at the
    // nearer bound, and unreadable or empty text gives 0. Those cases warn, while a dropped
    // fraction does not.
    const std::vector<Case> cases = {
        {"0.99", 99, false},  {"1.999", 199, false}, {"0.29", 29, false}, {"0.57", 57, false},
        {"0", 0, false},      {"12", 1200, false},   {"4.5", 450, false}, {"99999999999", max, true},
        {"-1.00", 0, true},   {"abc", 0, true},      {"", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        // A new capture for each price keeps the warning of an earlier case out of this count.
        engine::CaptureLogSink capture;
        EXPECT_EQ(PriceInCents(c.price, 0, max), c.cents);
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), c.warned ? 1u : 0u);
    }
    // With a signed range the same oversized amounts stop at 2147483647 and -2147483648. The -1.00
    // above became 0 only because its range started there.
    EXPECT_EQ(PriceInCents("99999999999", std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()),
              std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(PriceInCents("-99999999999", std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()),
              std::numeric_limits<std::int32_t>::min());
}

TEST(ReceiptModelsTest, ReceiptsReadTheirNestedTextsAndEmptyTextsLeaveThemEmpty) {
    const ReceiptGooglePlay receipt(GooglePlayReceipt());
    EXPECT_EQ(receipt.ReceiptStore(), "GooglePlay");
    EXPECT_EQ(receipt.GooglePlayPayload().Signature(), "sig-secret-abcdef");
    EXPECT_EQ(receipt.GooglePlayPayload().Data().OrderId(), "GPA.1");
    EXPECT_EQ(receipt.GooglePlayPayload().Data().PurchaseTime(), 1700000000000LL);

    // An empty string is not valid JSON, so an empty Payload must be left unparsed. Its fields
    // then read as empty texts and building the receipt does not fail.
    const ReceiptGooglePlay empty(Json{{"Store", "GooglePlay"}, {"TransactionID", "t"}, {"Payload", ""}}.dump());
    EXPECT_EQ(empty.GooglePlayPayload().Json(), "");
    EXPECT_EQ(empty.GooglePlayPayload().Signature(), "");
    // The request is still built from such a receipt: the receipt fields are empty, but the price
    // is filled in from the purchase.
    const auto request = ValidateGooglePlayPurchase::BuildRequest(
        Purchase("0.99", Json{{"Store", "GooglePlay"}, {"TransactionID", "t"}, {"Payload", ""}}.dump()));
    EXPECT_EQ(request.ReceiptJson, "");
    EXPECT_EQ(request.Signature, "");
    EXPECT_EQ(request.PurchasePrice, 99u);

    // Apple's Payload is not nested JSON. It is one opaque text that reaches ReceiptData
    // unchanged.
    const std::string appleText = Json{{"Store", "AppleAppStore"}, {"TransactionID", "1000"}, {"Payload", "MIIApple"}}.dump();
    EXPECT_EQ(Receipt(appleText).ReceiptPayload(), "MIIApple");
    const auto appleRequest = ValidateIOSPurchase::BuildRequest(PurchaseEvent{"p", appleText, "USD", "1.999"});
    EXPECT_EQ(appleRequest.PurchasePrice, 199);
    EXPECT_EQ(appleRequest.ReceiptData, "MIIApple");
}

TEST(ReceiptModelsTest, TextFormsMaskTokensSignaturesAndPayloads) {
    const ReceiptGooglePlay receipt(GooglePlayReceipt());
    const std::string text = receipt.ToString();
    // Store and order id must stay readable, since they are what identifies a purchase in a log.
    // The checks below require the token and signature to be missing as whole values.
    EXPECT_NE(text.find("Store: GooglePlay, TransactionID: GPA.1, GooglePlayPayload: data: orderId: GPA.1"), std::string::npos) << text;
    EXPECT_EQ(text.find("tok-secret-123456"), std::string::npos) << text;
    EXPECT_EQ(text.find("sig-secret-abcdef"), std::string::npos) << text;
    const Receipt apple(Json{{"Store", "AppleAppStore"}, {"TransactionID", "1000"}, {"Payload", "MIIAppleReceipt"}}.dump());
    EXPECT_EQ(apple.ToString().find("MIIAppleReceipt"), std::string::npos);
}

class ReceiptValidationTest : public GatewayFixture {
protected:
    // Starts one validation, runs the given frames and returns each answer that came. Comparing
    // the result with a one-element vector therefore also proves that the callback ran exactly
    // once. The callback refers to the local vector, so use this only where the answer arrives
    // within those frames; tests with later answers keep a vector of their own.
    std::vector<R> Validate(AppStore store, const PurchaseEvent& purchase, int frames = 2) {
        std::vector<R> results;
        service_->ValidateReceipt(store, purchase, [&results](R r) { results.push_back(r); });
        Frames(frames);
        return results;
    }
};

TEST_F(ReceiptValidationTest, EachBackendOutcomeGivesItsResultOnce) {
    // playerEvent says whether a WritePlayerEvent call must follow the failure, and errorLog
    // whether the extra error line with the backend's message is expected.
    struct Case {
        BackendErrorCode error;
        R expected;
        bool playerEvent;
        bool errorLog;
    };
    // Two codes share InvalidReceipt, but only the missing catalog item also writes a player
    // event. InvalidParams has no result of its own here and ends as UnknownError.
    const std::vector<Case> cases = {
        {BackendErrorCode::InvalidReceipt, R::InvalidReceipt, false, false},
        {BackendErrorCode::ReceiptAlreadyUsed, R::ReceiptAlreadyUsed, false, false},
        {BackendErrorCode::ReceiptCancelled, R::ReceiptCancelled, false, false},
        {BackendErrorCode::NoMatchingCatalogItemForReceipt, R::InvalidReceipt, true, false},
        {BackendErrorCode::InvalidParams, R::UnknownError, false, true},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(backendclient::ErrorCodeText(c.error));
        // The transport keeps its calls over the whole loop, so each round compares against the
        // count at its start.
        const size_t eventsBefore = CallsOf("WritePlayerEvent");
        transport_.Script("ValidateGooglePlayPurchase", ScriptedStep::Failure(BackendError{400, c.error, "no such thing"}));
        transport_.Script("WritePlayerEvent", ScriptedStep::Answer(Json{{"EventId", "e"}}));
        engine::CaptureLogSink capture;
        EXPECT_EQ(Validate(AppStore::GooglePlay, Purchase("0.99")), std::vector<R>{c.expected});
        EXPECT_EQ(CallsOf("WritePlayerEvent") - eventsBefore, c.playerEvent ? 1u : 0u);
        if (c.playerEvent) {
            // The event is sent after the failed validation, which makes it the last call. Its
            // body carries the backend's message, not the error code.
            EXPECT_EQ(transport_.Calls().back().Request,
                      (Json{{"EventName", "Receipt_validation_failed"}, {"Body", {{"playfab_error", "no such thing"}}}}));
        }
        // The searched text names InvalidParams, so it must be absent in the other rounds. The
        // general failure line checked next is expected for every code.
        EXPECT_EQ(capture.Contains("Receipt Validation error from Playfab InvalidParams: no such thing", engine::LogLevel::Error),
                  c.errorLog);
        EXPECT_TRUE(capture.Contains("Google Play purchase validation failed! " + backendclient::ErrorCodeText(c.error),
                                     engine::LogLevel::Error));
    }
}

TEST_F(ReceiptValidationTest, ASuccessIsReportedAfterTheReloadedInventoryOrAfterItsWait) {
    Start();
    int reloads = 0;
    bool reloadAnswers = true;
    // Plays the part of the inventory code. A signal that already carries an inventory is no
    // request to reload and is not counted.
    bus_.Subscribe<lb::UpdateInventorySignal>(this, [&](const lb::UpdateInventorySignal& s) {
        if (s.PlayfabUserInventoryResult()) return;
        ++reloads;
        // Posting the answer instead of firing it at once leaves a frame between request and
        // answer, which lets the test see that nothing is reported too early.
        if (reloadAnswers) loop_.Queue().Post([this] { bus_.Fire(lb::InventoryUpdatedSignal()); });
    });
    for (int i = 0; i < 2; ++i) transport_.Script("ValidateGooglePlayPurchase", ScriptedStep::Answer(Json::object()));
    engine::CaptureLogSink capture;
    std::vector<R> results;
    // The fake store is validated through the Google Play call as well: its price of 99 shows up
    // in the list of sent prices below.
    service_->ValidateReceipt(AppStore::fake, Purchase("0.99"), [&](R r) { results.push_back(r); });
    Frames(1);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(results.empty()) << "not before the inventory was applied";
    Frames(1);
    EXPECT_EQ(results, std::vector<R>{R::ValidationSuceeded});
    bus_.Fire(lb::InventoryUpdatedSignal());
    EXPECT_EQ(results.size(), 1u) << "the subscription went with the answer";

    // A reload that never comes: reported after the bounded wait, once.
    reloadAnswers = false;
    results.clear();
    service_->ValidateReceipt(AppStore::GooglePlay, Purchase("1.999"), [&](R r) { results.push_back(r); });
    // 29 seconds bring no answer and 30.2 do, so the wait must end between these two points.
    Seconds(29);
    EXPECT_TRUE(results.empty());
    Seconds(1.2);
    EXPECT_EQ(results, std::vector<R>{R::ValidationSuceeded});
    // An inventory that arrives after the wait has run out must not report the same purchase a
    // second time.
    bus_.Fire(lb::InventoryUpdatedSignal());
    EXPECT_EQ(results.size(), 1u);

    // What went out: prices in cents, and the log names product and order only.
    std::vector<std::uint32_t> prices;
    for (const auto& call : transport_.Calls()) {
        if (call.CallName == "ValidateGooglePlayPurchase") prices.push_back(call.Request["PurchasePrice"].get<std::uint32_t>());
    }
    EXPECT_EQ(prices, (std::vector<std::uint32_t>{99, 199}));
    EXPECT_TRUE(capture.Contains("ValidateGooglePlayPurchase requested: product coins_100, order GPA.1"));
    // The capture began before the first validation, so both are covered. Only the beginnings of
    // the secrets are searched, which also catches a text that was merely shortened.
    for (const auto& entry : capture.Entries()) {
        EXPECT_EQ(entry.message.find("tok-secret"), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find("sig-secret"), std::string::npos) << entry.message;
    }
}

TEST_F(ReceiptValidationTest, AppleReceiptsGoToTheirCallAndOtherStoresAnswerUnknownErrorOnce) {
    Start();
    transport_.Script("ValidateIOSReceipt", ScriptedStep::Failure(BackendError{400, BackendErrorCode::ReceiptAlreadyUsed, "used"}));
    const std::string apple = Json{{"Store", "AppleAppStore"}, {"TransactionID", "1000"}, {"Payload", "MIIApple"}}.dump();
    EXPECT_EQ(Validate(AppStore::AppleAppStore, Purchase("0.57", apple)), std::vector<R>{R::ReceiptAlreadyUsed});
    // The whole request is compared, so an additional member would fail the test too. The price
    // 0.57 arrives as 57.
    EXPECT_EQ(transport_.Calls().back().Request,
              (Json{{"CurrencyCode", "EUR"}, {"PurchasePrice", 57}, {"ReceiptData", "MIIApple"}}));

    engine::CaptureLogSink capture;
    // An unsupported store must be answered without asking the backend, so the number of calls has
    // to stay as it is here.
    const size_t sent = transport_.Calls().size();
    EXPECT_EQ(Validate(AppStore::NotSpecified, Purchase("0.99")), std::vector<R>{R::UnknownError});
    EXPECT_TRUE(capture.Contains("The receipt validation is not yet supported for NotSpecified", engine::LogLevel::Error));
    EXPECT_EQ(transport_.Calls().size(), sent);
}

TEST_F(ReceiptValidationTest, AValidationDroppedByTheGatewayAnswersUnknownError) {
    Start();
    // The backend never answers this call, so the only result can come from the reset.
    transport_.Script("ValidateGooglePlayPurchase", ScriptedStep::Silence());
    std::vector<R> results;
    service_->ValidateReceipt(AppStore::GooglePlay, Purchase("0.99"), [&](R r) { results.push_back(r); });
    // No frame runs between the reset and the check: the waiting callback has to be answered
    // during Reset itself, or the caller would be left without a result.
    service_->Reset([] {}, [](const std::string&) {});
    EXPECT_EQ(results, std::vector<R>{R::UnknownError});
}

}  // namespace
}  // namespace gateway_test
