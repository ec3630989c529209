#include "platform/iap/DesktopStore.hpp"

#include <algorithm>

#include "platform/backendclient/BackendWire.hpp"
#include "platform/engine/Log.hpp"

namespace iap {
namespace {
using Json = nlohmann::json;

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
        listener_->OnInitialized(*this, *this);
        // Purchases charged before but never confirmed (the game ended between the charge and
        // the confirmation) are delivered again.
        Call("Pending", Json::object(), [this](const std::optional<Json>& pending) {
            if (!pending) return;
            for (const auto& open : (*pending)["Transactions"]) {
                Enqueue(Delivery{Text(open, "ProductId"), Text(open, "TransactionID"), Text(open, "Receipt")});
            }
        });
    });
}

Product* DesktopStore::WithID(const std::string& id) {
    const auto found = products_.find(id);
    return found == products_.end() ? nullptr : found->second.get();
}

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
    purchasing_ = true;
    const std::string id = product.definition.id;
    Call("Purchase", Json{{"ProductId", id}}, [this, id](const std::optional<Json>& data) {
        purchasing_ = false;
        Product* bought = WithID(id);
        if (!data || !(*data)["Transaction"].is_object()) {
            listener_->OnPurchaseFailed(bought, PurchaseFailureReason::PurchasingUnavailable);
            return;
        }
        const Json& transaction = (*data)["Transaction"];
        Enqueue(Delivery{id, Text(transaction, "TransactionID"), Text(transaction, "Receipt")});
    });
}

void DesktopStore::Enqueue(Delivery delivery) {
    if (!WithID(delivery.productId)) {
        engine::Log::Warning("Store: a purchase of the unconfigured product " + delivery.productId + " is left open");
        return;
    }
    // A transaction already waiting or open is delivered once.
    const auto same = [&](const Delivery& other) { return other.transactionId == delivery.transactionId; };
    if ((open_ && same(*open_)) || std::any_of(deliveries_.begin(), deliveries_.end(), same)) return;
    deliveries_.push_back(std::move(delivery));
    DeliverNext();
}

void DesktopStore::DeliverNext() {
    if (open_ || deliveries_.empty()) return;
    open_ = std::move(deliveries_.front());
    deliveries_.pop_front();
    Product& product = *WithID(open_->productId);
    product.hasReceipt = !open_->receipt.empty();
    product.receipt = open_->receipt;
    product.transactionID = open_->transactionId;
    PurchaseEventArgs event{&product};
    if (listener_->ProcessPurchase(&event) == PurchaseProcessingResult::Complete) ConfirmPendingPurchase(product);
}

void DesktopStore::ConfirmPendingPurchase(Product& product) {
    if (!open_ || open_->productId != product.definition.id) return;
    const std::string transactionId = open_->transactionId;
    Call("Confirm", Json{{"TransactionID", transactionId}}, [transactionId](const std::optional<Json>& data) {
        if (!data) engine::Log::Warning("Store: the confirmation of " + transactionId + " did not arrive; it is delivered again later");
    });
    product.hasReceipt = false;
    product.receipt.clear();
    product.transactionID.clear();
    open_.reset();
    DeliverNext();
}

}  // namespace iap
