/*
 * Backs the team records with text output, reading of a function result and two totals over the
 * members. Both totals go through one summing helper that takes the field to add, so they share
 * the same overflow behaviour.
 */
#include "backend/protocol/TeamModels.hpp"

#include <algorithm>
#include <cstdint>

#include "foundation/text/Format.hpp"

namespace kq::qb::playfab {

// An absent donator list prints as "null" and an empty one as 0, a difference that Donations()
// does not show.
std::string TeamRequest::ToString() const {
    return lib::Format("RequestId:{0} PlayerId:{1} TimeStamp:{2} Donators:{3}", requestId, playerId, timeStamp,
                       donators ? std::to_string(donators->size()) : std::string("null"));
}

namespace {

// Sums in 64 bits and saturates, so that no answer can overflow the total.
template <class Member>
int SaturatingSum(const std::vector<TeamPlayer>& members, Member member) {
    std::int64_t total = 0;
    for (const auto& player : members) total += player.*member;
    // Two members at 2147483647 add up to 4294967294, which is returned as 2147483647; no members
    // give 0.
    return static_cast<int>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
}

}  // namespace

int TeamData::TotalTeamScore() const { return SaturatingSum(members, &TeamPlayer::titleLevel); }

int TeamData::TotalTeamHelps() const { return SaturatingSum(members, &TeamPlayer::teamHelps); }

std::string TeamData::ToString() const {
    // Members are embedded as JSON text; the requests are left out of this string.
    const std::string memberList = lib::serialization::JsonRecord::ToJson(members);
    return lib::Format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}, {8}: {9}", "groupId", groupId, "groupName", groupName,
                       "groupDescription", groupDescription, "iconId", iconId, "members", memberList);
}

FunctionResultRead<TeamData> TeamData::FromJson(std::string_view text) { return ReadFunctionResult<TeamData>(text); }

}  // namespace kq::qb::playfab
