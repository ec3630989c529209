#pragma once
// Validation of a store purchase by the backend before the purchase is confirmed.
#include <functional>

#include "backend/gateway/ReceiptModels.hpp"

namespace kq::qb::playfab {

class IReceiptValidationService {
public:
    using Callback = std::function<void(ReceiptValidationResult)>;
    virtual ~IReceiptValidationService() = default;
    // callback is called exactly once, on the main thread.
    virtual void ValidateReceipt(AppStore appStore, const PurchaseEvent& purchaseEvent, Callback callback) = 0;
};

}  // namespace kq::qb::playfab
