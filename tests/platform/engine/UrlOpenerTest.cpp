/*
 * Checks which addresses the game may hand to the system browser and what gets started for them.
 * UrlOpener keeps its configuration, spawn function, windowed flag and record of opened addresses
 * in static state, so the fixture sets all of it before each test and clears it afterwards. An
 * address goes through the allow check and then to the injected spawn function, which stores the
 * argument list where a real one would start a process. Refusals and failures are read back from
 * the captured log.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/engine/Log.hpp"
#include "platform/engine/UrlOpener.hpp"

namespace engine {

namespace {

constexpr const char* kStoreUrl = "market://details?id=org.example.game";

class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list has blanks around entries, capitals and empty items. The help.example.org row
        // of the table passes only if the blanks are dropped and letter case is ignored.
        UrlOpener::Configure(kStoreUrl, UrlOpener::ParseHostList(" legal.example.org, Help.Example.org ,,"));
        UrlOpener::ClearOpened();
        // The lambda captures this, so it must not stay installed once the fixture is gone;
        // TearDown replaces it. Its result acts as an error number, with 0 for a process that
        // started.
        UrlOpener::SetSpawn([this](const std::vector<std::string>& argv) {
            spawned.push_back(argv);
            return spawnResult;
        });
        // Without a window an allowed address is only recorded, and the spawn checks would find
        // nothing.
        UrlOpener::SetWindowed(true);
    }
    void TearDown() override {
        UrlOpener::SetWindowed(false);
        UrlOpener::SetSpawn({});
        UrlOpener::Configure("", {});
        UrlOpener::ClearOpened();
    }

    std::vector<std::vector<std::string>> spawned;
    int spawnResult = 0;
};

// One row of the address table. The two refused fields are read only when allowed is false.
struct AddressCase {
    const char* url;
    bool allowed;
    const char* refusedScheme;  // scheme and host the refusal names
    const char* refusedHost;
};

const AddressCase kAddresses[] = {
    {"market://details?id=org.example.game", true, "", ""},
    {"https://legal.example.org/privacy", true, "", ""},
    {"HTTPS://LEGAL.example.org/terms?lang=de#top", true, "", ""},
    {"https://help.example.org:443/eula", true, "", ""},
    {"https://legal.example.org", true, "", ""},
    // The store address only exactly: another package, or anything appended.
    {"market://details?id=org.other.game", false, "market", "details"},
    {"market://details?id=org.example.game&x=1", false, "market", "details"},
    // Another scheme on an allowed host.
    {"http://legal.example.org/privacy", false, "http", "legal.example.org"},
    {"file:///etc/passwd", false, "file", ""},
    {"javascript:alert(1)", false, "javascript", ""},
    // Another host, also one that only ends or starts like an allowed one.
    {"https://evil.example.com/privacy", false, "https", "evil.example.com"},
    {"https://notlegal.example.org/", false, "https", "notlegal.example.org"},
    {"https://legal.example.org.evil.com/", false, "https", "legal.example.org.evil.com"},
    // User info, also one that names an allowed host before the real one.
    {"https://user:pw@legal.example.org/", false, "https", "legal.example.org"},
    {"https://legal.example.org@evil.com/", false, "https", "evil.com"},
    // Blanks, control characters and backslashes.
    {"https://legal.example.org/privacy policy", false, "https", "legal.example.org"},
    {" https://legal.example.org/", false, " https", "legal.example.org"},
    {"https://legal.example.org/\n--help", false, "https", "legal.example.org"},
    {"https://evil.com\\@legal.example.org/", false, "https", "legal.example.org"},
    // Malformed authority.
    {"https://legal.example.org:80x/", false, "https", "legal.example.org"},
    {"https:///privacy", false, "https", ""},
    {"legal.example.org/privacy", false, "", ""},
    {"", false, "", ""},
};

}  // namespace

TEST_F(UrlOpenerTest, OpensOnlyTheStoreAddressAndHttpsOnAllowedHosts) {
    for (const AddressCase& c : kAddresses) {
        SCOPED_TRACE(c.url);
        // All rows share this vector, so a spawn left from the previous row would break the count
        // below.
        spawned.clear();
        CaptureLogSink capture;
        EXPECT_EQ(UrlOpener::IsAllowed(c.url), c.allowed);
        EXPECT_EQ(UrlOpener::Open(c.url), c.allowed);
        if (c.allowed) {
            // A fatal check, because the next one indexes the first element.
            ASSERT_EQ(spawned.size(), 1u);
            // One argument, untouched: the browser helper gets no shell line to split.
            EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", c.url}));
            EXPECT_FALSE(capture.Contains("URL not allowed"));
        } else {
            EXPECT_TRUE(spawned.empty());
            const std::string expected = std::string("URL not allowed: scheme \"") + c.refusedScheme + "\", host \"" +
                                         c.refusedHost + "\"";
            EXPECT_TRUE(capture.Contains(expected, LogLevel::Warning)) << expected;
        }
    }
}

// Open still answers by the allow check when no window exists: true for the two allowed addresses,
// false for the other, which is also missing from the record.
TEST_F(UrlOpenerTest, WithoutAWindowRecordsAndLogsButStartsNothing) {
    UrlOpener::SetWindowed(false);
    CaptureLogSink capture;
    EXPECT_TRUE(UrlOpener::Open("https://legal.example.org/privacy"));
    EXPECT_FALSE(UrlOpener::Open("https://evil.example.com/"));
    EXPECT_TRUE(UrlOpener::Open(kStoreUrl));
    EXPECT_TRUE(spawned.empty());
    EXPECT_EQ(UrlOpener::Opened(), (std::vector<std::string>{"https://legal.example.org/privacy", kStoreUrl}));
    EXPECT_TRUE(capture.Contains("https://legal.example.org/privacy", LogLevel::Info));
}

// The address is allowed, yet Open returns false because the spawn function gave a nonzero result.
// The count of 1 shows a single attempt with no retry.
TEST_F(UrlOpenerTest, ABrowserThatCannotStartIsAnError) {
    spawnResult = ENOENT;
    CaptureLogSink capture;
    EXPECT_FALSE(UrlOpener::Open("https://legal.example.org/privacy"));
    EXPECT_EQ(spawned.size(), 1u);
    EXPECT_TRUE(capture.Contains("Could not start xdg-open", LogLevel::Error));
}

// Configure replaces the earlier values: the fixture's hosts no longer count after the first call,
// and the store address is refused after the second.
TEST_F(UrlOpenerTest, NoHostsAllowedLeavesOnlyTheStoreAddress) {
    UrlOpener::Configure(kStoreUrl, UrlOpener::ParseHostList(""));
    EXPECT_FALSE(UrlOpener::IsAllowed("https://legal.example.org/privacy"));
    EXPECT_TRUE(UrlOpener::IsAllowed(kStoreUrl));
    UrlOpener::Configure("", {});
    EXPECT_FALSE(UrlOpener::IsAllowed(""));
    EXPECT_FALSE(UrlOpener::IsAllowed(kStoreUrl));
}

}  // namespace engine
