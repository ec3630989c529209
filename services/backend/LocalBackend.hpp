#pragma once
// The local backend: one client call in, one answer out, in the wire format of
// platform/backendclient/BackendWire. Mounted on a WebClient under "backend://local" it answers
// in-process; a server process puts it on a loopback port. One lock serialises the calls, and
// every call runs as one transaction that is committed before the answer leaves.
//
// Served so far: LoginWithCustomID (an account is made only when CreateAccount asks for it; custom
// ids in GUID form only), LoginWithFacebook, LinkCustomID, LinkFacebookAccount,
// UnlinkFacebookAccount, GetTime (no session needed), GetUserReadOnlyData, GetUserInventory,
// GetCatalogItems, GetStoreItems, PurchaseItem, ConsumeItem, GetPlayerProfile (the player's own),
// WritePlayerEvent, ValidateGooglePlayPurchase (App Store receipts are refused) and ExecuteCloudScript with GetLivesData, LevelCompleted, LevelFailed, ConsumeLives,
// InitializePlayer, AdVideoWatchedAddLives, SetAgeGroup, SetPlayerName and MigrateUserData. Any
// other call is 404 UnknownCall; any other function answers the unknown-call script error. A refused call is 400 with its code, a missing or unknown session 401, an internal
// failure 500. Logs carry no tickets.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/backend/CatalogItem.hpp"
#include "foundation/backend/ClientCallRecords.hpp"
#include "foundation/backend/GetUserInventoryResult.hpp"
#include "foundation/backend/UserDataRecord.hpp"
#include "platform/backendclient/IBackendTransport.hpp"
#include "platform/net/IRequestHandler.hpp"
#include "services/backend/BackendContent.hpp"
#include "services/backend/BackendLedger.hpp"
#include "services/backend/BackendStore.hpp"
#include "services/backend/PlayerLives.hpp"

namespace kq::qb::services {

class LocalBackend final : public net::IRequestHandler {
public:
    using Clock = std::function<std::int64_t()>;  // Unix milliseconds
    // Checks a Facebook access token: the Facebook user id it proves, or none. No verifier can
    // reach Facebook here, so the default refuses every token.
    using FacebookTokenVerifier = std::function<std::optional<std::string>(const std::string& accessToken)>;
    static constexpr size_t kMaxEventNameLength = 64;
    static constexpr size_t kMaxEventBodyBytes = 4 * 1024;
    static constexpr int kMaxEventsPerPlayer = 1000;  // older events give way to newer ones
    static constexpr size_t kMaxBodyBytes = 64 * 1024;
    static constexpr std::int64_t kSessionLifetimeMs = 30LL * 24 * 60 * 60 * 1000;

    static constexpr int kMaxStarsEarned = 3;
    // Seconds to the next daily bonus, as long as no daily chest is served: no screen offers one.
    static constexpr int kSecondsToDailyBonus = 86400;

    // The store must outlive the backend; `titleData` is handed out at login when asked for; the
    // content's rules, catalogue and standard funnel (whose levels wins advance along) must be sound
    // (CheckBackendContent), else std::invalid_argument.
    LocalBackend(BackendStore& store, std::map<std::string, std::string> titleData, BackendContent content,
                 Clock clock = {});
    // The authored rules, an empty catalogue and the given standard funnel.
    LocalBackend(BackendStore& store, std::map<std::string, std::string> titleData,
                 std::vector<std::string> standardLevels, Clock clock = {});

    net::Response Handle(const net::Request& request) override;
    void SetFacebookTokenVerifier(FacebookTokenVerifier verifier);
    // The public key (PEM) the store signs its receipts' purchase data with; without one every
    // receipt is refused as invalid.
    void SetStoreReceiptKey(std::string publicPem);
    // The read-only data key of the player's store purchase history.
    static constexpr const char* kPurchaseHistoryKey = "playerPurchaseHistory";
    // A developer shortcut: accounts made from now on start at this main-sequence level
    // (TitleLevelNumber); none: at 0.
    void SetNewAccountTitleLevelNumber(std::optional<int> level);

private:
    struct Refusal {
        backendclient::BackendError error;
    };
    using Json = backendclient::Json;

