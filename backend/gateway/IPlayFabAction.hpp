#pragma once
// One backend request as the gateway runs it. Execute only sends (again at every retry) and
// calls exactly one of its two handlers when the answer comes; OnSuccess and OnFail are the
// action's own handling of the final outcome and are called by the gateway only.
#include <functional>
#include <memory>
#include <string>

#include "foundation/backend/CloudScriptAction.hpp"
#include "platform/backendclient/IBackendTransport.hpp"

namespace kq::qb::playfab {

using lib::backend::ActionExecutionType;
using backendclient::BackendError;
using backendclient::BackendErrorCode;
using backendclient::Json;

class IPlayFabAction : public std::enable_shared_from_this<IPlayFabAction> {
public:
    using SuccessHandler = std::function<void(const Json& result, IPlayFabAction& action)>;
    using FailHandler = std::function<void(const BackendError& error, IPlayFabAction& action)>;

    virtual ~IPlayFabAction() = default;
    virtual ActionExecutionType ExecutionType() const = 0;
    virtual void Execute(SuccessHandler onSuccess, FailHandler onFail) = 0;
    virtual void OnSuccess(const Json& result) = 0;
    virtual void OnFail(const BackendError& error) = 0;
    // The action's class name, for logs.
    virtual std::string Name() const = 0;
};

}  // namespace kq::qb::playfab
