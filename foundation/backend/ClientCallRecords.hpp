/*
 * Defines the plain data records that the backend client calls send and receive. Each struct is
 * followed by a QB_JSON_RECORD line listing its fields, while calls or answers without fields
 * derive from EmptyRecord. The login requests embed a set of flags saying which player data to
 * return, and LoginResult carries the matching payload, so one login can replace several separate
 * reads. Optional members keep "absent" apart from an empty or zero value. Since member names are
 * the field names, renaming a member changes what travels.
 */
#pragma once
// The requests and answers of the backend client calls, as they travel (member names are the
// field names). Calls without fields send "{}".
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/backend/CatalogItem.hpp"
#include "foundation/backend/GetUserInventoryResult.hpp"
#include "foundation/backend/JsonDocument.hpp"
#include "foundation/backend/PlayerProfileModel.hpp"
#include "foundation/backend/StatisticValue.hpp"
#include "foundation/backend/StoreItem.hpp"
#include "foundation/backend/UserDataRecord.hpp"

namespace kq::lib::backend {

// What a login answer carries besides the player id.
struct GetPlayerCombinedInfoRequestParams {
    // Each Get flag asks for one part of the payload, and all start false, so a default record
    // asks for nothing extra.
    bool GetUserAccountInfo = false;
    bool GetUserInventory = false;
    bool GetUserVirtualCurrency = false;
    bool GetUserData = false;
    // Narrows GetUserData. With the flag true and the list holding one key, only that entry is
    // asked for.
    std::vector<std::string> UserDataKeys;  // empty: every key
    bool GetUserReadOnlyData = false;
    std::vector<std::string> UserReadOnlyDataKeys;
    bool GetTitleData = false;
    std::vector<std::string> TitleDataKeys;
    bool GetPlayerStatistics = false;
    // Must stay optional: unlike UserDataKeys, an empty list here asks for nothing, so "every
    // statistic" needs the absent state to express it.
    std::optional<std::vector<std::string>> PlayerStatisticNames;  // absent: every statistic; empty: none
    bool GetPlayerProfile = false;
    std::optional<PlayerProfileViewConstraints> ProfileConstraints;

    // Compares every member, so absent PlayerStatisticNames and an empty list are unequal, in line
    // with their different meanings.
    bool operator==(const GetPlayerCombinedInfoRequestParams&) const = default;
};
// A new member has to be added to this list as well as to the struct; equality would pick it up by
// itself, the list does not.
QB_JSON_RECORD(GetPlayerCombinedInfoRequestParams, GetUserAccountInfo, GetUserInventory, GetUserVirtualCurrency,
               GetUserData, UserDataKeys, GetUserReadOnlyData, UserReadOnlyDataKeys, GetTitleData, TitleDataKeys,
               GetPlayerStatistics, PlayerStatisticNames, GetPlayerProfile, ProfileConstraints)

// The parts asked for; a part not asked for (or not held) is absent.
struct GetPlayerCombinedInfoResultPayload {
    // An absent value and an empty list differ: absent means the inventory is not part of this
    // answer, empty means it is and holds no items.
    std::optional<std::vector<ItemInstance>> UserInventory;
    // Signed balances by currency code; the recharge times are a separate map, so a currency can
    // have a balance without an entry there.
    std::optional<std::map<std::string, std::int32_t>> UserVirtualCurrency;
    std::optional<std::map<std::string, VirtualCurrencyRechargeTime>> UserVirtualCurrencyRechargeTimes;
    std::optional<std::map<std::string, UserDataRecord>> UserData;
    // Not optional, so it reads 0 when UserData is absent; test UserData itself to learn whether
    // the data came.
    std::uint32_t UserDataVersion = 0;
    std::optional<std::map<std::string, UserDataRecord>> UserReadOnlyData;
    std::uint32_t UserReadOnlyDataVersion = 0;
    std::optional<std::map<std::string, std::string>> TitleData;
    std::optional<std::vector<StatisticValue>> PlayerStatistics;
    std::optional<PlayerProfileModel> PlayerProfile;

