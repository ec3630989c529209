#pragma once
// One backend client call: the call's name, its request as JSON and the caller's request id in;
// the answer's data or an error out. The completion runs on the main thread, always after the call
// returned (never inside it), and at most once: a call that is never answered never completes.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/backendclient/BackendError.hpp"

namespace backendclient {

using Json = nlohmann::ordered_json;

struct BackendResult {
    std::optional<Json> Data;         // the answer's "data" on success
    std::optional<BackendError> Error;  // set exactly when the call failed

    bool Succeeded() const { return !Error.has_value(); }
};

using BackendCompletion = std::function<void(const BackendResult&)>;

class IBackendTransport {
public:
    virtual ~IBackendTransport() = default;
    virtual void Call(const std::string& callName, const Json& request, const std::string& requestId,
                      BackendCompletion done) = 0;
};

}  // namespace backendclient
