#pragma once
// Fired when the processing of a delivered purchase has ended, whatever the result.
#include <optional>
#include <string>
#include <utility>

#include "backend/gateway/ReceiptModels.hpp"

namespace kq::qb::playfab {

class InAppPurchaseValidatedSignal {
public:
    InAppPurchaseValidatedSignal(std::optional<std::string> productId, std::optional<std::string> transactionId,
                                 ReceiptValidationResult validationResult)
        : ProductId(std::move(productId)), TransactionId(std::move(transactionId)), ValidationResult(validationResult) {}
    std::optional<std::string> ProductId;
    std::optional<std::string> TransactionId;
    ReceiptValidationResult ValidationResult;
};

}  // namespace kq::qb::playfab
