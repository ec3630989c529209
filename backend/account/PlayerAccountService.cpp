/*
 * Logs the player in at start-up and keeps the resulting identity for the rest of the game.
 * StartLoading loads the record, LoginPlayer picks one login route, and the answer ends in
 * LoginSucceeded or LoginFailed, with an extra server step in between until hasLoggedIn is stored.
 * The linking and unlinking methods change account_ only after the backend agreed, and save it at
 * once, so the next start takes the matching route. Answers arrive in callbacks that check a
 * lifetime token first.
 */
#include "backend/account/PlayerAccountService.hpp"

#include "backend/account/PlayerNameUpdatedSignal.hpp"
#include "backend/gateway/InAppPurchaseValidatedSignal.hpp"
#include "backend/protocol/ServerFunctionRequests.hpp"
#include "backend/protocol/ServerFunctionResults.hpp"
#include "foundation/backend/PlayerProfileReceivedSignal.hpp"
#include "foundation/prefs/PlayerPrefsKeys.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace kq::qb::account {

namespace lb = lib::backend;
using backendclient::BackendError;
using backendclient::BackendErrorCode;
using playfab::LinkAccountResultType;

namespace {

constexpr auto Facebook = PlayerAccountProviderType::Facebook;
constexpr auto Apple = PlayerAccountProviderType::SignInWithApple;

template <class Request>
lb::CloudScriptParameter ParameterOf(const Request& request) {
    return {"KQ.QB.PlayFab." + lib::serialization::JsonRecord::TypeName<Request>(),
            lib::serialization::JsonRecord::ToJson(request)};
}

// A server function of the account: PlayStream event, no revision override, not stored, queued.
template <class Request>
void CallAccountFunction(playfab::PlayFabService& playFab, lb::CloudScriptAction action, const Request& request,
                         lb::IPlayFabService::Callback callback) {
    playFab.ExecuteCloudScript(action, ParameterOf(request), true, std::nullopt, std::nullopt, std::move(callback), false,
                               lb::ActionExecutionType::Queued);
}

}  // namespace

PlayerAccountService::PlayerAccountService(playfab::PlayFabService& playFab, IFacebookService& facebook,
                                           ISignInWithAppleService& apple, di::SignalBus& signalBus,
                                           lb::IPlayerDataService& playerData,
                                           lib::legal::ILegalNoticeService& legalNotice,
                                           securestore::SecureStore& secureStore)
    : playFab_(playFab),
      facebook_(facebook),
      apple_(apple),
      signalBus_(signalBus),
      playerData_(playerData),
      legalNotice_(legalNotice),
      storage_(secureStore) {
    // Both subscriptions point at this object, so a signal added here also needs its line in the
    // destructor.
    signalBus_.Subscribe<playfab::InAppPurchaseValidatedSignal>(this, &PlayerAccountService::OnPurchaseValidated);
    signalBus_.Subscribe<lb::PlayerProfileReceivedSignal>(this, &PlayerAccountService::OnProfileReceived);
}

PlayerAccountService::~PlayerAccountService() {
    // The lifetime ends first, so a late answer finds its token dead and returns before it touches
    // a destroyed member.
    lifetime_.End();
    signalBus_.TryUnsubscribe<playfab::InAppPurchaseValidatedSignal>(this, &PlayerAccountService::OnPurchaseValidated);
    signalBus_.TryUnsubscribe<lb::PlayerProfileReceivedSignal>(this, &PlayerAccountService::OnProfileReceived);
}

void PlayerAccountService::StartLoading(lib::startup::OnSuccess onSuccess, lib::startup::OnFailure onFailure) {
    playerProfile_.reset();
    account_ = storage_.LoadOrCreate();
    LoginPlayer(std::move(onSuccess), std::move(onFailure));
}

void PlayerAccountService::Save() { storage_.Save(account_); }

