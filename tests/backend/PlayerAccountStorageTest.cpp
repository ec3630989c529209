// The account record's operations and its stored form: prefix + Base64 JSON in "playerData", the
// Facebook token in the secure store, an older record with its token accepted and moved at the
// next save, a damaged text kept aside, and log lines without the whole custom id or any token.
#include "backend/account/PlayerAccountStorage.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "../foundation/TempFolder.hpp"
#include "foundation/environment/BuildSettings.hpp"
#include "foundation/files/CryptoHelper.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace {

using namespace kq::qb::account;
using Type = PlayerAccountProviderType;

// The first eight characters, 0f8fad5b, are the part that text forms and log lines may show. Tests
// search for that start and for longer pieces of this id to check where the cut falls.
constexpr const char* kGuid = "0f8fad5b-d9cb-469f-a165-70867728950e";

// Encodes a JSON text with the storage's own salt, so a test can plant a record that Save would
// not write itself, such as one with a broken field or with the token still in it.
std::string Stored(const std::string& json) {
    return kq::lib::CryptoHelper::Base64EncodeAndSaltText(json, PlayerAccountStorage::PlayerDataVarSalt());
}
// Reads the raw JSON from the prefs without going through LoadOrCreate, which would put the
// Facebook token back and hide whether it was written. The result is dereferenced at once, so
// "playerData" must hold a decodable text when this is called.
std::string StoredJson() {
    return *kq::lib::CryptoHelper::Base64DecodeAndUnsaltText(prefs::PlayerPrefs::GetString("playerData"),
                                                            PlayerAccountStorage::PlayerDataVarSalt());
}

// PlayerPrefs is reached through static calls, so each test gets a new in-memory store and gives
// it up at the end. The secure store works in a temporary folder of its own. Tests read secure_
// directly to see what storage_ put there.
class PlayerAccountStorageTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the in-memory prefs are in place for the test
    // itself but not yet while storage_ is being constructed.
    PlayerAccountStorageTest() { prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory()); }
    ~PlayerAccountStorageTest() override { prefs::PlayerPrefs::Use(nullptr); }
    testing_support::TempFolder folder_;
    // The member order matters: folder_ gives the path to secure_, which storage_ is built on, and
    // destruction runs the other way round.
    securestore::SecureStore secure_{folder_.Path()};
    PlayerAccountStorage storage_{secure_};
};

TEST(PlayerAccountModelTest, RecordOperationsKeepOneEntryPerTypeInOrder) {
    PlayerAccountModel model;
    EXPECT_FALSE(model.IsAccountLinked(Type::Facebook));
    // A type without an entry reads as an empty string, so a caller need not ask IsAccountLinked
    // first.
    EXPECT_EQ(model.GetAccountIdentifier(Type::SignInWithApple), "");
    model.AddOrUpdateAccountIdentifier(Type::Facebook, "fb1");
    model.AddOrUpdateAccountIdentifier(Type::SignInWithApple, "apple1");
    model.AddOrUpdateAccountIdentifier(Type::Facebook, "fb2");  // moves to the end with the new value
    // Traced: [fb1], then [fb1, apple1], then [apple1, fb2]. The update removes the old Facebook
    // entry and appends the new one, so the size stays 2 and Apple moves to the front.
    ASSERT_EQ(model.accountProviders.size(), 2u);
    EXPECT_EQ(model.accountProviders[0], (PlayerAccountProviderModel{Type::SignInWithApple, "apple1"}));
    EXPECT_EQ(model.accountProviders[1], (PlayerAccountProviderModel{Type::Facebook, "fb2"}));
    EXPECT_EQ(model.GetAccountIdentifier(Type::Facebook), "fb2");
    model.RemoveAccountIdentifier(Type::SignInWithApple);
    model.RemoveAccountIdentifier(Type::SignInWithApple);  // nothing left to remove
    EXPECT_FALSE(model.IsAccountLinked(Type::SignInWithApple));
    EXPECT_TRUE(model.IsAccountLinked(Type::Facebook));
}

TEST(PlayerAccountModelTest, NewRecordHasAFreshLowerCaseGuid) {
    const auto a = PlayerAccountModel::Create();
    const auto b = PlayerAccountModel::Create();
    // regex_match has to cover the whole string: 32 hex digits and 4 dashes make the 36 characters
    // that the storage tests count. An upper-case digit fails the match.
    const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    EXPECT_TRUE(std::regex_match(a.playfabCustomId, guid)) << a.playfabCustomId;
    EXPECT_NE(a.playfabCustomId, b.playfabCustomId);
    EXPECT_FALSE(a.hasLoggedIn);
    EXPECT_TRUE(a.accountProviders.empty());
}

