/*
 * Answers the store calls from a price table held in memory and a table of transactions, signing
 * each purchase with an RSA key. Open loads or makes that key and opens the database, InMemory
 * does it without a folder, and both hand the results to the private constructor. Handle holds the
 * mutex for the whole request, parses the body, picks the call by target and runs the account
 * calls inside a database transaction. A check that fails throws Refused, which Handle turns into
 * the error response. A purchase stays listed by Pending until Confirm marks it.
 */
#include "services/fakestore/FakeStore.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/backendclient/BackendWire.hpp"
#include "platform/crypto/Hash.hpp"
#include "platform/crypto/RsaSignature.hpp"
#include "platform/crypto/SecureRandom.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::services {
namespace {
using backendclient::BackendError;
using backendclient::BackendErrorCode;
using backendclient::BackendWire;
namespace ser = lib::serialization;

// Purchase leaves `confirmed` out of its INSERT and relies on the default of 0. The index has the
// two columns Pending filters by.
constexpr const char* kMigrations[] = {
    R"(CREATE TABLE transactions (
           transaction_id TEXT PRIMARY KEY,
           account TEXT NOT NULL,
           product_id TEXT NOT NULL,
           receipt TEXT NOT NULL,
           confirmed INTEGER NOT NULL DEFAULT 0,
           created_ms INTEGER NOT NULL);
       CREATE INDEX transactions_by_account ON transactions(account, confirmed);)",
};

// Not derived from std::exception, so Handle's general catch, which answers 500, cannot take it;
// it needs its own catch clause there.
struct Refused {
    BackendError error;
};
[[noreturn]] void Refuse(int status, BackendErrorCode code, std::string message) {
    throw Refused{BackendError{status, code, std::move(message)}};
}

std::string RandomHex(size_t bytes) { return crypto::Hash::ToHex(crypto::SecureRandom::GetBytes(bytes)); }

bool IsAccountId(const std::string& account) {
    if (account.size() < 16 || account.size() > 64) return false;
    for (const char c : account) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    }
    return true;
}

// A missing member and one that is not a string both give "", so callers need one check only: an
// empty account fails the length rule, and an empty id goes on to the lookup like any other.
std::string TextMember(const nlohmann::json& body, const char* name) {
    const auto found = body.find(name);
    return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string AccountOf(const nlohmann::json& body) {
    std::string account = TextMember(body, "Account");
    if (!IsAccountId(account)) Refuse(400, BackendErrorCode::InvalidParams, "No valid store account");
    return account;
}

// `ok` tells whether the file opened. An empty file gives true with empty text, so the caller has
// to judge the content.
std::string ReadFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ok = static_cast<bool>(in);
    return text.str();
}

