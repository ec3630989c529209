/*
 * Serves the game's backend calls from one database. Handle takes a POST request, finds the player
 * by the session ticket where the call needs one, and runs Dispatch inside a store transaction, so
 * a refusal thrown below undoes what the call wrote. Server functions go through
 * ExecuteCloudScript to RunFunction, and repeatable requests that change things go through
 * Answered, which replies from the ledger when it can. Goods reach a player through Grant, AddUses
 * and AddCurrency, and lives are read and written by LoadLives and SaveLives. The mutex taken in
 * Handle covers the settings and the last write stamp.
 */
#include "services/backend/LocalBackend.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdlib>

#include "backend/protocol/BackendData.hpp"
#include "backend/protocol/ServerFunctionRequests.hpp"
#include "backend/protocol/ServerFunctionResults.hpp"
#include "foundation/backend/ClientCallRecords.hpp"
#include "foundation/backend/ExecuteCloudScriptRequest.hpp"
#include "foundation/backend/ExecuteCloudScriptResult.hpp"
#include "foundation/backend/LevelRequests.hpp"
#include "foundation/backend/PlayerStatistic.hpp"
#include "platform/backendclient/BackendWire.hpp"
#include "backend/gateway/ReceiptModels.hpp"
#include "foundation/environment/BuildSettings.hpp"
#include "platform/crypto/Hash.hpp"
#include "platform/crypto/RsaSignature.hpp"
#include "platform/crypto/SecureRandom.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::services {
namespace {
using backendclient::BackendError;
using backendclient::BackendErrorCode;
using backendclient::BackendWire;
namespace lb = lib::backend;
namespace ser = lib::serialization;

// Thrown to end a call early with an answer for the client. It is not a std::exception, so the
// last handler in Handle does not turn it into a 500, and on its way through InTransaction it
// rolls back what the call has written.
struct Refused {
    BackendError error;
};

// Does not return, so code after a failed check may rely on what was checked, such as a found item
// or a non-empty id.
[[noreturn]] void Refuse(int status, BackendErrorCode code, std::string message) {
    throw Refused{BackendError{status, code, std::move(message)}};
}

// A request record read from the body, or a 400 InvalidParams naming what did not fit.
template <class T>
T ReadRequest(const backendclient::Json& body) {
    // The parsed body is turned back into text because the reader works on text; the same reader
    // takes the store receipts further down.
    auto read = playfab::ReadFunctionResult<T>(body.dump());
    if (!read) Refuse(400, BackendErrorCode::InvalidParams, read.Error);
    return std::move(*read.Record);
}

// Sessions are stored under this hash, so the table does not hold the tickets themselves. SignedIn
// and PlayerOfSession have to hash in the same way, or no session would be found.
std::string TicketHash(const std::string& ticket) {
    return crypto::Hash::Sha256Hex(crypto::Bytes(ticket.begin(), ticket.end()));
}

// Eight random bytes give 16 upper-case hex digits. Players, item instances and events all get
// their ids here. Nothing looks for a clash beforehand; the primary key of the table would refuse
// one.
std::string NewRandomId() {
    const auto bytes = crypto::SecureRandom::GetBytes(8);
    std::string id = crypto::Hash::ToHex(bytes);
    for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return id;
}

backendclient::Json ToJson(const auto& record) { return ser::JsonRecord::ToJsonValue(record); }

// The entries whose keys are asked for; every entry when none is named.
template <class Map>
Map OnlyKeys(Map entries, const std::vector<std::string>& keys) {
    // An empty list means no filter, not an empty answer. Asking for A, A and X where the map
    // holds A and B gives A once; X is passed over without an error.
    if (keys.empty()) return entries;
    Map kept;
    for (const auto& key : keys) {
        if (auto found = entries.find(key); found != entries.end()) kept.insert(*found);
    }
    return kept;
}

}  // namespace

// Checks the shape alone: 36 characters, dashes at 8, 13, 18 and 23 (groups of 8, 4, 4, 4 and 12),
// hex digits of either case elsewhere. Braces or a missing dash change the length and fail.
bool IsGuidForm(std::string_view id) {
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? id[i] != '-' : !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
    }
    return true;
}

// Gives the trimmed name, or none when it holds a control character or an angle bracket or its
// length is out of range. Spaces inside the name are kept and count. SetPlayerName stores the
// result, so the trimmed form is what other calls show.
std::optional<std::string> AcceptablePlayerName(std::string_view name, const NameRules& rules) {
    // Limited to space and tab: a line break at either end is not trimmed and makes the name fail
    // in the loop below.
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!name.empty() && isSpace(name.front())) name.remove_prefix(1);
    while (!name.empty() && isSpace(name.back())) name.remove_suffix(1);
    size_t characters = 0;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '<' || c == '>') return std::nullopt;
        // Example: an e with an acute accent is the two bytes C3 A9. C3 counts; A9 masked with C0
        // gives 80 and does not, so the letter is one character.
        if ((byte & 0xC0) != 0x80) ++characters;  // count UTF-8 lead bytes, not continuation bytes
    }
    // Both ends are allowed: with the default rules 2 and 20 characters pass, 1 and 21 fail. A
    // name of blanks is empty by now and has 0 characters.
    if (characters < static_cast<size_t>(rules.minLength) || characters > static_cast<size_t>(rules.maxLength)) {
        return std::nullopt;
    }
    return std::string(name);
}

namespace {
// For callers that bring just level ids: the rules keep their defaults, while the catalogue, its
// version and the stores are empty.
BackendContent ContentWithLevels(std::vector<std::string> standardLevels) {
    BackendContent content;
    content.standardLevels = std::move(standardLevels);
    return content;
}

// Lets the check run inside an initialiser list: unsound content throws std::invalid_argument and
// the backend is not constructed. It returns the same object, not a copy.
const BackendContent& Checked(const BackendContent& content) {
    if (auto fault = CheckBackendContent(content); !fault.empty()) throw std::invalid_argument(fault);
    return content;
}
}  // namespace

// Wraps the level ids in content with default rules and hands over to the constructor below, so
// both ways in pass the same check.
LocalBackend::LocalBackend(BackendStore& store, std::map<std::string, std::string> titleData,
                           std::vector<std::string> standardLevels, Clock clock)
    : LocalBackend(store, std::move(titleData), ContentWithLevels(std::move(standardLevels)), std::move(clock)) {}

// The check sits in the initialiser of ledger_, which reads the parameter while it is still whole;
// content_ then moves from it. Members are initialised in the order of their declaration, so
// ledger_ has to be declared before content_. The retention is turned from hours to milliseconds
// in 64 bits: 24 hours are 86,400,000 ms, and 600 hours (2,160,000,000 ms) would already pass the
// range of a 32-bit int.
LocalBackend::LocalBackend(BackendStore& store, std::map<std::string, std::string> titleData, BackendContent content,
                           Clock clock)
    : store_(store),
      ledger_(store, std::int64_t{Checked(content).rules.retentionHours} * 60 * 60 * 1000),
      titleData_(std::move(titleData)),
      content_(std::move(content)),
      clock_(std::move(clock)) {
    // Sticker numbers come from the title data the client is served, so both sides agree.
    if (const auto lives = titleData_.find(playfab::LivesConfiguration::FullName); lives != titleData_.end()) {
        // A configuration that is missing or does not read leaves its stickers out of the map, and
        // Grant then keeps them as plain stacks without turning them into anything.
        if (const auto read = ser::JsonRecord::FromJson<playfab::LivesConfiguration>(lives->second)) {
            stickersToUse_["LifeSticker"] = read->stickersToUse;
        }
    }
    if (const auto powerUps = titleData_.find(playfab::PowerUpsConfiguration::FullName); powerUps != titleData_.end()) {
        if (const auto read = ser::JsonRecord::FromJson<playfab::PowerUpsConfiguration>(powerUps->second)) {
            const auto& numbers = read->stickersToUse;
            // The keys are the item ids of the stickers, since Grant looks up the granted item's
            // id here.
            stickersToUse_["ColorBomb"] = numbers.ColorBomb;
            stickersToUse_["ColorRemover"] = numbers.ColorRemover;
            stickersToUse_["ClearVisibleRack"] = numbers.ClearVisibleRack;
            stickersToUse_["MultiMatcher"] = numbers.MultiMatcher;
        }
    }
    // Without a clock from the caller the system clock is used, in milliseconds since 1970 UTC.
    // The columns ending in _ms hold this unit; the win and fail dates are divided down to seconds
    // where they are written.
    if (!clock_) {
        clock_ = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    }
}

