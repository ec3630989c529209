#pragma once
// Constants of this build, written by the build configuration, and the first-run check of
// the installed version.
#include <string>

#include "foundation/environment/BuildEnums.hpp"

namespace kq::lib {

class BuildInfo {
public:
    static const char* const VersionFormatted;
    static const int VersionRawNumber;
    static const char* const GitBranchName;
    static const char* const GitCommitId;
    static const char* const BuildEnvironment;

    static constexpr const char* StagingEnvironment = "staging";
    static constexpr const char* StoreEnvironment = "store";
    // The player-preferences key (integer) of the last version that ran.
    static constexpr const char* playerPrefsCurrentVersionKey = "currentVersion";

    // "market://details?id=" + the package identifier.
    static std::string ApplicationStoreUrl();
    // The BuildEnvironment constant parsed by name (None, with an error, for an unknown name).
    static kq::lib::BuildEnvironment Environment();
    // None on this desktop build: the enumeration has no Linux value and nothing interprets it.
    static kq::lib::Platform Platform();
    // Installed, Updated or NotChanged; computed from the player prefs once per run, then cached.
    static BuildVersionChange VersionChange();
    // "Build Info: v{0} ({1}) ({2})" with the version text, branch and commit.
    static std::string ToFormattedString();

    // Forgets the cached VersionChange (a new run, for tests).
    static void ResetVersionChangeCache();
};

}  // namespace kq::lib
