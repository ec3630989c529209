#include "foundation/environment/BuildSettings.hpp"

#include "foundation/environment/BuildSettingsValues.hpp"

namespace kq::lib::environment {

crypto::Bytes BuildSettings::FileSalt() { return crypto::Bytes(std::begin(generated::FileSalt), std::end(generated::FileSalt)); }
std::string BuildSettings::ClockPassword() { return generated::ClockPassword; }
std::string BuildSettings::RequestRecordPrefix() { return generated::RequestRecordPrefix; }
std::string BuildSettings::PlayerDataPrefix() { return generated::PlayerDataPrefix; }
std::string BuildSettings::PackageIdentifier() { return generated::PackageIdentifier; }

}  // namespace kq::lib::environment
