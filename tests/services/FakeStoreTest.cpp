/*
 * Hands requests to the fake store in process and decodes its answers with the backend wire
 * format, so no socket is involved. Most tests build a store in memory and follow purchases from
 * the signed receipt through the pending list to confirmation, or check the refusals on the way.
 * One opens the store twice on the same folder, because key and purchases must outlive the first
 * object. The last leaves the store out and feeds price tables to their loader.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "backend/gateway/ReceiptModels.hpp"
#include "platform/backendclient/BackendWire.hpp"
#include "platform/crypto/RsaSignature.hpp"
#include "platform/engine/Log.hpp"
#include "services/fakestore/FakeStore.hpp"

namespace kq::qb::services {
namespace {
using backendclient::BackendErrorCode;
using backendclient::BackendResult;
using backendclient::BackendWire;
using Json = nlohmann::json;

constexpr const char* kAccount = "acct-0123456789abcdef";
constexpr const char* kOtherAccount = "acct-fedcba9876543210";

// Tests depend on these two ids and on there being exactly two products.
std::vector<StoreProduct> Products() {
    return {{"coins_small", "0.99", "EUR", "Coins", "500 coins"}, {"starter_pack", "1.99", "EUR", "Starter", "Once"}};
}

// Builds the POST by hand and passes it straight to Handle. Decode then yields either Data or
// Error, so callers check Succeeded() before they read Data.
BackendResult Call(FakeStore& store, const std::string& call, const Json& body) {
    net::Request request;
    request.method = net::Method::Post;
    request.target = "/Store/" + call;
    request.body = body.dump();
    return BackendWire::Decode(store.Handle(request));
}

class FakeStoreTest : public ::testing::Test {
protected:
    // Gives each test a folder named after it and deletes what an earlier run left, so no old key
    // or purchase is picked up. Call it once per test: a second call would delete the store in
    // use. The folder is not created here, which leaves that to FakeStore::Open.
    std::string Folder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const auto dir = std::filesystem::path(QB_BINARY_DIR) / "tests" / "fakestore" / info->name();
        std::filesystem::remove_all(dir);
        return dir.string();
    }
    engine::CaptureLogSink log_;
};

TEST_F(FakeStoreTest, APurchaseCarriesASignedGooglePlayReceiptForTheGame) {
    // The fixed clock lets the purchase time in the receipt be compared exactly.
    auto store = FakeStore::InMemory(Products(), "com.example.game", [] { return std::int64_t{1700000000000}; });
    const auto bought = Call(*store, "Purchase", {{"Account", kAccount}, {"ProductId", "coins_small"}});
    ASSERT_TRUE(bought.Succeeded());
    const auto transaction = (*bought.Data)["Transaction"];
    const playfab::ReceiptGooglePlay receipt(transaction["Receipt"].get<std::string>());
    EXPECT_EQ(receipt.ReceiptStore(), "fake");
    // The same id must appear in the answer, in the receipt and, as the order id, in the signed
    // payload.
    EXPECT_EQ(receipt.ReceiptTransactionID(), transaction["TransactionID"]);
    const auto& payload = receipt.GooglePlayPayload();
    // The signature covers the payload's exact JSON text, so it is checked against Json() and not
    // against a document written out again from the parsed fields.
    EXPECT_TRUE(crypto::RsaSignature::VerifySha256(store->PublicKey(), payload.Json(), payload.Signature()));
    EXPECT_EQ(payload.Data().OrderId(), transaction["TransactionID"]);
    EXPECT_EQ(payload.Data().ProductId(), "coins_small");
    EXPECT_EQ(payload.Data().PackageName(), "com.example.game");
    EXPECT_EQ(payload.Data().PurchaseTime(), 1700000000000);
    EXPECT_EQ(payload.Data().PurchaseState(), 0);
    EXPECT_FALSE(payload.Data().PurchaseToken().empty());
    // The public key is handed out; the private key never is, nor logged.
    const auto key = Call(*store, "PublicKey", Json::object());
    ASSERT_TRUE(key.Succeeded());
    EXPECT_EQ((*key.Data)["PublicKey"], store->PublicKey());
    // A private key in PEM form has this word in its header line, so a logged key would be found.
    EXPECT_FALSE(log_.Contains("PRIVATE"));
}

TEST_F(FakeStoreTest, UnconfirmedTransactionsStayPendingPerAccountUntilConfirmed) {
    auto store = FakeStore::InMemory(Products(), "com.example.game");
    const auto first = Call(*store, "Purchase", {{"Account", kAccount}, {"ProductId", "coins_small"}});
    const auto second = Call(*store, "Purchase", {{"Account", kAccount}, {"ProductId", "starter_pack"}});
    ASSERT_TRUE(first.Succeeded() && second.Succeeded());
    ASSERT_TRUE(Call(*store, "Purchase", {{"Account", kOtherAccount}, {"ProductId", "coins_small"}}).Succeeded());
    // Asks the store anew on each use, so every size checked below reflects the confirmations made
    // before it.
    const auto pending = [&](const char* account) {
        return (*Call(*store, "Pending", {{"Account", account}}).Data)["Transactions"];
    };
    ASSERT_EQ(pending(kAccount).size(), 2u);
    const std::string firstId = (*first.Data)["Transaction"]["TransactionID"];
    // Another account cannot confirm this account's purchase.
    EXPECT_FALSE(Call(*store, "Confirm", {{"Account", kOtherAccount}, {"TransactionID", firstId}}).Succeeded());
    // Still two: the refused confirmation must not have removed anything.
    ASSERT_EQ(pending(kAccount).size(), 2u);
    ASSERT_TRUE(Call(*store, "Confirm", {{"Account", kAccount}, {"TransactionID", firstId}}).Succeeded());
    const auto left = pending(kAccount);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["ProductId"], "starter_pack");
    // The pending list hands back the very receipt given at purchase, so a client that lost the
    // first answer can still redeem it.
    EXPECT_EQ(left[0]["Receipt"], (*second.Data)["Transaction"]["Receipt"]);
    EXPECT_EQ(pending(kOtherAccount).size(), 1u);
}

TEST_F(FakeStoreTest, BadRequestsAreRefusedWithTheirCode) {
    auto store = FakeStore::InMemory(Products(), "com.example.game");
    struct Case {
        const char* what;
        const char* call;
        // A braced list of key and value pairs becomes a JSON object, which is how the rows below
        // spell their bodies.
        Json body;
        BackendErrorCode code;
    };
    // Malformed input must give InvalidParams and a well-formed but unknown id ItemNotFound, so a
    // caller can tell the two apart.
    const Case cases[] = {
        {"an unknown product", "Purchase", {{"Account", kAccount}, {"ProductId", "gold"}}, BackendErrorCode::ItemNotFound},
        {"no account", "Purchase", {{"ProductId", "coins_small"}}, BackendErrorCode::InvalidParams},
        {"an account that is no id", "Pending", {{"Account", "x'; DROP TABLE transactions; --"}}, BackendErrorCode::InvalidParams},
        {"an unknown transaction", "Confirm", {{"Account", kAccount}, {"TransactionID", "QB.nothing"}}, BackendErrorCode::ItemNotFound},
        {"an unknown call", "Refund", Json::object(), BackendErrorCode::UnknownCall},
    };
    for (const auto& c : cases) {
        const auto answer = Call(*store, c.call, c.body);
        ASSERT_FALSE(answer.Succeeded()) << c.what;
        EXPECT_EQ(answer.Error->Error, c.code) << c.what;
    }
    // The store must still answer normally after the refusals, with both products listed.
    EXPECT_EQ((*Call(*store, "Products", Json::object()).Data)["Products"].size(), 2u);
}

TEST_F(FakeStoreTest, TheKeyIsMadeOnceOwnerOnlyAndTransactionsOutliveARestart) {
    const std::string folder = Folder();
    std::string error;
    std::string publicKey;
    {
        // The inner block destroys this store before the folder is opened again, so the second one
        // can only know what was written to disk.
        auto store = FakeStore::Open(folder, Products(), "com.example.game", error);
        ASSERT_TRUE(store) << error;
        publicKey = store->PublicKey();
        ASSERT_TRUE(Call(*store, "Purchase", {{"Account", kAccount}, {"ProductId", "coins_small"}}).Succeeded());
    }
    struct stat info {};
    ASSERT_EQ(::stat((std::filesystem::path(folder) / FakeStore::kKeyFile).c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: 0600 lets only the owner read
    // and write the key, 0700 lets only the owner enter the folder.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    auto again = FakeStore::Open(folder, Products(), "com.example.game", error);
    ASSERT_TRUE(again) << error;
    // An equal public key shows that the second Open read the key file instead of making a new
    // pair.
    EXPECT_EQ(again->PublicKey(), publicKey);
    EXPECT_EQ((*Call(*again, "Pending", {{"Account", kAccount}}).Data)["Transactions"].size(), 1u);
    again.reset();
    // A damaged key is refused and left as it is, never silently replaced.
    std::ofstream(std::filesystem::path(folder) / FakeStore::kKeyFile) << "damaged";
    // Opening the output stream emptied the key file first, so Open finds nothing but the word
    // written above. It must return null and explain itself in error.
    EXPECT_FALSE(FakeStore::Open(folder, Products(), "com.example.game", error));
    EXPECT_NE(error.find("does not read"), std::string::npos) << error;
}

TEST(StoreProductsTest, ThePriceTableIsCheckedWhenRead) {
    const auto dir = std::filesystem::path(QB_BINARY_DIR) / "tests" / "fakestore" / "prices";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* what;
        const char* text;
        bool reads;
    };
    // Each refused table but the last is sound except for one thing. The repeated id, for example,
    // comes with two valid prices, so only the id can be the reason.
    const Case cases[] = {
        {"a sound table", R"({"Products":[{"productId":"a","price":"0.99","currency":"EUR","title":"","description":""}]})", true},
        {"a whole price", R"({"Products":[{"productId":"a","price":"3","currency":"EUR","title":"","description":""}]})", true},
        {"a price with a comma", R"({"Products":[{"productId":"a","price":"0,99","currency":"EUR","title":"","description":""}]})", false},
        {"a price ending in a dot", R"({"Products":[{"productId":"a","price":"1.","currency":"EUR","title":"","description":""}]})", false},
        {"no currency", R"({"Products":[{"productId":"a","price":"1.00","currency":"","title":"","description":""}]})", false},
        {"a repeated id", R"({"Products":[{"productId":"a","price":"1","currency":"EUR","title":"","description":""},{"productId":"a","price":"2","currency":"EUR","title":"","description":""}]})", false},
        {"not JSON", "{", false},
    };
    for (const auto& c : cases) {
        const auto path = (dir / "table.json").string();
        // The temporary stream truncates the file shared by all cases and closes it at the end of
        // the statement, so the loader reads this case's complete text and nothing of the one
        // before.
        std::ofstream(path) << c.text;
        std::string error;
        EXPECT_EQ(LoadStoreProducts(path, error).has_value(), c.reads) << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace kq::qb::services
