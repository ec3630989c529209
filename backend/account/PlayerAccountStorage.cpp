/*
 * Turns the account record into one preference text and back, with the Facebook token split off
 * into the secure store. Save stores the token first and then writes what Encode returns;
 * LoadOrCreate runs Decode and puts the token back into the entry. Callers therefore see a
 * complete record and need not know that it is kept in two places.
 */
#include "backend/account/PlayerAccountStorage.hpp"

#include "foundation/environment/BuildSettings.hpp"
#include "foundation/files/CryptoHelper.hpp"
#include "foundation/prefs/QBPlayerPrefsKeys.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace kq::qb::account {

namespace {

constexpr auto Facebook = PlayerAccountProviderType::Facebook;

}  // namespace

std::string PlayerAccountStorage::PlayerDataVarSalt() { return lib::BuildSettings::PlayerDataPrefix(); }

std::string PlayerAccountStorage::Encode(const PlayerAccountModel& model) {
    // Works on a copy so that the caller's record keeps its token. The entry itself stays, with
    // only its identifier emptied, and other providers keep theirs.
    PlayerAccountModel written = model;
    for (auto& provider : written.accountProviders) {
        if (provider.providerType == Facebook) provider.identifier.clear();
    }
    return lib::CryptoHelper::Base64EncodeAndSaltText(lib::serialization::JsonRecord::ToJson(written),
                                                     PlayerDataVarSalt());
}

std::optional<PlayerAccountModel> PlayerAccountStorage::Decode(const std::string& text, std::string& error) {
    const auto json = lib::CryptoHelper::Base64DecodeAndUnsaltText(text, PlayerDataVarSalt());
    if (!json) {
        error = "the text does not begin with the prefix or is not Base64";
        return std::nullopt;
    }
    // With exceptions switched off, malformed text gives a discarded value, which the next check
    // turns into an error.
    const auto parsed = lib::serialization::Json::parse(*json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        error = "the decoded text is not a JSON object";
        return std::nullopt;
    }
    auto model = lib::serialization::JsonRecord::FromJsonValue<PlayerAccountModel>(parsed);
    if (!model) {
        error = "the JSON is not an account record";
        return std::nullopt;
    }
    // The custom id is the login used when no provider is linked, so a record without one is
    // refused.
    if (model->playfabCustomId.empty()) {
        error = "the record has no custom id";
        return std::nullopt;
    }
    return model;
}

PlayerAccountModel PlayerAccountStorage::LoadOrCreate() {
    const std::string key = QBPlayerPrefsKeys::PLAYER_DATA;
    const std::string stored = prefs::PlayerPrefs::GetString(key);
    if (!stored.empty()) {
        std::string error;
        if (auto model = Decode(stored, error)) {
            // The Facebook entry's token comes from the secure store unless the record still has one.
            for (auto& provider : model->accountProviders) {
                if (provider.providerType == Facebook && provider.identifier.empty()) {
                    provider.identifier = secureStore_.Get(FacebookTokenKey).value_or("");
                }
            }
            engine::Log::Info("Loaded " + model->ToString());
            return *model;
        }
        // The copy has to be made before Save below overwrites the unreadable text.
        prefs::PlayerPrefs::SetString(DamagedKey, stored);
        engine::Log::Error("The stored player account cannot be read (" + error + "); it was kept under \"" +
                           DamagedKey + "\" and a new account record is made.");
    }
    auto model = PlayerAccountModel::Create();
    // Saved at once, so the same custom id is found again even if the game closes before the
    // login.
    Save(model);
    engine::Log::Info("Created " + model.ToString());
    return model;
}

bool PlayerAccountStorage::Save(const PlayerAccountModel& model) {
    const std::string token = model.GetAccountIdentifier(Facebook);
    bool tokenStored = true;
    // A linked entry with an empty token leaves the secure store untouched; only a record without
    // a Facebook entry removes the stored token.
    if (model.IsAccountLinked(Facebook) && !token.empty()) {
        tokenStored = secureStore_.Set(FacebookTokenKey, token);
    } else if (!model.IsAccountLinked(Facebook)) {
        secureStore_.Remove(FacebookTokenKey);
    }
    if (tokenStored) {
        prefs::PlayerPrefs::SetString(QBPlayerPrefsKeys::PLAYER_DATA, Encode(model));
    } else {
        // Without the secure store the token stays in the record rather than being lost.
        engine::Log::Error("The Facebook access token could not be moved to the secure store; it stays in the record.");
        // Encode would empty the token, so the record is written whole. The next load finds the
        // identifier filled and keeps it, and the next Save tries the secure store again.
        prefs::PlayerPrefs::SetString(QBPlayerPrefsKeys::PLAYER_DATA,
                                      lib::CryptoHelper::Base64EncodeAndSaltText(
                                          lib::serialization::JsonRecord::ToJson(model), PlayerDataVarSalt()));
    }
    prefs::PlayerPrefs::Save();
    return tokenStored;
}

void PlayerAccountStorage::Delete() {
    // The copy under DamagedKey is not deleted.
    prefs::PlayerPrefs::DeleteKey(QBPlayerPrefsKeys::PLAYER_DATA);
    secureStore_.Remove(FacebookTokenKey);
    prefs::PlayerPrefs::Save();
}

}  // namespace kq::qb::account