// Writes the private key owner-only: a temporary file (0600 from its creation), synced, renamed.
bool WritePrivateKey(const std::string& path, const std::string& pem) {
    const std::string temporary = path + ".tmp";
    ::unlink(temporary.c_str());
    // With the old temporary unlinked, O_EXCL makes this a new file or a failure, so the key never
    // lands in a leftover file with wider permissions.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t written = 0;
    while (written < pem.size()) {
        // write may take only part of the text, so the loop goes on from the bytes already
        // written.
        const ssize_t n = ::write(fd, pem.data() + written, pem.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // Synced before the rename, so that the final name does not come to stand for a key whose
    // bytes have not reached the disk.
    const bool ok = written == pem.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::int64_t SystemMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// One pass with three flags: "0.99" sets all of them and passes; "5" passes without a dot; ".5"
// stops at the dot because no digit came before it; "5." reaches the end with no digit after the
// dot and fails, as does an empty text.
bool IsDecimalPrice(const std::string& price) {
    bool digitBefore = false;
    bool dot = false;
    bool digitAfter = false;
    for (const char c : price) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            (dot ? digitAfter : digitBefore) = true;
        } else if (c == '.' && !dot && digitBefore) {
            dot = true;
        } else {
            return false;
        }
    }
    return digitBefore && (!dot || digitAfter);
}

std::optional<std::vector<StoreProduct>> LoadStoreProducts(const std::string& path, std::string& error) {
    bool ok = false;
    const std::string text = ReadFile(path, ok);
    const auto table = ok ? ser::JsonRecord::FromJson<StoreProductTable>(text) : std::nullopt;
    if (!table) {
        error = "the store's price table " + path + " does not read";
        return std::nullopt;
    }
    std::set<std::string> seen;
    for (const auto& product : table->Products) {
        // insert reports false in `second` when the id is already in the set, which catches a
        // repeat. The first bad product rejects the whole table.
        if (product.productId.empty() || !seen.insert(product.productId).second) {
            error = "the store's price table " + path + " has a blank or repeated product id \"" + product.productId + "\"";
            return std::nullopt;
        }
        // The currency is checked for its length of three only, not against a list of codes.
        if (!IsDecimalPrice(product.price) || product.currency.size() != 3) {
            error = "the store's price table " + path + " gives " + product.productId + " no decimal price and currency";
            return std::nullopt;
        }
    }
    return table->Products;
}

std::unique_ptr<FakeStore> FakeStore::Open(const std::string& folder, std::vector<StoreProduct> products,
                                           std::string packageName, std::string& error, Clock clock) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // create_directories accepts a folder that already exists and leaves its mode alone, so the
    // mode is set here in both cases.
    if (ec || ::chmod(folder.c_str(), 0700) != 0) {
        error = "cannot make the store's folder " + folder;
        return nullptr;
    }
    const std::string keyPath = (std::filesystem::path(folder) / kKeyFile).string();
    std::string privatePem;
    if (std::filesystem::exists(keyPath, ec)) {
        ::chmod(keyPath.c_str(), 0600);  // narrowed should anyone have widened it
        bool ok = false;
        privatePem = ReadFile(keyPath, ok);
        try {
            if (!ok) throw crypto::CryptoError("unreadable");
            // Called only to prove that the text parses as a key; the result is dropped and the
            // constructor derives the public key again. A bad file ends in an error, not in a new
            // key, because receipts signed with the old key would not verify against another one.
            crypto::RsaSignature::PublicOf(privatePem);
        } catch (const crypto::CryptoError&) {
            error = "the store's key " + keyPath + " does not read; it was left as it is";
            return nullptr;
        }
    } else {
        privatePem = crypto::RsaSignature::Generate().privatePem;
        if (!WritePrivateKey(keyPath, privatePem)) {
            error = "cannot write the store's key " + keyPath;
            return nullptr;
        }
        engine::Log::Info("Store: made a new signing key in " + keyPath);
    }
    auto db = BackendStore::Open((std::filesystem::path(folder) / kDatabaseFile).string(), error,
                                 BackendStore::Schema{"the store's database", kMigrations});
    if (!db) return nullptr;
    return std::unique_ptr<FakeStore>(
        new FakeStore(std::move(db), std::move(privatePem), std::move(products), std::move(packageName), std::move(clock)));
}

std::unique_ptr<FakeStore> FakeStore::InMemory(std::vector<StoreProduct> products, std::string packageName, Clock clock) {
    std::string error;
    auto db = BackendStore::Open(":memory:", error, BackendStore::Schema{"the store's database", kMigrations});
    // There is no `error` parameter to report through here, so a failed open is thrown.
    if (!db) throw StoreError(error);
    return std::unique_ptr<FakeStore>(new FakeStore(std::move(db), crypto::RsaSignature::Generate().privatePem,
                                                    std::move(products), std::move(packageName), std::move(clock)));
}

// publicPem_ is derived from the member privatePem_, since the parameter has been moved from by
// then; privatePem_ must therefore stay declared before publicPem_ in the class. An empty clock is
// replaced by the system clock.
FakeStore::FakeStore(std::unique_ptr<BackendStore> db, std::string privatePem, std::vector<StoreProduct> products,
                     std::string packageName, Clock clock)
    : db_(std::move(db)),
      privatePem_(std::move(privatePem)),
      publicPem_(crypto::RsaSignature::PublicOf(privatePem_)),
      products_(std::move(products)),
      packageName_(std::move(packageName)),
      clock_(clock ? std::move(clock) : Clock(SystemMilliseconds)) {}

net::Response FakeStore::Handle(const net::Request& request) {
    std::lock_guard lock(mutex_);
    const std::string& target = request.target;
    try {
        // The method is checked before the target, so a GET of an unknown path is answered 405,
        // not 404.
        if (request.method != net::Method::Post) Refuse(405, BackendErrorCode::UnknownCall, "Calls are POST requests");
        // An empty body counts as {}, which suits the calls without parameters. Parsing with
        // exceptions off returns a discarded value for bad JSON, so it is refused with 400 below
        // and does not end as a 500.
        const Json body = request.body.empty() ? Json::object() : Json::parse(request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) {
            Refuse(400, BackendErrorCode::InvalidParams, "The request is not a JSON object");
        }
        Json answer;
        if (target == "/Store/Products") {
            answer = Json{{"Products", ser::JsonRecord::ToJsonValue(products_)}};
        } else if (target == "/Store/PublicKey") {
            answer = Json{{"PublicKey", publicPem_}};
        } else if (target == "/Store/Purchase" || target == "/Store/Pending" || target == "/Store/Confirm") {
            // Only the three calls that touch the transactions table need this; the products and
            // the public key are members that stay unchanged after construction.
            db_->InTransaction([&] {
                answer = target == "/Store/Purchase" ? Purchase(body) : target == "/Store/Pending" ? Pending(body) : Confirm(body);
                return true;
            });
        } else {
            Refuse(404, BackendErrorCode::UnknownCall, "No such store call");
        }
        return BackendWire::SuccessResponse(answer);
    } catch (const Refused& refused) {
        return BackendWire::ErrorResponse(refused.error);
    } catch (const std::exception& e) {
        // The log gets the exception's text, the caller only a general message.
        engine::Log::Error(std::string("Store call ") + target + " failed: " + e.what());
        return BackendWire::ErrorResponse({500, BackendErrorCode::ConnectionError, "Internal error"});
    }
}