void PlayerAccountService::LoginPlayer(lib::startup::OnSuccess onSuccess, lib::startup::OnFailure onFailure) {
    loginSuccess_ = std::move(onSuccess);
    loginFailure_ = std::move(onFailure);
    // Once a first login has been completed the flag is false, so an id the backend does not know
    // fails the login and does not start a second account.
    const bool createAccount = !account_.hasLoggedIn;
    const auto alive = lifetime_.Token();
    auto loggedIn = [this, alive](const std::string& playFabId) {
        if (alive.Alive()) OnBackendLoggedIn(playFabId);
    };
    auto failed = [this, alive](const BackendError&) {
        if (alive.Alive()) LoginFailed();
    };

    // With both providers linked only the Facebook login is sent.
    if (account_.IsAccountLinked(Facebook)) {
        playFab_.LoginWithFacebook(
            loggedIn,
            [this, alive](const BackendError& error) {
                if (!alive.Alive()) return;
                // Only a rejected token gives up the link. Other errors keep the entry, so the
                // next start tries the same token again.
                if (error.Error != BackendErrorCode::InvalidFacebookToken) return LoginFailed();
                engine::Log::Info(
                    "Facebook auth returned InvalidFacebookToken, removing link to FB account on local user.");
                account_.RemoveAccountIdentifier(Facebook);
                Save();
                // The entry is gone before the retry, so the second call goes on to Apple or the
                // device id and cannot loop here. The callbacks move out into the parameters, and
                // LoginPlayer stores them back.
                LoginPlayer(std::move(loginSuccess_), std::move(loginFailure_));
            },
            account_.GetAccountIdentifier(Facebook), createAccount);
    } else if (account_.IsAccountLinked(Apple)) {
        // The user id "001.ab" is sent as "apple_001.ab". LinkAppleAccount links the same text, so
        // both have to use the one helper.
        playFab_.LoginWithCustomId(loggedIn, failed, createAccount,
                                   GetCustomIdForSignInWithAppleUserId(account_.GetAccountIdentifier(Apple)));
    } else {
        playFab_.LoginWithCustomId(loggedIn, failed, createAccount, account_.playfabCustomId);
    }
}

void PlayerAccountService::LoginFailed() {
    // Both members are emptied before the call, so a handler that starts a new login at once does
    // not have its callbacks wiped. Whatever the cause, it gets the same LOGIN_FAILURE text.
    auto failure = std::move(loginFailure_);
    loginSuccess_ = nullptr;
    loginFailure_ = nullptr;
    if (failure) failure(LOGIN_FAILURE);
}

void PlayerAccountService::OnBackendLoggedIn(const std::string& playFabId) {
    if (account_.hasLoggedIn) return LoginSucceeded(playFabId);
    FirstLoginDuties(playFabId);
}

// hasLoggedIn is set only after the server confirms, so a failure here fails the whole login, and
// the next one repeats the data update and the call.
void PlayerAccountService::FirstLoginDuties(const std::string& playFabId) {
    const std::string ageGroup(engine::EnumNames<lib::legal::AgeGroupType>::Name(legalNotice_.AgeGroup()));
    playerData_.UpdateValue(AgeGroupKey, ageGroup);
    // Said once per account record: a later start of the same player sends nothing.
    engine::Log::Info("First login: sending the age group " + ageGroup);
    const auto alive = lifetime_.Token();
    CallAccountFunction(
        playFab_, lb::CloudScriptAction::SetAgeGroup, playfab::SetAgeGroupRequest{ageGroup},
        [this, alive, playFabId](const std::optional<lb::ExecuteCloudScriptResult>& result) {
            if (!alive.Alive()) return;
            const std::string raw = result && result->FunctionResult ? *result->FunctionResult : std::string();
            // Three outcomes fail the login: no result, text that cannot be read as the record,
            // and a record whose actionResult is false. Only the first two are logged.
            auto read = result ? playfab::SimpleActionResult::FromJson(raw)
                               : playfab::FunctionResultRead<playfab::SimpleActionResult>{std::nullopt, "no answer"};
            if (!read) {
                engine::Log::Warning(lib::Format("Can't save player age: {0}\nFunction result: {1}", read.Error, raw));
                return LoginFailed();
            }
            if (!read.Record->actionResult) return LoginFailed();
            // Set before Save, which ends by writing the preferences out, so the flag and the
            // record with hasLoggedIn go out in the same write.
            prefs::PlayerPrefs::SetInt(lib::PlayerPrefsKeys::LEGAL_NOTICE_ACCEPTED, 1);
            account_.hasLoggedIn = true;
            Save();
            LoginSucceeded(playFabId);
        });
}