// Turns a request into a response; refusals and failures of the call become error responses here.
// The checks that need no database come first, then the session is looked up, then the call runs
// in its transaction.
net::Response LocalBackend::Handle(const net::Request& request) {
    // One call at a time: the methods below use the settings and lastStampMs_ without locking of
    // their own. The Set methods take the same mutex, so a setting does not change in the middle
    // of a call.
    std::lock_guard lock(mutex_);
    const std::string call = BackendWire::CallNameOf(request.target);
    try {
        if (request.method != net::Method::Post) Refuse(405, BackendErrorCode::UnknownCall, "Calls are POST requests");
        if (call.empty()) Refuse(404, BackendErrorCode::UnknownCall, "No such call");
        // Measured before parsing, so an oversized body costs no parse.
        if (request.body.size() > kMaxBodyBytes) Refuse(400, BackendErrorCode::InvalidParams, "The request is too large");
        // An empty body counts as {}, so calls without parameters need none. Parsing is told not
        // to throw; broken JSON comes back as a discarded value and is refused with 400 instead of
        // ending as a 500.
        const Json body = request.body.empty() ? Json::object() : Json::parse(request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) {
            Refuse(400, BackendErrorCode::InvalidParams, "The request is not a JSON object");
        }
        // An absent header leaves this empty, and the call then runs without a ledger key unless a
        // server function brings its own operationUid.
        const std::string requestId = request.headers.count(std::string(backendclient::kRequestIdHeader))
                                          ? request.headers.at(std::string(backendclient::kRequestIdHeader))
                                          : std::string();
        std::string playerId;
        // These calls come before a session exists or need none; playerId stays empty for them and
        // no player is locked.
        if (call != "LoginWithCustomID" && call != "LoginWithFacebook" && call != "GetTime") {
            const auto ticket = request.headers.find(std::string(backendclient::kSessionHeader));
            // A missing header and an unknown or expired ticket end the same way, as a 401.
            playerId = ticket == request.headers.end() ? std::string() : PlayerOfSession(ticket->second);
            if (playerId.empty()) Refuse(401, BackendErrorCode::NotAuthenticated, "No valid session");
        }
        Json answer;
        // A store that retries conflicts may run this more than once. The result is therefore left
        // in answer, which a second run overwrites, and the response is built after the commit.
        store_.InTransaction([&] {
            // Another process may serve the same player at the same moment: its requests wait.
            if (!playerId.empty()) store_.LockPlayer(playerId);
            answer = Dispatch(call, body, playerId, requestId);
            return true;
        });
        return BackendWire::SuccessResponse(answer);
    } catch (const Refused& refused) {
        return BackendWire::ErrorResponse(refused.error);
    } catch (const StoreBusy& busy) {
        // StoreBusy is caught ahead of std::exception, from which it derives; the other way round
        // the client would get a 500 and not learn that sending the request again can help.
        engine::Log::Warning("Backend call " + call + " given up: " + busy.what());
        return BackendWire::ErrorResponse({409, BackendErrorCode::ServiceBusy, "The service is busy"});
    } catch (const std::exception& e) {
        // The details go to the log; the client gets a fixed text.
        engine::Log::Error("Backend call " + call + " failed: " + e.what());
        return BackendWire::ErrorResponse({500, BackendErrorCode::ConnectionError, "Internal error"});
    }
}

// Chooses the method for a call by its exact name, inside Handle's transaction. playerId is empty
// for the two logins and GetTime and the signed-in player's id for the rest. A name that matches
// nothing reaches the 404 at the bottom.
LocalBackend::Json LocalBackend::Dispatch(const std::string& call, const Json& body, const std::string& playerId,
                                          const std::string& requestId) {
    if (call == "LoginWithCustomID") return LoginWithCustomID(body);
    if (call == "LoginWithFacebook") return LoginWithFacebook(body);
    if (call == "LinkCustomID") return LinkCustomID(body, playerId);
    if (call == "LinkFacebookAccount") return LinkFacebookAccount(body, playerId);
    if (call == "UnlinkFacebookAccount") return UnlinkFacebookAccount(playerId);
    if (call == "GetPlayerProfile") return GetPlayerProfile(body, playerId);
    if (call == "GetTime") return ToJson(lb::GetTimeAnswer{clock_()});
    if (call == "ExecuteCloudScript") return ExecuteCloudScript(body, playerId, requestId);
    if (call == "GetUserReadOnlyData") {
        const auto request = ReadRequest<lb::GetUserDataRequest>(body);
        // The id may be left out; naming another player is refused, not answered with the caller's
        // own data.
        if (!request.PlayFabId.empty() && request.PlayFabId != playerId) {
            Refuse(400, BackendErrorCode::InvalidParams, "Only the signed-in player's data can be read");
        }
        auto data = ReadOnlyData(playerId);
        data.Data = OnlyKeys(std::move(data.Data), request.Keys);
        return ToJson(data);
    }
    if (call == "GetUserInventory") return ToJson(Inventory(playerId));
    if (call == "GetCatalogItems") {
        const auto request = ReadRequest<lb::GetCatalogItemsRequest>(body);
        // There is one catalogue, and an empty version means that one. Another version is refused
        // rather than answered with items the client did not ask for.
        if (!request.CatalogVersion.empty() && request.CatalogVersion != content_.catalogVersion) {
            Refuse(400, BackendErrorCode::InvalidParams, "No catalogue of version " + request.CatalogVersion);
        }
        return ToJson(lb::GetCatalogItemsResult{content_.catalog});
    }
    if (call == "GetStoreItems") {
        const auto request = ReadRequest<lb::GetStoreItemsRequest>(body);
        if (!request.CatalogVersion.empty() && request.CatalogVersion != content_.catalogVersion) {
            Refuse(400, BackendErrorCode::InvalidParams, "No catalogue of version " + request.CatalogVersion);
        }
        // The stores carry no version of their own, so the answer takes the catalogue's.
        for (const auto& store : content_.stores) {
            if (store.StoreId == request.StoreId) {
                return ToJson(lb::GetStoreItemsResult{store.StoreId, content_.catalogVersion, store.Store});
            }
        }
        Refuse(400, BackendErrorCode::ItemNotFound, "No store " + request.StoreId);
    }
    if (call == "ValidateGooglePlayPurchase") return ValidateGooglePlayPurchase(body, playerId);
    if (call == "ValidateIOSReceipt") {
        Refuse(400, BackendErrorCode::InvalidReceipt, "App Store receipts are not supported by this backend");
    }
    // ValidateGooglePlayPurchase above does not need this: the order id in store_orders already
    // stops a second grant.
    if (call == "PurchaseItem" || call == "ConsumeItem" || call == "WritePlayerEvent") {
        // A mutating call is answered once per request id.
        std::optional<BackendLedger::Key> key;
        // Without a request id the key stays empty and the call runs each time it is sent.
        if (!requestId.empty()) key = BackendLedger::Key{playerId, "call", call, requestId};
        // A refusal throws out of the lambda, so the true returned here is reached by calls that
        // did their work.
        return Answered(key, body.dump(), false, [&] {
            if (call == "PurchaseItem") return std::pair<Json, bool>{PurchaseItem(body, playerId), true};
            if (call == "ConsumeItem") return std::pair<Json, bool>{ConsumeItem(body, playerId), true};
            return std::pair<Json, bool>{WritePlayerEvent(body, playerId), true};
        });
    }
    Refuse(404, BackendErrorCode::UnknownCall, "The call " + call + " is not served");
}

LocalBackend::Json LocalBackend::LoginWithCustomID(const Json& body) {
    const auto request = ReadRequest<lb::LoginWithCustomIDRequest>(body);
    // An id with this prefix could not pass the GUID check either; testing for it first gives the
    // client the message that fits.
    if (request.CustomId.starts_with("apple_")) {
        Refuse(400, BackendErrorCode::InvalidParams, "Custom ids of another sign-in provider are not accepted");
    }
    if (!IsGuidForm(request.CustomId)) Refuse(400, BackendErrorCode::InvalidParams, "The custom id is not a GUID");
    return SignInOrCreate(Identity::CustomId, request.CustomId, request.CreateAccount, request.InfoRequestParameters);
}

LocalBackend::Json LocalBackend::LoginWithFacebook(const Json& body) {
    const auto request = ReadRequest<lb::LoginWithFacebookRequest>(body);
    // The account is found by the user id the verifier returns. The verification runs before
    // SignInOrCreate, so a token that is not accepted neither finds nor creates an account.
    return SignInOrCreate(Identity::Facebook, VerifiedFacebookId(request.AccessToken), request.CreateAccount,
                          request.InfoRequestParameters);
}

// Gives the holder's player id, or an empty string when the identity is free. Both columns are
// UNIQUE, so at most one row can match.
std::string LocalBackend::AccountWith(Identity identity, const std::string& value) const {
    // A column name cannot be a bound parameter, hence two fixed statements.
    auto find = store_.Prepare(identity == Identity::CustomId ? "SELECT player_id FROM accounts WHERE custom_id = ?1"
                                                              : "SELECT player_id FROM accounts WHERE facebook_id = ?1");
    find.Bind(1, value);
    return find.Step() ? find.Text(0) : std::string();
}

