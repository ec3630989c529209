// The one whole-file read of outside files: a regular file within the caller's cap is read whole;
// a missing path, a folder, a device such as /dev/zero or a file over the cap is refused with a
// reason naming the path, without reading it. A touch script file goes through the same read.
#include "foundation/files/FileRead.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/files/TouchScriptFile.hpp"
#include "platform/engine/Log.hpp"
#include "tests/foundation/TempFolder.hpp"

namespace {

TEST(FileRead, ReadsARegularFileWithinItsCapAndRefusesEverythingElseWithTheReason) {
    testing_support::TempFolder folder;
    const std::string small = folder.Path() + "/small.json";
    const std::string empty = folder.Path() + "/empty.json";
    const std::string big = folder.Path() + "/big.json";
    const std::string sub = folder.Path() + "/sub";
    std::ofstream(small, std::ios::binary) << "{\"a\": 1}";
    std::ofstream(empty, std::ios::binary);
    std::ofstream(big, std::ios::binary) << std::string(101, 'x');
    std::filesystem::create_directories(sub);
    const struct {
        std::string path;
        std::uintmax_t cap;
        std::optional<std::string> text;
        std::string error;
    } cases[] = {
        {small, 100, "{\"a\": 1}", ""},
        {small, 8, "{\"a\": 1}", ""},  // exactly the cap
        {empty, 100, "", ""},
        {big, 100, std::nullopt, big + " is 101 bytes, more than the 100 bytes allowed"},
        {folder.Path() + "/missing.json", 100, std::nullopt, folder.Path() + "/missing.json does not exist"},
        {sub, 100, std::nullopt, sub + " is not a regular file"},
        {"/dev/zero", 100, std::nullopt, "/dev/zero is not a regular file"},
        {"", 100, std::nullopt, " does not exist"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(kq::lib::ReadFileText(c.path, c.cap, error), c.text) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
}

TEST(FileRead, ATouchScriptFileIsReadThroughTheCheckedRead) {
    testing_support::TempFolder folder;
    const std::string script = folder.Path() + "/touches.json";
    std::ofstream(script) << R"({"events": [{"frame": 0, "type": "down", "x": 5, "y": 6}, {"frame": 1, "type": "up"}]})";
    const auto source = kq::lib::LoadTouchScriptFile(script);
    ASSERT_TRUE(source.has_value());
    EXPECT_FALSE(source->Finished());

    engine::CaptureLogSink log;
    EXPECT_FALSE(kq::lib::LoadTouchScriptFile("/dev/zero").has_value());
    EXPECT_TRUE(log.Contains("Touch script: /dev/zero is not a regular file.", engine::LogLevel::Error));
}

}  // namespace