    bool operator==(const GetPlayerCombinedInfoResultPayload&) const = default;
};
QB_JSON_RECORD(GetPlayerCombinedInfoResultPayload, UserInventory, UserVirtualCurrency,
               UserVirtualCurrencyRechargeTimes, UserData, UserDataVersion, UserReadOnlyData,
               UserReadOnlyDataVersion, TitleData, PlayerStatistics, PlayerProfile)

// Logins and account links.
struct LoginWithCustomIDRequest {
    std::string CustomId;
    // False makes a login with an unknown id fail instead of creating a player, so creation has to
    // be requested explicitly.
    bool CreateAccount = false;
    // When absent, the login asks for no player data beyond the login answer itself.
    std::optional<GetPlayerCombinedInfoRequestParams> InfoRequestParameters;
    bool operator==(const LoginWithCustomIDRequest&) const = default;
};
QB_JSON_RECORD(LoginWithCustomIDRequest, CustomId, CreateAccount, InfoRequestParameters)

struct LoginWithFacebookRequest {
    std::string AccessToken;
    bool CreateAccount = false;
    std::optional<GetPlayerCombinedInfoRequestParams> InfoRequestParameters;
    bool operator==(const LoginWithFacebookRequest&) const = default;
};
QB_JSON_RECORD(LoginWithFacebookRequest, AccessToken, CreateAccount, InfoRequestParameters)

// The session ticket of a login answer stays with the transport and is not part of this record.
struct LoginResult {
    std::string PlayFabId;
    bool NewlyCreated = false;
    // Can be absent, so check it before use, for instance for a player who has just been created.
    std::optional<std::int64_t> LastLoginTime;
    // Answers InfoRequestParameters of the login request. Both this and each part inside it are
    // optional, so a reader checks two levels.
    std::optional<GetPlayerCombinedInfoResultPayload> InfoResultPayload;
    bool operator==(const LoginResult&) const = default;
};
QB_JSON_RECORD(LoginResult, PlayFabId, NewlyCreated, LastLoginTime, InfoResultPayload)

struct LinkCustomIDRequest {
    std::string CustomId;
    // False refuses an id already linked to another player; true moves the link to the signed-in
    // player, and the other one loses it.
    bool ForceLink = false;
    bool operator==(const LinkCustomIDRequest&) const = default;
};
QB_JSON_RECORD(LinkCustomIDRequest, CustomId, ForceLink)
struct LinkCustomIDResult : EmptyRecord {};

// Links by access token rather than by a Facebook user id, so the backend can get the identity
// from Facebook. ForceLink works as for custom ids.
struct LinkFacebookAccountRequest {
    std::string AccessToken;
    bool ForceLink = false;
    bool operator==(const LinkFacebookAccountRequest&) const = default;
};
QB_JSON_RECORD(LinkFacebookAccountRequest, AccessToken, ForceLink)
struct LinkFacebookAccountResult : EmptyRecord {};

// Needs no fields because it acts on the signed-in player.
struct UnlinkFacebookAccountRequest : EmptyRecord {};
struct UnlinkFacebookAccountResult : EmptyRecord {};

// Time, data, catalogue, stores and inventory.
struct GetTimeRequest : EmptyRecord {};
struct GetTimeAnswer {
    // Needs 64 bits: a 32-bit signed count of milliseconds would overflow after about 24.8 days.
    std::int64_t Time = 0;  // the backend's time, Unix milliseconds
    bool operator==(const GetTimeAnswer&) const = default;
};
QB_JSON_RECORD(GetTimeAnswer, Time)

// Used by both the player-data and the read-only-data calls.
struct GetUserDataRequest {
    std::string PlayFabId;  // empty: the signed-in player
    // Takes the data version of an earlier answer. After an answer with UserDataVersion 7, sending
    // 7 asks for the data only if it has moved past 7; absent asks for it unconditionally.
    std::optional<std::uint32_t> IfChangedFromDataVersion;
    std::vector<std::string> Keys;  // empty: every key
    bool operator==(const GetUserDataRequest&) const = default;
};
QB_JSON_RECORD(GetUserDataRequest, PlayFabId, IfChangedFromDataVersion, Keys)

struct GetUserInventoryRequest : EmptyRecord {};

struct GetCatalogItemsRequest {
    std::string CatalogVersion;
    bool operator==(const GetCatalogItemsRequest&) const = default;
};
QB_JSON_RECORD(GetCatalogItemsRequest, CatalogVersion)

struct GetCatalogItemsResult {
    std::vector<CatalogItem> Catalog;
    bool operator==(const GetCatalogItemsResult&) const = default;
};
QB_JSON_RECORD(GetCatalogItemsResult, Catalog)

struct GetStoreItemsRequest {
    std::string StoreId;
    std::string CatalogVersion;
    bool operator==(const GetStoreItemsRequest&) const = default;
};
QB_JSON_RECORD(GetStoreItemsRequest, StoreId, CatalogVersion)

struct GetStoreItemsResult {
    // The answer names its store and catalogue version, so it can be matched to them without
    // keeping the request.
    std::string StoreId;
    std::string CatalogVersion;
    std::vector<StoreItem> Store;
    bool operator==(const GetStoreItemsResult&) const = default;
};
QB_JSON_RECORD(GetStoreItemsResult, StoreId, CatalogVersion, Store)

struct ConsumeItemRequest {
    // Starts at 0, so the caller has to set how many uses to take. With 5 uses left and a count of
    // 2, the answer's RemainingUses is 3.
    std::int32_t ConsumeCount = 0;
    // Names one owned instance, not the catalogue item: two instances of the same item have
    // different ids.
    std::string ItemInstanceId;
    bool operator==(const ConsumeItemRequest&) const = default;
};
QB_JSON_RECORD(ConsumeItemRequest, ConsumeCount, ItemInstanceId)

struct ConsumeItemResult {
    std::string ItemInstanceId;
    std::int32_t RemainingUses = 0;
    bool operator==(const ConsumeItemResult&) const = default;
};
QB_JSON_RECORD(ConsumeItemResult, ItemInstanceId, RemainingUses)

struct PurchaseItemRequest {
    std::string ItemId;
    // The price the client expects to pay, checked by the backend against its own, so an outdated
    // catalogue makes the purchase fail instead of charging another amount. It is signed while
    // catalogue prices are unsigned, so a price above 2147483647 does not fit.
    std::int32_t Price = 0;
    std::string VirtualCurrency;
    bool operator==(const PurchaseItemRequest&) const = default;
};
QB_JSON_RECORD(PurchaseItemRequest, ItemId, Price, VirtualCurrency)

struct PurchaseItemResult {
    // A list, because buying one bundle can grant several items.
    std::vector<ItemInstance> Items;
    bool operator==(const PurchaseItemResult&) const = default;
};
QB_JSON_RECORD(PurchaseItemResult, Items)

struct GetPlayerProfileRequest {
    std::string PlayFabId;
    // Selects which profile parts to return, with the same type that the login parameters use.
    std::optional<PlayerProfileViewConstraints> ProfileConstraints;
    bool operator==(const GetPlayerProfileRequest&) const = default;
};
QB_JSON_RECORD(GetPlayerProfileRequest, PlayFabId, ProfileConstraints)

struct GetPlayerProfileResult {
    // Optional, so an answer without a profile can be told from a profile with empty fields.
    std::optional<PlayerProfileModel> PlayerProfile;
    bool operator==(const GetPlayerProfileResult&) const = default;
};
QB_JSON_RECORD(GetPlayerProfileResult, PlayerProfile)

struct WritePlayerEventRequest {
    std::string EventName;
    // Free-form JSON because each event has its own members, so a new event needs no new record
    // type.
    JsonDocument Body;  // an object of the event's own members
    bool operator==(const WritePlayerEventRequest&) const = default;
};
QB_JSON_RECORD(WritePlayerEventRequest, EventName, Body)

struct WriteEventResponse {
    std::string EventId;
    bool operator==(const WriteEventResponse&) const = default;
};
QB_JSON_RECORD(WriteEventResponse, EventId)

// Store receipts.
struct ValidateGooglePlayPurchaseRequest {
    std::string CurrencyCode;
    // A price of 4.99 is sent as 499.
    std::uint32_t PurchasePrice = 0;  // cents
    // The signature covers this exact text, so pass it on as the store returned it; parsing and
    // rewriting the JSON could change bytes and make validation fail.
    std::string ReceiptJson;
    std::string Signature;
    bool operator==(const ValidateGooglePlayPurchaseRequest&) const = default;
};
QB_JSON_RECORD(ValidateGooglePlayPurchaseRequest, CurrencyCode, PurchasePrice, ReceiptJson, Signature)
struct ValidateGooglePlayPurchaseResult : EmptyRecord {};

struct ValidateIOSReceiptRequest {
    std::string CurrencyCode;
    std::int32_t PurchasePrice = 0;  // cents
    // No separate signature field as on Google Play, because an iOS receipt carries its own.
    std::string ReceiptData;
    bool operator==(const ValidateIOSReceiptRequest&) const = default;
};
QB_JSON_RECORD(ValidateIOSReceiptRequest, CurrencyCode, PurchasePrice, ReceiptData)
struct ValidateIOSReceiptResult : EmptyRecord {};

// Calls the client library offers and the game never makes.
struct AndroidDevicePushNotificationRegistrationRequest {
    std::string DeviceToken;
    // Has three states: absent leaves the choice to the backend, while true and false state it.
    std::optional<bool> SendPushNotificationConfirmation;
    std::string ConfirmationMessage;
    bool operator==(const AndroidDevicePushNotificationRegistrationRequest&) const = default;
};
QB_JSON_RECORD(AndroidDevicePushNotificationRegistrationRequest, DeviceToken, SendPushNotificationConfirmation,
               ConfirmationMessage)
struct AndroidDevicePushNotificationRegistrationResult : EmptyRecord {};

struct RegisterForIOSPushNotificationRequest {
    std::string DeviceToken;
    std::string ConfirmationMessage;
    std::optional<bool> SendPushNotificationConfirmation;
    bool operator==(const RegisterForIOSPushNotificationRequest&) const = default;
};
QB_JSON_RECORD(RegisterForIOSPushNotificationRequest, DeviceToken, ConfirmationMessage,
               SendPushNotificationConfirmation)
struct RegisterForIOSPushNotificationResult : EmptyRecord {};

// Last step of a three-call purchase: StartPurchase returns an OrderId, PayForPurchase pays for
// that order, and ConfirmPurchase completes it and returns the granted items. The same OrderId has
// to be passed through all three.
struct ConfirmPurchaseRequest {
    std::string OrderId;
    bool operator==(const ConfirmPurchaseRequest&) const = default;
};
QB_JSON_RECORD(ConfirmPurchaseRequest, OrderId)

struct ConfirmPurchaseResult {
    std::vector<ItemInstance> Items;
    std::string OrderId;
    std::int64_t PurchaseDate = 0;  // Unix milliseconds
    bool operator==(const ConfirmPurchaseResult&) const = default;
};
QB_JSON_RECORD(ConfirmPurchaseResult, Items, OrderId, PurchaseDate)

struct PayForPurchaseRequest {
    std::string Currency;
    // The order that StartPurchaseResult returned.
    std::string OrderId;
    std::string ProviderName;
    std::string ProviderTransactionId;
    bool operator==(const PayForPurchaseRequest&) const = default;
};
QB_JSON_RECORD(PayForPurchaseRequest, Currency, OrderId, ProviderName, ProviderTransactionId)

struct PayForPurchaseResult {
    std::string OrderId;
    std::string Status;
    std::string PurchaseCurrency;
    std::uint32_t PurchasePrice = 0;
    std::uint32_t CreditApplied = 0;
    bool operator==(const PayForPurchaseResult&) const = default;
};
QB_JSON_RECORD(PayForPurchaseResult, OrderId, Status, PurchaseCurrency, PurchasePrice, CreditApplied)

struct StartGameRequest {
    std::string BuildVersion;
    std::string Region;
    std::string GameMode;
    std::string CustomCommandLineData;
    std::string CharacterId;
    std::string StatisticName;
    bool operator==(const StartGameRequest&) const = default;
};
QB_JSON_RECORD(StartGameRequest, BuildVersion, Region, GameMode, CustomCommandLineData, CharacterId, StatisticName)

struct StartGameResult {
    std::string LobbyID;
    std::string ServerHostname;
    // Optional, so a missing port is not mistaken for port 0.
    std::optional<std::int32_t> ServerPort;
    bool operator==(const StartGameResult&) const = default;
};
QB_JSON_RECORD(StartGameResult, LobbyID, ServerHostname, ServerPort)

struct ItemPurchaseRequest {
    std::string ItemId;
    // Starts at 0, so it has to be set for each line of the order.
    std::uint32_t Quantity = 0;
    std::string Annotation;
    bool operator==(const ItemPurchaseRequest&) const = default;
};
QB_JSON_RECORD(ItemPurchaseRequest, ItemId, Quantity, Annotation)

struct StartPurchaseRequest {
    // One order can hold several different items, each with its own quantity.
    std::vector<ItemPurchaseRequest> Items;
    std::string CatalogVersion;
    std::string StoreId;
    bool operator==(const StartPurchaseRequest&) const = default;
};
QB_JSON_RECORD(StartPurchaseRequest, Items, CatalogVersion, StoreId)

struct StartPurchaseResult {
    std::string OrderId;
    std::vector<ItemInstance> Contents;
    std::map<std::string, std::int32_t> VirtualCurrencyBalances;
    bool operator==(const StartPurchaseResult&) const = default;
};
QB_JSON_RECORD(StartPurchaseResult, OrderId, Contents, VirtualCurrencyBalances)

struct SubtractUserVirtualCurrencyRequest {
    // The amount to take away, given as a positive number: 30 from a balance of 100 leaves 70.
    std::int32_t Amount = 0;
    std::string VirtualCurrency;
    bool operator==(const SubtractUserVirtualCurrencyRequest&) const = default;
};
QB_JSON_RECORD(SubtractUserVirtualCurrencyRequest, Amount, VirtualCurrency)

struct ModifyUserVirtualCurrencyResult {
    std::string PlayFabId;
    std::string VirtualCurrency;
    // The change made by this call, while Balance is the total after it.
    std::int32_t BalanceChange = 0;
    std::int32_t Balance = 0;
    bool operator==(const ModifyUserVirtualCurrencyResult&) const = default;
};
QB_JSON_RECORD(ModifyUserVirtualCurrencyResult, PlayFabId, VirtualCurrency, BalanceChange, Balance)

struct UnlockContainerInstanceRequest {
    // This and KeyItemInstanceId name owned instances rather than catalogue items.
    std::string ContainerItemInstanceId;
    std::string CatalogVersion;
    std::string CharacterId;
    std::string KeyItemInstanceId;
    bool operator==(const UnlockContainerInstanceRequest&) const = default;
};
QB_JSON_RECORD(UnlockContainerInstanceRequest, ContainerItemInstanceId, CatalogVersion, CharacterId,
               KeyItemInstanceId)

struct UnlockContainerItemResult {
    std::string UnlockedItemInstanceId;
    std::vector<ItemInstance> GrantedItems;
    // Amounts granted from the container, not resulting balances, hence unsigned where the balance
    // maps are signed.
    std::map<std::string, std::uint32_t> VirtualCurrency;
    bool operator==(const UnlockContainerItemResult&) const = default;
};
QB_JSON_RECORD(UnlockContainerItemResult, UnlockedItemInstanceId, GrantedItems, VirtualCurrency)

}  // namespace kq::lib::backend