// Shared by both logins. Finding the account, creating it and opening the session happen in one
// transaction, so a failure in SignedIn leaves no half-made account behind.
LocalBackend::Json LocalBackend::SignInOrCreate(Identity identity, const std::string& value, bool create,
                                                const std::optional<lb::GetPlayerCombinedInfoRequestParams>& info) {
    std::string playerId = AccountWith(identity, value);
    const bool created = playerId.empty();
    if (created) {
        // An unknown identity is an error unless the client asked for an account to be created.
        if (!create) Refuse(400, BackendErrorCode::AccountNotFound, "No account has this sign-in");
        playerId = NewRandomId();
        // The time is bound once as ?3 and fills both columns. Starting grants are not given here;
        // they wait for InitializePlayer, since initialized starts at 0.
        auto insert = store_.Prepare(
            identity == Identity::CustomId
                ? "INSERT INTO accounts (player_id, custom_id, created_ms, last_login_ms) VALUES (?1, ?2, ?3, ?3)"
                : "INSERT INTO accounts (player_id, facebook_id, created_ms, last_login_ms) VALUES (?1, ?2, ?3, ?3)");
        insert.Bind(1, playerId).Bind(2, value).Bind(3, clock_()).Run();
        // When set, a new account starts at this level; otherwise no row is written and the
        // statistic reads as 0. Accounts that already exist keep their level.
        if (newAccountTitleLevelNumber_) {
            SetStatistic(playerId, std::string(engine::EnumNames<lb::PlayerStatistic>::Name(lb::PlayerStatistic::TitleLevelNumber)),
                         *newAccountTitleLevelNumber_);
        }
    }
    return SignedIn(playerId, created, info);
}

// With no verifier set the result is none, so Facebook sign-in and linking are refused until
// SetFacebookTokenVerifier has been called. An empty token is refused without asking the verifier.
std::string LocalBackend::VerifiedFacebookId(const std::string& accessToken) const {
    const auto id = facebookVerifier_ && !accessToken.empty() ? facebookVerifier_(accessToken) : std::nullopt;
    if (!id || id->empty()) Refuse(400, BackendErrorCode::InvalidFacebookToken, "The Facebook token was not accepted");
    return *id;
}

// Takes effect for accounts created after the call; passing none switches it off again.
void LocalBackend::SetNewAccountTitleLevelNumber(std::optional<int> level) {
    std::lock_guard lock(mutex_);
    newAccountTitleLevelNumber_ = level;
}

// The public key, as PEM text, that store receipts are checked with. While it is empty,
// ValidateGooglePlayPurchase refuses receipts.
void LocalBackend::SetStoreReceiptKey(std::string publicPem) {
    std::lock_guard lock(mutex_);
    storeReceiptKey_ = std::move(publicPem);
}

// The verifier runs inside Handle with the mutex and the transaction held, so other calls to this
// backend wait until it returns.
void LocalBackend::SetFacebookTokenVerifier(FacebookTokenVerifier verifier) {
    std::lock_guard lock(mutex_);
    facebookVerifier_ = std::move(verifier);
}

// Finishes both logins: notes the login time, opens a session and gathers the extra data the
// client asked for. A login adds a session and removes none, so tickets given out earlier go on
// working until they expire.
LocalBackend::Json LocalBackend::SignedIn(const std::string& playerId, bool created,
                                          const std::optional<lb::GetPlayerCombinedInfoRequestParams>& info) {
    const std::int64_t now = clock_();
    std::optional<std::int64_t> lastLogin;
    {
        // Read before the update below, or the answer would show this login as the last one. A new
        // account has had no earlier login, so the field stays empty although its row already
        // holds a time.
        auto last = store_.Prepare("SELECT last_login_ms FROM accounts WHERE player_id = ?1");
        last.Bind(1, playerId);
        if (last.Step() && !created) lastLogin = last.Int(0);
        auto touch = store_.Prepare("UPDATE accounts SET last_login_ms = ?2 WHERE player_id = ?1");
        touch.Bind(1, playerId).Bind(2, now).Run();
    }
    // 32 random bytes as 64 hex digits. The ticket itself leaves in the answer; the row keeps its
    // hash.
    const std::string ticket = crypto::Hash::ToHex(crypto::SecureRandom::GetBytes(32));
    auto session = store_.Prepare("INSERT INTO sessions (ticket_hash, player_id, expires_ms) VALUES (?1, ?2, ?3)");
    // The expiry is fixed here; using the session later does not push it back.
    session.Bind(1, TicketHash(ticket)).Bind(2, playerId).Bind(3, now + kSessionLifetimeMs).Run();

    lb::LoginResult result;
    result.PlayFabId = playerId;
    result.NewlyCreated = created;
    result.LastLoginTime = lastLogin;
    if (info) {
        const auto& asked = *info;
        lb::GetPlayerCombinedInfoResultPayload payload;
        if (asked.GetTitleData) payload.TitleData = OnlyKeys(titleData_, asked.TitleDataKeys);
        // Items and balances come from the same Inventory call, so it is made once when either is
        // asked for, and just the wanted half is moved out.
        if (asked.GetUserInventory || asked.GetUserVirtualCurrency) {
            auto inventory = Inventory(playerId);
            if (asked.GetUserInventory) payload.UserInventory = std::move(inventory.Inventory);
            if (asked.GetUserVirtualCurrency) {
                payload.UserVirtualCurrency = std::move(inventory.VirtualCurrency);
                payload.UserVirtualCurrencyRechargeTimes = std::move(inventory.VirtualCurrencyRechargeTimes);
            }
        }
        // No call writes player data, so the player-data part is always empty.
        if (asked.GetUserData) payload.UserData.emplace();
        if (asked.GetPlayerStatistics) {
            // AllStatistics answers JSON, as the level calls need it, so it is read back into
            // records here. Should that fail, the list is empty.
            const auto all = ser::JsonRecord::FromJsonValue<std::vector<lb::StatisticValue>>(AllStatistics(playerId));
            // Set before the loop, so a list that was asked for is present and empty when nothing
            // matches, instead of absent.
            payload.PlayerStatistics.emplace();
            for (const auto& statistic : all.value_or(std::vector<lb::StatisticValue>{})) {
                // No list asks for every statistic; a list, only those it names.
                const auto& names = asked.PlayerStatisticNames;
                if (!names || std::find(names->begin(), names->end(), statistic.StatisticName) != names->end()) {
                    payload.PlayerStatistics->push_back(statistic);
                }
            }
        }
        if (asked.GetUserReadOnlyData) {
            payload.UserReadOnlyData = OnlyKeys(ReadOnlyData(playerId).Data, asked.UserReadOnlyDataKeys);
        }
        if (asked.GetPlayerProfile) {
            // Without constraints the default ones apply, as in GetPlayerProfile.
            payload.PlayerProfile = Profile(playerId, asked.ProfileConstraints.value_or(lb::PlayerProfileViewConstraints{}));
        }
        result.InfoResultPayload = payload;
    }
    Json answer = ToJson(result);
    answer["SessionTicket"] = ticket;
    // The log names the player and leaves the ticket out.
    engine::Log::Info("Backend: player " + playerId + (created ? " created and signed in" : " signed in"));
    return answer;
}

LocalBackend::Json LocalBackend::LinkCustomID(const Json& body, const std::string& playerId) {
    const auto request = ReadRequest<lb::LinkCustomIDRequest>(body);
    // The same two checks as in LoginWithCustomID, so an id that can be linked can also be used to
    // sign in later.
    if (request.CustomId.starts_with("apple_")) {
        Refuse(400, BackendErrorCode::InvalidParams, "Custom ids of another sign-in provider are not accepted");
    }
    if (!IsGuidForm(request.CustomId)) Refuse(400, BackendErrorCode::InvalidParams, "The custom id is not a GUID");
    // Another account's id is never taken over, whatever ForceLink says: that would hand its
    // sign-in to this player.
    if (const auto holder = AccountWith(Identity::CustomId, request.CustomId); !holder.empty() && holder != playerId) {
        Refuse(400, BackendErrorCode::LinkedIdentifierAlreadyClaimed, "Another account holds this custom id");
    }
    // An account holds one custom id: the new one replaces the old.
    auto link = store_.Prepare("UPDATE accounts SET custom_id = ?2 WHERE player_id = ?1");
    // Linking the id the player already holds passes the check above and writes the same value.
    // After a change the old id no longer finds this account, and a login with it may create a new
    // one.
    link.Bind(1, playerId).Bind(2, request.CustomId).Run();
    return Json::object();
}

LocalBackend::Json LocalBackend::LinkFacebookAccount(const Json& body, const std::string& playerId) {
    const auto request = ReadRequest<lb::LinkFacebookAccountRequest>(body);
    const std::string facebookId = VerifiedFacebookId(request.AccessToken);
    // The player's own link may be repeated, and a different free Facebook user replaces the one
    // linked before.
    if (const auto holder = AccountWith(Identity::Facebook, facebookId); !holder.empty() && holder != playerId) {
        Refuse(400, BackendErrorCode::LinkedAccountAlreadyClaimed, "Another account is linked to this Facebook user");
    }
    auto link = store_.Prepare("UPDATE accounts SET facebook_id = ?2 WHERE player_id = ?1");
    link.Bind(1, playerId).Bind(2, facebookId).Run();
    return Json::object();
}

LocalBackend::Json LocalBackend::UnlinkFacebookAccount(const std::string& playerId) {
    // IS NOT NULL reads as 1 or 0: column 0 tells of the custom id, column 1 of the Facebook link.
    auto linked = store_.Prepare("SELECT custom_id IS NOT NULL, facebook_id IS NOT NULL FROM accounts WHERE player_id = ?1");
    linked.Bind(1, playerId);
    // Tested ahead of the other sign-in, so an account without a link hears just that.
    if (!linked.Step() || linked.Int(1) == 0) Refuse(400, BackendErrorCode::InvalidParams, "No Facebook account is linked");
    // The last way to sign in stays, or the account could never be reached again.
    if (linked.Int(0) == 0) Refuse(400, BackendErrorCode::InvalidParams, "The account has no other way to sign in");
    auto unlink = store_.Prepare("UPDATE accounts SET facebook_id = NULL WHERE player_id = ?1");
    unlink.Bind(1, playerId).Run();
    return Json::object();
}