TEST(PlayerAccountModelTest, TextFormShowsOnlyTheStartOfTheCustomIdAndNoIdentifier) {
    PlayerAccountModel model{true, kGuid, {{Type::Facebook, "EAAB-token"}, {Type::SignInWithApple, "001234.apple"}}};
    const auto text = model.ToString();
    EXPECT_NE(text.find("0f8fad5b"), std::string::npos) << text;
    // Together with the line before, this fixes the cut at eight characters: the start must be
    // there, but the dash that follows it in the id must not.
    EXPECT_EQ(text.find("0f8fad5b-"), std::string::npos) << text;
    // Searching for a fragment instead of the full identifier also catches a text form that merely
    // shortens it.
    EXPECT_EQ(text.find("EAAB"), std::string::npos) << text;
    EXPECT_EQ(text.find("001234"), std::string::npos) << text;
    EXPECT_NE(text.find("Facebook"), std::string::npos) << text;
    EXPECT_NE(text.find("SignInWithApple"), std::string::npos) << text;
    EXPECT_NE(text.find("true"), std::string::npos) << text;
}

TEST_F(PlayerAccountStorageTest, StoredFormIsPrefixAndBase64OfTheFieldsInOrder) {
    EXPECT_EQ(PlayerAccountStorage::PlayerDataVarSalt().size(), 20u);
    PlayerAccountModel model{true, kGuid, {{Type::SignInWithApple, "001234.apple"}}};
    ASSERT_TRUE(storage_.Save(model));
    const auto stored = prefs::PlayerPrefs::GetString("playerData");
    EXPECT_EQ(stored.substr(0, 20), kq::lib::BuildSettings::PlayerDataPrefix());
    // Comparing the whole text fixes the field order and the absence of spaces as well as the
    // values. The provider type is written as its number, 1 for SignInWithApple, and the Apple
    // identifier stays in the JSON.
    EXPECT_EQ(StoredJson(), std::string(R"({"hasLoggedIn":true,"playfabCustomId":")") + kGuid +
                                R"(","accountProviders":[{"providerType":1,"identifier":"001234.apple"}]})");
    EXPECT_EQ(storage_.LoadOrCreate(), model);
}

TEST_F(PlayerAccountStorageTest, FacebookTokenLivesInTheSecureStore) {
    PlayerAccountModel model{false, kGuid, {{Type::Facebook, "EAAB-token"}}};
    ASSERT_TRUE(storage_.Save(model));
    EXPECT_EQ(StoredJson().find("EAAB"), std::string::npos) << StoredJson();
    // The Facebook entry stays in the JSON with an empty identifier, so the record still says the
    // account is linked. LoadOrCreate fills the token in from the secure store, which is why the
    // loaded model equals the saved one.
    EXPECT_NE(StoredJson().find(R"({"providerType":0,"identifier":""})"), std::string::npos) << StoredJson();
    EXPECT_EQ(secure_.Get(PlayerAccountStorage::FacebookTokenKey), "EAAB-token");
    EXPECT_EQ(storage_.LoadOrCreate(), model);
    // Removing the entry removes the token.
    model.RemoveAccountIdentifier(Type::Facebook);
    // Removing the entry changes the model alone. It is the Save of a record without a Facebook
    // entry that deletes the token, and nullopt shows that the key is gone rather than emptied.
    ASSERT_TRUE(storage_.Save(model));
    EXPECT_EQ(secure_.Get(PlayerAccountStorage::FacebookTokenKey), std::nullopt);
}

TEST_F(PlayerAccountStorageTest, AnOlderRecordWithItsTokenIsAcceptedAndTheTokenMovesAtTheNextSave) {
    // The older form is planted directly, because Save would already take the token out.
    prefs::PlayerPrefs::SetString("playerData", Stored(std::string(R"({"hasLoggedIn":true,"playfabCustomId":")") + kGuid +
                                                       R"(","accountProviders":[{"providerType":0,"identifier":"EAAB-old"}]})"));
    auto model = storage_.LoadOrCreate();
    EXPECT_EQ(model.GetAccountIdentifier(Type::Facebook), "EAAB-old");
    EXPECT_NE(StoredJson().find("EAAB-old"), std::string::npos);  // nothing is rewritten by reading
    ASSERT_TRUE(storage_.Save(model));
    EXPECT_EQ(StoredJson().find("EAAB-old"), std::string::npos);
    EXPECT_EQ(secure_.Get(PlayerAccountStorage::FacebookTokenKey), "EAAB-old");
    EXPECT_EQ(storage_.LoadOrCreate().GetAccountIdentifier(Type::Facebook), "EAAB-old");
}