    Json Dispatch(const std::string& call, const Json& body, const std::string& playerId, const std::string& requestId);
    Json LoginWithCustomID(const Json& body);
    Json LoginWithFacebook(const Json& body);
    enum class Identity { CustomId, Facebook };
    // The account signed in with the identity, or "".
    std::string AccountWith(Identity identity, const std::string& value) const;
    // Signs in to the account with the identity, made first when `create` asks for it.
    Json SignInOrCreate(Identity identity, const std::string& value, bool create,
                        const std::optional<lib::backend::GetPlayerCombinedInfoRequestParams>& info);
    // A new session for the account, with the combined info asked for.
    Json SignedIn(const std::string& playerId, bool created,
                  const std::optional<lib::backend::GetPlayerCombinedInfoRequestParams>& asked);
    Json LinkCustomID(const Json& body, const std::string& playerId);
    Json LinkFacebookAccount(const Json& body, const std::string& playerId);
    Json UnlinkFacebookAccount(const std::string& playerId);
    Json GetPlayerProfile(const Json& body, const std::string& playerId);
    Json WritePlayerEvent(const Json& body, const std::string& playerId);
    lib::backend::PlayerProfileModel Profile(const std::string& playerId,
                                             const lib::backend::PlayerProfileViewConstraints& shown) const;
    // The Facebook user id the token proves; else refused with InvalidFacebookToken.
    std::string VerifiedFacebookId(const std::string& accessToken) const;
    Json ExecuteCloudScript(const Json& body, const std::string& playerId, const std::string& requestId);
    // The function's answer (FunctionResult JSON) and whether it changed anything worth storing.
    std::pair<Json, bool> RunFunction(const std::string& function, const Json& argument, const std::string& playerId);
    std::string PlayerOfSession(const std::string& ticket) const;
    void WriteReadOnly(const std::string& playerId, const std::string& key, const std::string& value);
    std::pair<Json, bool> LevelCompleted(const Json& argument, const std::string& playerId);
    std::pair<Json, bool> LevelFailed(const std::string& playerId);
    std::pair<Json, bool> ConsumeLives(const Json& argument, const std::string& playerId);
    std::pair<Json, bool> AdVideoWatchedAddLives(const Json& argument, const std::string& playerId);
    std::pair<Json, bool> InitializePlayer(const Json& argument, const std::string& playerId);
    std::pair<Json, bool> MigrateUserData(const std::string& playerId);
    // The player's lives brought up to now (full for a player without a record yet).
    PlayerLives LoadLives(const std::string& playerId) const;
    void SaveLives(const std::string& playerId, const PlayerLives& lives);
    using Instances = std::vector<lib::backend::ItemInstance>;
    // The one grant routine (purchases, starting grants, rewards): adds `count` of a catalogue item
    // and answers what was delivered, the item itself first. Bundles expand, currencies first;
    // every `stickersToUse` stickers become one power-up or life; unlimited-lives items extend the
    // unlimited period; continue offers, the lives refill and the character-power charge act when
    // sold and are not kept; any other consumable joins its one stacked instance.
    Instances Grant(const std::string& playerId, const lib::backend::CatalogItem& item, int count);
    // Adds (or with a negative amount takes) coins, stars or lives.
    void AddCurrency(const std::string& playerId, const std::string& code, std::int64_t amount);
    // Adds uses to the player's stacked instance of a consumable; the instance after the change.
    lib::backend::ItemInstance AddUses(const std::string& playerId, const lib::backend::CatalogItem& item, std::int64_t uses);
    Json PurchaseItem(const Json& body, const std::string& playerId);
    // A store receipt of the Google Play form: checked, then granted once per order.
    Json ValidateGooglePlayPurchase(const Json& body, const std::string& playerId);
    // Appends {time, itemId} to the player's purchase history.
    void AppendPurchaseHistory(const std::string& playerId, const std::string& itemId, std::int64_t timeSeconds);
    Json ConsumeItem(const Json& body, const std::string& playerId);
    // The stored answer of `key` when there is one; else runs the request and keeps its answer
    // under `key` when it asks to be kept (refusals are not).
    Json Answered(const std::optional<BackendLedger::Key>& key, const std::string& body, bool permanent,
                  const std::function<std::pair<Json, bool>()>& run);
    const lib::backend::CatalogItem* CatalogItemOf(const std::string& itemId) const;
    lib::backend::GetUserInventoryResult Inventory(const std::string& playerId) const;
    lib::backend::GetUserDataResult ReadOnlyData(const std::string& playerId) const;
    std::int64_t Statistic(const std::string& playerId, const std::string& name) const;
    void SetStatistic(const std::string& playerId, const std::string& name, std::int64_t value);
    Json AllStatistics(const std::string& playerId) const;
    std::int64_t Balance(const std::string& playerId, const std::string& code) const;

    BackendStore& store_;
    BackendLedger ledger_;
    std::map<std::string, std::string> titleData_;
    BackendContent content_;
    Clock clock_;
    FacebookTokenVerifier facebookVerifier_;
    std::string storeReceiptKey_;
    std::optional<int> newAccountTitleLevelNumber_;
    std::mutex mutex_;
    std::int64_t lastStampMs_ = 0;
    // Stickers that make one item, from the served title data: sticker id -> count (0: never).
    std::map<std::string, int> stickersToUse_;
};

// True for a custom id of the form 8-4-4-4-12 hexadecimal digits.
bool IsGuidForm(std::string_view id);
// The trimmed name when it is acceptable: within the rules' length (2 to 20 characters as
// authored), no control characters, no "<" or ">" (names reach rich-text labels).
std::optional<std::string> AcceptablePlayerName(std::string_view name, const NameRules& rules = {});

}  // namespace kq::qb::services