// The player id is filled in whatever the constraints say; the other parts need their flag. An
// account that is not found gives a profile with the id alone.
lb::PlayerProfileModel LocalBackend::Profile(const std::string& playerId, const lb::PlayerProfileViewConstraints& shown) const {
    lb::PlayerProfileModel profile;
    profile.PlayerId = playerId;
    auto read = store_.Prepare(
        "SELECT display_name, created_ms, last_login_ms, custom_id, facebook_id FROM accounts WHERE player_id = ?1");
    read.Bind(1, playerId);
    if (!read.Step()) return profile;
    if (shown.ShowDisplayName) profile.DisplayName = read.Text(0);
    if (shown.ShowCreated) profile.Created = read.Int(1);
    if (shown.ShowLastLogin) profile.LastLogin = read.Int(2);
    if (shown.ShowLinkedAccounts) {
        profile.LinkedAccounts.emplace();
        // NULL marks an identity the account does not have, so a player with just a custom id gets
        // the one entry Custom.
        if (!read.IsNull(3)) profile.LinkedAccounts->push_back({"Custom", read.Text(3)});
        if (!read.IsNull(4)) profile.LinkedAccounts->push_back({"Facebook", read.Text(4)});
    }
    return profile;
}

LocalBackend::Json LocalBackend::GetPlayerProfile(const Json& body, const std::string& playerId) {
    const auto request = ReadRequest<lb::GetPlayerProfileRequest>(body);
    if (!request.PlayFabId.empty() && request.PlayFabId != playerId) {
        Refuse(400, BackendErrorCode::InvalidParams, "Only the signed-in player's profile can be read");
    }
    return ToJson(lb::GetPlayerProfileResult{Profile(playerId, request.ProfileConstraints.value_or(lb::PlayerProfileViewConstraints{}))});
}

// Stores a client event and keeps the newest ones up to a limit per player. Dispatch runs it
// through Answered, so a retry under the same request id does not add the event twice.
LocalBackend::Json LocalBackend::WritePlayerEvent(const Json& body, const std::string& playerId) {
    const auto request = ReadRequest<lb::WritePlayerEventRequest>(body);
    const auto& name = request.EventName;
    const bool nameFits = !name.empty() && name.size() <= kMaxEventNameLength &&
                          std::all_of(name.begin(), name.end(), [](char c) {
                              // The cast keeps bytes above 127 from reaching isalnum as negative
                              // values, for which its behaviour is undefined.
                              return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                          });
    if (!nameFits) Refuse(400, BackendErrorCode::InvalidParams, "An event name is 1 to 64 letters, digits or '_'");
    const Json& eventBody = request.Body.Value;
    if (!eventBody.is_null() && !eventBody.is_object()) Refuse(400, BackendErrorCode::InvalidParams, "An event's body is an object");
    // A missing body is stored as {}, so what goes into the column is an object either way. The
    // size limit is measured on this text, as it will be written.
    const std::string text = eventBody.is_null() ? std::string("{}") : eventBody.dump();
    if (text.size() > kMaxEventBodyBytes) Refuse(400, BackendErrorCode::InvalidParams, "The event's body is too large");
    const std::string eventId = NewRandomId();
    auto insert = store_.Prepare(
        "INSERT INTO events (event_id, player_id, name, body, at_ms) VALUES (?1, ?2, ?3, ?4, ?5)");
    insert.Bind(1, eventId).Bind(2, playerId).Bind(3, name).Bind(4, text).Bind(5, clock_()).Run();
    // Runs after the insert, so the new event counts: with a limit of 100 and 100 rows held, the
    // insert makes 101 and the oldest goes. rowid gives the order of arrival, which at_ms could
    // not do for two events in one millisecond.
    auto trim = store_.Prepare(
        "DELETE FROM events WHERE player_id = ?1 AND rowid NOT IN "
        "(SELECT rowid FROM events WHERE player_id = ?1 ORDER BY rowid DESC LIMIT ?2)");
    trim.Bind(1, playerId).Bind(2, std::int64_t{kMaxEventsPerPlayer}).Run();
    return ToJson(lb::WriteEventResponse{eventId});
}

// Gives the player of a ticket, or an empty string when it is unknown or expired. The moment of
// expiry is already too late: a session ending at 5000 works at 4999 and not at 5000.
std::string LocalBackend::PlayerOfSession(const std::string& ticket) const {
    auto find = store_.Prepare("SELECT player_id FROM sessions WHERE ticket_hash = ?1 AND expires_ms > ?2");
    find.Bind(1, TicketHash(ticket)).Bind(2, clock_());
    return find.Step() ? find.Text(0) : std::string();
}

// Runs a server function by name and wraps its result. The function's JSON travels as text inside
// FunctionResult. An unknown name is answered as a successful call with Error set, not as a
// refusal.
LocalBackend::Json LocalBackend::ExecuteCloudScript(const Json& body, const std::string& playerId,
                                                    const std::string& requestId) {
    const auto request = ReadRequest<lb::ExecuteCloudScriptRequest>(body);
    const Json& argument = request.FunctionParameter.Value;
    // Leaving the argument out is allowed and becomes {} in RunFunction; arrays, strings and
    // numbers are refused.
    if (!argument.is_null() && !argument.is_object()) {
        Refuse(400, BackendErrorCode::InvalidParams, "FunctionParameter is not an object");
    }
    const std::string argumentText = argument.is_null() ? std::string() : argument.dump();

    // A function's operation id keys its answer; without one the call's request id does.
    std::optional<BackendLedger::Key> key;
    // Presence and type are tested before the value is read, so a number or null under
    // operationUid falls through to the request id.
    if (argument.is_object() && argument.contains("operationUid") && argument["operationUid"].is_string()) {
        key = BackendLedger::Key{playerId, "function", request.FunctionName, argument["operationUid"].get<std::string>()};
    } else if (!requestId.empty()) {
        // The function's name is part of the key, so one request id used for two functions gives
        // two entries.
        key = BackendLedger::Key{playerId, "call", "ExecuteCloudScript/" + request.FunctionName, requestId};
    }
    // Level results are stored as permanent, so a win sent again under its operation id after the
    // retention has passed still does not count twice.
    return Answered(key, argumentText, request.FunctionName == "LevelCompleted", [&] {
        lb::ExecuteCloudScriptResult result;
        result.FunctionName = request.FunctionName;
        // A null result is the sign for an unknown name. It comes with changed false, so the error
        // is not kept and the same id can be served by a backend that knows the function.
        const auto [functionResult, changed] = RunFunction(request.FunctionName, argument, playerId);
        if (functionResult.is_null()) {
            result.Error = lb::ScriptExecutionError{"UnknownCall", "The function " + request.FunctionName + " is not served", ""};
            engine::Log::Warning("Backend: the function " + request.FunctionName + " is not served");
        } else {
            result.FunctionResult = functionResult.dump();
        }
        return std::pair<Json, bool>{ToJson(result), changed};
    });
}

// Runs a request at most once per key while its entry is kept. A known key gets its stored answer
// and run is not called; otherwise run does the work, and its answer is stored in the same
// transaction. The bool from run says whether the answer is to be kept. Without a key the work
// simply runs.
LocalBackend::Json LocalBackend::Answered(const std::optional<BackendLedger::Key>& key, const std::string& body,
                                          bool permanent, const std::function<std::pair<Json, bool>()>& run) {
    // One reading of the clock serves both the pruning and the new entry.
    const std::int64_t now = clock_();
    // Done before the lookup, so an entry past its retention is not found even if no earlier call
    // has cleared it.
    ledger_.Prune(now);
    if (key) {
        if (const auto entry = ledger_.Find(*key, body)) {
            // A differing body is logged and does not lead to a second run, because the effects of
            // the first are already in the database.
            if (!entry->SameBody) {
                engine::Log::Warning("Backend: " + key->Name + " " + key->Operation +
                                     " was asked again with another body; the first answer stands");
            }
            return Json::parse(entry->Answer);
        }
    }
    auto [answer, keep] = run();  // a refusal throws, or answers keep = false: it is not kept
    if (key && keep) ledger_.Store(*key, body, answer.dump(), permanent, now);
    return answer;
}

