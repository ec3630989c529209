/*
 * Builds and reads the JSON messages of backend calls for both sides. The server side takes the
 * call name out of the request path and wraps its data or error in a response. The client side
 * builds the URL and turns whatever came back into a result with either data or an error. No state
 * is kept between calls.
 */
#include "platform/backendclient/BackendWire.hpp"

namespace backendclient {
namespace {

// Reports ConnectionError but keeps the received status, so a garbled answer differs from no
// answer only by its nonzero HttpCode and its message.
BackendError Unreadable(int status, const std::string& why) {
    return BackendError{status, BackendErrorCode::ConnectionError,
                        "The backend's answer could not be read (HTTP " + std::to_string(status) + "): " + why};
}

}  // namespace

// All trailing slashes go because kClientPath brings its own: "x//" and "Login" give
// "x/Client/Login".
std::string BackendWire::CallUrl(std::string_view endpoint, std::string_view callName) {
    while (!endpoint.empty() && endpoint.back() == '/') endpoint.remove_suffix(1);
    return std::string(endpoint) + std::string(kClientPath) + std::string(callName);
}

std::string BackendWire::CallNameOf(std::string_view target) {
    // Without a "?" find returns npos and substr keeps the whole target; "/Client/Login?a=1"
    // becomes "/Client/Login".
    target = target.substr(0, target.find('?'));
    if (!target.starts_with(kClientPath)) return {};
    const std::string_view name = target.substr(kClientPath.size());
    // The name must be the last path segment, so "/Client/" and "/Client/A/B" both yield an empty
    // name.
    if (name.empty() || name.find('/') != std::string_view::npos) return {};
    return std::string(name);
}

net::Response BackendWire::SuccessResponse(const Json& data) {
    net::Response response;
    response.status = 200;
    response.headers["Content-Type"] = "application/json";
    // The replace handler writes U+FFFD for invalid UTF-8, where the default one would make dump
    // throw.
    response.body = Json{{"data", data}}.dump(-1, ' ', false, Json::error_handler_t::replace);
    return response;
}

net::Response BackendWire::ErrorResponse(const BackendError& error) {
    net::Response response;
    response.status = error.HttpCode;
    response.headers["Content-Type"] = "application/json";
    Json body = {{"error",
                  {{"HttpCode", error.HttpCode},
                   {"Error", static_cast<std::int32_t>(error.Error)},
                   {"ErrorMessage", error.ErrorMessage}}}};
    response.body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
    return response;
}

BackendResult BackendWire::Decode(const net::Response& response) {
    BackendResult result;
    if (response.status == 0) {
        // An aborted request gets its own code, so callers can tell it from a connection that
        // failed.
        const bool dropped = response.error == net::kAbortedError;
        result.Error = BackendError{0, dropped ? BackendErrorCode::RequestDropped : BackendErrorCode::ConnectionError,
                                    response.error.empty() ? "No answer from the backend" : response.error};
        return result;
    }
    // With exceptions switched off, a syntax error gives a discarded value, which the next test
    // catches.
    const Json body = Json::parse(response.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        result.Error = Unreadable(response.status, "not a JSON object");
        return result;
    }
    // Only 200 counts as success; a 201 with a "data" member still goes to the error branch and
    // ends as unreadable.
    if (response.status == 200) {
        const auto data = body.find("data");
        if (data == body.end()) {
            result.Error = Unreadable(response.status, "no \"data\" member");
            return result;
        }
        result.Data = *data;
        return result;
    }
    const auto error = body.find("error");
    if (error == body.end() || !error->is_object()) {
        result.Error = Unreadable(response.status, "no \"error\" member");
        return result;
    }
    const auto code = error->find("Error");
    const auto message = error->find("ErrorMessage");
    if (code == error->end() || !code->is_number_integer() || message == error->end() || !message->is_string()) {
        result.Error = Unreadable(response.status, "the error has no code or message");
        return result;
    }
    // Read as 64 bits first, so that 2147483648 is caught by the range test and does not wrap in
    // the 32-bit enum.
    const auto number = code->get<std::int64_t>();
    if (number < INT32_MIN || number > INT32_MAX) {
        result.Error = Unreadable(response.status, "the error code is out of range");
        return result;
    }
    // The status is what the transport saw; the body's HttpCode only repeats it.
    result.Error = BackendError{response.status, static_cast<BackendErrorCode>(number), message->get<std::string>()};
    return result;
}

}  // namespace backendclient
