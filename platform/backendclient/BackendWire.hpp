#pragma once
// The wire format of backend client calls, shared by the client and the local backend:
//
//   POST {endpoint}/Client/{CallName}
//   X-QB-TitleId: the title id      X-QB-Session: the session ticket (after a login)
//   X-QB-RequestId: the caller's id of this request
//   body: the request's fields as one JSON object
//
// Success is HTTP 200 with {"data": ...}; a failure is {"error": {"HttpCode", "Error",
// "ErrorMessage"}} with the HTTP status equal to HttpCode. No answer at all (refused, reset or
// timed-out connection) is HttpCode 0 with ConnectionError; any other answer is an error too.
#include <string>
#include <string_view>

#include "platform/backendclient/IBackendTransport.hpp"
#include "platform/net/WebMessage.hpp"

namespace backendclient {

inline constexpr std::string_view kTitleIdHeader = "X-QB-TitleId";
inline constexpr std::string_view kSessionHeader = "X-QB-Session";
inline constexpr std::string_view kRequestIdHeader = "X-QB-RequestId";
inline constexpr std::string_view kClientPath = "/Client/";

class BackendWire {
public:
    // "{endpoint}/Client/{callName}" (a trailing "/" of the endpoint is dropped).
    static std::string CallUrl(std::string_view endpoint, std::string_view callName);
    // The call name of a target path "/Client/{CallName}", or empty when the path is not one.
    static std::string CallNameOf(std::string_view target);

    // The server's answers.
    static net::Response SuccessResponse(const Json& data);
    static net::Response ErrorResponse(const BackendError& error);

    // The client's reading of any response; never throws.
    static BackendResult Decode(const net::Response& response);
};

}  // namespace backendclient
