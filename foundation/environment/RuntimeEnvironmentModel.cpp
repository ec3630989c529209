/*
 * Keeps the device facts it is given and passes questions about the build on to BuildInfo.
 */
#include "foundation/environment/RuntimeEnvironmentModel.hpp"

#include "foundation/environment/BuildInfo.hpp"

namespace kq::lib {

// The version text and the hardware record arrive by value and are moved in, so temporaries are
// not copied again.
RuntimeEnvironmentModel::RuntimeEnvironmentModel(kq::lib::OperatingSystem operatingSystem, std::string osVersion,
                                                 kq::lib::PlayerKind playerKind, HardwareModel hardware)
    : OperatingSystem(operatingSystem), OsVersion(std::move(osVersion)), PlayerKind(playerKind), Hardware(std::move(hardware)) {}

kq::lib::BuildEnvironment RuntimeEnvironmentModel::Environment() const { return BuildInfo::Environment(); }
kq::lib::Platform RuntimeEnvironmentModel::Platform() const { return BuildInfo::Platform(); }

}  // namespace kq::lib
