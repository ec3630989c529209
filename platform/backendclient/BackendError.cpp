/*
 * Looks the code up in the enum's name table and prints the signed number when the lookup comes
 * back empty.
 */
#include "platform/backendclient/BackendError.hpp"

namespace backendclient {

std::string ErrorCodeText(BackendErrorCode code) {
    const std::string_view name = engine::EnumNames<BackendErrorCode>::Name(code);
    if (!name.empty()) return std::string(name);
    return std::to_string(static_cast<std::int32_t>(code));
}

}  // namespace backendclient
