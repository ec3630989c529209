/*
 * Drives the local backend through its named calls and checks the rules around accounts, profiles
 * and player events. SignIn gives a session ticket for a custom id, and later calls pass that
 * ticket to act as the player. Two players are signed in where a rule concerns what one may do to
 * the other. Failures are compared by error code or HTTP status, and the log and the events table
 * are read directly where an answer alone would not show the effect.
 */
#include <gtest/gtest.h>

#include "tests/services/LocalBackendFixture.hpp"

namespace kq::qb::services {
namespace {

constexpr const char* kOtherGuid = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
constexpr const char* kNewGuid = "a3bb189e-8bf9-3888-9912-ace4e6543002";

class BackendAccountTest : public LocalBackendFixture {
protected:
    // Tokens "token-X" prove the Facebook user "fb-X"; anything else proves nothing.
    void TrustTestTokens() {
        // The prefix is 6 characters long, so "token-A" yields "fb-A". Returning no value is how
        // the verifier says that a token proves nobody's identity.
        backend_->SetFacebookTokenVerifier([](const std::string& token) -> std::optional<std::string> {
            if (!token.starts_with("token-")) return std::nullopt;
            return "fb-" + token.substr(6);
        });
    }
    // With create false, an unknown Facebook user is an error; with create true, the login makes
    // an account. Tests pass false when they want to see whether a link exists without creating
    // one.
    BackendResult FacebookLogin(const std::string& token, bool create) {
        return Call("LoginWithFacebook", Json{{"AccessToken", token}, {"CreateAccount", create}}.dump());
    }
    // An empty id asks for the ticket holder's own profile. Three parts are requested, so other
    // parts of the profile should come back unset.
    BackendResult Profile(const std::string& ticket, const std::string& of = {}) {
        return Call("GetPlayerProfile",
                    Json{{"PlayFabId", of},
                         {"ProfileConstraints", {{"ShowDisplayName", true}, {"ShowCreated", true}, {"ShowLinkedAccounts", true}}}}
                        .dump(),
                    ticket);
    }
    // Reads the answer without checking for an error, so it needs a ticket that is still valid.
    // The id is copied out before the temporary answer goes away.
    std::string IdOf(const std::string& ticket) { return (*Profile(ticket).Data)["PlayerProfile"]["PlayerId"].get<std::string>(); }
};

TEST_F(BackendAccountTest, FacebookTokensAreRefusedUnlessVerifiedAndAFacebookUserHasOneAccount) {
    const std::string ticket = SignIn();
    // Without a verifier the backend refuses even a well-formed token, for login and for linking
    // alike, instead of accepting it unchecked.
    EXPECT_EQ(FacebookLogin("token-A", true).Error->Error, BackendErrorCode::InvalidFacebookToken) << "no verifier: no token";
    EXPECT_EQ(Call("LinkFacebookAccount", R"({"AccessToken":"token-A"})", ticket).Error->Error,
              BackendErrorCode::InvalidFacebookToken);

    TrustTestTokens();
    EXPECT_EQ(FacebookLogin("forged", true).Error->Error, BackendErrorCode::InvalidFacebookToken);
    ASSERT_TRUE(Call("LinkFacebookAccount", R"({"AccessToken":"token-A","ForceLink":false})", ticket).Succeeded());
    const auto byFacebook = FacebookLogin("token-A", false);
    ASSERT_TRUE(byFacebook.Succeeded());
    EXPECT_EQ((*byFacebook.Data)["PlayFabId"], IdOf(ticket));
    EXPECT_FALSE((*byFacebook.Data)["NewlyCreated"].get<bool>());

    const std::string other = SignIn(kOtherGuid);
    // ForceLink is set on purpose: even then a Facebook user stays with the account that linked it
    // first.
    const auto claimed = Call("LinkFacebookAccount", R"({"AccessToken":"token-A","ForceLink":true})", other);
    EXPECT_EQ(claimed.Error->Error, BackendErrorCode::LinkedAccountAlreadyClaimed);

    EXPECT_EQ(FacebookLogin("token-B", false).Error->Error, BackendErrorCode::AccountNotFound);
    // The same token failed just above with create false, so this account is new and has Facebook
    // as its only login.
    const auto made = FacebookLogin("token-B", true);
    ASSERT_TRUE(made.Succeeded());
    EXPECT_TRUE((*made.Data)["NewlyCreated"].get<bool>());
    const std::string facebookOnly = (*made.Data)["SessionTicket"].get<std::string>();
    EXPECT_EQ(Call("UnlinkFacebookAccount", "{}", facebookOnly).Error->HttpCode, 400) << "its only way to sign in stays";

    // This account can still sign in with its custom id, so here unlinking is allowed, unlike for
    // the Facebook-only account.
    ASSERT_TRUE(Call("UnlinkFacebookAccount", "{}", ticket).Succeeded());
    EXPECT_EQ(FacebookLogin("token-A", false).Error->Error, BackendErrorCode::AccountNotFound);
    EXPECT_EQ(Call("UnlinkFacebookAccount", "{}", ticket).Error->HttpCode, 400) << "nothing left to unlink";
    // Runs last so that it covers the entries of every call above, the refused ones included. The
    // second search looks for the common prefix and so catches all the test tokens at once.
    for (const auto& entry : log_.Entries()) {
        EXPECT_EQ(entry.message.find(facebookOnly), std::string::npos) << "no ticket in the log";
        EXPECT_EQ(entry.message.find("token-"), std::string::npos) << "no token in the log";
    }
}

TEST_F(BackendAccountTest, LinkingACustomIdReplacesTheOwnAndNeverTakesAnothers) {
    const std::string ticket = SignIn();
    const std::string other = SignIn(kOtherGuid);
    const std::string id = IdOf(ticket);
    // Always acts for the first player. Force is off unless asked for, so the claimed id can be
    // tried both ways with the same helper.
    const auto link = [&](const std::string& customId, bool force = false) {
        return Call("LinkCustomID", Json{{"CustomId", customId}, {"ForceLink", force}}.dump(), ticket);
    };
    EXPECT_EQ(link(kOtherGuid).Error->Error, BackendErrorCode::LinkedIdentifierAlreadyClaimed);
    EXPECT_EQ(link(kOtherGuid, true).Error->Error, BackendErrorCode::LinkedIdentifierAlreadyClaimed);
    EXPECT_EQ(link("apple_000123.abcdef").Error->Error, BackendErrorCode::InvalidParams) << "a bare Apple id proves nothing";
    EXPECT_EQ(link("not-a-guid").Error->Error, BackendErrorCode::InvalidParams);
    ASSERT_TRUE(link(kGuid).Succeeded()) << "its own id again";

    // Replaces the first id instead of adding a second: the new one leads to the same account, and
    // the old one no longer finds any.
    ASSERT_TRUE(link(kNewGuid).Succeeded());
    const auto byNew = Call("LoginWithCustomID", Json{{"CustomId", kNewGuid}}.dump());
    ASSERT_TRUE(byNew.Succeeded());
    EXPECT_EQ((*byNew.Data)["PlayFabId"], id);
    EXPECT_EQ(Call("LoginWithCustomID", Json{{"CustomId", kGuid}}.dump()).Error->Error, BackendErrorCode::AccountNotFound)
        << "an account holds one custom id";
    // After the two refused attempts to take its id, the other player still reaches its own
    // account with it.
    const auto otherStill = Call("LoginWithCustomID", Json{{"CustomId", kOtherGuid}}.dump());
    EXPECT_EQ((*otherStill.Data)["PlayFabId"], IdOf(other));
}

TEST_F(BackendAccountTest, AProfileIsThePlayersOwnWithThePartsAsked) {
    const std::string ticket = SignIn();
    const std::string other = SignIn(kOtherGuid);
    ASSERT_TRUE(ResultOf(Function(ticket, "SetPlayerName", {{"playerName", "Bea"}}))["actionResult"].get<bool>());
    const auto own = Profile(ticket);
    ASSERT_TRUE(own.Succeeded());
    // Refers into the answer held by own, which therefore has to stay alive while the parts are
    // checked.
    const Json& profile = (*own.Data)["PlayerProfile"];
    EXPECT_EQ(profile["DisplayName"], "Bea");
    EXPECT_EQ(profile["Created"], now_);
    ASSERT_EQ(profile["LinkedAccounts"].size(), 1u);
    EXPECT_EQ(profile["LinkedAccounts"][0]["Platform"], "Custom");
    EXPECT_EQ(profile["LinkedAccounts"][0]["PlatformUserId"], kGuid);
    EXPECT_TRUE(profile["LastLogin"].is_null()) << "not asked for";
    // Naming one's own id gives the same answer as leaving it empty; the id is compared with the
    // ticket's player and not refused outright.
    EXPECT_EQ((*Profile(ticket, profile["PlayerId"].get<std::string>()).Data), *own.Data);

    const auto another = Profile(ticket, IdOf(other));
    ASSERT_FALSE(another.Succeeded());
    EXPECT_EQ(another.Error->HttpCode, 400);
    EXPECT_EQ(another.Error->Error, BackendErrorCode::InvalidParams);
}

TEST_F(BackendAccountTest, PlayerEventsAreBoundedInNameBodyAndNumber) {
    const std::string ticket = SignIn();
    // The request id is what marks a retry. Left empty, as in the loop at the end, identical
    // events are each written.
    const auto write = [&](const Json& request, const std::string& requestId = {}) {
        return Call("WritePlayerEvent", request.dump(), ticket, requestId);
    };
    const auto first = write({{"EventName", "level_started"}, {"Body", {{"level", 3}}}}, "e-1");
    ASSERT_TRUE(first.Succeeded());
    EXPECT_FALSE((*first.Data)["EventId"].get<std::string>().empty());
    // The whole answer is compared, the event id included, so the retry must get the first result
    // back and not a fresh one.
    EXPECT_EQ(*write({{"EventName", "level_started"}, {"Body", {{"level", 3}}}}, "e-1").Data, *first.Data)
        << "a retry is written once";

    // Each request breaks one rule and is otherwise acceptable, so a refusal points to that rule.
    // The name of 65 characters is too long, and the filler of 5000 characters makes the body too
    // large.
    const std::vector<std::pair<const char*, Json>> refused = {
        {"no name", {{"EventName", ""}}},
        {"a long name", {{"EventName", std::string(65, 'a')}}},
        {"a space", {{"EventName", "level started"}}},
        {"markup", {{"EventName", "<b>"}}},
        {"a body that is no object", {{"EventName", "x"}, {"Body", "text"}}},
        {"a large body", {{"EventName", "x"}, {"Body", {{"filler", std::string(5000, 'f')}}}}},
        {"a mistyped name", {{"EventName", 7}}},
    };
    for (const auto& [name, request] : refused) {
        SCOPED_TRACE(name);
        const auto answer = write(request);
        ASSERT_FALSE(answer.Succeeded());
        EXPECT_EQ(answer.Error->Error, BackendErrorCode::InvalidParams);
    }
    // Returns the number of rows and the lowest row id in one read. It counts the whole table,
    // which works because a single player writes events in this test.
    const auto count = [&] {
        auto read = store_->Prepare("SELECT COUNT(*), MIN(rowid) FROM events");
        read.Step();
        return std::pair{read.Int(0), read.Int(1)};
    };
    // One row after the first event, its retry and all the refused requests: neither a retry nor a
    // refusal leaves anything behind.
    EXPECT_EQ(count().first, 1);
    // Together with the event already stored this makes the limit plus 5. Five rows have to go,
    // and if they are the oldest, ids 1 to 5, the lowest one left is 6.
    for (int i = 0; i < LocalBackend::kMaxEventsPerPlayer + 4; ++i) ASSERT_TRUE(write({{"EventName", "tick"}}).Succeeded());
    const auto [kept, oldest] = count();
    EXPECT_EQ(kept, LocalBackend::kMaxEventsPerPlayer) << "the oldest give way";
    EXPECT_GT(oldest, 5) << "the first events went, not the last";
}

}  // namespace
}  // namespace kq::qb::services
