#pragma once
// The player's identity on the backend: the account record, the login of the start-up (Facebook,
// then the Apple custom id, then the device's GUID), the first-login duties (the age group, the
// legal-notice flag), linking and unlinking Facebook and Sign in with Apple, the display name, and
// the backend player id and profile for the rest of the game.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/account/IFacebookService.hpp"
#include "backend/account/ISignInWithAppleService.hpp"
#include "backend/account/PlayerAccountStorage.hpp"
#include "backend/gateway/PlayFabService.hpp"
#include "foundation/backend/IPlayerDataService.hpp"
#include "foundation/backend/PlayerProfileModel.hpp"
#include "foundation/legal/ILegalNoticeService.hpp"
#include "foundation/startup/IOrderedInitItem.hpp"
#include "foundation/startup/IOrderedReinitItem.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace kq::qb::playfab {
class InAppPurchaseValidatedSignal;
}
namespace kq::lib::backend {
class PlayerProfileReceivedSignal;
}

namespace kq::qb::account {

// A re-init item too: a re-entry of the bootstrap scene logs in again, and that login brings the
// title data the configurations' reset dropped.
class PlayerAccountService final : public lib::startup::IOrderedInitItem, public lib::startup::IOrderedReinitItem {
public:
    using LinkCallback = std::function<void(bool linked, bool reloadGame)>;
    using ResultCallback = std::function<void(bool ok)>;

    static constexpr const char* LOGIN_FAILURE = "Failed to log into PlayFab";
    static constexpr const char* LoadingMessageText = "Checking if client can be upgraded.";
    static constexpr const char* AgeGroupKey = "ageGroup";
    static constexpr const char* PlayerNameKey = "playerName";

    // Subscribes to the purchase-validated and profile-received signals for the process.
    PlayerAccountService(playfab::PlayFabService& playFab, IFacebookService& facebook, ISignInWithAppleService& apple,
                         di::SignalBus& signalBus, lib::backend::IPlayerDataService& playerData,
                         lib::legal::ILegalNoticeService& legalNotice, securestore::SecureStore& secureStore);
    ~PlayerAccountService() override;
    PlayerAccountService(const PlayerAccountService&) = delete;
    PlayerAccountService& operator=(const PlayerAccountService&) = delete;

    float LoadingProgress() const override { return 0.0f; }
    std::string LoadingMessage() const override { return LoadingMessageText; }
    void StartLoading(lib::startup::OnSuccess onSuccess, lib::startup::OnFailure onFailure) override;

    // Raised after every successful login, before the login's success callback.
    void OnPlayerLoggedIn(std::function<void()> handler) { loggedInHandlers_.push_back(std::move(handler)); }

    bool HasPlayerAlreadyLoggedIn() const { return account_.hasLoggedIn; }
    const std::string& PlayFabId() const { return playFabId_; }
    const std::string& PlayfabCustomId() const { return account_.playfabCustomId; }
    const std::optional<lib::backend::PlayerProfileModel>& PlayerProfile() const { return playerProfile_; }
    const std::vector<PlayerAccountProviderModel>& LinkedAccountProviders() const { return account_.accountProviders; }
    bool IsAppleAccountSupported() const { return apple_.IsSupported(); }
    bool IsAccountProviderLinked(PlayerAccountProviderType type) const { return account_.IsAccountLinked(type); }
    std::string GetAccountProviderIdentifier(PlayerAccountProviderType type) const {
        return account_.GetAccountIdentifier(type);
    }

    void LinkFacebookAccount(LinkCallback callback);
    void UnlinkFacebookAccount(ResultCallback callback);
    void LinkAppleAccount(LinkCallback callback);
    void UnlinkAppleAccount(ResultCallback callback);
    void SetPlayerName(const std::string& playerName, ResultCallback callback);
    // Mandatory (queued) with a callback, at once without; the callback runs in every case.
    void UpdatePlayerProfile(std::function<void()> callback = {});
    // Deletes the stored record and the legal-notice flag: the next start is a new device account.
    void DeleteLocalAccount();

    static std::string GetCustomIdForSignInWithAppleUserId(const std::string& userId) { return "apple_" + userId; }

private:
    void LoginPlayer(lib::startup::OnSuccess onSuccess, lib::startup::OnFailure onFailure);
    void OnBackendLoggedIn(const std::string& playFabId);
    void FirstLoginDuties(const std::string& playFabId);
    void LoginSucceeded(const std::string& playFabId);
    void LoginFailed();
    void Save();
    void OnPurchaseValidated();
    void OnProfileReceived(const lib::backend::PlayerProfileReceivedSignal& signal);

    playfab::PlayFabService& playFab_;
    IFacebookService& facebook_;
    ISignInWithAppleService& apple_;
    di::SignalBus& signalBus_;
    lib::backend::IPlayerDataService& playerData_;
    lib::legal::ILegalNoticeService& legalNotice_;
    PlayerAccountStorage storage_;

    PlayerAccountModel account_;
    std::string playFabId_;
    std::optional<lib::backend::PlayerProfileModel> playerProfile_;
    lib::startup::OnSuccess loginSuccess_;
    lib::startup::OnFailure loginFailure_;
    std::vector<std::function<void()>> loggedInHandlers_;
    engine::Lifetime lifetime_;
};

}  // namespace kq::qb::account
