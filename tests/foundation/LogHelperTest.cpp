/*
 * Sends headers, bodies, colours and log types through LogHelper and compares what a
 * CaptureLogSink receives with the exact expected text and level. The table test covers how a type
 * maps to a level and how the short template is filled. The other two tests cover the form without
 * a body and the constants, including the long template. A sink has to exist before the call whose
 * output it checks.
 */
#include "foundation/log/LogHelper.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace {

using engine::LogLevel;
using engine::LogType;
using kq::lib::LogHelper;

struct LogCase {
    const char* what;
    std::string_view header, body, color;
    LogType type;
    std::optional<LogLevel> level;  // none: nothing is written
    std::string message;
};

// Error and Warning keep their level, while Log and Exception both come out as Info. Assert writes
// nothing. The line break after the header stays even when the body is empty.
TEST(LogHelperTest, WritesTheShortTemplateAtTheLevelOfItsType) {
    const LogCase cases[] = {
        {"error", "JSON Save File not Found!", "filename: /x/tpsvc.dat", "red", LogType::Error, LogLevel::Error,
         "<b><color=red>JSON Save File not Found!</color>\nfilename: /x/tpsvc.dat</b>"},
        {"warning", "data is empty", "", LogHelper::COLOR_ORANGE, LogType::Warning, LogLevel::Warning,
         "<b><color=orange>data is empty</color>\n</b>"},
        {"plain log is information", "h", "b", LogHelper::COLOR_LIME, LogType::Log, LogLevel::Info,
         "<b><color=lime>h</color>\nb</b>"},
        {"exception is information", "exceptionMessage: boom", "", LogHelper::COLOR_WHITE, LogType::Exception,
         LogLevel::Info, "<b><color=white>exceptionMessage: boom</color>\n</b>"},
        {"absent header", {}, "body", LogHelper::COLOR_CYAN, LogType::Log, LogLevel::Info,
         "<b><color=cyan></color>\nbody</b>"},
        {"braces in texts are not a pattern", "{0}", "}{", LogHelper::COLOR_GRAY, LogType::Log, LogLevel::Info,
         "<b><color=gray>{0}</color>\n}{</b>"},
        {"assert is not logged", "h", "b", LogHelper::COLOR_YELLOW, LogType::Assert, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new sink for each row keeps earlier rows out of the entry count.
        engine::CaptureLogSink log;
        LogHelper::Log(c.header, c.body, c.color, c.type);
        const auto entries = log.Entries();
        // This row ends here because there is no entry to index and no level to dereference.
        if (!c.level) {
            EXPECT_TRUE(entries.empty());
            continue;
        }
        // A fatal check, since indexing entries[0] on an empty list would be undefined.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, *c.level);
        EXPECT_EQ(entries[0].message, c.message);
    }
}

TEST(LogHelperTest, LogMessageHasNoBody) {
    engine::CaptureLogSink log;
    LogHelper::LogMessage("Cipher Text is Empty, nothing written to file!", "red", LogType::Error);
    // The type is left out here, and the default gives the Info level.
    LogHelper::LogMessage("plain", LogHelper::COLOR_GREEN);
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, LogLevel::Error);
    EXPECT_EQ(entries[0].message, "<b><color=red>Cipher Text is Empty, nothing written to file!</color>\n</b>");
    EXPECT_EQ(entries[1].level, LogLevel::Info);
    EXPECT_EQ(entries[1].message, "<b><color=green>plain</color>\n</b>");
}

TEST(LogHelperTest, Constants) {
    EXPECT_EQ(LogHelper::COLOR_FUCHSIA, "fuchsia");
    EXPECT_EQ(LogHelper::COLOR_LIGHT_BLUE, "lightblue");
    // Three arguments fill this template: colour, header and body. The colour applies to the
    // header alone, as the body is white by the template itself.
    EXPECT_EQ(kq::lib::Format(LogHelper::MESSAGE_TEMPLATE_LONG, "lime", "head", "body"),
              "<b><color=lime>head</color>\n<color=white>body</color></b>");
}

}  // namespace
