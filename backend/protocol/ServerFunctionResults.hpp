#pragma once
// The result records of the server functions, read from the text of FunctionResult. Each record's
// FromJson gives the record, or none with the reason (see FunctionResultReader.hpp). Members ending
// in "Encoded" hold the client records' JSON of an inventory or player-data answer (or of the A/B
// data) and are decoded when the record is read, each only when it is not empty.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/protocol/BackendConfigurations.hpp"
#include "backend/protocol/FunctionResultReader.hpp"
#include "backend/protocol/TeamModels.hpp"
#include "foundation/backend/GachaItem.hpp"
#include "foundation/backend/GetLivesDataResult.hpp"
#include "foundation/backend/GetUserInventoryResult.hpp"
#include "foundation/backend/LevelRequests.hpp"
#include "foundation/backend/StatisticValue.hpp"
#include "foundation/backend/UserABTestData.hpp"
#include "foundation/backend/UserDataRecord.hpp"

namespace kq::qb::playfab {

using lib::backend::GetLivesDataResult;
using lib::backend::GetUserDataResult;
using lib::backend::GetUserInventoryResult;
using lib::backend::StatisticValue;

using GachaItemList = std::vector<std::shared_ptr<const lib::backend::GachaItem>>;

struct SimpleActionResult {
    bool actionResult = false;
    std::string error;
    bool ActionResult() const { return actionResult; }
    const std::string& Error() const { return error; }
    static FunctionResultRead<SimpleActionResult> FromJson(std::string_view text);
};
QB_JSON_RECORD(SimpleActionResult, actionResult, error)

struct ConsumeLifesResult {
    bool actionResult = false;
    GetLivesDataResult livesData;
    bool ActionResult() const { return actionResult; }
    const GetLivesDataResult& LivesData() const { return livesData; }
    static FunctionResultRead<ConsumeLifesResult> FromJson(std::string_view text);
};
QB_JSON_RECORD(ConsumeLifesResult, actionResult, livesData)

struct OpenGachaChestResultItem {
    std::string type;  // "currency" or "item"
    std::string itemId;
    std::string currencyName;
    int amount = 0;
};
QB_JSON_RECORD(OpenGachaChestResultItem, type, itemId, currencyName, amount)

class OpenGachaChestResult {
public:
    using Item = OpenGachaChestResultItem;

    std::vector<Item> grantedItems;
    GetLivesDataResult livesData;
    std::string inventoryEncoded;

    // The rewards, parsed from grantedItems on the first read; the same list on every later read.
    const GachaItemList& GrantedItems() const;
    const GetLivesDataResult& LivesData() const { return livesData; }
    // The decoded inventory; none when inventoryEncoded is empty or missing.
    const std::optional<GetUserInventoryResult>& Inventory() const { return inventory_; }

    // The rewards of the granted items, in order: "currency" items naming a currency code exactly,
    // "item" items naming a character or else a consumable item exactly; the others are skipped.
    static GachaItemList ParseGrantedItems(const std::vector<Item>& items);
    static FunctionResultRead<GetUserInventoryResult> DecodeInventoryData(std::string_view json);
    static FunctionResultRead<OpenGachaChestResult> FromJson(std::string_view text);
    bool AfterRead(std::string& error);

private:
    mutable std::shared_ptr<const GachaItemList> parsed_;
    std::optional<GetUserInventoryResult> inventory_;
};
QB_JSON_RECORD(OpenGachaChestResult, grantedItems, livesData, inventoryEncoded)

struct OpenRewardChestResult {
    bool chestOpened = false;
    std::string error;
    OpenGachaChestResult openGachaChestResult;
    bool ChestOpened() const { return chestOpened; }
    const std::string& Error() const { return error; }
    const OpenGachaChestResult& GetOpenGachaChestResult() const { return openGachaChestResult; }
    static FunctionResultRead<OpenRewardChestResult> FromJson(std::string_view text);
    bool AfterRead(std::string& error);
};
QB_JSON_RECORD(OpenRewardChestResult, chestOpened, error, openGachaChestResult)

class InitializePlayerResult {
public:
    std::string inventoryEncoded;
    std::string userDataEncoded;
    std::string userDataReadOnlyEncoded;
    bool dataProcessed = false;
    bool clientNeedToBeUpgraded = false;
    bool migrationNeeded = false;
    InitializationDataConfiguration initializationData;

    const std::optional<GetUserDataResult>& UserData() const { return userData_; }
    const std::optional<GetUserDataResult>& UserReadOnlyData() const { return userReadOnlyData_; }
    const std::optional<GetUserInventoryResult>& Inventory() const { return inventory_; }
    bool DataProcessed() const { return dataProcessed; }
    bool ClientNeedToBeUpgraded() const { return clientNeedToBeUpgraded; }
    bool MigrationNeeded() const { return migrationNeeded; }
    const InitializationDataConfiguration& InitializationData() const { return initializationData; }
    static FunctionResultRead<InitializePlayerResult> FromJson(std::string_view text);
    bool AfterRead(std::string& error);

private:
    std::optional<GetUserInventoryResult> inventory_;
    std::optional<GetUserDataResult> userData_;
    std::optional<GetUserDataResult> userReadOnlyData_;
};
QB_JSON_RECORD(InitializePlayerResult, inventoryEncoded, userDataEncoded, userDataReadOnlyEncoded, dataProcessed,
               clientNeedToBeUpgraded, migrationNeeded, initializationData)

class MigrateUserDataResult {
public:
    bool migrationComplete = false;
    std::string inventoryEncoded;
    std::string userDataReadOnlyEncoded;
    std::vector<StatisticValue> playerStatistics;