// The second value tells Answered whether to keep the answer. It is true where something was
// changed or a charge was accepted, and false for reads and refusals, so a refused request can be
// tried again under its id.
std::pair<LocalBackend::Json, bool> LocalBackend::RunFunction(const std::string& function, const Json& argument,
                                                              const std::string& playerId) {
    const Json given = argument.is_null() ? Json::object() : argument;
    if (function == "LevelCompleted") return LevelCompleted(given, playerId);
    if (function == "LevelFailed") return LevelFailed(playerId);
    if (function == "GetLivesData") return {ToJson(LoadLives(playerId).Data(content_.rules.lives, clock_())), false};
    if (function == "ConsumeLives") return ConsumeLives(given, playerId);
    if (function == "AdVideoWatchedAddLives") return AdVideoWatchedAddLives(given, playerId);
    if (function == "InitializePlayer") return InitializePlayer(given, playerId);
    if (function == "MigrateUserData") return MigrateUserData(playerId);
    if (function == "SetAgeGroup") {
        const auto request = ReadRequest<playfab::SetAgeGroupRequest>(given);
        // A value outside these three is answered as a failed action instead of being thrown, and
        // nothing is written.
        if (request.ageGroup != "Unknown" && request.ageGroup != "A" && request.ageGroup != "B") {
            return {ToJson(playfab::SimpleActionResult{false, "InvalidAgeGroup"}), false};
        }
        WriteReadOnly(playerId, playfab::UserReadOnlyData::AGE_GROUP, request.ageGroup);
        return {ToJson(playfab::SimpleActionResult{true, ""}), true};
    }
    if (function == "SetPlayerName") {
        const auto request = ReadRequest<playfab::SetPlayerNameRequest>(given);
        const auto name = AcceptablePlayerName(request.playerName, content_.rules.names);
        if (!name) return {ToJson(playfab::SimpleActionResult{false, "InvalidName"}), false};
        WriteReadOnly(playerId, playfab::UserReadOnlyData::PLAYER_NAME, *name);
        // The name is kept twice: in the read-only data the client loads and on the account, where
        // Profile reads it. Both have to change together.
        auto update = store_.Prepare("UPDATE accounts SET display_name = ?2 WHERE player_id = ?1");
        update.Bind(1, playerId).Bind(2, *name).Run();
        return {ToJson(playfab::SimpleActionResult{true, ""}), true};
    }
    return {Json(), false};
}

// Counts a win when it is for the level the player stands at. An accepted win adds the stars and
// moves the level number on by one, so the next win has to name the following level. A refused one
// changes nothing and still answers with the current lives, statistics and stars.
std::pair<LocalBackend::Json, bool> LocalBackend::LevelCompleted(const Json& argument, const std::string& playerId) {
    using lb::PlayerStatistic;
    const auto name = [](PlayerStatistic statistic) { return std::string(engine::EnumNames<PlayerStatistic>::Name(statistic)); };
    const auto request = ReadRequest<playfab::LevelCompletedRequest>(argument);
    // An account without this statistic reads as 0, the first level of the funnel.
    const std::int64_t level = Statistic(playerId, name(PlayerStatistic::TitleLevelNumber));
    // The standard funnel's level at the player's number, wrapped past the end.
    std::string expected;
    if (!content_.standardLevels.empty()) {
        const auto count = static_cast<std::int64_t>(content_.standardLevels.size());
        // With three levels, number 2 gives index 2, number 3 gives 3 % 3 = 0 and number 7 gives
        // 1. A negative number stays in range too: -4 % 3 is -1 in C++, and abs makes it 1.
        expected = content_.standardLevels[static_cast<size_t>(level >= 0 && level < count ? level : std::abs(level % count))];
    }
    // All conditions must hold. An empty funnel leaves expected empty and so refuses every win,
    // and a result that carries an event id is refused as well.
    const bool accepted = request.operationUid.starts_with("levelCompleted_") && request.starsEarned >= 0 &&
                          request.starsEarned <= kMaxStarsEarned && !request.eventId.has_value() &&
                          !expected.empty() && request.levelId == expected;
    if (accepted) {
        AddCurrency(playerId, "ST", request.starsEarned);
        // Built on the number read above; the player lock taken in Handle keeps another process
        // from counting a win of the same player against that number meanwhile.
        SetStatistic(playerId, name(PlayerStatistic::TitleLevelNumber), level + 1);
        SetStatistic(playerId, name(PlayerStatistic::TitleConsecutiveWins),
                     Statistic(playerId, name(PlayerStatistic::TitleConsecutiveWins)) + 1);
        SetStatistic(playerId, name(PlayerStatistic::LastWinDate), clock_() / 1000);
    }
    // Put together after the writes, so the client sees the new totals.
    Json result = {{"actionResult", accepted},
                   {"livesData", ToJson(LoadLives(playerId).Data(content_.rules.lives, clock_()))},
                   {"playerStatistics", AllStatistics(playerId)},
                   {"starsTotal", Balance(playerId, "ST")}};
    return {result, accepted};
}

// Ends the winning streak and notes the time. Lives are not touched here; ConsumeLives is what
// takes them.
std::pair<LocalBackend::Json, bool> LocalBackend::LevelFailed(const std::string& playerId) {
    using lb::PlayerStatistic;
    SetStatistic(playerId, std::string(engine::EnumNames<PlayerStatistic>::Name(PlayerStatistic::LastFailDate)), clock_() / 1000);
    SetStatistic(playerId, std::string(engine::EnumNames<PlayerStatistic>::Name(PlayerStatistic::TitleConsecutiveWins)), 0);
    return {Json{{"playerStatistics", AllStatistics(playerId)}}, true};
}

// A missing row reads as 0, the same value AllStatistics shows, so new accounts need no rows.
std::int64_t LocalBackend::Statistic(const std::string& playerId, const std::string& name) const {
    auto read = store_.Prepare("SELECT value FROM statistics WHERE player_id = ?1 AND name = ?2");
    read.Bind(1, playerId).Bind(2, name);
    return read.Step() ? read.Int(0) : 0;
}

// Sets a value and does not add to one; a caller that counts has to read first, as LevelCompleted
// does with the streak.
void LocalBackend::SetStatistic(const std::string& playerId, const std::string& name, std::int64_t value) {
    auto write = store_.Prepare(
        "INSERT INTO statistics (player_id, name, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (player_id, name) DO UPDATE SET value = excluded.value");
    write.Bind(1, playerId).Bind(2, name).Bind(3, value).Run();
}

// Answers an entry for each statistic of the enum, with 0 for those not stored. Rows whose name
// the enum lacks are left out.
LocalBackend::Json LocalBackend::AllStatistics(const std::string& playerId) const {
    std::map<std::string, std::int64_t> stored;
    auto read = store_.Prepare("SELECT name, value FROM statistics WHERE player_id = ?1");
    read.Bind(1, playerId);
    while (read.Step()) stored[read.Text(0)] = read.Int(1);
    Json list = Json::array();
    for (const auto statistic : engine::EnumNames<lb::PlayerStatistic>::Values()) {
        const std::string name(engine::EnumNames<lb::PlayerStatistic>::Name(statistic));
        const auto found = stored.find(name);
        const std::int64_t value = found == stored.end() ? 0 : found->second;
        // Read as 64 bits but sent as an int: 3,000,000,000 goes out as 2,147,483,647 instead of
        // wrapping to a negative number.
        list.push_back(ToJson(lb::StatisticValue{name, static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX)), 0}));
    }
    return list;
}

// For the currencies kept in this table. AddCurrency sends LV to the lives row instead, so lives
// are not to be asked for here.
std::int64_t LocalBackend::Balance(const std::string& playerId, const std::string& code) const {
    auto read = store_.Prepare("SELECT balance FROM currencies WHERE player_id = ?1 AND code = ?2");
    read.Bind(1, playerId).Bind(2, code);
    return read.Step() ? read.Int(0) : 0;
}

void LocalBackend::WriteReadOnly(const std::string& playerId, const std::string& key, const std::string& value) {
    // Stamps strictly increase, so a cache that compares them sees every write.
    const std::int64_t stamp = std::max(clock_(), lastStampMs_ + 1);
    // With the clock at 1000 and the last stamp 1000 this write gets 1001, and two more in the
    // same millisecond get 1002 and 1003. A clock set back also gives the last stamp plus 1. The
    // counter is shared by all players of this backend.
    lastStampMs_ = stamp;
    auto write = store_.Prepare(
        "INSERT INTO read_only_data (player_id, key, value, last_updated_ms) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value, last_updated_ms = excluded.last_updated_ms");
    write.Bind(1, playerId).Bind(2, key).Bind(3, value).Bind(4, stamp).Run();
}

// Accepted in two cases: unlimited lives are running and nothing is taken, or Take succeeds and
// the new state is saved. An amount below 1 is refused before either, so a negative one does not
// reach Take.
std::pair<LocalBackend::Json, bool> LocalBackend::ConsumeLives(const Json& argument, const std::string& playerId) {
    const auto request = ReadRequest<playfab::ConsumeLivesRequest>(argument);
    const auto& rules = content_.rules.lives;
    const std::int64_t now = clock_();
    PlayerLives lives = LoadLives(playerId);
    bool accepted = false;
    bool changed = false;
    if (request.amount >= 1) {
        if (lives.IsUnlimited(now)) {
            accepted = true;  // unlimited lives: a level costs nothing
        } else if (lives.Take(request.amount, rules, now)) {
            accepted = changed = true;
            // This also writes down the lives regained since the last save, which LoadLives had
            // already worked in.
            SaveLives(playerId, lives);
        }
    }
    // An accepted call under unlimited lives is stored too, so its retry answers the same.
    return {ToJson(playfab::ConsumeLifesResult{accepted, lives.Data(rules, now)}), accepted || changed};
}

