#pragma once
// The receipt validation calls: Google Play's purchase data with its signature, or the App
// Store's receipt data, with the product's currency and its price in cents. Each hands its
// outcome (no error, or the error) to its callback; the gateway maps it to the purchase's result.
#include <functional>
#include <optional>

#include "backend/gateway/BaseClientAction.hpp"
#include "backend/gateway/ReceiptModels.hpp"
#include "foundation/backend/ClientCallRecords.hpp"

namespace kq::qb::playfab {

class ValidationAction : public ClientCall {
public:
    using ValidationCallback = std::function<void(const std::optional<BackendError>& error)>;
    void Execute(SuccessHandler onSuccess, FailHandler onFail) override { Send(request_, std::move(onSuccess), std::move(onFail)); }
    void OnSuccess(const Json& result) override;
    void OnFail(const BackendError& error) override;
    const Json& Request() const { return request_; }

protected:
    ValidationAction(backendclient::IBackendTransport& transport, std::string callName, std::string name,
                     std::string failureText, Json request, ValidationCallback callback);

private:
    std::string failureText_;
    Json request_;
    ValidationCallback callback_;
};

class ValidateGooglePlayPurchase final : public ValidationAction {
public:
    ValidateGooglePlayPurchase(backendclient::IBackendTransport& transport, const PurchaseEvent& purchaseEvent,
                               ValidationCallback callback);
    static lib::backend::ValidateGooglePlayPurchaseRequest BuildRequest(const PurchaseEvent& purchaseEvent);
};

class ValidateIOSPurchase final : public ValidationAction {
public:
    ValidateIOSPurchase(backendclient::IBackendTransport& transport, const PurchaseEvent& purchaseEvent,
                        ValidationCallback callback);
    static lib::backend::ValidateIOSReceiptRequest BuildRequest(const PurchaseEvent& purchaseEvent);
};

}  // namespace kq::qb::playfab
