#pragma once
// The backend's profile of a player, and which of its parts an answer shows. Times are Unix
// milliseconds.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/serialization/JsonRecord.hpp"

namespace kq::lib::backend {

struct LinkedPlatformAccountModel {
    std::string Platform;  // "Custom", "Facebook"
    std::string PlatformUserId;

    bool operator==(const LinkedPlatformAccountModel&) const = default;
};
QB_JSON_RECORD(LinkedPlatformAccountModel, Platform, PlatformUserId)

struct PlayerProfileModel {
    std::string PlayerId;
    std::string TitleId;
    std::string DisplayName;
    std::optional<std::int64_t> Created;
    std::optional<std::int64_t> LastLogin;
    std::optional<std::vector<LinkedPlatformAccountModel>> LinkedAccounts;

    bool operator==(const PlayerProfileModel&) const = default;
};
QB_JSON_RECORD(PlayerProfileModel, PlayerId, TitleId, DisplayName, Created, LastLogin, LinkedAccounts)

// The parts of a profile an answer carries; the player id and title id always come.
struct PlayerProfileViewConstraints {
    bool ShowDisplayName = false;
    bool ShowCreated = false;
    bool ShowLastLogin = false;
    bool ShowLinkedAccounts = false;

    bool operator==(const PlayerProfileViewConstraints&) const = default;
};
QB_JSON_RECORD(PlayerProfileViewConstraints, ShowDisplayName, ShowCreated, ShowLastLogin, ShowLinkedAccounts)

}  // namespace kq::lib::backend
