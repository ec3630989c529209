/*
 * Creates, edits and prints the account record, whose linked identities form a list searched by
 * provider type. Updates remove the old entry before appending, which keeps one entry per type if
 * the list had no duplicates.
 */
#include "backend/account/PlayerAccountModel.hpp"

#include <algorithm>

#include "platform/crypto/SecureRandom.hpp"

namespace kq::qb::account {

namespace {

auto FindFirst(std::vector<PlayerAccountProviderModel>& providers, PlayerAccountProviderType type) {
    return std::find_if(providers.begin(), providers.end(), [type](const auto& p) { return p.providerType == type; });
}

}  // namespace

PlayerAccountModel PlayerAccountModel::Create() {
    PlayerAccountModel model;
    model.playfabCustomId = crypto::SecureRandom::NewGuid();
    return model;
}

bool PlayerAccountModel::IsAccountLinked(PlayerAccountProviderType type) const {
    return std::any_of(accountProviders.begin(), accountProviders.end(),
                       [type](const auto& p) { return p.providerType == type; });
}

std::string PlayerAccountModel::GetAccountIdentifier(PlayerAccountProviderType type) const {
    for (const auto& provider : accountProviders) {
        if (provider.providerType == type) return provider.identifier;
    }
    // An empty result can also be a linked provider with an empty identifier; IsAccountLinked
    // tells them apart.
    return {};
}

void PlayerAccountModel::AddOrUpdateAccountIdentifier(PlayerAccountProviderType type, std::string identifier) {
    // An updated provider moves to the end: Facebook, SignInWithApple becomes SignInWithApple,
    // Facebook. Equality compares the list in order, so this can make two records differ.
    RemoveAccountIdentifier(type);
    accountProviders.push_back({type, std::move(identifier)});
}

void PlayerAccountModel::RemoveAccountIdentifier(PlayerAccountProviderType type) {
    const auto found = FindFirst(accountProviders, type);
    // Erasing end() is undefined, so an absent type has to be skipped.
    if (found != accountProviders.end()) accountProviders.erase(found);
}

std::string PlayerAccountModel::ToString() const {
    std::string text = "PlayerAccountModel hasLoggedIn: ";
    text += hasLoggedIn ? "true" : "false";
    text += ", playfabCustomId: " + playfabCustomId.substr(0, 8);
    // An id of 8 characters or fewer is printed whole, without dots.
    if (playfabCustomId.size() > 8) text += "...";
    text += ", accountProviders: [";
    for (size_t i = 0; i < accountProviders.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::string(engine::EnumNames<PlayerAccountProviderType>::Name(accountProviders[i].providerType));
    }
    return text + "]";
}

}  // namespace kq::qb::account
