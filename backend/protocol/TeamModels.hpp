#pragma once
// The team records carried by the team functions' results.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/protocol/FunctionResultReader.hpp"
#include "platform/engine/EnumNames.hpp"

namespace kq::qb::playfab {

// The outcome names a failed team creation answers with (its `error` text).
enum class TeamCreateResult : std::int32_t { Success = 0, AlreadyInTeam = 1, InsufficientCurrency = 2, Error = 3 };
QB_ENUM_NAMES(TeamCreateResult, Success, AlreadyInTeam, InsufficientCurrency, Error)

struct TeamPlayer {
    std::string playFabId;
    std::string playerName;
    int titleLevel = 0;
    int teamHelps = 0;
    bool operator==(const TeamPlayer&) const = default;
};
QB_JSON_RECORD(TeamPlayer, playFabId, playerName, titleLevel, teamHelps)

// An open life request. Without a donator array (a request made in code, or one whose JSON has no
// "donators") it counts as having no donator.
class TeamRequest {
public:
    std::string requestId;
    std::string playerId;
    int timeStamp = 0;  // Unix seconds
    std::optional<std::vector<std::string>> donators;

    const std::string& RequestId() const { return requestId; }
    const std::string& PlayerId() const { return playerId; }
    int TimeStamp() const { return timeStamp; }
    std::chrono::sys_seconds TimeStampUtc() const { return std::chrono::sys_seconds(std::chrono::seconds(timeStamp)); }
    const std::optional<std::vector<std::string>>& Donators() const { return donators; }
    bool IsDonateRequest() const { return Donations() > 0; }
    int Donations() const { return donators ? static_cast<int>(donators->size()) : 0; }

    // "RequestId:{0} PlayerId:{1} TimeStamp:{2} Donators:{3}", the number of donators or "null".
    std::string ToString() const;
    bool operator==(const TeamRequest&) const = default;
};
QB_JSON_RECORD(TeamRequest, requestId, playerId, timeStamp, donators)

struct TeamData {
    std::string groupId;
    std::string groupName;
    std::string groupDescription;
    std::string iconId;
    std::vector<TeamPlayer> members;
    std::vector<TeamRequest> requests;

    // Sums over the members: their title levels, their helps.
    int TotalTeamScore() const;
    int TotalTeamHelps() const;
    std::string ToString() const;
    static FunctionResultRead<TeamData> FromJson(std::string_view text);
    bool operator==(const TeamData&) const = default;
};
QB_JSON_RECORD(TeamData, groupId, groupName, groupDescription, iconId, members, requests)

}  // namespace kq::qb::playfab
