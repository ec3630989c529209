/*
 * Checks that a capture sink records messages of every level with their level, and only those
 * logged during its own lifetime.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.hpp"

namespace engine {

TEST(LogTest, CaptureSinkSeesEveryLevelUntilItEnds) {
    {
        CaptureLogSink capture;
        Log::Info("first");
        Log::Warning("second");
        Log::Error("third");
        EXPECT_TRUE(capture.Contains("first", LogLevel::Info));
        EXPECT_FALSE(capture.Contains("first", LogLevel::Error));
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
        EXPECT_EQ(capture.Entries().size(), 3u);
    }
    CaptureLogSink later;
    Log::Info("after");
    // A new sink starts empty and does not inherit what the earlier one captured.
    EXPECT_FALSE(later.Contains("first"));
    EXPECT_TRUE(later.Contains("after"));
}

}  // namespace engine
