/*
 * Declares two families of actions that the gateway runs through the same Execute, OnSuccess and
 * OnFail steps. Logins, links, the unlink and the time derive from ClientCall and interpret their
 * outcome themselves, each with its own callback type. The others derive from BaseClientAction,
 * which is given the request and result records as template arguments; the plain ones are
 * generated by a macro. An action keeps its request data and callbacks as members from
 * construction on, because Execute may run several times before the one final outcome is handled.
 */
#pragma once
// The backend client API actions the gateway builds, one per call: the logins with their
// combined-info request and data signals, the account links, the time, the read-only data, the
// catalogue, stores and inventory, the player profile, player events, and the calls the game
// never makes.
#include <functional>
#include <optional>
#include <string>

#include "backend/gateway/BaseClientAction.hpp"
#include "foundation/backend/ClientCallRecords.hpp"
#include "foundation/backend/GetTimeResult.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/EnumNames.hpp"

namespace kq::qb::playfab {

namespace lb = kq::lib::backend;

// One set of results serves both links, so LinkedAccountAlreadyClaimed also stands for a custom id
// that is already claimed. Error covers every other backend failure.
enum class LinkAccountResultType : std::int32_t { Success = 0, LinkedAccountAlreadyClaimed = 1, Error = 2 };
QB_ENUM_NAMES(LinkAccountResultType, Success, LinkedAccountAlreadyClaimed, Error)

// A login: always queued. Its success fires the data signals of the answer's combined-info
// payload (title data, player data, read-only data, the inventory when it comes with balances and
// recharge times, the profile, and always the statistics), then hands the player id on.
class BaseLogin : public ClientCall {
public:
    using OnLoggedIn = std::function<void(const std::string& playFabId)>;
    using OnError = std::function<void(const BackendError& error)>;

    // An answer that cannot be read ends in OnFail instead, so a login reports either onSuccess or
    // onError for its outcome, not both.
    void OnSuccess(const Json& result) override;
    void OnFail(const BackendError& error) override;
    // The text that opens the failure warning; OnFail appends the error code and message to it.
    virtual std::string ERROR_MESSAGE() const = 0;

    // Declares on the bus the six signals a login fires.
    static void DeclareSignals(di::SignalBus& signalBus);

protected:
    // Protected, because only a concrete login knows its call name and request. A login that does
    // not use a custom id passes an empty one.
    BaseLogin(backendclient::IBackendTransport& transport, std::string callName, std::string name, di::SignalBus& signalBus,
              OnLoggedIn onSuccess, OnError onError, bool createAccount, std::string customId,
              lb::GetPlayerCombinedInfoRequestParams infoRequestParameters);

