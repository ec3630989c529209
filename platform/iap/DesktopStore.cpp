/*
 * Runs the store session as a chain of posts whose answers arrive in callbacks and are passed on
 * to the listener. Initialize builds the product table, reads what is sold and then asks for
 * unconfirmed transactions, while InitiatePurchase posts one purchase at a time. Both routes end
 * in Deliver, which notes the transaction in open_, puts the receipt on the product and lets the
 * listener complete it at once or confirm it later. Initialize must come first, since it sets the
 * listener and the products the other steps use.
 */
#include "platform/iap/DesktopStore.hpp"

#include <algorithm>

#include "platform/backendclient/BackendWire.hpp"
#include "platform/engine/Log.hpp"

namespace iap {
namespace {
using Json = nlohmann::json;

// A missing or non-string field reads as empty text. A price sent as a JSON number therefore fails
// to parse in Initialize, and that product stays unavailable.
std::string Text(const Json& object, const char* name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

DesktopStore::DesktopStore(net::WebClient& client, std::string storeUrl, std::string account, PurchaseSheetPolicy& policy)
    : client_(client), storeUrl_(std::move(storeUrl)), account_(std::move(account)), policy_(policy) {
    while (!storeUrl_.empty() && storeUrl_.back() == '/') storeUrl_.pop_back();
}

std::string DesktopStore::PriceText(const Decimal& price, const std::string& currency) {
    static const std::map<std::string, std::string> signs = {{"EUR", "€"}, {"USD", "$"}, {"GBP", "£"}, {"JPY", "¥"}};
    const auto sign = signs.find(currency);
    return sign != signs.end() ? sign->second + price.ToString() : price.ToString() + " " + currency;
}

// Adds the account to the body, and gives answer the decoded data or nullopt on failure. The
// lifetime check comes before anything else in the callback because answers capture this; once the
// store is gone, answer is not called at all.
void DesktopStore::Call(const std::string& call, Json body, Answer answer) {
    body["Account"] = account_;
    client_.Post(storeUrl_ + "/" + call, {}, body.dump(),
                 [answer = std::move(answer), alive = lifetime_.Token(), call](const net::Response& response) {
                     if (!alive.Alive()) return;
                     const auto result = backendclient::BackendWire::Decode(response);
                     if (!result.Succeeded()) {
                         engine::Log::Warning("Store: " + call + " failed: " + result.Error->ErrorMessage);
                         answer(std::nullopt);
                         return;
                     }
                     answer(Json::parse(result.Data->dump()));
                 });
}

void DesktopStore::Initialize(IStoreListener& listener, const ConfigurationBuilder& configuration) {
    listener_ = &listener;
    // Destroys the products of an earlier initialisation, so pointers obtained from WithID before
    // this call dangle. open_ is kept, which is how a repeated delivery is recognised.
    products_.clear();
    for (const auto& definition : configuration.Products()) {
        auto product = std::make_unique<Product>();
        product->definition = definition;
        products_[definition.id] = std::move(product);
    }
    Call("Products", Json::object(), [this](const std::optional<Json>& data) {
        if (!data) {
            listener_->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
            return;
        }
        bool any = false;
        for (const auto& sold : (*data)["Products"]) {
            const auto found = products_.find(Text(sold, "productId"));
            const auto price = Decimal::Parse(Text(sold, "price"));
            // An entry the game did not configure, or one with an unreadable price, is passed over
            // without failing the others.
            if (found == products_.end() || !price) continue;
            Product& product = *found->second;
            product.availableToPurchase = true;
            product.metadata.localizedPrice = *price;
            product.metadata.isoCurrencyCode = Text(sold, "currency");
            product.metadata.localizedPriceString = PriceText(*price, product.metadata.isoCurrencyCode);
            product.metadata.localizedTitle = Text(sold, "title");
            product.metadata.localizedDescription = Text(sold, "description");
            any = true;
        }
        if (!any) {
            listener_->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
            return;
        }
        // The listener gets the controller before the first ProcessPurchase can reach it. If the
        // Pending call then fails, the initialisation still counts as successful.
        listener_->OnInitialized(*this, *this);
        // Purchases charged before but never confirmed (the game ended between the charge and
        // the confirmation) are delivered again.
        Call("Pending", Json::object(), [this](const std::optional<Json>& pending) {
            if (!pending) return;
            for (const auto& open : (*pending)["Transactions"]) {
                Deliver(Delivery{Text(open, "ProductId"), Text(open, "TransactionID"), Text(open, "Receipt")});
            }
        });
    });
}

Product* DesktopStore::WithID(const std::string& id) {
    const auto found = products_.find(id);
    return found == products_.end() ? nullptr : found->second.get();
}

// The policy is asked last, so a purchase refused as pending or unavailable does not use up a
// scripted decision.
void DesktopStore::InitiatePurchase(Product& product) {
    if (!listener_) return;
    if (purchasing_) {
        listener_->OnPurchaseFailed(&product, PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    if (!product.availableToPurchase) {
        listener_->OnPurchaseFailed(&product, PurchaseFailureReason::ProductUnavailable);
        return;
    }
    switch (policy_.Decide(product.definition.id)) {
        case PurchaseDecision::Cancel:
            listener_->OnPurchaseFailed(&product, PurchaseFailureReason::UserCancelled);
            return;
        case PurchaseDecision::Decline:
            listener_->OnPurchaseFailed(&product, PurchaseFailureReason::PaymentDeclined);
            return;
        case PurchaseDecision::Approve:
            break;
    }
    // Set before the post and cleared first in the answer, so the listener can start another
    // purchase from within its callback.
    purchasing_ = true;
    // The id is copied because a new Initialize may destroy the product before the answer arrives;
    // WithID then gives null if the product is no longer configured.
    const std::string id = product.definition.id;
    Call("Purchase", Json{{"ProductId", id}}, [this, id](const std::optional<Json>& data) {
        purchasing_ = false;
        Product* bought = WithID(id);
        if (!data || !(*data)["Transaction"].is_object()) {
            listener_->OnPurchaseFailed(bought, PurchaseFailureReason::PurchasingUnavailable);
            return;
        }
        const Json& transaction = (*data)["Transaction"];
        Deliver(Delivery{id, Text(transaction, "TransactionID"), Text(transaction, "Receipt")});
    });
}

void DesktopStore::Deliver(Delivery delivery) {
    Product* product = WithID(delivery.productId);
    if (!product) {
        // Not entered in open_, so a later delivery is not taken for a duplicate once the product
        // is configured.
        engine::Log::Warning("Store: a purchase of the unconfigured product " + delivery.productId + " is left open");
        return;
    }
    // A transaction already delivered in this run (a second initialisation) is not delivered twice.
    if (!open_.emplace(delivery.transactionId, delivery).second) return;
    // The product is filled in before the listener runs: the event points to it, and
    // ConfirmPendingPurchase finds the delivery by its transactionID.
    product->hasReceipt = !delivery.receipt.empty();
    product->receipt = delivery.receipt;
    product->transactionID = delivery.transactionId;
    PurchaseEventArgs event{product};
    if (listener_->ProcessPurchase(&event) == PurchaseProcessingResult::Complete) ConfirmPendingPurchase(*product);
}

void DesktopStore::ConfirmPendingPurchase(Product& product) {
    auto open = open_.find(product.transactionID);
    // With T1 and then T2 open for one product, the product carries T2. Confirming T2 clears the
    // id, so the next call arrives with an empty one and finds T1 here.
    if (open == open_.end() && product.transactionID.empty()) {
        open = std::find_if(open_.begin(), open_.end(),
                            [&](const auto& entry) { return entry.second.productId == product.definition.id; });
    }
    if (open == open_.end()) return;
    // Copied because the erase below destroys the entry, while the id is still needed afterwards.
    const std::string transactionId = open->first;
    Call("Confirm", Json{{"TransactionID", transactionId}}, [transactionId](const std::optional<Json>& data) {
        if (!data) engine::Log::Warning("Store: the confirmation of " + transactionId + " did not arrive; it is delivered again later");
    });
    // Erased without waiting for the answer. If the confirmation fails, a later Pending answer
    // listing the transaction is delivered again and not dropped as a duplicate.
    open_.erase(open);
    // The configured product carries no receipt once its last open delivery is confirmed.
    if (Product* configured = WithID(product.definition.id); configured && configured->transactionID == transactionId) {
        configured->hasReceipt = false;
        configured->receipt.clear();
        configured->transactionID.clear();
    }
}

}  // namespace iap
