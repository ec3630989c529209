// Build constants, the version check across runs, the device description and first-run defaults.
#include <gtest/gtest.h>

#include <regex>

#include "foundation/environment/BuildInfo.hpp"
#include "foundation/environment/RuntimeEnvironmentService.hpp"
#include "foundation/prefs/PlayerPrefsKeys.hpp"
#include "foundation/prefs/QBPlayerPrefsKeys.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace {

using kq::lib::BuildInfo;
using kq::lib::BuildVersionChange;

// Gives each test an empty in-memory preference store and an empty version-change cache. Both are
// reached through static calls, so without this fixture one test's stored version or cached answer
// would show up in the next.
class FreshPrefs : public ::testing::Test {
protected:
    void SetUp() override {
        prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory());
        // A new store is not enough, because the cached answer lives outside the prefs and would
        // outlast them.
        BuildInfo::ResetVersionChangeCache();
    }
    void TearDown() override {
        prefs::PlayerPrefs::Use(nullptr);
        BuildInfo::ResetVersionChangeCache();
        // Device facts are static too. Without this reset the "Test GPU" facts and the changed
        // debug flag would stay in place for later tests.
        engine::Device::ResetFacts();
    }
};

// Each row plays one start of the app with a given stored version, then a second start. With raw
// at 1700000, a stored 1600000 or 1699999 gives Updated and is overwritten with 1700000, while a
// stored 1800000 gives NotChanged and stays.
TEST_F(FreshPrefs, VersionChangeAcrossRuns) {
    const int raw = BuildInfo::VersionRawNumber;
    // An empty stored value means the key is absent, which is what marks a fresh install; it is
    // not the same as a stored 0.
    struct Case { std::optional<int> stored; BuildVersionChange first; int storedAfter; };
    const Case cases[] = {
        {std::nullopt, BuildVersionChange::Installed, raw},
        {raw - 100000, BuildVersionChange::Updated, raw},
        {raw - 1, BuildVersionChange::Updated, raw},
        {raw, BuildVersionChange::NotChanged, raw},
        {raw + 100000, BuildVersionChange::NotChanged, raw + 100000},  // a downgrade keeps the stored value
    };
    for (const auto& c : cases) {
        // Prefs and cache are cleared together for each row. If the cache stayed, the second row
        // would still get Installed from the first.
        prefs::PlayerPrefs::DeleteAll();
        BuildInfo::ResetVersionChangeCache();
        if (c.stored) prefs::PlayerPrefs::SetInt(BuildInfo::playerPrefsCurrentVersionKey, *c.stored);
        // The -1 in the failure message only marks the row with nothing stored.
        EXPECT_EQ(BuildInfo::VersionChange(), c.first) << (c.stored ? *c.stored : -1);
        // The value was written through the constant and is read through the literal text, so
        // changing the key's text fails here. Installed games keep their version under that text.
        EXPECT_EQ(prefs::PlayerPrefs::GetInt("currentVersion"), c.storedAfter);
        // Cached for the rest of the run, whatever the prefs say now.
        prefs::PlayerPrefs::SetInt("currentVersion", 1);
        // The 1 written above would count as Updated if the answer were worked out again. The
        // Installed and NotChanged rows therefore prove the cache; the Updated rows would read the
        // same either way.
        EXPECT_EQ(BuildInfo::VersionChange(), c.first);
        // The next run sees the stored value.
        prefs::PlayerPrefs::SetInt("currentVersion", c.storedAfter);
        BuildInfo::ResetVersionChangeCache();
        // This holds for the downgrade row as well: 1800000 is still stored, so the second start
        // reports NotChanged again.
        EXPECT_EQ(BuildInfo::VersionChange(), BuildVersionChange::NotChanged);
    }
}

