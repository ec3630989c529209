#pragma once
// The stored form of the account record. Under the player preference "playerData": a fixed
// 20-character prefix and the Base64 of the record's JSON. A Facebook entry is written with an
// empty identifier: its access token is a credential and lives in the secure store. A record still
// carrying a token in its Facebook entry (an older form) is read as it is; the token moves to the
// secure store at the next save.
//
// A stored text that does not begin with the prefix or does not decode is kept under
// "playerData.damaged" (replacing an older one), an error is logged, and a new record takes its
// place, so the start-up always goes on with a record.
#include <string>

#include "backend/account/PlayerAccountModel.hpp"
#include "platform/securestore/SecureStore.hpp"

namespace kq::qb::account {

class PlayerAccountStorage {
public:
    // The prefix marking the stored text as the game's own.
    static std::string PlayerDataVarSalt();
    static constexpr const char* DamagedKey = "playerData.damaged";
    static constexpr const char* FacebookTokenKey = "playerAccount.facebookAccessToken";

    explicit PlayerAccountStorage(securestore::SecureStore& secureStore) : secureStore_(secureStore) {}

    // The stored record; a new one (saved at once) when none is stored or the stored one is damaged.
    PlayerAccountModel LoadOrCreate();
    // Writes the record (and the Facebook token to the secure store); false when the token could not
    // be stored, the preference then keeping the token as before rather than losing it.
    bool Save(const PlayerAccountModel& model);
    // Deletes the stored record and the stored token.
    void Delete();

    // The text stored for the record as written (the Facebook identifier emptied).
    static std::string Encode(const PlayerAccountModel& model);
    // The record of a stored text, or none (with the reason) when it is not one.
    static std::optional<PlayerAccountModel> Decode(const std::string& text, std::string& error);

private:
    securestore::SecureStore& secureStore_;
};

}  // namespace kq::qb::account
