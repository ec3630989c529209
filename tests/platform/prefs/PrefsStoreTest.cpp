// The durable preferences: kinds, write-through across a killed process, damaged files.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Application.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "tests/foundation/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;

using testing_support::TempFolder;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PrefsStore, KindsDefaultsAndDeletes) {
    auto store = prefs::PrefsStore::OpenInMemory();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 7), 7);
    store->SetInt("a", 42);
    store->SetFloat("f", 0.1f);
    // The explicit length of 27 keeps the embedded NUL and the y after it; built from the bare
    // literal the string would stop at 25 characters. The quote and bracket would end a statement
    // that pasted the value into its SQL text.
    store->SetString("s", std::string("x'); DROP TABLE prefs; --\0y", 27));
    EXPECT_EQ(store->GetInt("a"), 42);
    // Exact equality on purpose: the stored value must come back as the same float, not as a
    // rounded neighbour.
    EXPECT_EQ(store->GetFloat("f"), 0.1f);
    EXPECT_EQ(store->GetString("s"), std::string("x'); DROP TABLE prefs; --\0y", 27));
    // Another kind than the one stored reads as the caller's default.
    EXPECT_EQ(store->GetString("a", "dflt"), "dflt");
    EXPECT_EQ(store->GetFloat("a", 2.5f), 2.5f);
    EXPECT_EQ(store->GetInt("s", -1), -1);
    // Writing another kind replaces the value and its kind.
    store->SetString("a", "text");
    // The earlier 42 must be gone, not merely hidden behind the text.
    EXPECT_EQ(store->GetInt("a", -1), -1);
    EXPECT_EQ(store->GetString("a"), "text");
    store->DeleteKey("a");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->HasKey("f"));
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("f"));
    EXPECT_FALSE(store->HasKey("s"));
}

TEST(PrefsStore, WriteSurvivesAKilledProcess) {
    TempFolder folder;
    const std::string path = folder.File("prefs.sqlite");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child writes without Save(), tells the parent, and waits to be killed.
        auto store = prefs::PrefsStore::OpenFile(path);
        store->SetInt("coins", 1234);
        store->SetString("name", "kept");
        const char ok = 'k';
        // _exit leaves without running the exit handlers and stream flushes the child inherited
        // from the test process.
        if (write(ready[1], &ok, 1) != 1) _exit(3);
        // The loop keeps the child out of the rest of the test even if a handled signal ends one
        // pause, and the store's destructor never gets to run.
        for (;;) pause();
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read
    // return 0 instead of blocking forever.
    close(ready[1]);
    char got = 0;
    // The byte is sent after both setters have returned, so the kill cannot come before the
    // writes.
    ASSERT_EQ(read(ready[0], &got, 1), 1);
    close(ready[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // Waiting for the child's end means its open files are closed before the parent opens the same
    // path.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    auto reopened = prefs::PrefsStore::OpenFile(path);
    EXPECT_EQ(reopened->MovedAsidePath(), "");
    EXPECT_EQ(reopened->GetInt("coins"), 1234);
    EXPECT_EQ(reopened->GetString("name"), "kept");
}

TEST(PrefsStore, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    TempFolder folder;
    const std::string path = folder.File("prefs.sqlite");
    const std::string garbage = "this is not a database, just some bytes that a crash left behind\n";
    { std::ofstream(path, std::ios::binary) << garbage; }

    // Must exist before OpenFile, which logs the damage while opening.
    engine::CaptureLogSink log;
    auto store = prefs::PrefsStore::OpenFile(path);
    EXPECT_TRUE(log.Contains("is damaged", engine::LogLevel::Error));
    ASSERT_NE(store->MovedAsidePath(), "");
    EXPECT_EQ(ReadAll(store->MovedAsidePath()), garbage);  // kept, byte for byte
    EXPECT_EQ(store->Path(), path);
    EXPECT_FALSE(store->HasKey("anything"));
    store->SetInt("fresh", 1);
    // Closes the first store, so the value read next has to come from the file.
    store.reset();
    EXPECT_EQ(prefs::PrefsStore::OpenFile(path)->GetInt("fresh"), 1);
}

TEST(PlayerPrefs, OpensInThePersistentDataFolder) {
    TempFolder folder;
    engine::Application::SetPersistentDataPath(folder.File("data"));
    prefs::PlayerPrefs::OpenInPersistentDataFolder();
    prefs::PlayerPrefs::SetInt("k", 5);
    // Drops the current store, so the second open has to find the 5 on disk.
    prefs::PlayerPrefs::Use(nullptr);
    EXPECT_TRUE(fs::exists(fs::path(folder.File("data")) / prefs::PlayerPrefs::FileName));
    prefs::PlayerPrefs::OpenInPersistentDataFolder();
    EXPECT_EQ(prefs::PlayerPrefs::GetInt("k"), 5);
    prefs::PlayerPrefs::Use(nullptr);
}

}  // namespace
