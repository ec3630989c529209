#pragma once
// The request and response of one web request, shared by every transport.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// Header names compare without regard to case, as HTTP defines them.
struct CaseInsensitiveLess {
    bool operator()(std::string_view a, std::string_view b) const;
    using is_transparent = void;
};
using Headers = std::map<std::string, std::string, CaseInsensitiveLess>;

enum class Method { Get, Head, Post };

struct Request {
    Method method = Method::Get;
    std::string url;     // the full address as asked for
    std::string target;  // for in-process handlers: the part after the mount prefix, from "/" on
    Headers headers;
    std::string body;    // the bytes sent with a POST; empty otherwise
};

struct Response {
    int status = 0;     // HTTP status; 0 when no answer arrived (network error, abort)
    Headers headers;
    std::string body;   // the bytes of the body; empty for HEAD
    std::string error;  // empty on success; else a network error or "HTTP/1.1 <status> <reason>"

    bool Succeeded() const { return error.empty(); }
    std::vector<std::uint8_t> Bytes() const { return {body.begin(), body.end()}; }
    // The header's value, or empty.
    std::string Header(std::string_view name) const;
};

// The error text of an HTTP error status, "HTTP/1.1 404 Not Found"; empty below 400.
std::string HttpErrorText(int status);
// The reason phrase of a status ("Not Found"), or empty for an unknown one.
std::string_view ReasonPhrase(int status);

inline constexpr std::string_view kAbortedError = "Request aborted";

}  // namespace net