void PlayerAccountService::LoginSucceeded(const std::string& playFabId) {
    playFabId_ = playFabId;
    engine::Log::Info("PlayFabID: " + playFabId);
    // The loop runs over a copy because a handler may call OnPlayerLoggedIn, and growing the
    // vector would invalidate its iterators. A handler added that way first runs at the next
    // login.
    const auto handlers = loggedInHandlers_;
    for (const auto& handler : handlers) handler();
    // Taken out before it is called, so that the callback may start another login without losing
    // the new callbacks.
    auto success = std::move(loginSuccess_);
    loginSuccess_ = nullptr;
    loginFailure_ = nullptr;
    if (success) success();
}

void PlayerAccountService::LinkFacebookAccount(LinkCallback callback) {
    const auto alive = lifetime_.Token();
    facebook_.Login([this, alive, callback = std::move(callback)](bool success, const std::optional<std::string>& token) {
        if (!alive.Alive()) return;
        if (!success || !token) {
            engine::Log::Info("Error logging player into facebook.");
            return callback(false, false);
        }
        // The token is copied into the inner callback because the reference need not outlive the
        // provider's call.
        playFab_.LinkFacebookAccount(*token, false, [this, alive, callback, token = *token](LinkAccountResultType result) {
            if (!alive.Alive()) return;
            if (result == LinkAccountResultType::Error) {
                engine::Log::Info("Error linking facebook account to playfab.");
                return callback(false, false);
            }
            account_.AddOrUpdateAccountIdentifier(Facebook, token);
            Save();
            // A claimed account still counts as linked: the entry is stored, the callback gets
            // (true, true), and the login after the reload goes to that account. A plain success
            // gives (true, false).
            const bool claimed = result == LinkAccountResultType::LinkedAccountAlreadyClaimed;
            if (claimed) engine::Log::Warning("Account already linked, switching to it.");
            callback(true, claimed);
        });
    });
}

void PlayerAccountService::LinkAppleAccount(LinkCallback callback) {
    const auto alive = lifetime_.Token();
    apple_.Login([this, alive, callback = std::move(callback)](bool success, const std::optional<std::string>& userId) {
        if (!alive.Alive()) return;
        if (!success || !userId) {
            engine::Log::Info("Error logging player into Apple");
            return callback(false, false);
        }
        // The backend links the prefixed text, but the record keeps the bare user id, since
        // LoginPlayer adds the prefix itself.
        playFab_.LinkCustomId(GetCustomIdForSignInWithAppleUserId(*userId),
                              [this, alive, callback, userId = *userId](LinkAccountResultType result) {
                                  if (!alive.Alive()) return;
                                  if (result == LinkAccountResultType::Error) {
                                      engine::Log::Info("Error linking new custom id to playfab.");
                                      return callback(false, false);
                                  }
                                  const bool claimed = result == LinkAccountResultType::LinkedAccountAlreadyClaimed;
                                  if (claimed) engine::Log::Warning("Account already linked, switching to it.");
                                  account_.AddOrUpdateAccountIdentifier(Apple, userId);
                                  Save();
                                  callback(true, claimed);
                              });
    });
}

