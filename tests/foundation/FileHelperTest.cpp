// The file helpers: the four file forms, their logged diagnostics, and never a throw.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/files/CryptoHelper.hpp"
#include "foundation/files/FileHelper.hpp"
#include "platform/engine/Log.hpp"
#include "tests/foundation/TempFolder.hpp"

namespace filetest {

// Mixes an integer, a string and an engine struct, so the round trip in the serialisation test
// covers a field of each kind.
struct ClockState {
    long long serverTime = 0;
    std::string zone;
    engine::Vector2Int cell;
};
QB_JSON_RECORD(ClockState, serverTime, zone, cell)

struct OtherRecord {
    // Shares the serverTime field with ClockState, so a refusal to read one as the other has to
    // come from the stored type and not from a missing field.
    long long serverTime = 0;
};
QB_JSON_RECORD(OtherRecord, serverTime)

}  // namespace filetest

namespace {

namespace fs = std::filesystem;
using kq::lib::FileHelper;
using testing_support::TempFolder;

// Binary mode keeps the bytes unchanged, so comparisons are exact. A file that can't be opened
// also gives an empty string, which is why tests check existence separately.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Bypasses FileHelper so that a test can plant content the helper would refuse, such as empty
// text. The temporary stream closes at the end of the statement, so the bytes are written before
// the function returns, and older content is truncated.
void WriteRaw(const std::string& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

// Counts direct children only: a subfolder is one entry whatever it holds. A missing folder makes
// the iterator throw.
size_t CountEntries(const std::string& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// The key serverTime and the value do-not-log-me double as markers that the failed-write test
// searches for in the log.
const std::string kJson = R"({"serverTime":1700000000,"secret":"do-not-log-me"})";

TEST(FileHelper, EncryptedJsonFileRoundTripsAndIsStable) {
    TempFolder folder;
    const std::string path = folder.File("tpsvc.dat");
    ASSERT_TRUE(FileHelper::WriteEncryptedJsonFile(kJson, "pw", path));
    const std::string first = ReadAll(path);
    // The file is exactly the encrypted text, with no header or trailing newline around it.
    EXPECT_EQ(first, kq::lib::CryptoHelper::EncryptText(kJson, "pw"));
    ASSERT_TRUE(FileHelper::WriteEncryptedJsonFile(kJson, "pw", path));
    EXPECT_EQ(ReadAll(path), first);  // fixed salt and derived IV: same JSON, same file
    EXPECT_EQ(FileHelper::ReadEncryptedJsonFile(path, "pw"), kJson);
    EXPECT_EQ(CountEntries(folder.Path()), 1u);  // no temporary file left behind
}

TEST(FileHelper, UnreadableEncryptedFilesGiveNoneAndALoggedException) {
    TempFolder folder;
    const std::string path = folder.File("tpsvc.dat");
    ASSERT_TRUE(FileHelper::WriteEncryptedJsonFile(kJson, "pw", path));
    const std::string good = ReadAll(path);
    struct Case { const char* name; std::string content; const char* password; const char* logged; };
    // The first three cases derive from the good file, and each spoils one thing. The four percent
    // signs lie outside the Base64 alphabet, and adding four leaves the length modulo four
    // unchanged, so the characters are at fault and not the length. An empty file is reported by
    // its own message instead of an exception.
    const Case cases[] = {
        {"another password", good, "other", "exceptionMessage: "},
        {"truncated", good.substr(0, good.size() - 8), "pw", "exceptionMessage: "},
        {"not Base64", "%%%%" + good, "pw", "exceptionMessage: "},
        {"empty", "", "pw", "No Base64 encoded string found in save file!"},
    };
    for (const auto& c : cases) {
        WriteRaw(path, c.content);
        // A new sink for each case keeps a message logged for an earlier case from satisfying a
        // later check.
        engine::CaptureLogSink log;
        const auto read = FileHelper::ReadEncryptedJsonFile(path, c.password);
        EXPECT_FALSE(read.has_value()) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        EXPECT_TRUE(log.Contains(path)) << c.name;
        EXPECT_EQ(ReadAll(path), c.content) << c.name;  // never repaired or deleted
    }
    engine::CaptureLogSink log;
    EXPECT_FALSE(FileHelper::ReadEncryptedJsonFile(folder.File("missing.dat"), "pw").has_value());
    EXPECT_TRUE(log.Contains("JSON Save File not Found!"));
    EXPECT_TRUE(log.Contains("filename: " + folder.File("missing.dat")));
}

TEST(FileHelper, AFailedWriteLogsThePathButNoPartOfTheJson) {
    TempFolder folder;
    // The parent folders don't exist and the writers don't create them, which is what makes both
    // writes fail.
    const std::string path = folder.File("no/such/folder/tpsvc.dat");
    for (bool salted : {false, true}) {
        engine::CaptureLogSink log;
        const bool ok = salted ? FileHelper::WriteSaltedBase64JsonFile(kJson, "SALT", path)
                               : FileHelper::WriteEncryptedJsonFile(kJson, "pw", path);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(log.Contains("exceptionMessage: "));
        EXPECT_TRUE(log.Contains(", saveFilePath: " + path));
        // Searches each captured entry, not just the error, for the value, the key and the label
        // of the JSON argument.
        for (const auto& entry : log.Entries()) {
            EXPECT_EQ(entry.message.find("do-not-log-me"), std::string::npos) << entry.message;
            EXPECT_EQ(entry.message.find("serverTime"), std::string::npos) << entry.message;
            EXPECT_EQ(entry.message.find("planTextJSON"), std::string::npos) << entry.message;
        }
    }
}

TEST(FileHelper, SaltedBase64FileRoundTripsAndRejectsAnotherPrefix) {
    TempFolder folder;
    const std::string path = folder.File("record.txt");
    ASSERT_TRUE(FileHelper::WriteSaltedBase64JsonFile(kJson, "PREFIX", path));
    EXPECT_EQ(ReadAll(path).substr(0, 6), "PREFIX");
    EXPECT_EQ(FileHelper::ReadSaltedBase64JsonFile(path, "PREFIX"), kJson);
    // OTHER! has six characters, as PREFIX does, so the refusal must come from comparing the text
    // and not its length.
    EXPECT_FALSE(FileHelper::ReadSaltedBase64JsonFile(path, "OTHER!").has_value());
    WriteRaw(path, "");
    engine::CaptureLogSink log;
    EXPECT_FALSE(FileHelper::ReadSaltedBase64JsonFile(path, "PREFIX").has_value());
    EXPECT_TRUE(log.Contains("No salted Base64 encoded string found in save file!"));
}

TEST(FileHelper, ReadFromFileDeletesOnlyAFileThatHeldText) {
    TempFolder folder;
    const std::string full = folder.File("full.txt"), empty = folder.File("empty.txt");
    WriteRaw(full, "hello");
    WriteRaw(empty, "");
    EXPECT_EQ(FileHelper::ReadFromFile(full, false), "hello");
    EXPECT_TRUE(fs::exists(full));
    // The text is still returned when the file is deleted by the same call.
    EXPECT_EQ(FileHelper::ReadFromFile(full, true), "hello");
    EXPECT_FALSE(fs::exists(full));
    // An empty file gives a present but empty string, unlike a missing file, which gives no value.
    // The delete flag is ignored for it.
    EXPECT_EQ(FileHelper::ReadFromFile(empty, true), "");
    EXPECT_TRUE(fs::exists(empty));

    engine::CaptureLogSink log;
    // The earlier deleting read removed this file, so the same path now serves as the missing one.
    EXPECT_FALSE(FileHelper::ReadFromFile(full, true).has_value());
    EXPECT_TRUE(log.Contains("[FileHelper.ReadFromFile] File not Found! "));
    EXPECT_TRUE(log.Contains(full));
    EXPECT_FALSE(FileHelper::ReadFromFile("", false).has_value());
    EXPECT_TRUE(log.Contains("[FileHelper.ReadFromFile] Invalid file name! File name cannot be empty! "));
}

TEST(FileHelper, WriteToFileRefusesEmptyTextAndReplacesWholeFiles) {
    TempFolder folder;
    const std::string path = folder.File("plain.txt");
    engine::CaptureLogSink log;
    EXPECT_FALSE(FileHelper::WriteToFile(path, ""));
    EXPECT_TRUE(log.Contains("<color=orange>[FileHelper.WriteToFile] Invalid file contents! "));
    // The refusal comes before the file is created, so no empty file appears.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(FileHelper::WriteToFile("", "text"));
    EXPECT_TRUE(log.Contains("Invalid file name!"));
    ASSERT_TRUE(FileHelper::WriteToFile(path, "a much longer first text"));
    // The first text has 24 characters and the second 5, so writing over the old content without
    // truncating would leave 19 stale characters behind.
    ASSERT_TRUE(FileHelper::WriteToFile(path, "short"));
    EXPECT_EQ(ReadAll(path), "short");
    EXPECT_FALSE(FileHelper::WriteToFile(folder.File("missing/x.txt"), "text"));
    EXPECT_TRUE(log.Contains(", filenameWithPath: " + folder.File("missing/x.txt")));
    // Only plain.txt remains: the refused and failed writes left no file, and the missing folder
    // wasn't created.
    EXPECT_EQ(CountEntries(folder.Path()), 1u);
}

TEST(FileHelper, SerializeToFileChecksTheTypeOnReading) {
    TempFolder folder;
    const std::string path = folder.File("state.dat");
    filetest::ClockState state{1700000123, "UTC", {3, -4}};
    engine::CaptureLogSink log;
    ASSERT_TRUE(FileHelper::SerializeToFile(&state, path));
    EXPECT_TRUE(log.Contains("Serializing object of type: <color=white>ClockState</color> to file: </color><color=white>" + path));
    const auto back = FileHelper::DeserializeFromFile<filetest::ClockState>(path, false);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->serverTime, 1700000123);
    EXPECT_EQ(back->zone, "UTC");
    EXPECT_EQ(back->cell.y, -4);

    // Asks for deletion on purpose while reading as the wrong type. The file must survive, because
    // the next successful read uses it.
    EXPECT_FALSE(FileHelper::DeserializeFromFile<filetest::OtherRecord>(path, true).has_value());
    EXPECT_TRUE(log.Contains("exceptionMessage: the stored object is a ClockState, not a OtherRecord"));
    EXPECT_TRUE(fs::exists(path));  // not deleted when the read failed

    EXPECT_TRUE(FileHelper::DeserializeFromFile<filetest::ClockState>(path, true).has_value());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(FileHelper::DeserializeFromFile<filetest::ClockState>(path, false).has_value());

    // The second hex escape ends before the g, which is no hex digit, so the file starts with
    // bytes 1 and 2 followed by the word garbage.
    WriteRaw(path, "\x01\x02garbage");
    EXPECT_FALSE(FileHelper::DeserializeFromFile<filetest::ClockState>(path, false).has_value());
    EXPECT_TRUE(log.Contains("exceptionMessage: the stored data is not a serialised object"));

    // The type is spelled out because it can't be deduced from nullptr.
    EXPECT_FALSE(FileHelper::SerializeToFile<filetest::ClockState>(nullptr, path));
    EXPECT_TRUE(log.Contains("<b><color=fuchsia>Nothing Saved, binary data is null.</color></b>"));
}

TEST(FileHelper, DeleteFilesInFolderRecursivelyKeepsTheFolder) {
    TempFolder folder;
    const fs::path root = folder.File("cache");
    // Two nested levels, with a file at the top and one at the bottom, so clearing only the first
    // level would not be enough.
    fs::create_directories(root / "a" / "b");
    WriteRaw((root / "top.txt").string(), "1");
    WriteRaw((root / "a" / "b" / "deep.txt").string(), "2");
    FileHelper::DeleteFilesInFolderRecursively(root.string());
    EXPECT_TRUE(fs::is_directory(root));
    // Zero entries means the subfolders are removed along with the files, while the root itself
    // stays.
    EXPECT_EQ(CountEntries(root.string()), 0u);
    engine::CaptureLogSink log;
    FileHelper::DeleteFilesInFolderRecursively(folder.File("absent"));
    EXPECT_TRUE(log.Contains("exceptionMessage: "));
    EXPECT_EQ(FileHelper::FixSlashesInFilePath("a/b\\c/d"), "a/b\\c/d");  // "/" is this platform's separator
}

}  // namespace
