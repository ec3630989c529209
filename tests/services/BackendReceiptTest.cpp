/*
 * Checks how the local backend validates store purchases: signature, package, purchase state and
 * product decide whether an order is granted. The fixture adds a pack to the catalogue, opens the
 * backend and hands it the public key; the tests then sign purchase data with a private key and
 * send both in one call. Results are judged from outside, by the coins in the inventory and the
 * purchase history in the read-only data.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/environment/BuildSettings.hpp"
#include "platform/crypto/RsaSignature.hpp"
#include "tests/services/LocalBackendFixture.hpp"

namespace kq::qb::services {
namespace {

// One key pair for the whole test program, generated on first use: the key given to the backend
// and the signatures made later must belong together.
const crypto::RsaKeyPair& StoreKeys() {
    static const crypto::RsaKeyPair keys = crypto::RsaSignature::Generate();
    return keys;
}

class BackendReceiptTest : public LocalBackendFixture {
protected:
    // The pack goes into content_ before Open, and the key is set afterwards on the opened
    // backend. coins_pack has no currency price and grants one ColorBombItem and 500 GE.
    BackendReceiptTest() {
        auto pack = CatalogEntry("coins_pack", "InAppPurchase", {}, std::nullopt);
        pack.Bundle = lib::backend::CatalogItemBundleInfo{{"ColorBombItem"}, {{"GE", 500}}};
        content_.catalog.push_back(pack);
        Open(":memory:");
        backend_->SetStoreReceiptKey(StoreKeys().publicPem);
    }

    // The defaults describe a valid purchase, so a test overrides only the part it wants wrong.
    // State 0 is purchased, 1 cancelled and 2 pending.
    static Json PurchaseData(const std::string& order, const std::string& product = "coins_pack", int state = 0,
                             const std::string& package = lib::BuildSettings::PackageIdentifier()) {
        return Json{{"orderId", order},     {"packageName", package},  {"productId", product},
                    {"purchaseTime", 1700000000000}, {"purchaseState", state}, {"purchaseToken", "token-" + order}};
    }
    // A validation request for the purchase data text, signed with `signer` (the store's key by default).
    BackendResult Validate(const std::string& ticket, const std::string& dataText, const std::string& signer = {},
                           const std::string& signature = {}) {
        // A given signature wins over signer; with neither, the store's private key signs
        // dataText. The signature covers the exact bytes, so the text is passed on as a string and
        // not rebuilt.
        const std::string sig = !signature.empty() ? signature
                                                    : crypto::RsaSignature::SignSha256(
                                                          signer.empty() ? StoreKeys().privatePem : signer, dataText);
        return Call("ValidateGooglePlayPurchase",
                    Json{{"CurrencyCode", "EUR"}, {"PurchasePrice", 199}, {"ReceiptJson", dataText}, {"Signature", sig}}.dump(),
                    ticket);
    }
    std::int64_t Coins(const std::string& ticket) {
        const auto answer = Call("GetUserInventory", "{}", ticket);
        return answer.Succeeded() ? (*answer.Data)["VirtualCurrency"].value("GE", std::int64_t{0}) : -1;
    }
    // The history is JSON text stored inside a JSON value, so it is parsed a second time. Null
    // means that no purchase was recorded.
    Json History(const std::string& customId) {
        const Json data = ReadOnlyData(customId);
        if (!data.contains(LocalBackend::kPurchaseHistoryKey)) return Json();
        return Json::parse(data[LocalBackend::kPurchaseHistoryKey]["Value"].get<std::string>());
    }
};

constexpr const char* kOtherGuid = "1f8fad5b-d9cb-469f-a165-70867728950e";

TEST_F(BackendReceiptTest, RefusesEachBadReceiptWithItsCodeAndGrantsNothing) {
    const std::string ticket = SignIn();
    const crypto::RsaKeyPair forger = crypto::RsaSignature::Generate();
    const std::string good = PurchaseData("GPA.1").dump();
    std::string tampered = crypto::RsaSignature::SignSha256(StoreKeys().privatePem, good);
    // Picks a letter that differs from the one there, so the signature is changed whatever key was
    // generated.
    tampered[10] = tampered[10] == 'A' ? 'B' : 'A';
    struct Case {
        const char* what;
        std::string data, signer, signature;
        BackendErrorCode code;
    };
    // Apart from the signature cases, the data is signed with the right key, so the refusal has to
    // come from the content. The changed-data case signs the text plus one space: a single byte of
    // difference is enough.
    const Case cases[] = {
        {"signed by another key", good, forger.privatePem, "", BackendErrorCode::InvalidReceipt},
        {"a tampered signature", good, "", tampered, BackendErrorCode::InvalidReceipt},
        {"data changed after signing", good, "", crypto::RsaSignature::SignSha256(StoreKeys().privatePem, good + " "),
         BackendErrorCode::InvalidReceipt},
        {"unreadable data", "not json", "", "", BackendErrorCode::InvalidReceipt},
        {"no order id", PurchaseData("").dump(), "", "", BackendErrorCode::InvalidReceipt},
        {"another package", PurchaseData("GPA.2", "coins_pack", 0, "com.other.game").dump(), "", "",
         BackendErrorCode::InvalidReceipt},
        {"a pending purchase", PurchaseData("GPA.3", "coins_pack", 2).dump(), "", "", BackendErrorCode::InvalidReceipt},
        {"a cancelled purchase", PurchaseData("GPA.4", "coins_pack", 1).dump(), "", "", BackendErrorCode::ReceiptCancelled},
        {"a product sold for coins", PurchaseData("GPA.5", "bombs_pack").dump(), "", "",
         BackendErrorCode::NoMatchingCatalogItemForReceipt},
        {"a product not in the catalogue", PurchaseData("GPA.6", "nothing").dump(), "", "",
         BackendErrorCode::NoMatchingCatalogItemForReceipt},
    };
    const auto coins = Coins(ticket);
    for (const auto& c : cases) {
        const auto answer = Validate(ticket, c.data, c.signer, c.signature);
        ASSERT_FALSE(answer.Succeeded()) << c.what;
        EXPECT_EQ(answer.Error->Error, c.code) << c.what;
        EXPECT_EQ(answer.Error->HttpCode, 400) << c.what;
    }
    EXPECT_EQ(Coins(ticket), coins);
    EXPECT_TRUE(History(kGuid).is_null());
    // A backend that was never handed the store's key trusts no receipt.
    backend_->SetStoreReceiptKey("");
    // This receipt is validly signed and its order was not granted before, so the refusal comes
    // from the missing key.
    const auto keyless = Validate(ticket, good);
    ASSERT_FALSE(keyless.Succeeded());
    EXPECT_EQ(keyless.Error->Error, BackendErrorCode::InvalidReceipt);
}

TEST_F(BackendReceiptTest, GrantsAnOrderOnceToItsPlayerAndRefusesItToAnother) {
    const std::string ticket = SignIn();
    const auto coins = Coins(ticket);
    const std::string data = PurchaseData("GPA.7").dump();
    // The history keeps whole seconds: 1700000123000 ms is recorded as 1700000123.
    now_ = 1700000123000;
    ASSERT_TRUE(Validate(ticket, data).Succeeded());
    EXPECT_EQ(Coins(ticket), coins + 500);
    // The same order again (a redelivery) succeeds and grants nothing more.
    ASSERT_TRUE(Validate(ticket, data).Succeeded());
    EXPECT_EQ(Coins(ticket), coins + 500);
    const Json history = History(kGuid);
    ASSERT_EQ(history["playerPurchaseRecords"].size(), 1u);
    EXPECT_EQ(history["playerPurchaseRecords"][0], (Json{{"time", 1700000123}, {"itemId", "coins_pack"}}));

    const std::string other = SignIn(kOtherGuid);
    const auto otherCoins = Coins(other);
    // The receipt is genuine, but its order was already granted to the first player, hence a code
    // of its own instead of InvalidReceipt.
    const auto stolen = Validate(other, data);
    ASSERT_FALSE(stolen.Succeeded());
    EXPECT_EQ(stolen.Error->Error, BackendErrorCode::ReceiptAlreadyUsed);
    EXPECT_EQ(Coins(other), otherCoins);
    EXPECT_TRUE(History(kOtherGuid).is_null());

    // A second order appends to the history; its update time moves on.
    const auto firstStamp = ReadOnlyData()[LocalBackend::kPurchaseHistoryKey]["LastUpdated"];
    // The clock has to move before the second order, or both update times could be equal.
    now_ = 1700000200000;
    ASSERT_TRUE(Validate(ticket, PurchaseData("GPA.8").dump()).Succeeded());
    EXPECT_EQ(Coins(ticket), coins + 1000);
    EXPECT_EQ(History(kGuid)["playerPurchaseRecords"].size(), 2u);
    EXPECT_NE(ReadOnlyData()[LocalBackend::kPurchaseHistoryKey]["LastUpdated"], firstStamp);
}

// The App Store call is answered with the same InvalidReceipt code as an unusable Google Play
// receipt.
TEST_F(BackendReceiptTest, AppStoreReceiptsAreRefused) {
    const std::string ticket = SignIn();
    const auto answer =
        Call("ValidateIOSReceipt", Json{{"CurrencyCode", "EUR"}, {"PurchasePrice", 199}, {"ReceiptData", "x"}}.dump(), ticket);
    ASSERT_FALSE(answer.Succeeded());
    EXPECT_EQ(answer.Error->Error, BackendErrorCode::InvalidReceipt);
}

}  // namespace
}  // namespace kq::qb::services
