#pragma once
// A failed backend call: the HTTP status it came with (0 when no answer arrived), the error code
// and a readable message.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/EnumNames.hpp"

namespace backendclient {

// The backend's error codes the game reacts to, and this client's own (numbered from 9000 so they
// never meet the backend's).
enum class BackendErrorCode : std::int32_t {
    Success = 0,
    InvalidParams = 1000,
    LinkedAccountAlreadyClaimed = 1012,
    InvalidFacebookToken = 1013,
    InvalidReceipt = 1021,
    ReceiptAlreadyUsed = 1022,
    ReceiptCancelled = 1023,
    NoMatchingCatalogItemForReceipt = 1178,
    LinkedIdentifierAlreadyClaimed = 1184,
    ConnectionError = 9000,
    AccountNotFound = 9001,
    NotAuthenticated = 9002,
    InsufficientFunds = 9003,
    ItemNotFound = 9004,
    WrongPrice = 9005,
    ServiceBusy = 9006,
    RequestDropped = 9007,
    UnknownCall = 9008,
};
QB_ENUM_NAMES(BackendErrorCode, Success, InvalidParams, LinkedAccountAlreadyClaimed, InvalidFacebookToken,
              InvalidReceipt, ReceiptAlreadyUsed, ReceiptCancelled, NoMatchingCatalogItemForReceipt,
              LinkedIdentifierAlreadyClaimed, ConnectionError, AccountNotFound, NotAuthenticated, InsufficientFunds,
              ItemNotFound, WrongPrice, ServiceBusy, RequestDropped, UnknownCall)

struct BackendError {
    std::int32_t HttpCode = 0;
    BackendErrorCode Error = BackendErrorCode::ConnectionError;
    std::string ErrorMessage;

    bool operator==(const BackendError&) const = default;
};

// The code's name, or its number for a code this client does not know ("1234").
std::string ErrorCodeText(BackendErrorCode code);

}  // namespace backendclient
