/*
 * Runs the desktop store module against an in-memory store, from initialisation through purchase
 * and delivery to confirmation. Requests go through a web client mounted on that store, and the
 * answers arrive only while the test pumps the main-thread queue, so a check on a store answer
 * must first wait for it. The store belongs to the fixture and outlives each module, which lets a
 * test start the game several times against the same purchases. A recording listener stands in for
 * the game and decides whether a delivery counts as complete or stays pending. The last two tests
 * cover price parsing and the scripted purchase decisions without a store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.hpp"
#include "platform/iap/DesktopStore.hpp"
#include "services/fakestore/FakeStore.hpp"
#include "tests/support/QueueWait.hpp"

namespace iap {
namespace {

constexpr const char* kAccount = "acct-0123456789abcdef";
constexpr const char* kStoreUrl = "store://local/Store";

// Writes down what the store tells it; answers deliveries with `answer`.
class RecordingListener final : public IStoreListener {
public:
    void OnInitializeFailed(InitializationFailureReason reason) override { initFailure = reason; }
    PurchaseProcessingResult ProcessPurchase(PurchaseEventArgs* event) override {
        // Stores a copy, because confirming a purchase later clears the receipt on the
        // controller's own product.
        delivered.push_back(*event->purchasedProduct);
        return answer;
    }
    void OnPurchaseFailed(Product* product, PurchaseFailureReason reason) override {
        // A failure may come without a product; it is then recorded with an empty id.
        failures.emplace_back(product ? product->definition.id : "", reason);
    }
    void OnInitialized(IStoreController& store, IExtensionProvider&) override { controller = &store; }

    // This and controller start out empty, and Start waits until one of them is set.
    std::optional<InitializationFailureReason> initFailure;
    IStoreController* controller = nullptr;
    std::vector<Product> delivered;
    std::vector<std::pair<std::string, PurchaseFailureReason>> failures;
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
};

// Members are built in declaration order: the queue comes before the client that takes it, and the
// client before the constructor body mounts the store on it. Modules and listeners are locals of
// the tests and so end before the fixture does.
class DesktopStoreTest : public ::testing::Test {
protected:
    DesktopStoreTest()
        : store_(kq::qb::services::FakeStore::InMemory(
              {{"coins_small", "0.99", "EUR", "Coins", "500 coins"}, {"starter_pack", "12.5", "CHF", "Starter", "Once"}},
              "com.example.game")) {
        // The deleter does nothing, so the shared pointer only lends the store to the client and
        // store_ remains its single owner.
        client_.Mount("store://local", std::shared_ptr<net::IRequestHandler>(store_.get(), [](auto*) {}));
    }

    // A fresh module (a new start of the game) initialised with the configured products.
    std::unique_ptr<DesktopStore> Start(RecordingListener& listener, std::vector<std::string> ids = {"coins_small", "starter_pack"}) {
        // The module works with the listener it gets in Initialize, so callers declare the
        // listener first and it is destroyed after the module.
        auto module = std::make_unique<DesktopStore>(client_, kStoreUrl, kAccount, policy_);
        ConfigurationBuilder configuration(AppStore::fake);
        for (const auto& id : ids) configuration.AddProduct(id, ProductType::Consumable);
        module->Initialize(listener, configuration);
        // Either outcome ends the wait, which lets the failure tests use Start too. This is EXPECT
        // because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(Run([&] { return listener.controller || listener.initFailure; }));
        return module;
    }
    bool Run(const std::function<bool()>& done) { return testsupport::RunQueueUntil(queue_, done); }
    // Lets the answers already on their way arrive.
    void Settle() { testsupport::RunQueueUntil(queue_, [] { return false; }, std::chrono::milliseconds(200)); }

    engine::CaptureLogSink log_;
    engine::MainThreadQueue queue_;
    net::WebClient client_{queue_};
    std::unique_ptr<kq::qb::services::FakeStore> store_;
    PurchaseSheetPolicy policy_;
};

TEST_F(DesktopStoreTest, InitialisationMakesTheSoldProductsAvailableWithTheirMetadata) {
    RecordingListener listener;
    // The store does not sell the third id. Initialisation still succeeds, because at least one
    // configured product is sold.
    auto module = Start(listener, {"coins_small", "starter_pack", "not_sold"});
    ASSERT_NE(listener.controller, nullptr);
    const Product* coins = listener.controller->WithID("coins_small");
    ASSERT_NE(coins, nullptr);
    EXPECT_TRUE(coins->availableToPurchase);
    EXPECT_EQ(coins->metadata.localizedPriceString, "€0.99");
    // A Decimal is a whole number and a count of decimal places: 99 with 2 places is 0.99, with no
    // binary rounding.
    EXPECT_EQ(coins->metadata.localizedPrice, (Decimal{99, 2}));
    EXPECT_EQ(coins->metadata.isoCurrencyCode, "EUR");
    EXPECT_EQ(coins->metadata.localizedTitle, "Coins");
    EXPECT_EQ(coins->metadata.localizedDescription, "500 coins");
    // The euro price has its sign in front, while the franc price is followed by the currency
    // code. The amount keeps the store's digits, so 12.5 does not become 12.50.
    EXPECT_EQ(listener.controller->WithID("starter_pack")->metadata.localizedPriceString, "12.5 CHF");
    // A configured product the store lacks is still found but cannot be bought, whereas an id that
    // was never configured gives null.
    EXPECT_FALSE(listener.controller->WithID("not_sold")->availableToPurchase);
    EXPECT_EQ(listener.controller->WithID("unconfigured"), nullptr);
}

// Two different failures: the store answers but sells none of the configured ids, or nothing
// answers at the store address at all.
TEST_F(DesktopStoreTest, InitialisationFailsWithoutAStoreOrWithoutAProductItSells) {
    RecordingListener nothingSold;
    auto first = Start(nothingSold, {"gold"});
    EXPECT_EQ(nothingSold.initFailure, InitializationFailureReason::NoProductsAvailable);
    EXPECT_EQ(nothingSold.controller, nullptr);

    // Must come after the first start, which needs the store to answer in order to get its own
    // failure reason.
    client_.Unmount("store://local");
    RecordingListener noStore;
    auto second = Start(noStore);
    EXPECT_EQ(noStore.initFailure, InitializationFailureReason::PurchasingUnavailable);
}

TEST_F(DesktopStoreTest, ThePurchaseSheetDecidesEachPurchase) {
    RecordingListener listener;
    auto module = Start(listener);
    // One decision is used up per purchase, in this order.
    policy_.Script({PurchaseDecision::Cancel, PurchaseDecision::Decline, PurchaseDecision::Approve});
    Product& coins = *listener.controller->WithID("coins_small");
    listener.controller->InitiatePurchase(coins);
    listener.controller->InitiatePurchase(coins);
    // The queue has not run since the two calls, so a cancelled or declined purchase is reported
    // from within InitiatePurchase and leaves nothing pending to block the next one.
    ASSERT_EQ(listener.failures.size(), 2u);
    EXPECT_EQ(listener.failures[0], (std::pair<std::string, PurchaseFailureReason>{"coins_small", PurchaseFailureReason::UserCancelled}));
    EXPECT_EQ(listener.failures[1].second, PurchaseFailureReason::PaymentDeclined);
    EXPECT_TRUE(listener.delivered.empty());

    // Approved, so this one goes to the store. Its answer needs the queue, which has not run by
    // the next call, and so the purchase is certain to be still pending there.
    listener.controller->InitiatePurchase(coins);
    // A second purchase while the first is at the store is refused.
    listener.controller->InitiatePurchase(coins);
    ASSERT_EQ(listener.failures.size(), 3u);
    EXPECT_EQ(listener.failures[2].second, PurchaseFailureReason::ExistingPurchasePending);
    ASSERT_TRUE(Run([&] { return !listener.delivered.empty(); }));
    const Product& delivered = listener.delivered[0];
    EXPECT_EQ(delivered.definition.id, "coins_small");
    EXPECT_TRUE(delivered.hasReceipt);
    EXPECT_FALSE(delivered.transactionID.empty());
    // The receipt text has to contain the transaction id of the same purchase.
    EXPECT_NE(delivered.receipt.find(delivered.transactionID), std::string::npos);
    // Completed at once: confirmed, so the product carries no receipt any more.
    EXPECT_FALSE(coins.hasReceipt);

    // A product built by hand that the controller does not know. The refusal is immediate and
    // carries the id of the product passed in.
    Product unavailable;
    unavailable.definition.id = "ghost";
    listener.controller->InitiatePurchase(unavailable);
    EXPECT_EQ(listener.failures.back(), (std::pair<std::string, PurchaseFailureReason>{"ghost", PurchaseFailureReason::ProductUnavailable}));
}

// Three starts share the fixture's store: the first buys and leaves the purchase open, the second
// gets it again and confirms it, and the third must get nothing.
TEST_F(DesktopStoreTest, AnUnconfirmedPurchaseIsDeliveredAgainAtTheNextStartUntilConfirmed) {
    std::string transaction;
    {
        RecordingListener listener;
        listener.answer = PurchaseProcessingResult::Pending;  // the game ends before it confirms
        auto module = Start(listener);
        listener.controller->InitiatePurchase(*listener.controller->WithID("starter_pack"));
        ASSERT_TRUE(Run([&] { return !listener.delivered.empty(); }));
        // Kept outside the block to prove that the second start delivers the same purchase and not
        // a new one.
        transaction = listener.delivered[0].transactionID;
    }
    {
        RecordingListener listener;
        listener.answer = PurchaseProcessingResult::Pending;
        auto module = Start(listener);
        ASSERT_TRUE(Run([&] { return !listener.delivered.empty(); }));
        // A second initialisation (a re-entry of the start-up) does not deliver it twice.
        ConfigurationBuilder again(AppStore::fake);
        again.AddProduct("starter_pack", ProductType::Consumable);
        module->Initialize(listener, again);
        Settle();
        // Settle ran before this check, so a second delivery caused by the repeated Initialize
        // would have arrived and made the count 2.
        ASSERT_EQ(listener.delivered.size(), 1u);
        EXPECT_EQ(listener.delivered[0].transactionID, transaction);
        EXPECT_EQ(listener.delivered[0].definition.id, "starter_pack");
        // Confirmed now, the way the game does once the backend validated it.
        listener.controller->ConfirmPendingPurchase(*listener.controller->WithID("starter_pack"));
        Settle();
    }
    RecordingListener listener;
    auto module = Start(listener);
    // Start returns once initialisation is done, and a redelivery could still follow it. Without
    // this wait the check below could pass too early.
    Settle();
    EXPECT_TRUE(listener.delivered.empty());
}

// Both purchases are of the same product, so the product id cannot tell them apart and only the
// transaction id can. The next start shows which of the two the store still holds open.
TEST_F(DesktopStoreTest, AnOpenDeliveryBlocksNoOtherAndEachIsConfirmedByItsTransaction) {
    std::string second;
    {
        RecordingListener listener;
        listener.answer = PurchaseProcessingResult::Pending;  // both wait for their validation
        auto module = Start(listener);
        Product& coins = *listener.controller->WithID("coins_small");
        listener.controller->InitiatePurchase(coins);
        // Waits for the first delivery, since a purchase still at the store would refuse the next
        // one. A delivery that is merely unconfirmed does not.
        ASSERT_TRUE(Run([&] { return listener.delivered.size() == 1; }));
        listener.controller->InitiatePurchase(coins);
        ASSERT_TRUE(Run([&] { return listener.delivered.size() == 2; }));
        ASSERT_NE(listener.delivered[0].transactionID, listener.delivered[1].transactionID);
        second = listener.delivered[1].transactionID;
        // The first one's validation answers now: its delivery, not the later one, is confirmed.
        Product first = listener.delivered[0];
        listener.controller->ConfirmPendingPurchase(first);
        Settle();
    }
    RecordingListener listener;
    listener.answer = PurchaseProcessingResult::Pending;
    auto module = Start(listener);
    ASSERT_TRUE(Run([&] { return !listener.delivered.empty(); }));
    Settle();
    // One delivery with the second transaction id means the first was confirmed and the second was
    // left alone.
    ASSERT_EQ(listener.delivered.size(), 1u);
    EXPECT_EQ(listener.delivered[0].transactionID, second);
}

// Parsing takes digits with an optional point that has digits on both sides; signs, exponents and
// a second point give no value. The scale keeps trailing zeros, so 0.050 is 50 with 3 places and
// prints as 0.050 again. The 19-digit number is refused even though it would fit a signed 64-bit
// integer, so the limit lies below that.
TEST(DecimalTest, PricesReadExactlyOrNotAtAll) {
    struct Case {
        const char* text;
        std::optional<Decimal> value;
    };
    const Case cases[] = {
        {"0.99", Decimal{99, 2}}, {"4.99", Decimal{499, 2}}, {"12", Decimal{12, 0}}, {"0.050", Decimal{50, 3}},
        {"", std::nullopt},       {".5", std::nullopt},      {"5.", std::nullopt},   {"1.2.3", std::nullopt},
        {"-1", std::nullopt},     {"1e3", std::nullopt},     {"1234567890123456789", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Decimal::Parse(c.text), c.value) << c.text;
    EXPECT_EQ((Decimal{99, 2}).ToString(), "0.99");
    EXPECT_EQ((Decimal{50, 3}).ToString(), "0.050");
    EXPECT_EQ((Decimal{12, 0}).ToString(), "12");
}

// Approve is the default. A script of two answers the first two calls, and the third repeats its
// last entry, Decline, until SetDecision replaces it.
TEST(PurchaseSheetPolicyTest, ScriptedDecisionsRunInTurnThenTheLastStands) {
    PurchaseSheetPolicy policy;
    EXPECT_EQ(policy.Decide("a"), PurchaseDecision::Approve);
    policy.Script({PurchaseDecision::Cancel, PurchaseDecision::Decline});
    EXPECT_EQ(policy.Decide("a"), PurchaseDecision::Cancel);
    EXPECT_EQ(policy.Decide("a"), PurchaseDecision::Decline);
    EXPECT_EQ(policy.Decide("a"), PurchaseDecision::Decline);
    policy.SetDecision(PurchaseDecision::Approve);
    EXPECT_EQ(policy.Decide("a"), PurchaseDecision::Approve);
    EXPECT_EQ(ParsePurchaseDecision("cancel"), PurchaseDecision::Cancel);
    // Names are matched with their letter case: cancel is accepted, Approve is not.
    EXPECT_EQ(ParsePurchaseDecision("Approve"), std::nullopt);
}

}  // namespace
}  // namespace iap
