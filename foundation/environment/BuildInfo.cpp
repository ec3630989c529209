/*
 * Exposes the generated build settings as constants and works out from the player preferences
 * whether this version is new on the device. VersionChange compares the stored number with this
 * build's, stores the new one when needed and caches the answer, so later calls in the same run
 * still report an install or update.
 */
#include "foundation/environment/BuildInfo.hpp"

#include "foundation/environment/BuildSettings.hpp"
#include "foundation/environment/BuildSettingsValues.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace kq::lib {
namespace {

// Shared by VersionChange and ResetVersionChangeCache; None means nothing has been computed yet.
BuildVersionChange& CachedVersionChange() {
    static BuildVersionChange versionChange = BuildVersionChange::None;
    return versionChange;
}

}  // namespace

const char* const BuildInfo::VersionFormatted = buildsettings::VersionFormatted;
const int BuildInfo::VersionRawNumber = buildsettings::VersionRawNumber;
const char* const BuildInfo::GitBranchName = buildsettings::GitBranchName;
const char* const BuildInfo::GitCommitId = buildsettings::GitCommitId;
const char* const BuildInfo::BuildEnvironment = buildsettings::BuildEnvironment;

std::string BuildInfo::ApplicationStoreUrl() { return "market://details?id=" + BuildSettings::PackageIdentifier(); }

kq::lib::BuildEnvironment BuildInfo::Environment() {
    // Inside this class the plain name BuildEnvironment is the string constant, so the enumeration
    // needs its full namespace.
    const auto parsed = engine::EnumNames<kq::lib::BuildEnvironment>::Parse(BuildEnvironment);
    if (!parsed) {
        engine::Log::Error(std::string("[BuildInfo] unknown build environment ") + BuildEnvironment);
        return kq::lib::BuildEnvironment::None;
    }
    return *parsed;
}

kq::lib::Platform BuildInfo::Platform() { return kq::lib::Platform::None; }

BuildVersionChange BuildInfo::VersionChange() {
    auto& cached = CachedVersionChange();
    if (cached != BuildVersionChange::None) return cached;
    if (!prefs::PlayerPrefs::HasKey(playerPrefsCurrentVersionKey)) {
        prefs::PlayerPrefs::SetInt(playerPrefsCurrentVersionKey, VersionRawNumber);
        prefs::PlayerPrefs::Save();
        cached = BuildVersionChange::Installed;
    } else if (prefs::PlayerPrefs::GetInt(playerPrefsCurrentVersionKey) <= VersionRawNumber - 1) {
        // For build 121 a stored 120 is an update, since 120 <= 120. A stored 121 or 122 falls
        // through to NotChanged and stays as it is, so running an older build does not lower the
        // number.
        prefs::PlayerPrefs::SetInt(playerPrefsCurrentVersionKey, VersionRawNumber);
        prefs::PlayerPrefs::Save();
        cached = BuildVersionChange::Updated;
    } else {
        cached = BuildVersionChange::NotChanged;
    }
    return cached;
}

std::string BuildInfo::ToFormattedString() {
    return Format("Build Info: v{0} ({1}) ({2})", VersionFormatted, GitBranchName, GitCommitId);
}

// The stored number is kept: after an install or update, the next VersionChange call finds the
// current number and returns NotChanged.
void BuildInfo::ResetVersionChangeCache() { CachedVersionChange() = BuildVersionChange::None; }

}  // namespace kq::lib
