/*
 * Hands out the values of the buildsettings namespace as newly built owning objects, so a caller
 * may change or move its result without touching the build's own data.
 */
#include "foundation/environment/BuildSettings.hpp"

#include "foundation/environment/BuildSettingsValues.hpp"

namespace kq::lib {

// Copied as a range, so the length comes from the array itself and a zero byte does not end it.
crypto::Bytes BuildSettings::FileSalt() { return crypto::Bytes(std::begin(buildsettings::FileSalt), std::end(buildsettings::FileSalt)); }
std::string BuildSettings::ClockPassword() { return buildsettings::ClockPassword; }
std::string BuildSettings::RequestRecordPrefix() { return buildsettings::RequestRecordPrefix; }
std::string BuildSettings::PlayerDataPrefix() { return buildsettings::PlayerDataPrefix; }
std::string BuildSettings::PackageIdentifier() { return buildsettings::PackageIdentifier; }
std::string BuildSettings::UrlAllowedHosts() { return buildsettings::UrlAllowedHosts; }

}  // namespace kq::lib
