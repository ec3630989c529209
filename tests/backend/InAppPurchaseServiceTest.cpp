/*
 * Checks how InAppPurchaseService ties together a store, the backend's receipt validation and the
 * signal bus. The tests play the store by calling its listener or ProcessPurchase, and play the
 * backend by running a validation callback that was held back. Signals are written as text to
 * seen_ and the service's own listeners write to events_, so whole sequences can be compared,
 * order included. Most purchase steps need Initialize followed by OnInitialized, and the tests
 * also cover what happens when a call comes earlier.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "backend/shop/InAppPurchaseService.hpp"
#include "tests/backend/StoreDoubles.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::shop {
namespace {
using engine::LogLevel;
using iap::PurchaseFailureReason;
using iap::PurchaseProcessingResult;
using qb::playfab::ReceiptValidationResult;

class InAppPurchaseServiceTest : public ::testing::Test {
protected:
    // Signals are declared before they are subscribed to, and the service itself declares none of
    // them here. Each handler turns its signal into one line with its important fields, and a
    // missing value is written as "none".
    InAppPurchaseServiceTest() {
        bus_.DeclareSignal<InAppPurchaseInitializedSignal>();
        bus_.DeclareSignal<InAppPurchaseFailedSignal>();
        bus_.DeclareSignal<InAppPurchaseStartedSignal>();
        bus_.DeclareSignal<InAppPurchaseValidatedSignal>();
        bus_.DeclareSignal<InAppPurchaseEndedSignal>();
        bus_.Subscribe<InAppPurchaseInitializedSignal>(this, [this](const InAppPurchaseInitializedSignal& s) {
            seen_.push_back(std::string("Initialized:") + (s.Success ? "true" : "false"));
        });
        bus_.Subscribe<InAppPurchaseFailedSignal>(this, [this](const InAppPurchaseFailedSignal& s) {
            seen_.push_back("Failed:" + s.ProductId + ":" + std::string(engine::EnumNames<PurchaseFailureReason>::Name(s.FailureReason)));
        });
        bus_.Subscribe<InAppPurchaseStartedSignal>(this, [this](const InAppPurchaseStartedSignal& s) {
            seen_.push_back("Started:" + (s.PurchaseEvent ? s.PurchaseEvent->definition.id : std::string("none")));
        });
        bus_.Subscribe<InAppPurchaseValidatedSignal>(this, [this](const InAppPurchaseValidatedSignal& s) {
            seen_.push_back("Validated:" + s.ProductId.value_or("none") + ":" + s.TransactionId.value_or("none") + ":" +
                            std::string(engine::EnumNames<ReceiptValidationResult>::Name(s.ValidationResult)));
        });
        bus_.Subscribe<InAppPurchaseEndedSignal>(this, [this](const InAppPurchaseEndedSignal& s) {
            seen_.push_back("Ended:" + (s.PurchaseEvent ? s.PurchaseEvent->definition.id : std::string("none")));
        });
        // These listeners are kept apart from the signals because the two do not report the same
        // things: a purchase refused before it reaches the store fires a signal but none of these.
        service_.OnIAPStarted.AddListener([this](const iap::Product& p) { events_.push_back("started:" + p.definition.id); });
        service_.OnIAPSuccess.AddListener([this](const iap::Product& p) { events_.push_back("success:" + p.definition.id); });
        service_.OnIAPFailed.AddListener([this](const iap::Product& p, PurchaseFailureReason r) {
            events_.push_back("failed:" + p.definition.id + ":" + std::string(engine::EnumNames<PurchaseFailureReason>::Name(r)));
        });
    }

    // Brings the service to the ready state and clears seen_, so the tests that use it need not
    // expect "Initialized:true". The product sold_out is known to the store but not available for
    // purchase.
    void Initialized() {
        service_.Initialize({{"coins", iap::ProductType::Consumable}, {"sold_out", iap::ProductType::Consumable}});
        // The recording store serves as both arguments of the call.
        store_.listener->OnInitialized(store_, store_);
        seen_.clear();
    }
    // The store delivering a purchase of the product, with a receipt or without.
    PurchaseProcessingResult Deliver(const std::string& id, bool withReceipt = true) {
        // Changes the store's own product, which stays alive after the call. The event below lives
        // only until this method returns, while the validation callback runs later, so the service
        // may hold on to the product but not to the event.
        iap::Product& product = store_.products[id];
        product.hasReceipt = withReceipt;
        product.receipt = withReceipt ? "{\"Store\":\"fake\"}" : "";
        // The "T-" form makes the transaction id recognisable in the validated line, as in
        // "Validated:coins:T-coins:NoReceipt".
        product.transactionID = "T-" + id;
        iap::PurchaseEventArgs event{&product};
        return service_.ProcessPurchase(&event);
    }

    // Declared first so that it already records while the other members, the service among them,
    // are built.
    engine::CaptureLogSink log_;
    di::SignalBus bus_;
    RecordingStore store_;
    HeldValidation validation_;
    InAppPurchaseService service_{bus_, validation_, &store_};
    std::vector<std::string> seen_, events_;
};

TEST_F(InAppPurchaseServiceTest, InitialisationReportsTheStoresAnswer) {
    EXPECT_FALSE(service_.IsInitialized());
    // The store's kind can be read before initialisation.
    EXPECT_EQ(service_.AppStore(), iap::AppStore::fake);
    service_.Initialize({{"coins", iap::ProductType::Consumable}});
    ASSERT_EQ(store_.initializations, 1);
    ASSERT_TRUE(store_.products.count("coins"));
    // A failure is reported but is not final: the same listener can still receive OnInitialized
    // afterwards and make the service ready.
    store_.listener->OnInitializeFailed(iap::InitializationFailureReason::NoProductsAvailable);
    EXPECT_TRUE(log_.Contains("IAP initialization error: NoProductsAvailable", LogLevel::Warning));
    EXPECT_FALSE(service_.IsInitialized());
    store_.listener->OnInitialized(store_, store_);
    EXPECT_TRUE(service_.IsInitialized());
    EXPECT_EQ(seen_, (std::vector<std::string>{"Initialized:false", "Initialized:true"}));

    // A second start-up hears of the living controller without initialising the store again.
    seen_.clear();
    service_.Initialize({{"coins", iap::ProductType::Consumable}});
    EXPECT_EQ(store_.initializations, 1);
    EXPECT_EQ(seen_, (std::vector<std::string>{"Initialized:true"}));

    // Without a store on this platform the module is never touched.
    InAppPurchaseService noStore(bus_, validation_, nullptr);
    seen_.clear();
    // Without a store module the service answers at once with a failed initialisation, and the
    // count below stays at 1 because the recording store belongs to the other service.
    noStore.Initialize({{"coins", iap::ProductType::Consumable}});
    EXPECT_EQ(seen_, (std::vector<std::string>{"Initialized:false"}));
    EXPECT_EQ(store_.initializations, 1);
}

// Three refusals in turn: not initialised, unknown to the store, and known but not available. Only
// a product that passes all of them raises the started event and reaches the store.
TEST_F(InAppPurchaseServiceTest, APurchaseIsRefusedBeforeTheStoreUnlessItPassesThePreChecks) {
    service_.PurchaseProduct("coins");
    EXPECT_TRUE(log_.Contains("Tried to buy coins but the InAppPurchaseService was not yet initialized!", LogLevel::Error));
    // This also clears the signal from the refusal above, which has a test of its own below.
    Initialized();
    service_.PurchaseProduct("nothing");
    service_.PurchaseProduct("sold_out");
    EXPECT_TRUE(log_.Contains("Tried to buy nothing but something went wrong!", LogLevel::Error));
    EXPECT_TRUE(log_.Contains("Tried to buy sold_out but product is not available for purchase!", LogLevel::Error));
    // An unknown product is reported with the reason Unknown and an unavailable one with
    // ProductUnavailable, so a receiver can tell them apart without the log.
    EXPECT_EQ(seen_, (std::vector<std::string>{"Failed:nothing:Unknown", "Failed:sold_out:ProductUnavailable"}));
    // A refusal has no started purchase to report on, so the listeners stay silent and only the
    // signal tells of it.
    EXPECT_TRUE(events_.empty());
    EXPECT_TRUE(store_.initiated.empty());

    service_.PurchaseProduct("coins");
    EXPECT_EQ(events_, (std::vector<std::string>{"started:coins"}));
    EXPECT_EQ(store_.initiated, (std::vector<std::string>{"coins"}));
}

TEST_F(InAppPurchaseServiceTest, TheFirstRefusalBeforeInitialisationIsPurchasingUnavailable) {
    service_.PurchaseProduct("coins");
    EXPECT_EQ(seen_, (std::vector<std::string>{"Failed:coins:PurchasingUnavailable"}));
    EXPECT_TRUE(events_.empty());
}

// The player's own cancellation reaches signals and listeners like any other failure; only the
// warning is left out.
TEST_F(InAppPurchaseServiceTest, AStoreFailureIsReportedAndACancellationLogsNoWarning) {
    Initialized();
    store_.listener->OnPurchaseFailed(&store_.products["coins"], PurchaseFailureReason::UserCancelled);
    // Has to be checked before the next failure, which does log a warning.
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
    store_.listener->OnPurchaseFailed(&store_.products["coins"], PurchaseFailureReason::PaymentDeclined);
    EXPECT_TRUE(log_.Contains("IAP purchase failed for coins: PaymentDeclined", LogLevel::Warning));
    EXPECT_EQ(events_, (std::vector<std::string>{"failed:coins:UserCancelled", "failed:coins:PaymentDeclined"}));
    EXPECT_EQ(seen_, (std::vector<std::string>{"Failed:coins:UserCancelled", "Failed:coins:PaymentDeclined"}));
}

// Confirming and succeeding are separate decisions. The backend's clear answers close the purchase
// in the store, even the negative ones, while UnknownError and NoReceipt leave it open.
TEST_F(InAppPurchaseServiceTest, EachValidationResultConfirmsOrKeepsThePurchaseOpen) {
    struct Case {
        ReceiptValidationResult result;
        // Whether the store is told that the purchase is finished. InvalidReceipt, for example, is
        // confirmed and still reported as failed.
        bool confirmed;
        bool success;
    };
    const Case cases[] = {
        {ReceiptValidationResult::UnknownError, false, false},  {ReceiptValidationResult::NoReceipt, false, false},
        {ReceiptValidationResult::ValidationSuceeded, true, true}, {ReceiptValidationResult::InvalidReceipt, true, false},
        {ReceiptValidationResult::ReceiptAlreadyUsed, true, false}, {ReceiptValidationResult::ReceiptCancelled, true, false},
    };
    Initialized();
    for (const auto& c : cases) {
        const std::string name(engine::EnumNames<ReceiptValidationResult>::Name(c.result));
        // The records are cleared in each round, so callbacks[0] and the expected sequences belong
        // to the current result only.
        seen_.clear();
        events_.clear();
        store_.confirmed.clear();
        validation_.callbacks.clear();
        // The answer is Pending whatever the backend says later, since validation has only just
        // been asked for. Confirmation is a separate call to the store.
        EXPECT_EQ(Deliver("coins"), PurchaseProcessingResult::Pending) << name;
        ASSERT_EQ(validation_.callbacks.size(), 1u) << name;
        // These two lists are not cleared between rounds, so back() is used to read the newest
        // entry.
        EXPECT_EQ(validation_.stores.back(), qb::playfab::AppStore::fake);
        EXPECT_EQ(validation_.events.back().ProductId, "coins");
        EXPECT_EQ(validation_.events.back().IsoCurrencyCode, "EUR");
        EXPECT_EQ(validation_.events.back().LocalizedPrice, "0.99");
        // Open in the store until the backend answers.
        EXPECT_EQ(seen_, (std::vector<std::string>{"Started:coins"})) << name;
        EXPECT_TRUE(store_.confirmed.empty()) << name;
        // Here the backend answers, after the delivery has already returned. Confirmation, the
        // validated signal and the ended signal all follow within this call.
        validation_.callbacks[0](c.result);
        EXPECT_EQ(store_.confirmed, c.confirmed ? std::vector<std::string>{"coins"} : std::vector<std::string>{}) << name;
        EXPECT_EQ(seen_, (std::vector<std::string>{"Started:coins", "Validated:coins:T-coins:" + name, "Ended:coins"})) << name;
        // The listeners receive the reason Unknown for every result except success; the precise
        // result is found only in the validated signal.
        EXPECT_EQ(events_, std::vector<std::string>{c.success ? "success:coins" : "failed:coins:Unknown"}) << name;
    }
    EXPECT_TRUE(log_.Contains("Receipt validation for coins succeeded!"));
    EXPECT_TRUE(log_.Contains("Receipt validation for coins failed: ReceiptAlreadyUsed", LogLevel::Error));
}

// A missing receipt is settled on the client: the backend is not asked, the signals carry
// NoReceipt and the purchase is not confirmed.
TEST_F(InAppPurchaseServiceTest, ADeliveryWithoutReceiptIsNoSuccessAndStaysOpen) {
    Initialized();
    EXPECT_EQ(Deliver("coins", false), PurchaseProcessingResult::Pending);
    EXPECT_TRUE(log_.Contains("No receipt to validate for coins.", LogLevel::Warning));
    EXPECT_FALSE(log_.Contains("Purchase successful"));
    EXPECT_EQ(seen_, (std::vector<std::string>{"Started:coins", "Validated:coins:T-coins:NoReceipt", "Ended:coins"}));
    // This differs from a NoReceipt answer of the backend in the table above, which does raise a
    // failed event.
    EXPECT_TRUE(events_.empty());
    EXPECT_TRUE(validation_.callbacks.empty());
    EXPECT_TRUE(store_.confirmed.empty());
}

// The return value depends on the state. Before initialisation the purchase stays Pending;
// afterwards an event without a product gives Complete, because there is nothing that could be
// validated later.
TEST_F(InAppPurchaseServiceTest, ADeliveryWithoutEventOrBeforeInitialisationEndsWithUnknownError) {
    // Before initialisation, with no event at all: nothing is read from the missing event.
    EXPECT_EQ(service_.ProcessPurchase(nullptr), PurchaseProcessingResult::Pending);
    // No started signal comes before initialisation, but the validated and ended signals are still
    // fired, so a receiver waiting for the end is released.
    EXPECT_EQ(seen_, (std::vector<std::string>{"Validated:none:none:UnknownError", "Ended:none"}));
    seen_.clear();
    iap::Product early;
    early.definition.id = "coins";
    iap::PurchaseEventArgs earlyEvent{&early};
    EXPECT_EQ(service_.ProcessPurchase(&earlyEvent), PurchaseProcessingResult::Pending);
    // The product's id is passed on, but no transaction id.
    EXPECT_EQ(seen_, (std::vector<std::string>{"Validated:coins:none:UnknownError", "Ended:coins"}));
    EXPECT_TRUE(log_.Contains("Tried to process purchase of coins while the InAppPurchaseService was not yet initialized!",
                              LogLevel::Error));

    Initialized();
    // An event that exists but has no product is treated exactly like a missing event, hence the
    // same sequence twice.
    iap::PurchaseEventArgs empty{nullptr};
    EXPECT_EQ(service_.ProcessPurchase(&empty), PurchaseProcessingResult::Complete);
    EXPECT_EQ(service_.ProcessPurchase(nullptr), PurchaseProcessingResult::Complete);
    EXPECT_TRUE(log_.Contains("Can't process purchase as the purcahseEvent is null!", LogLevel::Error));
    const std::vector<std::string> once = {"Started:none", "Validated:none:none:UnknownError", "Ended:none"};
    std::vector<std::string> twice = once;
    // Doubles the expected sequence, one copy for each of the two calls.
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(seen_, twice);
    EXPECT_TRUE(validation_.callbacks.empty());
}

// Both refusals return nothing and differ in the log: asking too early is a warning, asking for an
// unknown product is an error.
TEST_F(InAppPurchaseServiceTest, MetadataComesFromTheStoreOnceInitialised) {
    EXPECT_FALSE(service_.GetProductMetadata("coins"));
    EXPECT_TRUE(log_.Contains("Tried to get metadata for coins while the InAppPurchaseService was not initialized.",
                              LogLevel::Warning));
    Initialized();
    EXPECT_FALSE(service_.GetProductMetadata("gold"));
    EXPECT_TRUE(log_.Contains("Tried to get metadata for gold but the InAppPurchaseService doesn't know this product!",
                              LogLevel::Error));
    const auto metadata = service_.GetProductMetadata("coins");
    // A fatal check, because the next lines dereference the value.
    ASSERT_TRUE(metadata);
    EXPECT_EQ(metadata->localizedPriceString, "€0.99");
    EXPECT_EQ(metadata->isoCurrencyCode, "EUR");
}

}  // namespace
}  // namespace kq::lib::shop
