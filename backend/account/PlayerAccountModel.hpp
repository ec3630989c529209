#pragma once
// The player's account record: whether its first login completed, the custom id the device logs
// in with while no provider is linked, and the linked identities (at most one per provider type).
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/serialization/JsonRecord.hpp"
#include "platform/engine/EnumNames.hpp"

namespace kq::qb::account {

enum class PlayerAccountProviderType : std::int32_t { Facebook = 0, SignInWithApple = 1 };
QB_ENUM_NAMES(PlayerAccountProviderType, Facebook, SignInWithApple)

// One linked identity: for Facebook the access token, for Sign in with Apple the Apple user id.
struct PlayerAccountProviderModel {
    PlayerAccountProviderType providerType = PlayerAccountProviderType::Facebook;
    std::string identifier;
    bool operator==(const PlayerAccountProviderModel&) const = default;
};
QB_JSON_RECORD(PlayerAccountProviderModel, providerType, identifier)

struct PlayerAccountModel {
    bool hasLoggedIn = false;
    std::string playfabCustomId;
    std::vector<PlayerAccountProviderModel> accountProviders;

    // A record of a new device account: a new random GUID, no providers, not logged in.
    static PlayerAccountModel Create();

    bool IsAccountLinked(PlayerAccountProviderType type) const;
    // The identifier of the first entry of that type, or "".
    std::string GetAccountIdentifier(PlayerAccountProviderType type) const;
    // Removes the first entry of that type, then appends the new one.
    void AddOrUpdateAccountIdentifier(PlayerAccountProviderType type, std::string identifier);
    // Removes the first entry of that type, if any.
    void RemoveAccountIdentifier(PlayerAccountProviderType type);

    // One line for logs: hasLoggedIn, the custom id's first 8 characters (whoever knows the whole
    // id can log in to the account) and the linked provider types; identifiers never appear.
    std::string ToString() const;

    bool operator==(const PlayerAccountModel&) const = default;
};
QB_JSON_RECORD(PlayerAccountModel, hasLoggedIn, playfabCustomId, accountProviders)

}  // namespace kq::qb::account