    // Not owned; the bus has to live until the login's outcome has been handled.
    di::SignalBus& signalBus_;
    // Either callback may be empty; both are tested before use, since calling an empty
    // std::function throws.
    OnLoggedIn onSuccess_;
    OnError onError_;
    bool createAccount_;
    // Read only by LoginWithCustomId; empty in a Facebook login.
    std::string customId_;
    // Sent with the login to say which data the answer should carry. It thereby decides which data
    // signals can fire, since all but the statistics signal need their part to be present.
    lb::GetPlayerCombinedInfoRequestParams infoRequestParameters_;
};

// Identifies the player by the custom id held in the base, so it needs no field of its own.
class LoginWithCustomId final : public BaseLogin {
public:
    LoginWithCustomId(backendclient::IBackendTransport& transport, di::SignalBus& signalBus, OnLoggedIn onSuccess,
                      OnError onError, bool createAccount, std::string customId,
                      lb::GetPlayerCombinedInfoRequestParams infoRequestParameters);
    // With the rest added by OnFail, the log line reads "Login with custom ID failed! code:
    // message".
    std::string ERROR_MESSAGE() const override { return "Login with custom ID failed!"; }
    void Execute(SuccessHandler onSuccess, FailHandler onFail) override;
};

class LoginWithFacebook final : public BaseLogin {
public:
    LoginWithFacebook(backendclient::IBackendTransport& transport, di::SignalBus& signalBus, OnLoggedIn onSuccess,
                      OnError onError, std::string accessToken, bool createAccount,
                      lb::GetPlayerCombinedInfoRequestParams infoRequestParameters);
    std::string ERROR_MESSAGE() const override { return "Login with facebook failed!"; }
    void Execute(SuccessHandler onSuccess, FailHandler onFail) override;

private:
    // Kept for the action's whole life, because each retry builds its request from it again.
    std::string accessToken_;
};

// The link actions answer Success, LinkedAccountAlreadyClaimed for the backend's "already
// claimed" code of that link, or Error.
class LinkAction : public ClientCall {
public:
    using Callback = std::function<void(LinkAccountResultType)>;
    // The request is passed without std::move so that request_ is still intact for the next retry;
    // the handlers are new at each call and can be moved.
    void Execute(SuccessHandler onSuccess, FailHandler onFail) override { Send(request_, std::move(onSuccess), std::move(onFail)); }
    void OnSuccess(const Json& result) override;
    void OnFail(const BackendError& error) override;

protected:
    // The derived class passes the finished request and the single backend code that means
    // "already claimed" for its kind of link.
    LinkAction(backendclient::IBackendTransport& transport, std::string callName, std::string name, Json request,
               BackendErrorCode alreadyClaimed, Callback callback);

private:
    Json request_;
    // Differs per link: LinkedIdentifierAlreadyClaimed for a custom id,
    // LinkedAccountAlreadyClaimed for Facebook.
    BackendErrorCode alreadyClaimed_;
    Callback callback_;
};

// Offers no way to force the link.
class LinkCustomId final : public LinkAction {
public:
    LinkCustomId(backendclient::IBackendTransport& transport, std::string customId, Callback callback);
};

// The caller chooses forceLink, which goes into the request unchanged.
class LinkFacebookAccount final : public LinkAction {
public:
    LinkFacebookAccount(backendclient::IBackendTransport& transport, std::string accessToken, bool forceLink,
                        Callback callback);
};

// Stands apart from LinkAction because its outcome is a plain bool: true when the backend accepted
// the unlink, false for every failure.
class UnlinkFacebookAccount final : public ClientCall {
public:
    using Callback = std::function<void(bool)>;
    UnlinkFacebookAccount(backendclient::IBackendTransport& transport, Callback callback);
    void Execute(SuccessHandler onSuccess, FailHandler onFail) override;
    void OnSuccess(const Json& result) override;
    void OnFail(const BackendError& error) override;

private:
    Callback callback_;
};

// The backend's time, outside the queue.
class GetTime final : public ClientCall {
public:
    using Callback = std::function<void(std::optional<lb::GetTimeResult>)>;
    GetTime(backendclient::IBackendTransport& transport, Callback callback);
    void Execute(SuccessHandler onSuccess, FailHandler onFail) override;
    // The callback gets nullopt both for a failed call and for an answer that cannot be read, so a
    // caller needs a single check.
    void OnSuccess(const Json& result) override;
    void OnFail(const BackendError& error) override;

private:
    Callback callback_;
};

// The player's read-only data, every key.
class GetUserReadOnlyData final : public BaseClientAction<lb::GetUserDataRequest, lb::GetUserDataResult> {
public:
    GetUserReadOnlyData(backendclient::IBackendTransport& transport, Callback callback);
    // Replaces the base's handling to log a message of its own, then passes nullopt to the
    // callback.
    void OnFail(const BackendError& error) override;
};

// A player event; failures are only logged.
class WritePlayerEvent final : public BaseClientAction<lb::WritePlayerEventRequest, lb::WriteEventResponse> {
public:
    // Takes no callback, so a caller cannot wait for the event or learn whether it was written.
    // The body may be any JSON value and is sent as a document of its own.
    WritePlayerEvent(backendclient::IBackendTransport& transport, std::string eventName, Json body);
    void OnFail(const BackendError& error) override;
};

// The actions that take the base's success and failure: one class per client call.
#define QB_CLIENT_ACTION(ClassName, CallName, RequestType, ResultType)                                           \
    class ClassName final : public BaseClientAction<RequestType, ResultType> {                                    \
    public:                                                                                                       \
        ClassName(backendclient::IBackendTransport& transport, RequestType request, Callback callback,            \
                  ActionExecutionType executionType = ActionExecutionType::Queued)                               \
            : BaseClientAction(transport, CallName, #ClassName, std::move(request), std::move(callback),          \
                               executionType) {}                                                                  \
    };

// The arguments are the class, the backend's call name, the request record and the result record.
// The class name also becomes the action's name, so only the string has to match the backend. A
// result record need not be named after its call: SubtractUserVirtualCurrency answers with
// ModifyUserVirtualCurrencyResult. Each action is Queued unless its creator passes another
// execution type.
QB_CLIENT_ACTION(GetUserInventory, "GetUserInventory", lb::GetUserInventoryRequest, lb::GetUserInventoryResult)
QB_CLIENT_ACTION(GetCatalogItems, "GetCatalogItems", lb::GetCatalogItemsRequest, lb::GetCatalogItemsResult)
QB_CLIENT_ACTION(GetStoreItems, "GetStoreItems", lb::GetStoreItemsRequest, lb::GetStoreItemsResult)
QB_CLIENT_ACTION(ConsumeItem, "ConsumeItem", lb::ConsumeItemRequest, lb::ConsumeItemResult)
QB_CLIENT_ACTION(PurchaseItem, "PurchaseItem", lb::PurchaseItemRequest, lb::PurchaseItemResult)
QB_CLIENT_ACTION(GetPlayerProfile, "GetPlayerProfile", lb::GetPlayerProfileRequest, lb::GetPlayerProfileResult)
QB_CLIENT_ACTION(AndroidDevicePushNotificationRegistration, "AndroidDevicePushNotificationRegistration",
                 lb::AndroidDevicePushNotificationRegistrationRequest,
                 lb::AndroidDevicePushNotificationRegistrationResult)
QB_CLIENT_ACTION(RegisterForIOSPushNotification, "RegisterForIOSPushNotification",
                 lb::RegisterForIOSPushNotificationRequest, lb::RegisterForIOSPushNotificationResult)
QB_CLIENT_ACTION(ConfirmPurchase, "ConfirmPurchase", lb::ConfirmPurchaseRequest, lb::ConfirmPurchaseResult)
QB_CLIENT_ACTION(GetUserData, "GetUserData", lb::GetUserDataRequest, lb::GetUserDataResult)
QB_CLIENT_ACTION(PayForPurchase, "PayForPurchase", lb::PayForPurchaseRequest, lb::PayForPurchaseResult)
QB_CLIENT_ACTION(StartGame, "StartGame", lb::StartGameRequest, lb::StartGameResult)
QB_CLIENT_ACTION(StartPurchase, "StartPurchase", lb::StartPurchaseRequest, lb::StartPurchaseResult)
QB_CLIENT_ACTION(SubtractUserVirtualCurrency, "SubtractUserVirtualCurrency", lb::SubtractUserVirtualCurrencyRequest,
                 lb::ModifyUserVirtualCurrencyResult)
QB_CLIENT_ACTION(UnlockContainerInstance, "UnlockContainerInstance", lb::UnlockContainerInstanceRequest,
                 lb::UnlockContainerItemResult)

#undef QB_CLIENT_ACTION

}  // namespace kq::qb::playfab
