// The secure store: values round-trip, the folder and file are owner-only, a crash mid-write
// leaves the previous file, a damaged file is kept aside, and no value reaches the log.
#include "tests/support/ReadFile.hpp"
#include "platform/securestore/SecureStore.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "../../foundation/TempFolder.hpp"
#include "platform/engine/Log.hpp"

namespace {

using securestore::SecureStore;
namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

using testsupport::ReadFile;

TEST(SecureStoreTest, ValuesRoundTripByKey) {
    testing_support::TempFolder folder;
    SecureStore store(fs::path(folder.Path()) / "data");
    EXPECT_EQ(store.Get("facebook"), std::nullopt);
    const struct {
        std::string key, value;
    } cases[] = {{"facebook", "EAAB-token"}, {"empty", ""}, {"multi", std::string("line one\nline\ttwo\r\n\0x", 21)}, {"facebook", "newer"}};
    for (const auto& c : cases) ASSERT_TRUE(store.Set(c.key, c.value)) << c.key;
    EXPECT_EQ(store.Get("facebook"), "newer");
    EXPECT_EQ(store.Get("empty"), "");
    EXPECT_EQ(store.Get("multi"), cases[2].value);
    // A second store on the same folder (the next run) reads the same values.
    SecureStore again(fs::path(folder.Path()) / "data");
    EXPECT_EQ(again.Get("facebook"), "newer");
    EXPECT_TRUE(again.Remove("facebook"));
    EXPECT_EQ(store.Get("facebook"), std::nullopt);
    EXPECT_EQ(store.Get("multi"), cases[2].value);
    EXPECT_TRUE(store.Remove("never-stored"));
}

TEST(SecureStoreTest, RefusesKeysThatWouldBreakTheFile) {
    testing_support::TempFolder folder;
    SecureStore store(folder.Path());
    engine::CaptureLogSink log;
    for (const std::string& key : {std::string(), std::string("a\tb"), std::string("a\nb"), std::string("a\0b", 3)}) {
        EXPECT_FALSE(store.Set(key, "secret-value")) << key;
    }
    EXPECT_EQ(store.Get("a"), std::nullopt);
    EXPECT_FALSE(log.Contains("secret-value"));
}

TEST(SecureStoreTest, FolderAndFileAreOwnerOnly) {
    testing_support::TempFolder folder;
    // The data folder exists with the usual wide rights; the store's own folder is made 0700,
    // and a pre-existing one with wider rights is narrowed.
    const auto data = fs::path(folder.Path()) / "data";
    fs::create_directories(data / SecureStore::FolderName);
    ::chmod((data / SecureStore::FolderName).c_str(), 0755);
    const mode_t oldMask = ::umask(0);  // even a permissive umask gives owner-only rights
    SecureStore store(data);
    const bool stored = store.Set("facebook", "token");
    ::umask(oldMask);
    ASSERT_TRUE(stored);
    EXPECT_EQ(ModeOf(store.FolderPath()), 0700u);
    EXPECT_EQ(ModeOf(store.FilePath()), 0600u);
    // A rewrite keeps the rights.
    ASSERT_TRUE(store.Set("other", "x"));
    EXPECT_EQ(ModeOf(store.FilePath()), 0600u);
}

// Writes half of the new file, then the process dies.
class DyingStore final : public SecureStore {
public:
    using SecureStore::SecureStore;

protected:
    bool WriteAll(int fd, std::string_view bytes) override {
        SecureStore::WriteAll(fd, bytes.substr(0, bytes.size() / 2));
        ::_exit(3);
    }
};

TEST(SecureStoreTest, ACrashMidWriteLeavesThePreviousFile) {
    testing_support::TempFolder folder;
    SecureStore store(folder.Path());
    ASSERT_TRUE(store.Set("facebook", "old-token"));
    ASSERT_TRUE(store.Set("apple", "kept"));
    const std::string before = ReadFile(store.FilePath());

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DyingStore dying(folder.Path());
        dying.Set("facebook", std::string(4096, 'n'));
        ::_exit(0);  // not reached: the write dies first
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);

    EXPECT_EQ(ReadFile(store.FilePath()), before);
    EXPECT_EQ(store.Get("facebook"), "old-token");
    EXPECT_EQ(store.Get("apple"), "kept");
    // The half-written temporary file does not stop the next change.
    ASSERT_TRUE(store.Set("facebook", "new-token"));
    EXPECT_EQ(store.Get("facebook"), "new-token");
    EXPECT_EQ(store.Get("apple"), "kept");
}

TEST(SecureStoreTest, ADamagedFileIsKeptAsideAndReplaced) {
    const struct {
        const char* name;
        std::string content;
    } cases[] = {{"no tab", "facebook token\n"}, {"bad Base64", "facebook\t***\n"}, {"empty key", "\tdG9rZW4=\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempFolder folder;
        SecureStore store(folder.Path());
        ASSERT_TRUE(store.Set("seed", "x"));
        { std::ofstream(store.FilePath(), std::ios::binary | std::ios::trunc) << c.content; }
        engine::CaptureLogSink log;
        EXPECT_EQ(store.Get("facebook"), std::nullopt);
        EXPECT_EQ(store.Get("seed"), std::nullopt);
        EXPECT_TRUE(log.Contains("cannot be read", engine::LogLevel::Error));
        ASSERT_TRUE(store.Set("facebook", "fresh"));
        EXPECT_EQ(store.Get("facebook"), "fresh");
        EXPECT_EQ(ReadFile(fs::path(store.FolderPath()) / SecureStore::DamagedFileName), c.content);
        EXPECT_EQ(ModeOf(store.FilePath()), 0600u);
    }
}

TEST(SecureStoreTest, ValuesNeverReachTheLog) {
    testing_support::TempFolder folder;
    engine::CaptureLogSink log;
    {
        SecureStore store(folder.Path());
        ASSERT_TRUE(store.Set("facebook", "EAAB-super-secret"));
        { std::ofstream(store.FilePath(), std::ios::app) << "garbage line\n"; }
        EXPECT_EQ(store.Get("facebook"), std::nullopt);
        ASSERT_TRUE(store.Set("facebook", "EAAB-second-secret"));
    }
    ASSERT_GT(log.Count(engine::LogLevel::Error), 0u);
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.message.find("EAAB"), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find("RUFBQi"), std::string::npos) << entry.message;  // nor its Base64
    }
}

}  // namespace
