#pragma once
// The call of one server function through the gateway. With storeRequestLocally and a
// parameter the request's copy is written under its type name at every execution (the gateway
// also writes it when the call is submitted) and deleted only when an answer with a function
// result arrives: a call that failed, was dropped or whose app was closed is found again by the
// resend.
#include <optional>
#include <string>

#include "backend/gateway/BaseClientAction.hpp"
#include "foundation/backend/ExecuteCloudScriptResult.hpp"
#include "foundation/backend/IPlayFabService.hpp"

namespace kq::qb::playfab {

class ExecuteCloudScript final : public ClientCall {
public:
    using Callback = lib::backend::IPlayFabService::Callback;

    ExecuteCloudScript(backendclient::IBackendTransport& transport, std::string functionName,
                       std::optional<lib::backend::CloudScriptParameter> parameter,
                       std::optional<bool> generatePlayStreamEvent,
                       std::optional<lib::backend::CloudScriptRevisionOption> revision,
                       std::optional<int> revisionNumber, Callback callback, bool storeRequestLocally,
                       ActionExecutionType executionType);

    void Execute(SuccessHandler onSuccess, FailHandler onFail) override;
    void OnSuccess(const Json& result) override;
    void OnFail(const BackendError& error) override;

    // Writes the request's copy (only with storeRequestLocally and a parameter).
    void StoreRequest() const;
    void RemoveSavedRequest() const;

    const std::string& FunctionName() const { return functionName_; }
    // The request as it is sent.
    Json Request() const;

private:
    std::string functionName_;
    std::optional<lib::backend::CloudScriptParameter> parameter_;
    std::optional<bool> generatePlayStreamEvent_;
    std::optional<lib::backend::CloudScriptRevisionOption> revision_;
    std::optional<int> revisionNumber_;
    Callback callback_;
    bool storeRequestLocally_;
};

}  // namespace kq::qb::playfab
