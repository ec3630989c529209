/*
 * Turns the text of server function results into records, and the encoded texts inside them into
 * inventories, player data and A/B data. Each FromJson hands its text to ReadFunctionResult, which
 * parses the JSON, fills the listed fields and then calls the record's AfterRead if it has one.
 * AfterRead decodes the nested JSON texts; when it returns false the whole record is dropped and
 * only the reason reaches the caller. The decoded members are therefore filled only on records
 * that came through this path, not on ones built by hand.
 */
#include "backend/protocol/ServerFunctionResults.hpp"

#include "foundation/text/Format.hpp"

namespace kq::qb::playfab {
namespace lb = lib::backend;

FunctionResultRead<SimpleActionResult> SimpleActionResult::FromJson(std::string_view text) {
    return ReadFunctionResult<SimpleActionResult>(text);
}

FunctionResultRead<ConsumeLifesResult> ConsumeLifesResult::FromJson(std::string_view text) {
    return ReadFunctionResult<ConsumeLifesResult>(text);
}

// Unknown entries are dropped without an error, so the result can be shorter than the input: a
// known currency of 50, an unknown item and a known character of 3 give two rewards, with amounts
// 50 and 3. Positions in the two lists need not match.
GachaItemList OpenGachaChestResult::ParseGrantedItems(const std::vector<Item>& items) {
    GachaItemList parsed;
    parsed.reserve(items.size());
    for (const auto& item : items) {
        if (item.type == "currency") {
            if (const auto currency = engine::EnumNames<lb::Currency>::Parse(item.currencyName)) {
                parsed.push_back(std::make_shared<lb::GachaCurrencyItem>(*currency, item.amount));
            }
        } else if (item.type == "item") {
            // The character is tried before the consumable, so an id that named both would count
            // as a character. An id that parses as None still goes on to the consumable check.
            const auto character = engine::EnumNames<bubbleshooter::GrulkCharacter>::Parse(item.itemId);
            // None names no character, so it grants no stickers.
            if (character && *character != bubbleshooter::GrulkCharacter::None) {
                parsed.push_back(std::make_shared<lb::GachaGrulkItem>(*character, item.amount));
            } else if (const auto consumable = engine::EnumNames<lb::ConsumableItem>::Parse(item.itemId)) {
                parsed.push_back(std::make_shared<lb::GachaConsumableItem>(*consumable, item.amount));
            }
        }
    }
    return parsed;
}

const GachaItemList& OpenGachaChestResult::GrantedItems() const {
    // The method is const, so the cache is mutable. Changes made to grantedItems after the first
    // call are not seen, and copies of the record made after it share the same parsed list.
    if (!parsed_) parsed_ = std::make_shared<const GachaItemList>(ParseGrantedItems(grantedItems));
    return *parsed_;
}

FunctionResultRead<GetUserInventoryResult> OpenGachaChestResult::DecodeInventoryData(std::string_view json) {
    // Unlike AfterRead, this does not skip an empty text: it is not valid JSON and gives an error.
    return ReadFunctionResult<GetUserInventoryResult>(json);
}

bool OpenGachaChestResult::AfterRead(std::string& error) {
    return DecodeEncodedMember(inventoryEncoded, "inventoryEncoded", inventory_, error);
}

FunctionResultRead<OpenGachaChestResult> OpenGachaChestResult::FromJson(std::string_view text) {
    return ReadFunctionResult<OpenGachaChestResult>(text);
}

bool OpenRewardChestResult::AfterRead(std::string& message) {
    // ReadFunctionResult calls AfterRead on the outermost record only, so the nested record's hook
    // is called here; without this call its inventory would stay absent.
    if (openGachaChestResult.AfterRead(message)) return true;
    // The prefix gives the path to the fault, so the message starts with
    // "openGachaChestResult.inventoryEncoded: ".
    message = "openGachaChestResult." + message;
    return false;
}

FunctionResultRead<OpenRewardChestResult> OpenRewardChestResult::FromJson(std::string_view text) {
    return ReadFunctionResult<OpenRewardChestResult>(text);
}

bool InitializePlayerResult::AfterRead(std::string& error) {
    // The chain stops at the first text that cannot be decoded, so the error names that member
    // alone and the later ones are not tried. An empty text counts as success and leaves its
    // member absent.
    return DecodeEncodedMember(inventoryEncoded, "inventoryEncoded", inventory_, error) &&
           DecodeEncodedMember(userDataEncoded, "userDataEncoded", userData_, error) &&
           DecodeEncodedMember(userDataReadOnlyEncoded, "userDataReadOnlyEncoded", userReadOnlyData_, error);
}

FunctionResultRead<InitializePlayerResult> InitializePlayerResult::FromJson(std::string_view text) {
    return ReadFunctionResult<InitializePlayerResult>(text);
}

bool MigrateUserDataResult::AfterRead(std::string& error) {
    return DecodeEncodedMember(inventoryEncoded, "inventoryEncoded", inventory_, error) &&
           DecodeEncodedMember(userDataReadOnlyEncoded, "userDataReadOnlyEncoded", userReadOnlyData_, error);
}

FunctionResultRead<MigrateUserDataResult> MigrateUserDataResult::FromJson(std::string_view text) {
    return ReadFunctionResult<MigrateUserDataResult>(text);
}

bool LinkSwrveUserIdResult::AfterRead(std::string& error) {
    return DecodeEncodedMember(userABTestDataEncoded, "userABTestDataEncoded", abTestData_, error);
}

FunctionResultRead<LinkSwrveUserIdResult> LinkSwrveUserIdResult::FromJson(std::string_view text) {
    return ReadFunctionResult<LinkSwrveUserIdResult>(text);
}

bool ClaimGrulkResult::AfterRead(std::string& error) {
    return DecodeEncodedMember(inventoryEncoded, "inventoryEncoded", inventory_, error);
}

FunctionResultRead<ClaimGrulkResult> ClaimGrulkResult::FromJson(std::string_view text) {
    return ReadFunctionResult<ClaimGrulkResult>(text);
}

bool GetCollectionEventRewardResult::AfterRead(std::string& error) {
    return DecodeEncodedMember(inventoryEncoded, "inventoryEncoded", inventory_, error);
}

FunctionResultRead<GetCollectionEventRewardResult> GetCollectionEventRewardResult::FromJson(std::string_view text) {
    return ReadFunctionResult<GetCollectionEventRewardResult>(text);
}

FunctionResultRead<GroupDataResult> GroupDataResult::FromJson(std::string_view text) {
    return ReadFunctionResult<GroupDataResult>(text);
}

FunctionResultRead<SearchGroupsResult> SearchGroupsResult::FromJson(std::string_view text) {
    return ReadFunctionResult<SearchGroupsResult>(text);
}

FunctionResultRead<GetTeammatesOnlineResult> GetTeammatesOnlineResult::FromJson(std::string_view text) {
    return ReadFunctionResult<GetTeammatesOnlineResult>(text);
}

RequestLivesResult RequestLivesResult::RequestLivesResultError(std::string error) {
    // The request stays absent because a new record starts without one.
    RequestLivesResult result;
    result.actionResult = false;
    result.error = std::move(error);
    return result;
}

std::string RequestLivesResult::ToString() const {
    if (actionResult) {
        // A success without a request is possible, as the member is optional, and prints "null" in
        // its place.
        return lib::Format("Request ActionResult:{0} TeamRequest:{1}", actionResult,
                           teamRequest ? teamRequest->ToString() : std::string("null"));
    }
    return lib::Format("Request ActionResult:{0} Error:{1}", actionResult, error);
}

FunctionResultRead<RequestLivesResult> RequestLivesResult::FromJson(std::string_view text) {
    return ReadFunctionResult<RequestLivesResult>(text);
}

FunctionResultRead<CheatChangeCurrencyBalanceResult> CheatChangeCurrencyBalanceResult::FromJson(std::string_view text) {
    return ReadFunctionResult<CheatChangeCurrencyBalanceResult>(text);
}

bool CheatGiveItemsResult::AfterRead(std::string& error) {
    // Calls the reader directly because DecodeEncodedMember would accept an empty text. A record
    // that was read successfully therefore has an inventory.
    auto read = ReadFunctionResult<GetUserInventoryResult>(inventoryEncoded);
    if (!read) {
        error = "inventoryEncoded: " + read.Error;
        return false;
    }
    inventory_ = std::move(read.Record);
    return true;
}

FunctionResultRead<CheatGiveItemsResult> CheatGiveItemsResult::FromJson(std::string_view text) {
    return ReadFunctionResult<CheatGiveItemsResult>(text);
}

// This and the two functions below are free functions because their record types are declared with
// the foundation code, not here.
FunctionResultRead<GetLivesDataResult> ReadGetLivesDataResult(std::string_view text) {
    return ReadFunctionResult<GetLivesDataResult>(text);
}

FunctionResultRead<LevelCompletedResult> ReadLevelCompletedResult(std::string_view text) {
    return ReadFunctionResult<LevelCompletedResult>(text);
}

FunctionResultRead<LevelFailedResult> ReadLevelFailedResult(std::string_view text) {
    return ReadFunctionResult<LevelFailedResult>(text);
}

}  // namespace kq::qb::playfab