TEST(BuildInfo, ConstantsAndTheirTextForms) {
    // The exact number is pinned, so a version bump has to change this line too.
    EXPECT_EQ(BuildInfo::VersionRawNumber, 1700000);
    EXPECT_EQ(BuildInfo::Environment(), kq::lib::BuildEnvironment::Store);
    EXPECT_EQ(BuildInfo::Platform(), kq::lib::Platform::None);
    // Requires a full commit id of 40 lowercase hex digits; a short id or an added suffix fails.
    EXPECT_TRUE(std::regex_match(std::string(BuildInfo::GitCommitId), std::regex("^[0-9a-f]{40}$"))) << BuildInfo::GitCommitId;
    EXPECT_EQ(BuildInfo::ToFormattedString(), std::string("Build Info: v") + BuildInfo::VersionFormatted + " (" +
                                                  BuildInfo::GitBranchName + ") (" + BuildInfo::GitCommitId + ")");
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. The next check makes sure that something follows "id=".
    EXPECT_EQ(BuildInfo::ApplicationStoreUrl().rfind("market://details?id=", 0), 0u);
    EXPECT_GT(BuildInfo::ApplicationStoreUrl().size(), std::string("market://details?id=").size());
}

// Uses the fixture mainly for its TearDown, which resets the facts set here.
TEST_F(FreshPrefs, RuntimeEnvironmentDescribesTheDevice) {
    engine::DeviceFacts facts;
    facts.SystemMemorySize = 4096;
    facts.GraphicsDeviceName = "Test GPU";
    facts.OperatingSystemVersion = "12";
    facts.IsDebugBuild = true;
    engine::Device::SetFacts(facts);
    kq::lib::RuntimeEnvironmentService service;
    EXPECT_FALSE(service.RuntimeEnvironment().has_value());
    // The sink has to exist before Initialize, which writes the line checked further down.
    engine::CaptureLogSink log;
    service.Initialize();
    ASSERT_TRUE(service.RuntimeEnvironment().has_value());
    const auto& model = *service.RuntimeEnvironment();
    // The facts above name no platform or screen size, so Linux, Other and 1080x1920 come from
    // values the test leaves alone. Changing those defaults breaks these checks.
    EXPECT_EQ(model.OperatingSystem, kq::lib::OperatingSystem::Linux);
    EXPECT_EQ(model.PlayerKind, kq::lib::PlayerKind::Other);
    EXPECT_FALSE(model.IsMobile() || model.IsStandalone() || model.IsEditor());
    EXPECT_EQ(model.Hardware.Memory, 4096);
    EXPECT_EQ(model.Hardware.Resolution.ToString(), "1080x1920");
    // 1080 / 1920 is exactly 9/16, which a float holds without rounding, so exact comparison works
    // here.
    EXPECT_EQ(model.Hardware.AspectRatio, 0.5625f);
    EXPECT_EQ(model.Hardware.AspectRatioString(), "1080x1920:0.5625");
    EXPECT_TRUE(log.Contains("<b><color=orange>RuntimeEnvironmentService</color>\nOperatingSystem: Linux | OsVersion: 12 | "
                             "PlayerKind: Other | Gpu: Test GPU | Resolution: 1080x1920</b>"));

    // With the debug flag off, Initialize must log nothing at all. The earlier line is cleared
    // first so that the entry count covers the second service only.
    facts.IsDebugBuild = false;
    engine::Device::SetFacts(facts);
    log.Clear();
    kq::lib::RuntimeEnvironmentService release;
    release.Initialize();
    EXPECT_EQ(log.Entries().size(), 0u);
}