TEST_F(PlayerAccountStorageTest, AbsentOrEmptyTextMakesAndSavesANewRecord) {
    for (const bool empty : {false, true}) {
        // On the second pass the empty text replaces the record that the first pass saved, so an
        // empty value has to count as no record even though the key exists.
        if (empty) prefs::PlayerPrefs::SetString("playerData", "");
        else prefs::PlayerPrefs::DeleteKey("playerData");
        const auto model = storage_.LoadOrCreate();
        EXPECT_FALSE(model.hasLoggedIn);
        EXPECT_EQ(model.playfabCustomId.size(), 36u);
        // New ids differ from one another, so an equal record on the second load can only come
        // from the prefs.
        EXPECT_EQ(storage_.LoadOrCreate(), model) << "saved at once";
    }
}

TEST_F(PlayerAccountStorageTest, ADamagedTextIsKeptAsideAndANewRecordIsMade) {
    const std::string salt = PlayerAccountStorage::PlayerDataVarSalt();
    // Each text fails at a different stage of reading: prefix, Base64, JSON syntax, outer type,
    // field type, provider number and required id. The provider case has a valid id, so the number
    // 7 alone is enough to reject the whole record.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"no prefix", "eyJoYXNMb2dnZWRJbiI6dHJ1ZX0="},
        {"not Base64", salt + "***"},
        {"not JSON", Stored("{not json")},
        {"not an object", Stored("[1,2]")},
        {"wrong field type", Stored(R"({"hasLoggedIn":"yes","playfabCustomId":"x"})")},
        {"unknown provider type", Stored(std::string(R"({"playfabCustomId":")") + kGuid +
                                         R"(","accountProviders":[{"providerType":7,"identifier":""}]})")},
        {"no custom id", Stored(R"({"hasLoggedIn":true,"accountProviders":[]})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a text kept by the case before could still be there when the next one is
        // checked.
        prefs::PlayerPrefs::DeleteKey(PlayerAccountStorage::DamagedKey);
        prefs::PlayerPrefs::SetString("playerData", c.text);
        engine::CaptureLogSink log;
        const auto model = storage_.LoadOrCreate();
        EXPECT_FALSE(model.hasLoggedIn);
        EXPECT_EQ(model.playfabCustomId.size(), 36u);
        EXPECT_NE(model.playfabCustomId, kGuid);
        // The kept text is the stored one as it was, prefix included, not a decoded or repaired
        // form.
        EXPECT_EQ(prefs::PlayerPrefs::GetString(PlayerAccountStorage::DamagedKey), c.text);
        EXPECT_TRUE(log.Contains("playerData.damaged", engine::LogLevel::Error));
        EXPECT_EQ(storage_.LoadOrCreate(), model) << "the new record is saved";
    }
}

TEST_F(PlayerAccountStorageTest, LogLinesNeverCarryTheWholeCustomIdOrTheToken) {
    // The sink has to exist before the first Save, or that call's lines would be missed. The steps
    // below cover a save, a good load and a damaged load that makes a new record.
    engine::CaptureLogSink log;
    ASSERT_TRUE(storage_.Save({true, kGuid, {{Type::Facebook, "EAAB-token"}}}));
    storage_.LoadOrCreate();
    prefs::PlayerPrefs::SetString("playerData", "damaged");
    const auto fresh = storage_.LoadOrCreate();
    // The loop below would pass on an empty log, so there must be at least one line.
    ASSERT_FALSE(log.Entries().empty());
    bool shownByPrefix = false;
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.message.find(kGuid), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find(fresh.playfabCustomId), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find("EAAB"), std::string::npos) << entry.message;
        // One line with the short form is enough. It shows that the id is logged in shortened form
        // and not just left out.
        shownByPrefix = shownByPrefix || entry.message.find("0f8fad5b") != std::string::npos;
    }
    EXPECT_TRUE(shownByPrefix);
}

}  // namespace
