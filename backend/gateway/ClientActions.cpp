/*
 * Turns typed requests into backend client calls, and their JSON answers into callbacks and, for
 * logins, signals. Execute hands the serialised request to Send; the final outcome then reaches
 * OnSuccess or OnFail, which call the callback stored at construction. Both logins share
 * BaseLogin's outcome handling and both links share LinkAction's, so the derived classes differ
 * mainly in the request they send. Logins, links and the unlink are Queued, while the time and
 * player events are Parallel. Each OnFail here logs a warning before it calls a callback.
 */
#include "backend/gateway/ClientActions.hpp"

#include "foundation/backend/PlayerProfileReceivedSignal.hpp"
#include "foundation/backend/PlayerStatisticsReceivedSignal.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/backend/UpdateInventorySignal.hpp"
#include "foundation/backend/UserDataReceivedSignal.hpp"
#include "foundation/backend/UserReadOnlyDataReceivedSignal.hpp"

namespace kq::qb::playfab {

using lib::Format;
using lib::serialization::JsonRecord;

// The bus is kept by reference, so it must outlive the action. Queued is fixed here, so a derived
// login cannot choose another execution type.
BaseLogin::BaseLogin(backendclient::IBackendTransport& transport, std::string callName, std::string name,
                     di::SignalBus& signalBus, OnLoggedIn onSuccess, OnError onError, bool createAccount,
                     std::string customId, lb::GetPlayerCombinedInfoRequestParams infoRequestParameters)
    : ClientCall(transport, std::move(callName), std::move(name), ActionExecutionType::Queued),
      signalBus_(signalBus),
      onSuccess_(std::move(onSuccess)),
      onError_(std::move(onError)),
      createAccount_(createAccount),
      customId_(std::move(customId)),
      infoRequestParameters_(std::move(infoRequestParameters)) {}

// These are exactly the signal types OnSuccess fires; a signal added there needs its declaration
// here too.
void BaseLogin::DeclareSignals(di::SignalBus& signalBus) {
    signalBus.DeclareSignal<lb::TitleDataReceivedSignal>();
    signalBus.DeclareSignal<lb::UserDataReceivedSignal>();
    signalBus.DeclareSignal<lb::UserReadOnlyDataReceivedSignal>();
    signalBus.DeclareSignal<lb::UpdateInventorySignal>();
    signalBus.DeclareSignal<lb::PlayerProfileReceivedSignal>();
    signalBus.DeclareSignal<lb::PlayerStatisticsReceivedSignal>();
}

// Every Fire call has returned before onSuccess_ runs, so the player id is handed on last.
void BaseLogin::OnSuccess(const Json& result) {
    const auto login = JsonRecord::FromJsonValue<lb::LoginResult>(result);
    if (!login) {
        // An unreadable answer takes the failure path although the call itself was answered:
        // OnFail logs it and calls onError_, and the return keeps signals and onSuccess_ from
        // following.
        OnFail(BackendError{200, BackendErrorCode::ConnectionError, "the login answer could not be read"});
        return;
    }
    if (const auto& payload = login->InfoResultPayload) {
        if (payload->TitleData) {
            lib::OrderedMap<std::string, std::string> titleData;
            for (const auto& [key, value] : *payload->TitleData) titleData.Set(key, value);
            signalBus_.Fire(lb::TitleDataReceivedSignal(std::move(titleData)));
        }
        if (payload->UserData) signalBus_.Fire(lb::UserDataReceivedSignal(*payload->UserData));
        if (payload->UserReadOnlyData) signalBus_.Fire(lb::UserReadOnlyDataReceivedSignal(*payload->UserReadOnlyData));
        // All three parts must be there because each is dereferenced: items and balances without
        // recharge times, for example, fire no inventory signal.
        if (payload->UserInventory && payload->UserVirtualCurrency && payload->UserVirtualCurrencyRechargeTimes) {
            lb::GetUserInventoryResult inventory{*payload->UserInventory, *payload->UserVirtualCurrency,
                                                 *payload->UserVirtualCurrencyRechargeTimes};
            signalBus_.Fire(lb::UpdateInventorySignal(std::move(inventory)));
        }
        if (payload->PlayerProfile) signalBus_.Fire(lb::PlayerProfileReceivedSignal(*payload->PlayerProfile));
        // The statistics are passed on as an optional, so listeners are told even when there are
        // none; together with the else branch, a readable answer fires this signal exactly once.
        signalBus_.Fire(lb::PlayerStatisticsReceivedSignal(payload->PlayerStatistics));
    } else {
        signalBus_.Fire(lb::PlayerStatisticsReceivedSignal(std::nullopt));
    }
    if (onSuccess_) onSuccess_(login->PlayFabId);
}

// Reached for a failed call and, from OnSuccess, for an unreadable answer. ERROR_MESSAGE supplies
// the start of the log line for the concrete login.
void BaseLogin::OnFail(const BackendError& error) {
    engine::Log::Warning(Format("{0} {1}: {2}", ERROR_MESSAGE(), backendclient::ErrorCodeText(error.Error), error.ErrorMessage));
    if (onError_) onError_(error);
}

// The first string is the backend's call name, the second the class name; they differ in the case
// of the last letter.
LoginWithCustomId::LoginWithCustomId(backendclient::IBackendTransport& transport, di::SignalBus& signalBus,
                                     OnLoggedIn onSuccess, OnError onError, bool createAccount, std::string customId,
                                     lb::GetPlayerCombinedInfoRequestParams infoRequestParameters)
    : BaseLogin(transport, "LoginWithCustomID", "LoginWithCustomId", signalBus, std::move(onSuccess),
                std::move(onError), createAccount, std::move(customId), std::move(infoRequestParameters)) {}

// Can run again at a retry, so the request is built afresh from the members and only the handlers
// are moved.
void LoginWithCustomId::Execute(SuccessHandler onSuccess, FailHandler onFail) {
    Send(JsonRecord::ToJsonValue(lb::LoginWithCustomIDRequest{customId_, createAccount_, infoRequestParameters_}),
         std::move(onSuccess), std::move(onFail));
}

// The base's customId stays empty because this login sends accessToken_ instead. The token comes
// before createAccount here, while LoginWithCustomId takes createAccount before its id.
LoginWithFacebook::LoginWithFacebook(backendclient::IBackendTransport& transport, di::SignalBus& signalBus,
                                     OnLoggedIn onSuccess, OnError onError, std::string accessToken, bool createAccount,
                                     lb::GetPlayerCombinedInfoRequestParams infoRequestParameters)
    : BaseLogin(transport, "LoginWithFacebook", "LoginWithFacebook", signalBus, std::move(onSuccess),
                std::move(onError), createAccount, {}, std::move(infoRequestParameters)),
      accessToken_(std::move(accessToken)) {}

void LoginWithFacebook::Execute(SuccessHandler onSuccess, FailHandler onFail) {
    Send(JsonRecord::ToJsonValue(lb::LoginWithFacebookRequest{accessToken_, createAccount_, infoRequestParameters_}),
         std::move(onSuccess), std::move(onFail));
}

// The derived class builds the request once, and Execute sends that same JSON at each retry.
LinkAction::LinkAction(backendclient::IBackendTransport& transport, std::string callName, std::string name,
                       Json request, BackendErrorCode alreadyClaimed, Callback callback)
    : ClientCall(transport, std::move(callName), std::move(name), ActionExecutionType::Queued),
      request_(std::move(request)),
      alreadyClaimed_(alreadyClaimed),
      callback_(std::move(callback)) {}

void LinkAction::OnSuccess(const Json&) {
    if (callback_) callback_(LinkAccountResultType::Success);
}

void LinkAction::OnFail(const BackendError& error) {
    engine::Log::Warning(
        Format("Action {0} failed! {1}: {2}", Name(), backendclient::ErrorCodeText(error.Error), error.ErrorMessage));
    if (!callback_) return;
    // The comparison uses the code given for this link: for LinkCustomId a backend
    // LinkedIdentifierAlreadyClaimed becomes LinkedAccountAlreadyClaimed, while any other code
    // becomes Error.
    callback_(error.Error == alreadyClaimed_ ? LinkAccountResultType::LinkedAccountAlreadyClaimed
                                             : LinkAccountResultType::Error);
}

// The flag after the id is fixed at false, whereas LinkFacebookAccount lets its caller decide
// whether to force the link.
LinkCustomId::LinkCustomId(backendclient::IBackendTransport& transport, std::string customId, Callback callback)
    : LinkAction(transport, "LinkCustomID", "LinkCustomId",
                 JsonRecord::ToJsonValue(lb::LinkCustomIDRequest{std::move(customId), false}),
                 BackendErrorCode::LinkedIdentifierAlreadyClaimed, std::move(callback)) {}

LinkFacebookAccount::LinkFacebookAccount(backendclient::IBackendTransport& transport, std::string accessToken,
                                         bool forceLink, Callback callback)
    : LinkAction(transport, "LinkFacebookAccount", "LinkFacebookAccount",
                 JsonRecord::ToJsonValue(lb::LinkFacebookAccountRequest{std::move(accessToken), forceLink}),
                 BackendErrorCode::LinkedAccountAlreadyClaimed, std::move(callback)) {}

UnlinkFacebookAccount::UnlinkFacebookAccount(backendclient::IBackendTransport& transport, Callback callback)
    : ClientCall(transport, "UnlinkFacebookAccount", "UnlinkFacebookAccount", ActionExecutionType::Queued),
      callback_(std::move(callback)) {}

// The call has no fields to fill in, so its body is an empty JSON object.
void UnlinkFacebookAccount::Execute(SuccessHandler onSuccess, FailHandler onFail) {
    Send(Json::object(), std::move(onSuccess), std::move(onFail));
}

void UnlinkFacebookAccount::OnSuccess(const Json&) {
    if (callback_) callback_(true);
}

// The callback learns only that the unlink failed; the error code and message go to the log alone.
void UnlinkFacebookAccount::OnFail(const BackendError& error) {
    engine::Log::Warning(
        Format("Action {0} failed! {1}: {2}", Name(), backendclient::ErrorCodeText(error.Error), error.ErrorMessage));
    if (callback_) callback_(false);
}

GetTime::GetTime(backendclient::IBackendTransport& transport, Callback callback)
    : ClientCall(transport, "GetTime", "GetTime", ActionExecutionType::Parallel), callback_(std::move(callback)) {}

void GetTime::Execute(SuccessHandler onSuccess, FailHandler onFail) {
    Send(Json::object(), std::move(onSuccess), std::move(onFail));
}

void GetTime::OnSuccess(const Json& result) {
    // Without a callback nobody can receive the time, so the answer is not even parsed.
    if (!callback_) return;
    const auto answer = JsonRecord::FromJsonValue<lb::GetTimeAnswer>(result);
    if (!answer) {
        // An unreadable answer looks the same to the caller as a failed call: no time.
        callback_(std::nullopt);
        return;
    }
    // The answer counts milliseconds since the Unix epoch; 60000, for example, is 00:01:00 UTC on
    // 1 January 1970.
    callback_(lb::GetTimeResult{lib::timeprovider::UtcFromUnixMillis(answer->Time)});
}

void GetTime::OnFail(const BackendError& error) {
    engine::Log::Warning(
        Format("Getting playfab time failed. {0}: {1}", backendclient::ErrorCodeText(error.Error), error.ErrorMessage));
    if (callback_) callback_(std::nullopt);
}

// The empty braces are a default request that names no keys.
GetUserReadOnlyData::GetUserReadOnlyData(backendclient::IBackendTransport& transport, Callback callback)
    : BaseClientAction(transport, "GetUserReadOnlyData", "GetUserReadOnlyData", {}, std::move(callback)) {}

void GetUserReadOnlyData::OnFail(const BackendError& error) {
    engine::Log::Warning(Format("Getting user read only data failed! {0}: {1}",
                                backendclient::ErrorCodeText(error.Error), error.ErrorMessage));
    if (callback_) callback_(std::nullopt);
}

// The empty braces stand for the callback, so the sender is not told the outcome. Parallel keeps
// an event from waiting its turn in the queue.
WritePlayerEvent::WritePlayerEvent(backendclient::IBackendTransport& transport, std::string eventName, Json body)
    : BaseClientAction(transport, "WritePlayerEvent", "WritePlayerEvent",
                       lb::WritePlayerEventRequest{std::move(eventName), lb::JsonDocument{std::move(body)}}, {},
                       ActionExecutionType::Parallel) {}

void WritePlayerEvent::OnFail(const BackendError& error) {
    engine::Log::Warning(Format("Writing custom player event '{0}' failed! {1}: {2}", request_.EventName,
                                backendclient::ErrorCodeText(error.Error), error.ErrorMessage));
}

}  // namespace kq::qb::playfab