    bool MigrationComplete() const { return migrationComplete; }
    const std::optional<GetUserInventoryResult>& Inventory() const { return inventory_; }
    const std::optional<GetUserDataResult>& UserReadOnlyData() const { return userReadOnlyData_; }
    const std::vector<StatisticValue>& PlayerStatistics() const { return playerStatistics; }
    static FunctionResultRead<MigrateUserDataResult> FromJson(std::string_view text);
    bool AfterRead(std::string& error);

private:
    std::optional<GetUserInventoryResult> inventory_;
    std::optional<GetUserDataResult> userReadOnlyData_;
};
QB_JSON_RECORD(MigrateUserDataResult, migrationComplete, inventoryEncoded, userDataReadOnlyEncoded, playerStatistics)

class LinkSwrveUserIdResult {
public:
    std::string userABTestDataEncoded;
    // The decoded A/B data (its classes not yet resolved); none when the text is empty.
    const std::optional<lib::backend::UserABTestData>& UserABTestData() const { return abTestData_; }
    static FunctionResultRead<LinkSwrveUserIdResult> FromJson(std::string_view text);
    bool AfterRead(std::string& error);

private:
    std::optional<lib::backend::UserABTestData> abTestData_;
};
QB_JSON_RECORD(LinkSwrveUserIdResult, userABTestDataEncoded)

class ClaimGrulkResult {
public:
    bool actionResult = false;
    std::string inventoryEncoded;
    bool ActionResult() const { return actionResult; }
    const std::optional<GetUserInventoryResult>& Inventory() const { return inventory_; }
    static FunctionResultRead<ClaimGrulkResult> FromJson(std::string_view text);
    bool AfterRead(std::string& error);

private:
    std::optional<GetUserInventoryResult> inventory_;
};
QB_JSON_RECORD(ClaimGrulkResult, actionResult, inventoryEncoded)

class GetCollectionEventRewardResult {
public:
    bool actionResult = false;
    int eventRewardsClaimed = 0;  // bit i set: reward i claimed
    std::string inventoryEncoded;
    bool ActionResult() const { return actionResult; }
    int EventRewardsClaimed() const { return eventRewardsClaimed; }
    const std::optional<GetUserInventoryResult>& Inventory() const { return inventory_; }
    static FunctionResultRead<GetCollectionEventRewardResult> FromJson(std::string_view text);
    bool AfterRead(std::string& error);

private:
    std::optional<GetUserInventoryResult> inventory_;
};
QB_JSON_RECORD(GetCollectionEventRewardResult, actionResult, eventRewardsClaimed, inventoryEncoded)

struct GroupDataResult {
    bool actionResult = false;
    std::string error;
    TeamData groupData;
    bool ActionResult() const { return actionResult; }
    const std::string& Error() const { return error; }
    static FunctionResultRead<GroupDataResult> FromJson(std::string_view text);
};
QB_JSON_RECORD(GroupDataResult, actionResult, error, groupData)

struct SearchGroupsResult {
    std::vector<TeamData> searchResults;
    int foundTotal = 0;
    static FunctionResultRead<SearchGroupsResult> FromJson(std::string_view text);
};
QB_JSON_RECORD(SearchGroupsResult, searchResults, foundTotal)

struct GetTeammatesOnlineResult {
    bool actionResult = false;
    int onlineCount = 0;
    bool ActionResult() const { return actionResult; }
    int OnlineCount() const { return onlineCount; }
    static FunctionResultRead<GetTeammatesOnlineResult> FromJson(std::string_view text);
};
QB_JSON_RECORD(GetTeammatesOnlineResult, actionResult, onlineCount)

struct RequestLivesResult {
    bool actionResult = false;
    std::string error;
    std::optional<TeamRequest> teamRequest;
    bool ActionResult() const { return actionResult; }
    const std::string& Error() const { return error; }
    const std::optional<TeamRequest>& GetTeamRequest() const { return teamRequest; }

    // A failure found on the client: actionResult false, the error, no request.
    static RequestLivesResult RequestLivesResultError(std::string error);
    // "Request ActionResult:{0} TeamRequest:{1}" on success, "Request ActionResult:{0} Error:{1}" else.
    std::string ToString() const;
    static FunctionResultRead<RequestLivesResult> FromJson(std::string_view text);
};
QB_JSON_RECORD(RequestLivesResult, actionResult, error, teamRequest)

// Results of the cheat functions, which the game never calls.
struct CheatChangeCurrencyBalanceResult {
    int balance = 0;
    int balanceChange = 0;
    static FunctionResultRead<CheatChangeCurrencyBalanceResult> FromJson(std::string_view text);
};
QB_JSON_RECORD(CheatChangeCurrencyBalanceResult, balance, balanceChange)

// Decodes inventoryEncoded whatever it holds: an empty text is an error here.
class CheatGiveItemsResult {
public:
    std::string inventoryEncoded;
    const std::optional<GetUserInventoryResult>& Inventory() const { return inventory_; }
    static FunctionResultRead<CheatGiveItemsResult> FromJson(std::string_view text);
    bool AfterRead(std::string& error);

private:
    std::optional<GetUserInventoryResult> inventory_;
};
QB_JSON_RECORD(CheatGiveItemsResult, inventoryEncoded)

// The results the level code reads, through the same reader.
FunctionResultRead<GetLivesDataResult> ReadGetLivesDataResult(std::string_view text);
FunctionResultRead<LevelCompletedResult> ReadLevelCompletedResult(std::string_view text);
FunctionResultRead<LevelFailedResult> ReadLevelFailedResult(std::string_view text);

}  // namespace kq::qb::playfab