// Both mappings are static functions of the platform value, so no device facts are needed.
// LinuxEditor counts as Other and not as Editor, unlike the OSX and Windows editors.
TEST(RuntimeEnvironmentService, PlayerKindAndOperatingSystemByPlatform) {
    using P = engine::RuntimePlatform;
    using K = kq::lib::PlayerKind;
    using O = kq::lib::OperatingSystem;
    struct Case { P platform; K kind; O os; };
    const Case cases[] = {
        {P::OSXEditor, K::Editor, O::OSX},       {P::WindowsEditor, K::Editor, O::Windows},
        {P::OSXPlayer, K::Standalone, O::OSX},   {P::WindowsPlayer, K::Standalone, O::Windows},
        {P::IPhonePlayer, K::Mobile, O::iOS},    {P::Android, K::Mobile, O::Android},
        {P::LinuxPlayer, K::Other, O::Linux},    {P::LinuxEditor, K::Other, O::Linux},
        {P::WebGLPlayer, K::Other, O::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kq::lib::RuntimeEnvironmentService::PlayerKindOf(c.platform), c.kind) << static_cast<int>(c.platform);
        EXPECT_EQ(kq::lib::RuntimeEnvironmentService::OperatingSystemOf(c.platform), c.os) << static_cast<int>(c.platform);
    }
}

// Runs both sets of defaults on an empty store, changes the result as a player would, then runs
// them again to show that the second pass leaves everything alone.
TEST_F(FreshPrefs, FirstRunDefaultsAreWrittenOnceOnly) {
    using kq::lib::PlayerPrefsKeys;
    using kq::qb::QBPlayerPrefsKeys;
    PlayerPrefsKeys::EnsureDefaults();
    QBPlayerPrefsKeys::EnsureDefaults();
    EXPECT_EQ(prefs::PlayerPrefs::GetInt("GameInstalled"), 1);
    EXPECT_EQ(prefs::PlayerPrefs::GetInt("MusicEnabled"), 1);
    EXPECT_EQ(prefs::PlayerPrefs::GetInt("SFXEnabled"), 1);
    EXPECT_EQ(prefs::PlayerPrefs::GetString("LocaLanguage"), "en");
    EXPECT_TRUE(prefs::PlayerPrefs::HasKey("LegalNoticeAccepted"));
    // The fallback of -1 tells a stored 0 from a missing key; the plain GetInt would give 0 for
    // both.
    EXPECT_EQ(prefs::PlayerPrefs::GetInt("LegalNoticeAccepted", -1), 0);
    EXPECT_FALSE(prefs::PlayerPrefs::HasKey("lastAppVersionRated"));
    EXPECT_EQ(prefs::PlayerPrefs::GetInt("QBPlayerPrefsInitialized"), 1);
    EXPECT_TRUE(prefs::PlayerPrefs::HasKey("playerData"));
    // The fallback "absent" proves that an empty text was really stored.
    EXPECT_EQ(prefs::PlayerPrefs::GetString("playerData", "absent"), "");

    // Later runs write nothing: a deleted key stays deleted, changed settings stay changed.
    prefs::PlayerPrefs::DeleteKey(PlayerPrefsKeys::LEGAL_NOTICE_ACCEPTED);
    prefs::PlayerPrefs::SetInt(PlayerPrefsKeys::MUSIC_ENABLED, 0);
    prefs::PlayerPrefs::SetString(QBPlayerPrefsKeys::PLAYER_DATA, "record");
    PlayerPrefsKeys::EnsureDefaults();
    QBPlayerPrefsKeys::EnsureDefaults();
    EXPECT_FALSE(prefs::PlayerPrefs::HasKey("LegalNoticeAccepted"));
    // The key is gone here, so this 0 is GetInt's own fallback. Callers that read the flag without
    // HasKey see "not accepted" in both cases.
    EXPECT_EQ(prefs::PlayerPrefs::GetInt("LegalNoticeAccepted"), 0);
    EXPECT_EQ(prefs::PlayerPrefs::GetInt("MusicEnabled"), 0);
    EXPECT_EQ(prefs::PlayerPrefs::GetString("playerData"), "record");
    // Both constants hold the same text, so they address one stored entry.
    EXPECT_STREQ(PlayerPrefsKeys::LAST_APP_RATED_VERSION_KEY, PlayerPrefsKeys::LAST_APP_RATE_REQUEST_LEVEL_KEY);
}

}  // namespace
