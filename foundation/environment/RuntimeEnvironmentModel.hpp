/*
 * Holds the facts that differ per device as plain public fields, while the answers about the build
 * are fetched through BuildInfo when asked. The player kind drives the three convenience tests.
 */
#pragma once
// The description of the device the game runs on, built once at start-up.
#include <string>

#include "foundation/environment/BuildEnums.hpp"
#include "foundation/environment/HardwareModel.hpp"

namespace kq::lib {

class RuntimeEnvironmentModel {
public:
    RuntimeEnvironmentModel(kq::lib::OperatingSystem operatingSystem, std::string osVersion,
                            kq::lib::PlayerKind playerKind, HardwareModel hardware);

    // Fields and methods here share names with their types and hide them inside the class, hence
    // the kq::lib:: qualification.
    kq::lib::OperatingSystem OperatingSystem;
    std::string OsVersion;
    kq::lib::PlayerKind PlayerKind;
    HardwareModel Hardware;

    kq::lib::BuildEnvironment Environment() const;  // BuildInfo::Environment()
    kq::lib::Platform Platform() const;             // BuildInfo::Platform()
    // At most one of these three tests is true; PlayerKind::Other fails them all.
    bool IsMobile() const { return PlayerKind == kq::lib::PlayerKind::Mobile; }
    bool IsStandalone() const { return PlayerKind == kq::lib::PlayerKind::Standalone; }
    bool IsEditor() const { return PlayerKind == kq::lib::PlayerKind::Editor; }
};

}  // namespace kq::lib
