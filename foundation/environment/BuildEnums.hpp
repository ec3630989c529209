/*
 * Plain enumerations, each with a name table beside it that has to list the same values.
 */
#pragma once
// The enumerations of the build and the device description.
#include "platform/engine/EnumNames.hpp"

namespace kq::lib {

// Editor: running inside the engine's editor.
enum class BuildEnvironment { None = 0, QA = 1, Store = 2, Staging = 3, Editor = 4, Development = 5 };
// BuildInfo::Environment parses the configured text through these names.
QB_ENUM_NAMES(BuildEnvironment, None, QA, Store, Staging, Editor, Development)

enum class BuildVersionChange { None = 0, NotChanged = 1, Installed = 2, Updated = 3 };
// BuildInfo::VersionChange uses None as its mark for not computed yet and does not return it.
QB_ENUM_NAMES(BuildVersionChange, None, NotChanged, Installed, Updated)

enum class Platform { None = 0, iOS = 1, Android = 2, OSX = 3, Windows = 4 };
QB_ENUM_NAMES(Platform, None, iOS, Android, OSX, Windows)

enum class OperatingSystem { None = 0, Android = 1, iOS = 2, OSX = 3, Windows = 4, Linux = 5, Other = 6 };
// Android and iOS have swapped numbers compared with Platform, so a cast between the two would mix
// them up.
QB_ENUM_NAMES(OperatingSystem, None, Android, iOS, OSX, Windows, Linux, Other)

enum class PlayerKind { None = 0, Editor = 1, Mobile = 2, Standalone = 3, Other = 4 };
QB_ENUM_NAMES(PlayerKind, None, Editor, Mobile, Standalone, Other)

}  // namespace kq::lib
