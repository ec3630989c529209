/*
 * Builds and reads back the stored value of a request: Store encodes and writes it, Read fetches
 * and decodes it, and both rely on one shared prefix built from the type name.
 */
#include "foundation/backend/StoredCloudScriptRequest.hpp"

#include "foundation/environment/BuildSettings.hpp"
#include "foundation/files/CryptoHelper.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace kq::lib::backend {

namespace {
// Encode and Decode both take the prefix from here, so a value is read back only under the type
// name it was written with.
std::string Prefix(std::string_view typeName) {
    return std::string(typeName) + StoredCloudScriptRequest::CLOUDSCRIPT_REQUESTS_STORE_SALT();
}
}  // namespace

std::string StoredCloudScriptRequest::CLOUDSCRIPT_REQUESTS_STORE_SALT() { return BuildSettings::RequestRecordPrefix(); }

std::string StoredCloudScriptRequest::Encode(std::string_view typeName, std::string_view json) {
    return CryptoHelper::Base64EncodeAndSaltText(json, Prefix(typeName));
}

std::optional<std::string> StoredCloudScriptRequest::Decode(std::string_view typeName, std::string_view storedValue) {
    return CryptoHelper::Base64DecodeAndUnsaltText(storedValue, Prefix(typeName));
}

void StoredCloudScriptRequest::Store(std::string_view typeName, std::string_view json) {
    prefs::PlayerPrefs::SetString(typeName, Encode(typeName, json));
}

std::optional<std::string> StoredCloudScriptRequest::Read(std::string_view typeName) {
    const std::string stored = prefs::PlayerPrefs::GetString(typeName);
    // An empty value counts as nothing stored and never reaches Decode.
    if (stored.empty()) return std::nullopt;
    return Decode(typeName, stored);
}

void StoredCloudScriptRequest::Remove(std::string_view typeName) { prefs::PlayerPrefs::DeleteKey(typeName); }

}  // namespace kq::lib::backend