std::pair<LocalBackend::Json, bool> LocalBackend::AdVideoWatchedAddLives(const Json& argument, const std::string& playerId) {
    const auto request = ReadRequest<playfab::AdVideoWatchedAddLivesRequest>(argument);
    const auto& rules = content_.rules;
    const std::int64_t now = clock_();
    PlayerLives lives = LoadLives(playerId);
    // The reward cannot be verified, so the placement and the daily cap bound it, and it never
    // fills lives past the cap.
    const bool accepted = request.adPlacement == rules.ads.placement && lives.AdsOn(now) < rules.ads.adsPerDay &&
                          lives.amount < rules.lives.maxLives;
    if (accepted) {
        // The amount is cut to the room left: at 4 of 5 lives with 3 per ad, min(3, 1) adds 1. The
        // test above made sure there is room for at least one.
        lives.Add(std::min(rules.ads.livesPerAd, rules.lives.maxLives - lives.amount), rules.lives, now);
        // Has to come before SaveLives, or the daily cap would forget this ad. Refused ads are not
        // counted.
        lives.CountAd(now);
        SaveLives(playerId, lives);
    } else {
        engine::Log::Info("Backend: an ad reward for player " + playerId + " was refused (placement, daily cap or full lives)");
    }
    // The answer has no flag for a refusal: the client then gets its lives without the reward.
    return {ToJson(lives.Data(rules.lives, now)), accepted};
}

// Hands out the starting grants and answers with the inventory and the read-only data as they
// stand afterwards. It may be called again: later calls grant nothing and return the data.
std::pair<LocalBackend::Json, bool> LocalBackend::InitializePlayer(const Json& argument, const std::string& playerId) {
    const auto request = ReadRequest<playfab::InitializePlayerRequest>(argument);
    playfab::InitializePlayerResult result;
    result.initializationData.secondsToDailyBonus = kSecondsToDailyBonus;
    // Checked before the mark below, so a client that is too old does not use up the account's one
    // grant and can still receive it after the upgrade.
    if (request.clientVersion < content_.rules.lowestClientVersion) {
        result.clientNeedToBeUpgraded = true;
        return {ToJson(result), false};
    }
    bool granted = false;
    {
        // The update itself decides whether to grant: it returns a row just when the flag goes
        // from 0 to 1. A second call finds initialized = 1, gets no row and skips the grants.
        auto mark = store_.Prepare(
            "UPDATE accounts SET initialized = 1 WHERE player_id = ?1 AND initialized = 0 RETURNING player_id");
        granted = mark.Bind(1, playerId).Step();
        // Step stopped at the returned row; this runs the statement to its end before the grants
        // write.
        mark.Run();
    }
    if (granted) {
        const auto& grants = content_.rules.startingGrants;
        // Through AddCurrency, so a starting grant of LV adds to the lives instead of the currency
        // table.
        for (const auto& [code, amount] : grants.currencies) AddCurrency(playerId, code, amount);
        for (const auto& [itemId, count] : grants.items) {
            // The content check made sure every starting item is in the catalogue.
            if (const auto* item = CatalogItemOf(itemId)) Grant(playerId, *item, count);
        }
        engine::Log::Info("Backend: player " + playerId + " received the starting grants");
    }
    result.dataProcessed = true;
    // These results are JSON texts inside the JSON answer, so the client parses them a second
    // time. They are read after the grants and so include them.
    result.inventoryEncoded = ToJson(Inventory(playerId)).dump();
    result.userDataEncoded = ToJson(lb::GetUserDataResult{}).dump();
    result.userDataReadOnlyEncoded = ToJson(ReadOnlyData(playerId)).dump();
    // granted doubles as the keep flag: the answer that brought the grants is stored, a later
    // plain read is not.
    return {ToJson(result), granted};
}

std::pair<LocalBackend::Json, bool> LocalBackend::MigrateUserData(const std::string& playerId) {
    // Nothing here was ever kept in an older form, so every migration is complete at once.
    playfab::MigrateUserDataResult result;
    result.migrationComplete = true;
    result.inventoryEncoded = ToJson(Inventory(playerId)).dump();
    result.userDataReadOnlyEncoded = ToJson(ReadOnlyData(playerId)).dump();
    Json answer = ToJson(result);
    answer["playerStatistics"] = AllStatistics(playerId);
    // Nothing was changed, so the answer is not kept and a repeated call reads the data afresh.
    return {answer, false};
}

// Gives the player's lives as of now. An account without a row has full lives, so sign-up need not
// write one. Lives regained since the last save are worked out on each load and not saved here; a
// method that changes the lives saves the result with SaveLives.
PlayerLives LocalBackend::LoadLives(const std::string& playerId) const {
    const auto& rules = content_.rules.lives;
    const std::int64_t now = clock_();
    auto read = store_.Prepare(
        "SELECT amount, recharge_start_ms, unlimited_until_ms, ad_day, ads_today FROM lives WHERE player_id = ?1");
    read.Bind(1, playerId);
    PlayerLives lives = PlayerLives::Full(rules, now);
    if (read.Step()) {
        lives.amount = static_cast<int>(read.Int(0));
        lives.rechargeStartMs = read.Int(1);
        lives.unlimitedUntilMs = read.Int(2);
        lives.adDay = read.Int(3);
        lives.adsToday = static_cast<int>(read.Int(4));
    }
    // Comes after the row is read, so that it works on the stored state and not on the full
    // default.
    lives.Regenerate(rules, now);
    return lives;
}

// Writes all fields of the record, so it has to be given one that came from LoadLives in the same
// transaction. One filled in part would wipe the ad count or the unlimited time.
void LocalBackend::SaveLives(const std::string& playerId, const PlayerLives& lives) {
    auto write = store_.Prepare(
        "INSERT INTO lives (player_id, amount, recharge_start_ms, unlimited_until_ms, ad_day, ads_today) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (player_id) DO UPDATE SET amount = excluded.amount, "
        "recharge_start_ms = excluded.recharge_start_ms, unlimited_until_ms = excluded.unlimited_until_ms, "
        "ad_day = excluded.ad_day, ads_today = excluded.ads_today");
    write.Bind(1, playerId).Bind(2, std::int64_t{lives.amount}).Bind(3, lives.rechargeStartMs);
    write.Bind(4, lives.unlimitedUntilMs).Bind(5, lives.adDay).Bind(6, std::int64_t{lives.adsToday}).Run();
}

// Null when the catalogue lacks the id, so callers test for it. The pointer leads into content_
// and is good for as long as the catalogue is left unchanged.
const lb::CatalogItem* LocalBackend::CatalogItemOf(const std::string& itemId) const {
    const auto found = std::find_if(content_.catalog.begin(), content_.catalog.end(),
                                    [&](const lb::CatalogItem& item) { return item.ItemId == itemId; });
    return found == content_.catalog.end() ? nullptr : &*found;
}

