#pragma once
// The local copy of a server-function request, kept in the player prefs until its answer arrives so
// that it can be sent again after the app was closed. One copy per request type, keyed by the
// request record's full type name; the value is that name, the fixed salt text, then the Base64 of
// the record's JSON.
#include <optional>
#include <string>
#include <string_view>

namespace kq::lib::backend {

class StoredCloudScriptRequest {
public:
    // The fixed 17-character text between the type name and the Base64 (a build setting).
    static std::string CLOUDSCRIPT_REQUESTS_STORE_SALT();

    // The stored value of a request of that type with that JSON.
    static std::string Encode(std::string_view typeName, std::string_view json);
    // The JSON of a stored value; none when it lacks the type's prefix or is not Base64.
    static std::optional<std::string> Decode(std::string_view typeName, std::string_view storedValue);

    // Writes the copy under the type name, replacing an earlier one.
    static void Store(std::string_view typeName, std::string_view json);
    // The stored JSON of that type; none when nothing (or nothing readable) is stored.
    static std::optional<std::string> Read(std::string_view typeName);
    static void Remove(std::string_view typeName);
};

}  // namespace kq::lib::backend
