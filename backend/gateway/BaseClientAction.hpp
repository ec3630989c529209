#pragma once
// The base of the client API actions: one call of the backend client with its request record,
// and the caller's callback taking the answer record, or none after a final failure. Each action
// makes its request id when it is built and sends the same id at every execution, so that the
// backend answers a retried request once.
#include <optional>
#include <string>
#include <utility>

#include "backend/gateway/IPlayFabAction.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "foundation/text/Format.hpp"
#include "platform/crypto/SecureRandom.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::playfab {

// What every client action shares: the transport, the call's name and the request id.
class ClientCall : public IPlayFabAction {
public:
    ClientCall(backendclient::IBackendTransport& transport, std::string callName, std::string name,
               ActionExecutionType executionType)
        : transport_(transport),
          callName_(std::move(callName)),
          name_(std::move(name)),
          executionType_(executionType),
          requestId_(crypto::SecureRandom::NewGuid()) {}

    ActionExecutionType ExecutionType() const override { return executionType_; }
    std::string Name() const override { return name_; }
    const std::string& CallName() const { return callName_; }
    const std::string& RequestId() const { return requestId_; }

    // Sends the request as it is now; the answer goes to one of the handlers.
    void Send(const Json& request, SuccessHandler onSuccess, FailHandler onFail) {
        auto self = shared_from_this();
        transport_.Call(callName_, request, requestId_,
                        [self, onSuccess = std::move(onSuccess), onFail = std::move(onFail)](
                            const backendclient::BackendResult& result) {
                            if (result.Succeeded()) {
                                onSuccess(result.Data ? *result.Data : Json::object(), *self);
                            } else {
                                onFail(*result.Error, *self);
                            }
                        });
    }

private:
    backendclient::IBackendTransport& transport_;
    std::string callName_;
    std::string name_;
    ActionExecutionType executionType_;
    std::string requestId_;
};

template <class Request, class Result>
class BaseClientAction : public ClientCall {
public:
    using Callback = std::function<void(const std::optional<Result>&)>;

    BaseClientAction(backendclient::IBackendTransport& transport, std::string callName, std::string name,
                     Request request, Callback callback,
                     ActionExecutionType executionType = ActionExecutionType::Queued)
        : ClientCall(transport, std::move(callName), std::move(name), executionType),
          request_(std::move(request)),
          callback_(std::move(callback)) {}

    void Execute(SuccessHandler onSuccess, FailHandler onFail) override {
        Send(lib::serialization::JsonRecord::ToJsonValue(request_), std::move(onSuccess), std::move(onFail));
    }
    // The callback gets the answer read as the action's result record, or none when it is not one.
    void OnSuccess(const Json& result) override {
        if (callback_) callback_(lib::serialization::JsonRecord::FromJsonValue<Result>(result));
    }
    void OnFail(const BackendError& error) override {
        engine::Log::Warning(lib::Format("Action {0} failed! {1}: {2}", Name(), backendclient::ErrorCodeText(error.Error),
                                         error.ErrorMessage));
        if (callback_) callback_(std::nullopt);
    }

    const Request& GetRequest() const { return request_; }

protected:
    Request request_;
    Callback callback_;
};

}  // namespace kq::qb::playfab