// Delivers an item count times and answers the instances to show the client. The branches are
// tried in order: bundles are opened, unlimited time and refills go to the lives, items that a
// level applies are shown and not kept, and the rest goes to the inventory, as separate rows or as
// uses on one stack. For a count of 1 or more at least one instance is returned, with the item
// itself first; PurchaseItem relies on that.
LocalBackend::Instances LocalBackend::Grant(const std::string& playerId, const lb::CatalogItem& item, int count) {
    Instances delivered;
    if (count < 1) return delivered;
    const std::int64_t now = clock_();
    // An item that acts at once and is not kept still shows in the answer, with an id of its own.
    const auto transient = [&] {
        return lb::ItemInstance{item.ItemId, NewRandomId(), item.ItemClass, std::nullopt, "", 0};
    };
    const auto tagged = [&](const char* tag) { return std::find(item.Tags.begin(), item.Tags.end(), tag) != item.Tags.end(); };

    if (item.Bundle) {
        // The bundle gets no inventory row; its instance opens the list and its contents follow.
        delivered.push_back(transient());
        for (const auto& [code, amount] : item.Bundle->BundledVirtualCurrencies) {
            // Widened before multiplying, so a large amount times count does not overflow an int.
            AddCurrency(playerId, code, std::int64_t{amount} * count);
        }
        // An id listed n times is granted n times, in the order of its first listing.
        std::vector<std::pair<std::string, int>> contents;
        for (const auto& id : item.Bundle->BundledItems) {
            auto found = std::find_if(contents.begin(), contents.end(), [&](const auto& entry) { return entry.first == id; });
            if (found == contents.end()) {
                // Example: a bundle listing A, B, A and granted twice gives A four times and B
                // twice. Grouping first means one Grant per id, so a stack shows up once with its
                // final number of uses, not once per listing.
                contents.emplace_back(id, count);
            } else {
                found->second += count;
            }
        }
        for (const auto& [id, times] : contents) {
            // The content check made sure every bundled id is in the catalogue.
            if (const auto* bundled = CatalogItemOf(id)) {
                // A bundled id may be a bundle itself and is opened in the same way, so the
                // catalogue must not let bundles contain each other in a circle.
                for (auto& instance : Grant(playerId, *bundled, times)) delivered.push_back(std::move(instance));
            }
        }
        return delivered;
    }
    if (tagged("UnlimitedLives")) {
        const auto data = ser::JsonRecord::FromJson<playfab::UnlimitedLivesItemData>(item.CustomData);
        PlayerLives lives = LoadLives(playerId);
        // Two of the item add twice its duration. Custom data that does not read counts as a
        // duration of 0.
        lives.ExtendUnlimited(std::int64_t{data ? data->unlimitedLivesDuration : 0} * count, now);
        SaveLives(playerId, lives);
        delivered.push_back(transient());
        return delivered;
    }
    // Refill is called once, whatever the count is.
    if (item.ItemId == "outoflives_ExtraLives") {
        PlayerLives lives = LoadLives(playerId);
        lives.Refill(content_.rules.lives, now);
        SaveLives(playerId, lives);
        delivered.push_back(transient());
        return delivered;
    }
    if (item.ItemClass == "DesperateBuy" || item.ItemId == "grulkpower_ExtraCharge") {
        delivered.push_back(transient());  // the level applies it; nothing is kept
        return delivered;
    }
    // Needs both the consumable part and a usage count in it; without the count the item is kept
    // as a durable one.
    const bool consumable = item.Consumable && item.Consumable->UsageCount;
    if (!consumable) {
        // Durable items get a row each with remaining_uses NULL. By that NULL ConsumeItem refuses
        // them and AddUses keeps from taking them for a stack.
        for (int i = 0; i < count; ++i) {
            lb::ItemInstance instance{item.ItemId, NewRandomId(), item.ItemClass, std::nullopt, "", 0};
            auto insert = store_.Prepare(
                "INSERT INTO inventory (instance_id, player_id, item_id, item_class, remaining_uses) VALUES (?1, ?2, ?3, ?4, NULL)");
            insert.Bind(1, instance.ItemInstanceId).Bind(2, playerId).Bind(3, item.ItemId).Bind(4, item.ItemClass).Run();
            delivered.push_back(std::move(instance));
        }
        return delivered;
    }
    // Two of an item with 5 uses each add 10 to the player's one stack.
    lb::ItemInstance stack = AddUses(playerId, item, std::int64_t{count} * *item.Consumable->UsageCount);
    const auto sticker = stickersToUse_.find(item.ItemId);
    const int perItem = sticker == stickersToUse_.end() ? 0 : sticker->second;
    if (perItem > 0 && stack.RemainingUses.value_or(0) >= perItem) {
        // Full sets are exchanged and the rest stays. With 5 stickers per item, 3 held and 9 more
        // granted, the stack is 12: made is 2, 10 are taken off and 2 are left.
        const int made = *stack.RemainingUses / perItem;
        stack = AddUses(playerId, item, -std::int64_t{made} * perItem);
        // Shown after the exchange, so the client sees what is left, which may be 0.
        delivered.push_back(stack);
        // Life stickers pay out as LV, that is into the lives. Others become the catalogue item
        // named after the sticker with Item added, such as ColorBombItem for ColorBomb.
        if (item.ItemId == "LifeSticker") {
            AddCurrency(playerId, "LV", made);
        } else if (const auto* powerUp = CatalogItemOf(item.ItemId + "Item")) {
            for (auto& instance : Grant(playerId, *powerUp, made)) delivered.push_back(std::move(instance));
        }
        return delivered;
    }
    delivered.push_back(stack);
    return delivered;
}

// Adds uses to the player's one stack of an item, or takes them off when uses is negative, and
// answers the stack as it then stands. A missing stack is made, and one that reaches 0 loses its
// row.
lb::ItemInstance LocalBackend::AddUses(const std::string& playerId, const lb::CatalogItem& item, std::int64_t uses) {
    lb::ItemInstance stack{item.ItemId, "", item.ItemClass, 0, "", 0};
    {
        // The last condition leaves out durable rows of the same item.
        auto find = store_.Prepare(
            "SELECT instance_id, remaining_uses FROM inventory WHERE player_id = ?1 AND item_id = ?2 "
            "AND remaining_uses IS NOT NULL");
        find.Bind(1, playerId).Bind(2, item.ItemId);
        if (find.Step()) {
            stack.ItemInstanceId = find.Text(0);
            stack.RemainingUses = static_cast<std::int32_t>(std::clamp<std::int64_t>(find.Int(1), 0, INT32_MAX));
        }
    }
    // Summed in 64 bits and then held between 0 and 2,147,483,647, so neither a large grant nor
    // taking more than is there can wrap.
    const std::int64_t total = std::clamp<std::int64_t>(std::int64_t{*stack.RemainingUses} + uses, 0, INT32_MAX);
    stack.RemainingUses = static_cast<std::int32_t>(total);
    if (stack.ItemInstanceId.empty()) {
        stack.ItemInstanceId = NewRandomId();
        // Nothing to store: the answer carries a fresh id that no row has.
        if (total == 0) return stack;
        auto insert = store_.Prepare(
            "INSERT INTO inventory (instance_id, player_id, item_id, item_class, remaining_uses) VALUES (?1, ?2, ?3, ?4, ?5)");
        insert.Bind(1, stack.ItemInstanceId).Bind(2, playerId).Bind(3, item.ItemId).Bind(4, item.ItemClass).Bind(5, total).Run();
    } else if (total == 0) {
        auto remove = store_.Prepare("DELETE FROM inventory WHERE instance_id = ?1");
        remove.Bind(1, stack.ItemInstanceId).Run();
    } else {
        auto update = store_.Prepare("UPDATE inventory SET remaining_uses = ?2 WHERE instance_id = ?1");
        update.Bind(1, stack.ItemInstanceId).Bind(2, total).Run();
    }
    return stack;
}

// Adds to a balance, or takes from it when amount is negative, and stops at 0. LV is routed to the
// lives row instead of the currency table, so callers can treat lives as one more currency.
void LocalBackend::AddCurrency(const std::string& playerId, const std::string& code, std::int64_t amount) {
    if (code == "LV") {
        PlayerLives lives = LoadLives(playerId);
        if (amount >= 0) {
            // Cut at INT32_MAX before the cast, so a very large amount does not turn negative.
            lives.Add(static_cast<int>(std::min<std::int64_t>(amount, INT32_MAX)), content_.rules.lives, clock_());
        } else {
            // Cut to the lives held: an amount of -3 with 2 lives asks Take for 2.
            lives.Take(static_cast<int>(std::min<std::int64_t>(-amount, lives.amount)), content_.rules.lives, clock_());
        }
        SaveLives(playerId, lives);
        return;
    }
    // One statement, so the change holds against the balance as it stands when it runs.
    auto change = store_.Prepare(
        "INSERT INTO currencies (player_id, code, balance) VALUES (?1, ?2, CASE WHEN ?3 > 0 THEN ?3 ELSE 0 END) "
        "ON CONFLICT (player_id, code) DO UPDATE SET balance = "
        "CASE WHEN currencies.balance + ?3 > 0 THEN currencies.balance + ?3 ELSE 0 END");
    // With an amount of -30 a balance of 50 becomes 20, a balance of 10 becomes 0, and a missing
    // row is created at 0.
    change.Bind(1, playerId).Bind(2, code).Bind(3, amount).Run();
}

// Buys one catalogue item for a currency. The price is checked first, then the balance is charged,
// then the item is granted. All of it lies in Handle's transaction, so a failure in Grant takes
// the charge back too.
LocalBackend::Json LocalBackend::PurchaseItem(const Json& body, const std::string& playerId) {
    const auto request = ReadRequest<lb::PurchaseItemRequest>(body);
    const auto* item = CatalogItemOf(request.ItemId);
    if (!item) Refuse(400, BackendErrorCode::ItemNotFound, "No catalogue item " + request.ItemId);
    // An item may have prices in several currencies; the client names the one it pays with.
    const auto price = item->VirtualCurrencyPrices.find(request.VirtualCurrency);
    if (price == item->VirtualCurrencyPrices.end()) {
        Refuse(400, BackendErrorCode::WrongPrice, request.ItemId + " is not sold for " + request.VirtualCurrency);
    }
    // The client names the price; the catalogue's price is the one that counts.
    if (request.Price < 0 || static_cast<std::uint32_t>(request.Price) != price->second) {
        // A negative price also ends here. It is tested apart because the cast would make
        // 4,294,967,295 of -1.
        Refuse(400, BackendErrorCode::WrongPrice, "The price of " + request.ItemId + " is " + std::to_string(price->second));
    }
    // Charged only where the balance holds the price, in the one statement that checks it.
    auto charge = store_.Prepare(
        "UPDATE currencies SET balance = balance - ?3 WHERE player_id = ?1 AND code = ?2 AND balance >= ?3 "
        "RETURNING balance");
    if (!charge.Bind(1, playerId).Bind(2, request.VirtualCurrency).Bind(3, std::int64_t{price->second}).Step()) {
        // No row came back: the balance is too low, or the player has no row for this currency.
        Refuse(400, BackendErrorCode::InsufficientFunds, "Not enough " + request.VirtualCurrency);
    }
    // Steps past the returned row, so the update is finished before Grant writes.
    charge.Run();
    Instances delivered = Grant(playerId, *item, 1);
    // Only the bought item carries its price: the client subtracts it once per stamped instance.
    delivered.front().UnitCurrency = request.VirtualCurrency;
    delivered.front().UnitPrice = price->second;
    engine::Log::Info("Backend: player " + playerId + " bought " + request.ItemId);
    return ToJson(lb::PurchaseItemResult{std::move(delivered)});
}

