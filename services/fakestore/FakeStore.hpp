#pragma once
// The desktop store: a stand-in of the platform stores for this build, served by the services
// process (or mounted in-process by tests). It sells the products of its price table, signs each
// purchase's data with its own RSA key (made at its first start; the private key file is 0600 and
// is never logged or handed out) and keeps every transaction per store account in SQLite,
// unconfirmed until the game confirms it, so an unconfirmed one is delivered again.
//
// Calls (POST, JSON bodies, answers {"data": ...} or {"error": {"HttpCode", "Error", "ErrorMessage"}}):
//   /Store/Products  {}                                   -> {"Products": [StoreProduct...]}
//   /Store/Purchase  {"Account", "ProductId"}              -> {"Transaction": StoreTransaction}
//   /Store/Pending   {"Account"}                           -> {"Transactions": [StoreTransaction...]}
//   /Store/Confirm   {"Account", "TransactionID"}          -> {}
//   /Store/PublicKey {}                                   -> {"PublicKey": PEM}
// Accounts are random ids of 16 to 64 letters, digits or "-".
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/serialization/JsonRecord.hpp"
#include "platform/net/IRequestHandler.hpp"
#include "services/backend/BackendStore.hpp"

namespace kq::qb::services {

// One product of the price table: an exact decimal price text ("0.99") in an ISO currency.
struct StoreProduct {
    std::string productId;
    std::string price;
    std::string currency;
    std::string title;
    std::string description;
};
QB_JSON_RECORD(StoreProduct, productId, price, currency, title, description)

struct StoreProductTable {
    std::vector<StoreProduct> Products;
};
QB_JSON_RECORD(StoreProductTable, Products)

// A charged purchase: its receipt is the text the game hands the backend.
struct StoreTransaction {
    std::string TransactionID;
    std::string ProductId;
    std::string Receipt;
};
QB_JSON_RECORD(StoreTransaction, TransactionID, ProductId, Receipt)

// Reads the price table file (content/server/store-products.json); none with the reason in `error`
// for a file that does not read, a blank id, a repeated id or a price that is no decimal number.
std::optional<std::vector<StoreProduct>> LoadStoreProducts(const std::string& path, std::string& error);
// True for a price text of digits with at most one "." between digits.
bool IsDecimalPrice(const std::string& price);

class FakeStore final : public net::IRequestHandler {
public:
    using Clock = std::function<std::int64_t()>;  // Unix milliseconds
    static constexpr const char* kStoreName = "fake";
    static constexpr const char* kKeyFile = "store-key.pem";
    static constexpr const char* kDatabaseFile = "fakestore.sqlite";

    // The store kept in `folder` (made 0700 when missing): its key (made at the first start) and
    // its transactions. None with the reason in `error`.
    static std::unique_ptr<FakeStore> Open(const std::string& folder, std::vector<StoreProduct> products,
                                           std::string packageName, std::string& error, Clock clock = {});
    // A store that keeps nothing on disk, with a fresh key (tests).
    static std::unique_ptr<FakeStore> InMemory(std::vector<StoreProduct> products, std::string packageName,
                                               Clock clock = {});

    net::Response Handle(const net::Request& request) override;
    // The key the backend verifies receipts with.
    const std::string& PublicKey() const { return publicPem_; }

private:
    FakeStore(std::unique_ptr<BackendStore> db, std::string privatePem, std::vector<StoreProduct> products,
              std::string packageName, Clock clock);
    using Json = nlohmann::json;
    Json Purchase(const Json& body);
    Json Pending(const Json& body);
    Json Confirm(const Json& body);
    const StoreProduct* ProductOf(const std::string& id) const;

    std::unique_ptr<BackendStore> db_;
    std::string privatePem_;
    std::string publicPem_;
    std::vector<StoreProduct> products_;
    std::string packageName_;
    Clock clock_;
    std::mutex mutex_;
};

}  // namespace kq::qb::services
