/*
 * Declares the plain data that a caller fills in and that the JSON layer turns into a server
 * function's argument. Each struct is followed by a QB_JSON_RECORD line that lists its fields, and
 * that pairing is what ties the C++ names to the wire names. The records check nothing themselves:
 * fields start at zero, blank or absent, apart from the client version, so the sender has to set
 * whatever the function needs, including the operation id where there is one. Equality compares
 * the contents field by field.
 */
#pragma once
// The argument records of the server functions. Each travels as one JSON object whose members are
// the field names, case-sensitive; the level-result requests live beside the level code that sends
// them (foundation/backend/LevelRequests.hpp). Functions without a record are called with no
// argument at all.
#include <optional>
#include <string>
#include <vector>

#include "foundation/backend/LevelRequests.hpp"

namespace kq::qb::playfab {

struct ConsumeLivesRequest {
    int amount = 0;
    std::string operationUid;
    bool operator==(const ConsumeLivesRequest&) const = default;
};
// The field names listed here are also the JSON keys, so renaming a field changes what the server
// receives, and a new field has to be added to this list as well as to the struct.
QB_JSON_RECORD(ConsumeLivesRequest, amount, operationUid)

struct AdVideoWatchedAddLivesRequest {
    std::string adPlacement;
    std::string operationUid;
    bool operator==(const AdVideoWatchedAddLivesRequest&) const = default;
};
QB_JSON_RECORD(AdVideoWatchedAddLivesRequest, adPlacement, operationUid)

// Every request the reward-chest service opens a chest with.
class IOpenRewardChestRequest {
public:
    // Virtual so that a concrete request can be destroyed through a pointer to this base.
    virtual ~IOpenRewardChestRequest() = default;
};

// The virtual destructor inherited from the base means this is not an aggregate: create it blank
// and then assign the fields, as a braced list of values will not compile.
struct OpenRewardChestRequest final : IOpenRewardChestRequest {
    std::string operationUid;
    // Written out by hand because a defaulted comparison would also compare the base, which has no
    // operator==, and would therefore be deleted.
    bool operator==(const OpenRewardChestRequest& other) const { return operationUid == other.operationUid; }
};
QB_JSON_RECORD(OpenRewardChestRequest, operationUid)

struct OpenGrulkSetRewardChestRequest final : IOpenRewardChestRequest {
    std::string operationUid;
    std::string grulkSetId;
    int grulkSetLevel = 0;
    // Compares by hand for the same reason as OpenRewardChestRequest, so a field added here must
    // be added to this comparison too, or two differing requests would count as equal.
    bool operator==(const OpenGrulkSetRewardChestRequest& other) const {
        return operationUid == other.operationUid && grulkSetId == other.grulkSetId &&
               grulkSetLevel == other.grulkSetLevel;
    }
};
QB_JSON_RECORD(OpenGrulkSetRewardChestRequest, operationUid, grulkSetId, grulkSetLevel)

struct OpenGachaChestRequest {
    std::string chestName;
    std::string catalog;
    bool operator==(const OpenGachaChestRequest&) const = default;
};
QB_JSON_RECORD(OpenGachaChestRequest, chestName, catalog)

// The client version the game reports to the server.
inline constexpr int kClientVersion = 1700000;

struct InitializePlayerRequest {
    // Filled in by default, so a blank request already carries the current version and only the
    // catalogue version is left to set.
    int clientVersion = kClientVersion;
    std::string catalogVersion;
    bool operator==(const InitializePlayerRequest&) const = default;
};
QB_JSON_RECORD(InitializePlayerRequest, clientVersion, catalogVersion)

struct MigrateUserDataRequest {
    int clientVersion = kClientVersion;
    bool operator==(const MigrateUserDataRequest&) const = default;
};
QB_JSON_RECORD(MigrateUserDataRequest, clientVersion)

struct SetAgeGroupRequest {
    std::string ageGroup;
    bool operator==(const SetAgeGroupRequest&) const = default;
};
QB_JSON_RECORD(SetAgeGroupRequest, ageGroup)

struct SetPlayerNameRequest {
    std::string playerName;
    bool operator==(const SetPlayerNameRequest&) const = default;
};
QB_JSON_RECORD(SetPlayerNameRequest, playerName)

struct LinkSwrveUserIdRequest {
    std::string swrveUserId;
    std::string clientVersionString;
    bool operator==(const LinkSwrveUserIdRequest&) const = default;
};
QB_JSON_RECORD(LinkSwrveUserIdRequest, swrveUserId, clientVersionString)

// The one server-function record whose members start with a capital letter.
struct ClaimGrulkRequest {
    // The capital letters are part of the wire format; changing them to match the other records
    // would change the JSON keys.
    std::string OperationUid;
    std::string Grulk;
    bool operator==(const ClaimGrulkRequest&) const = default;
};
QB_JSON_RECORD(ClaimGrulkRequest, OperationUid, Grulk)

struct GetCollectionEventRewardRequest {
    std::string eventId;
    // Zero-based, in line with the claimed-rewards bits of the result, where bit 0 stands for
    // reward 0. The default therefore names a real reward and does not mean "none".
    int rewardIndex = 0;
    std::string catalogVersion;
    std::string operationUid;
    bool operator==(const GetCollectionEventRewardRequest&) const = default;
};
QB_JSON_RECORD(GetCollectionEventRewardRequest, eventId, rewardIndex, catalogVersion, operationUid)

struct CreateGroup {
    std::string operationUid;
    std::string groupName;
    std::string groupDescription;
    std::string iconId;
    bool operator==(const CreateGroup&) const = default;
};
QB_JSON_RECORD(CreateGroup, operationUid, groupName, groupDescription, iconId)

struct JoinGroup {
    std::string operationUid;
    std::string groupId;
    bool operator==(const JoinGroup&) const = default;
};
QB_JSON_RECORD(JoinGroup, operationUid, groupId)

struct LeaveGroup {
    std::string operationUid;
    std::string groupId;
    std::optional<std::string> playerId;  // null when the player leaves; the removed member otherwise
    bool operator==(const LeaveGroup&) const = default;
};
QB_JSON_RECORD(LeaveGroup, operationUid, groupId, playerId)

class TeamDataRequest {
public:
    std::string groupId;
    bool operator==(const TeamDataRequest&) const = default;
};
QB_JSON_RECORD(TeamDataRequest, groupId)

struct SearchGroupsRequest {
    // Absent and empty are different values here: an unset name is not equal to an empty one. The
    // text filters can be left out this way, whereas the numbers below have no absent state and
    // simply stay 0.
    std::optional<std::string> name;
    std::optional<std::string> country;
    int minMembersCount = 0;
    int maxMembersCount = 0;
    int minMembersTotalLevel = 0;
    int maxMembersTotalLevel = 0;
    int pageSize = 0;
    int page = 0;
    std::optional<std::string> priorityCountry;
    std::optional<std::string> order;
    bool operator==(const SearchGroupsRequest&) const = default;
};
QB_JSON_RECORD(SearchGroupsRequest, name, country, minMembersCount, maxMembersCount, minMembersTotalLevel,
               maxMembersTotalLevel, pageSize, page, priorityCountry, order)

struct RequestLivesRequest {
    std::string operationUid;
    bool operator==(const RequestLivesRequest&) const = default;
};
QB_JSON_RECORD(RequestLivesRequest, operationUid)

struct DonateLifeRequest {
    std::string operationUid;
    std::string requestId;
    bool operator==(const DonateLifeRequest&) const = default;
};
QB_JSON_RECORD(DonateLifeRequest, operationUid, requestId)

// Records of the cheat functions, which the game never sends and the server does not serve.
struct CheatAddLivesRequest {
    int amount = 0;
    bool operator==(const CheatAddLivesRequest&) const = default;
};
QB_JSON_RECORD(CheatAddLivesRequest, amount)

struct CheatChangeCurrencyBalanceRequest {
    std::string currency;
    int amount = 0;
    bool operator==(const CheatChangeCurrencyBalanceRequest&) const = default;
};
QB_JSON_RECORD(CheatChangeCurrencyBalanceRequest, currency, amount)

struct CheatGiveItemsRequestItem {
    std::string item;
    int quantity = 0;
    bool operator==(const CheatGiveItemsRequestItem&) const = default;
};
QB_JSON_RECORD(CheatGiveItemsRequestItem, item, quantity)

struct CheatGiveItemsRequest {
    using Item = CheatGiveItemsRequestItem;
    std::string catalog;
    std::string annotation;
    // An absent list and an empty one are different values, also for operator==.
    std::optional<std::vector<Item>> items;  // made on the first AddItem

    void AddItem(std::string item, int quantity) {
        // The list must exist before the push below, as dereferencing an empty optional is
        // undefined. Later calls find it present and keep what it holds.
        if (!items) items.emplace();
        // Entries are appended in call order and not merged: adding the same item with 2 and then
        // 3 gives two entries, not one of 5.
        items->push_back(Item{std::move(item), quantity});
    }
    bool operator==(const CheatGiveItemsRequest&) const = default;
};
QB_JSON_RECORD(CheatGiveItemsRequest, catalog, annotation, items)

struct CheatChangeCurrentLevelRequest {
    int level = 0;
    bool operator==(const CheatChangeCurrentLevelRequest&) const = default;
};
QB_JSON_RECORD(CheatChangeCurrentLevelRequest, level)

}  // namespace kq::qb::playfab