// The pointer leads into products_ and holds as long as that vector is not changed; null means the
// id is not sold.
const StoreProduct* FakeStore::ProductOf(const std::string& id) const {
    for (const auto& product : products_) {
        if (product.productId == id) return &product;
    }
    return nullptr;
}

// Builds the receipt as JSON text nested in JSON text: the purchase data, then a payload of that
// data and its signature, then the receipt around the payload.
FakeStore::Json FakeStore::Purchase(const Json& body) {
    const std::string account = AccountOf(body);
    const std::string productId = TextMember(body, "ProductId");
    if (!ProductOf(productId)) Refuse(400, BackendErrorCode::ItemNotFound, "The store sells no " + productId);
    // Ten random bytes make 20 hex digits, so an order id has 23 characters. It is also the
    // transaction's primary key.
    const std::string orderId = "QB." + RandomHex(10);
    // The purchase data in the Google Play form, signed over exactly this text.
    const std::string data = Json{{"orderId", orderId},
                                  {"packageName", packageName_},
                                  {"productId", productId},
                                  {"purchaseTime", clock_()},
                                  {"purchaseState", 0},
                                  {"purchaseToken", RandomHex(24)}}
                                 .dump();
    // `data` goes in as a string, not as an object, so a verifier gets back the very bytes that
    // were signed; writing the object out anew could change them.
    const std::string payload =
        Json{{"json", data}, {"signature", crypto::RsaSignature::SignSha256(privatePem_, data)}}.dump();
    StoreTransaction transaction{orderId, productId,
                                 Json{{"Store", kStoreName}, {"TransactionID", orderId}, {"Payload", payload}}.dump()};
    // created_ms is a second reading of the clock and may differ from the purchaseTime inside the
    // signed data.
    db_->Prepare(
           "INSERT INTO transactions (transaction_id, account, product_id, receipt, created_ms) VALUES (?1, ?2, ?3, ?4, ?5)")
        .Bind(1, transaction.TransactionID)
        .Bind(2, account)
        .Bind(3, productId)
        .Bind(4, transaction.Receipt)
        .Bind(5, clock_())
        .Run();
    engine::Log::Info("Store: charged " + productId + ", order " + orderId);
    return Json{{"Transaction", ser::JsonRecord::ToJsonValue(transaction)}};
}

FakeStore::Json FakeStore::Pending(const Json& body) {
    const std::string account = AccountOf(body);
    // The transaction id settles the order of purchases made in the same millisecond. An account
    // without open purchases gets an empty list, not an error.
    auto read = db_->Prepare(
        "SELECT transaction_id, product_id, receipt FROM transactions WHERE account = ?1 AND confirmed = 0 "
        "ORDER BY created_ms, transaction_id");
    read.Bind(1, account);
    std::vector<StoreTransaction> open;
    while (read.Step()) open.push_back(StoreTransaction{read.Text(0), read.Text(1), read.Text(2)});
    return Json{{"Transactions", ser::JsonRecord::ToJsonValue(open)}};
}

FakeStore::Json FakeStore::Confirm(const Json& body) {
    const std::string account = AccountOf(body);
    const std::string transactionId = TextMember(body, "TransactionID");
    // The account is part of the condition, so the id of another account's transaction changes
    // nothing and is then refused below.
    auto confirm = db_->Prepare("UPDATE transactions SET confirmed = 1 WHERE account = ?1 AND transaction_id = ?2");
    confirm.Bind(1, account).Bind(2, transactionId).Run();
    // Looks for the row whatever its `confirmed` value, so confirming the same transaction again
    // succeeds and a caller may repeat the call after a lost answer.
    auto check = db_->Prepare("SELECT 1 FROM transactions WHERE account = ?1 AND transaction_id = ?2");
    check.Bind(1, account).Bind(2, transactionId);
    if (!check.Step()) Refuse(400, BackendErrorCode::ItemNotFound, "The account has no such transaction");
    return Json::object();
}

}  // namespace kq::qb::services