void PlayerAccountService::UnlinkFacebookAccount(ResultCallback callback) {
    const auto alive = lifetime_.Token();
    // The backend is asked first: if it refuses, the session and the entry stay, and the next
    // start still logs in through Facebook.
    playFab_.UnlinkFacebookAccount([this, alive, callback = std::move(callback)](bool ok) {
        if (!alive.Alive()) return;
        if (ok) {
            facebook_.Logout();
            account_.RemoveAccountIdentifier(Facebook);
            Save();
        }
        callback(ok);
    });
}

void PlayerAccountService::UnlinkAppleAccount(ResultCallback callback) {
    const auto alive = lifetime_.Token();
    // An account holds one custom id: linking the GUID again replaces the "apple_" one.
    playFab_.LinkCustomId(account_.playfabCustomId, [this, alive, callback = std::move(callback)](LinkAccountResultType result) {
        if (!alive.Alive()) return;
        // Only Success counts here, whereas linking also accepts LinkedAccountAlreadyClaimed. On
        // any other result the Apple entry stays in the record and the GUID does not become the
        // login id.
        if (result != LinkAccountResultType::Success) {
            engine::Log::Warning(lib::Format("Failed to unlink apple account: {0}",
                                             std::string(engine::EnumNames<LinkAccountResultType>::Name(result))));
            return callback(false);
        }
        apple_.Logout();
        account_.RemoveAccountIdentifier(Apple);
        Save();
        callback(true);
    });
}

void PlayerAccountService::SetPlayerName(const std::string& playerName, ResultCallback callback) {
    const auto alive = lifetime_.Token();
    CallAccountFunction(playFab_, lb::CloudScriptAction::SetPlayerName, playfab::SetPlayerNameRequest{playerName},
                        [this, alive, playerName, callback = std::move(callback)](
                            const std::optional<lb::ExecuteCloudScriptResult>& result) {
                            if (!alive.Alive()) return;
                            const std::string raw =
                                result && result->FunctionResult ? *result->FunctionResult : std::string();
                            const auto read = playfab::SimpleActionResult::FromJson(raw);
                            // Player data and the signal wait for this result, so a refused or
                            // unreadable answer changes nothing locally and only the callback
                            // hears of it.
                            const bool ok = result && read && read.Record->actionResult;
                            if (ok) {
                                playerData_.UpdateValue(PlayerNameKey, playerName);
                                signalBus_.Fire(PlayerNameUpdatedSignal(playerName));
                            }
                            if (callback) callback(ok);
                        });
}

void PlayerAccountService::UpdatePlayerProfile(std::function<void()> callback) {
    const auto alive = lifetime_.Token();
    // Read before the callback is moved into the lambda below; testing it inside the call would
    // depend on the order in which the arguments are evaluated.
    const bool mandatory = static_cast<bool>(callback);
    playFab_.GetPlayerProfile(playFabId_, mandatory,
                              [this, alive, callback = std::move(callback)](
                                  const std::optional<lb::GetPlayerProfileResult>& result) {
                                  if (!alive.Alive()) return;
                                  // A failed or empty answer keeps the earlier profile, and the
                                  // callback still runs, so its running does not prove that the
                                  // profile is fresh.
                                  if (result && result->PlayerProfile) playerProfile_ = result->PlayerProfile;
                                  if (callback) callback();
                              });
}

// account_ in memory stays as it is until the next StartLoading finds no stored record and has a
// new one made.
void PlayerAccountService::DeleteLocalAccount() {
    storage_.Delete();
    prefs::PlayerPrefs::DeleteKey(lib::PlayerPrefsKeys::LEGAL_NOTICE_ACCEPTED);
    prefs::PlayerPrefs::Save();
}

void PlayerAccountService::OnPurchaseValidated() { UpdatePlayerProfile(); }

void PlayerAccountService::OnProfileReceived(const lb::PlayerProfileReceivedSignal& signal) {
    playerProfile_ = signal.PlayerProfile();
}

}  // namespace kq::qb::account