// Grants a store purchase once per order. The tests go from the receipt's signature to its
// contents, then to the catalogue and the order table. The first write is the Grant, after the
// last of them.
LocalBackend::Json LocalBackend::ValidateGooglePlayPurchase(const Json& body, const std::string& playerId) {
    const auto request = ReadRequest<lb::ValidateGooglePlayPurchaseRequest>(body);
    // The signature is checked over the exact bytes the store signed, before anything is read.
    if (storeReceiptKey_.empty() ||
        !crypto::RsaSignature::VerifySha256(storeReceiptKey_, request.ReceiptJson, request.Signature)) {
        Refuse(400, BackendErrorCode::InvalidReceipt, "The receipt's signature does not verify");
    }
    // Read from the same text the signature covers. The request's currency code and price lie
    // outside that text and are merely recorded.
    auto read = playfab::ReadFunctionResult<playfab::ReceiptGooglePlayPayloadData>(request.ReceiptJson);
    if (!read) Refuse(400, BackendErrorCode::InvalidReceipt, "The receipt's purchase data does not read");
    const auto& data = *read.Record;
    if (data.orderId.empty() || data.productId.empty()) {
        Refuse(400, BackendErrorCode::InvalidReceipt, "The receipt names no order or product");
    }
    if (data.packageName != lib::BuildSettings::PackageIdentifier()) {
        Refuse(400, BackendErrorCode::InvalidReceipt, "The receipt is for another application");
    }
    // Purchase states: 0 purchased, 1 cancelled, 2 pending (not paid yet).
    if (data.purchaseState == 1) Refuse(400, BackendErrorCode::ReceiptCancelled, "The purchase was cancelled");
    // Takes in pending purchases and states not listed above. A pending one can be sent again once
    // it is paid, since no order row has been written for it.
    if (data.purchaseState != 0) Refuse(400, BackendErrorCode::InvalidReceipt, "The purchase is not completed");
    const auto* item = CatalogItemOf(data.productId);
    // Being in the catalogue is not enough: the class keeps a receipt from claiming other kinds of
    // item.
    if (!item || item->ItemClass != "InAppPurchase") {
        Refuse(400, BackendErrorCode::NoMatchingCatalogItemForReceipt, "No store product " + data.productId);
    }
    auto order = store_.Prepare("SELECT player_id FROM store_orders WHERE order_id = ?1");
    order.Bind(1, data.orderId);
    // order_id is the primary key, so there is at most one row, and it names the player who
    // received the goods.
    if (order.Step()) {
        // The same player's order again (a redelivery): granted already, so it succeeds as it is.
        if (order.Text(0) == playerId) return ToJson(lb::ValidateGooglePlayPurchaseResult{});
        Refuse(400, BackendErrorCode::ReceiptAlreadyUsed, "The order was granted to another player");
    }
    const std::int64_t now = clock_();
    Grant(playerId, *item, 1);
    // The history takes seconds, the order row below milliseconds.
    AppendPurchaseHistory(playerId, item->ItemId, now / 1000);
    // In the same transaction as the grant, so either both stand or neither does. Should two calls
    // with one order both get past the lookup, the primary key lets just one insert through.
    auto record = store_.Prepare(
        "INSERT INTO store_orders (order_id, player_id, item_id, currency_code, price_cents, granted_ms) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    record.Bind(1, data.orderId)
        .Bind(2, playerId)
        .Bind(3, item->ItemId)
        .Bind(4, request.CurrencyCode)
        .Bind(5, std::int64_t{request.PurchasePrice})
        .Bind(6, now)
        .Run();
    engine::Log::Info("Backend: player " + playerId + " bought " + item->ItemId + " in the store, order " + data.orderId);
    return ToJson(lb::ValidateGooglePlayPurchaseResult{});
}

// The history is one JSON text in the read-only data: it is read, extended by one record and
// written back whole. WriteReadOnly gives it a new stamp, so the client can tell that it changed.
void LocalBackend::AppendPurchaseHistory(const std::string& playerId, const std::string& itemId, std::int64_t timeSeconds) {
    Json history = Json{{"playerPurchaseRecords", Json::array()}};
    auto read = store_.Prepare("SELECT value FROM read_only_data WHERE player_id = ?1 AND key = ?2");
    read.Bind(1, playerId).Bind(2, kPurchaseHistoryKey);
    if (read.Step()) {
        Json stored = Json::parse(read.Text(0), nullptr, false);
        // is_object comes first because indexing an array or a number by name throws. A missing
        // list is added as null by the lookup and fails is_array. In these cases, as when the text
        // does not parse, the empty history made above is used.
        if (stored.is_object() && stored["playerPurchaseRecords"].is_array()) history = std::move(stored);
    }
    history["playerPurchaseRecords"].push_back(Json{{"time", timeSeconds}, {"itemId", itemId}});
    WriteReadOnly(playerId, kPurchaseHistoryKey, history.dump());
}

// Uses up part of a stack. AddUses cuts an amount that is too large; this refuses it, so the
// client learns that its count is wrong.
LocalBackend::Json LocalBackend::ConsumeItem(const Json& body, const std::string& playerId) {
    const auto request = ReadRequest<lb::ConsumeItemRequest>(body);
    auto find = store_.Prepare(
        "SELECT item_id, remaining_uses FROM inventory WHERE instance_id = ?1 AND player_id = ?2");
    // The player id is part of the query, so the instance id of another player's item is not
    // found.
    find.Bind(1, request.ItemInstanceId).Bind(2, playerId);
    if (!find.Step()) Refuse(400, BackendErrorCode::ItemNotFound, "The player holds no such item instance");
    if (find.IsNull(1)) Refuse(400, BackendErrorCode::InvalidParams, "The item is not consumable");
    const std::int64_t left = find.Int(1);
    // With 3 uses left, 1 to 3 pass while 0, -1 and 4 are refused. This keeps remaining at 0 or
    // more.
    if (request.ConsumeCount < 1 || request.ConsumeCount > left) {
        Refuse(400, BackendErrorCode::InvalidParams, "The item has " + std::to_string(left) + " uses left");
    }
    const std::int64_t remaining = left - request.ConsumeCount;
    // The row goes at 0, as in AddUses, so used-up stacks do not stay in the inventory.
    if (remaining == 0) {
        auto remove = store_.Prepare("DELETE FROM inventory WHERE instance_id = ?1");
        remove.Bind(1, request.ItemInstanceId).Run();
    } else {
        auto update = store_.Prepare("UPDATE inventory SET remaining_uses = ?2 WHERE instance_id = ?1");
        update.Bind(1, request.ItemInstanceId).Bind(2, remaining).Run();
    }
    return ToJson(lb::ConsumeItemResult{request.ItemInstanceId, static_cast<std::int32_t>(remaining)});
}

// Gathers the items, the balances and the recharge of the lives. Lives appear as the currency LV
// although they are kept in a table of their own. Nothing is written.
lb::GetUserInventoryResult LocalBackend::Inventory(const std::string& playerId) const {
    lb::GetUserInventoryResult result;
    // rowid lists the items in the order they were added; without ORDER BY the order would not be
    // fixed.
    auto items = store_.Prepare(
        "SELECT item_id, instance_id, item_class, remaining_uses FROM inventory WHERE player_id = ?1 ORDER BY rowid");
    items.Bind(1, playerId);
    while (items.Step()) {
        lb::ItemInstance instance;
        instance.ItemId = items.Text(0);
        instance.ItemInstanceId = items.Text(1);
        instance.ItemClass = items.Text(2);
        // NULL would read as 0 uses, so it is tested first and RemainingUses stays empty for
        // durable items.
        if (!items.IsNull(3)) {
            instance.RemainingUses = static_cast<std::int32_t>(std::clamp<std::int64_t>(items.Int(3), 0, INT32_MAX));
        }
        result.Inventory.push_back(std::move(instance));
    }
    const std::int64_t now = clock_();
    const auto& rules = content_.rules.lives;
    const PlayerLives lives = LoadLives(playerId);
    const auto clampToInt = [](std::int64_t value) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX)); };
    // GE and ST are listed as 0 when the player has no row for them. Currencies with other codes
    // are not listed.
    result.VirtualCurrency["GE"] = clampToInt(Balance(playerId, "GE"));
    result.VirtualCurrency["LV"] = lives.amount;
    result.VirtualCurrency["ST"] = clampToInt(Balance(playerId, "ST"));
    // The lives' recharge, as the lives record gives it.
    const auto data = lives.Data(rules, now);
    // The next life is given both as seconds left and as an instant: with 90 seconds left, the
    // instant is now + 90,000 ms. The last value is the cap on lives from the rules.
    result.VirtualCurrencyRechargeTimes["LV"] = lb::VirtualCurrencyRechargeTime{
        data.secondsToNextLife, now + std::int64_t{data.secondsToNextLife} * 1000, rules.maxLives};
    return result;
}

// Reads all entries of the player; callers narrow them with OnlyKeys. A player without entries
// gets an empty Data. The number beside each value is the stamp from WriteReadOnly.
lb::GetUserDataResult LocalBackend::ReadOnlyData(const std::string& playerId) const {
    lb::GetUserDataResult result;
    auto read = store_.Prepare("SELECT key, value, last_updated_ms FROM read_only_data WHERE player_id = ?1");
    read.Bind(1, playerId);
    while (read.Step()) result.Data[read.Text(0)] = lb::UserDataRecord{read.Text(1), read.Int(2), std::nullopt};
    return result;
}

}  // namespace kq::qb::services
