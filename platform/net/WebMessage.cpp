/*
 * Compares header names, looks headers up and words HTTP error statuses as text. Lookups use the
 * same case-insensitive order that the header map sorts by.
 */
#include "platform/net/WebMessage.hpp"

#include <algorithm>
#include <cctype>

namespace net {

bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The casts are needed because tolower is undefined for negative char values.
        // "Content-Type" and "content-type" are less in neither direction, so the map holds them
        // as one key.
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

std::string Response::Header(std::string_view name) const {
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

std::string_view ReasonPhrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 304: return "Not Modified";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 409: return "Conflict";
        case 413: return "Payload Too Large";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        default: return "";
    }
}

std::string HttpErrorText(int status) {
    if (status < 400) return {};
    std::string text = "HTTP/1.1 " + std::to_string(status);
    const auto reason = ReasonPhrase(status);
    // A status without a known phrase ends at the number, with no trailing space: 418 gives
    // "HTTP/1.1 418".
    if (!reason.empty()) text += " " + std::string(reason);
    return text;
}

}  // namespace net
