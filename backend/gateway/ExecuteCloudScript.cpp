/*
 * Runs one named server function and keeps a stored copy of its parameter in step with the
 * outcome. Execute stores the copy, then sends the JSON that Request builds from the members.
 * OnSuccess removes the copy only for an answer with a function result; otherwise, as in OnFail,
 * the copy stays and the callback gets nullopt.
 */
#include "backend/gateway/ExecuteCloudScript.hpp"

#include "foundation/backend/ExecuteCloudScriptRequest.hpp"
#include "foundation/backend/StoredCloudScriptRequest.hpp"

namespace kq::qb::playfab {

namespace lb = kq::lib::backend;
using lib::Format;
using lib::serialization::JsonRecord;

ExecuteCloudScript::ExecuteCloudScript(backendclient::IBackendTransport& transport, std::string functionName,
                                       std::optional<lb::CloudScriptParameter> parameter,
                                       std::optional<bool> generatePlayStreamEvent,
                                       std::optional<lb::CloudScriptRevisionOption> revision,
                                       std::optional<int> revisionNumber, Callback callback, bool storeRequestLocally,
                                       ActionExecutionType executionType)
    : ClientCall(transport, "ExecuteCloudScript", "ExecuteCloudScript", executionType),
      functionName_(std::move(functionName)),
      parameter_(std::move(parameter)),
      generatePlayStreamEvent_(generatePlayStreamEvent),
      revision_(revision),
      revisionNumber_(revisionNumber),
      callback_(std::move(callback)),
      storeRequestLocally_(storeRequestLocally) {}

// Changes no member, so each retry builds the same request.
Json ExecuteCloudScript::Request() const {
    lb::ExecuteCloudScriptRequest request;
    request.FunctionName = functionName_;
    if (parameter_) {
        // With exceptions switched off, bad text gives a discarded value instead of a throw, which
        // the next test catches.
        Json value = Json::parse(parameter_->Json, nullptr, false);
        if (value.is_discarded()) {
            engine::Log::Error(Format("The parameter of {0} ({1}) is not JSON; the function is called without one",
                                      functionName_, parameter_->TypeName));
        } else {
            request.FunctionParameter.Value = std::move(value);
        }
    }
    request.GeneratePlayStreamEvent = generatePlayStreamEvent_;
    request.RevisionSelection = revision_;
    request.SpecificRevision = revisionNumber_;
    return JsonRecord::ToJsonValue(request);
}

void ExecuteCloudScript::StoreRequest() const {
    if (storeRequestLocally_ && parameter_) lb::StoredCloudScriptRequest::Store(parameter_->TypeName, parameter_->Json);
}

// The copy is found by type name alone, not by its content.
void ExecuteCloudScript::RemoveSavedRequest() const {
    if (storeRequestLocally_ && parameter_) lb::StoredCloudScriptRequest::Remove(parameter_->TypeName);
}

void ExecuteCloudScript::Execute(SuccessHandler onSuccess, FailHandler onFail) {
    // Stored before sending, so the copy already exists if the app closes while the answer is
    // awaited.
    StoreRequest();
    Send(Request(), std::move(onSuccess), std::move(onFail));
}

void ExecuteCloudScript::OnSuccess(const Json& result) {
    auto answer = JsonRecord::FromJsonValue<lb::ExecuteCloudScriptResult>(result);
    // A call that was answered but brought no function result counts as failed for the caller.
    if (!answer || !answer->FunctionResult) {
        if (callback_) callback_(std::nullopt);
        // Logs "null" when the answer was unreadable or carried no error of its own.
        const std::string error = answer && answer->Error ? JsonRecord::ToJson(*answer->Error) : std::string("null");
        engine::Log::Warning(Format("CloudScript null result in action: {0} (error: {1})", functionName_, error));
        return;
    }
    // Removed before the callback runs: a callback that stores a new request of the same type
    // would otherwise lose that fresh copy.
    RemoveSavedRequest();
    if (callback_) callback_(std::move(answer));
}

void ExecuteCloudScript::OnFail(const BackendError& error) {
    engine::Log::Warning(
        Format("CloudScript failed. {0}: {1}", backendclient::ErrorCodeText(error.Error), error.ErrorMessage));
    if (callback_) callback_(std::nullopt);
}

}  // namespace kq::qb::playfab
