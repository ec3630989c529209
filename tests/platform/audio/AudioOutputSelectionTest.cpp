/*
 * Checks how an output kind is chosen and what happens when SDL has no real device.
 * CreateAudioOutput falls back to the silent output with a warning, while SdlAudioOutput::Open
 * reports failure through a null result and an error text. The SDL driver is picked by an
 * environment variable, which has to be set before the output is created. The last test runs an
 * AudioSystem on the dummy driver to follow voices from play to freed channel.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioTestTemplates.hpp"
#include "platform/audio/AudioOutputSelection.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/SdlAudioOutput.hpp"
#include "platform/engine/Log.hpp"

namespace audio {
namespace {

TEST(AudioOutputSelectionTest, ParsesTheTwoChoices) {
    EXPECT_EQ(ParseAudioOutputKind("sdl"), AudioOutputKind::Sdl);
    EXPECT_EQ(ParseAudioOutputKind("silent"), AudioOutputKind::Silent);
    // Matching is exact: case and a trailing space both matter, and an empty string is no choice.
    for (const char* bad : {"", "SDL", "none", "sdl "}) EXPECT_FALSE(ParseAudioOutputKind(bad).has_value()) << bad;
    EXPECT_EQ(CreateAudioOutput(AudioOutputKind::Silent)->Name(), "silent");
}

// Each test runs in its own process, so the driver choice does not leak between them.
TEST(AudioOutputSelectionTest, SdlFallsBackToSilentWhenNoDeviceOpens) {
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "qb_no_such_driver", 1), 0);
    engine::CaptureLogSink log;
    const auto output = CreateAudioOutput(AudioOutputKind::Sdl);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->Name(), "silent");
    EXPECT_TRUE(log.Contains("using the silent output", engine::LogLevel::Warning));
    std::string error;
    EXPECT_EQ(SdlAudioOutput::Open(error, true), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(AudioOutputSelectionTest, TheDummyDriverCountsAsNoDevice) {
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    engine::CaptureLogSink log;
    EXPECT_EQ(CreateAudioOutput(AudioOutputKind::Sdl)->Name(), "silent");
    EXPECT_TRUE(log.Contains("\"dummy\" audio driver", engine::LogLevel::Warning));
}

// On the dummy driver SDL_mixer really decodes the clips and plays them on channels.
TEST(AudioOutputSelectionTest, SdlOutputPlaysVoicesOnMixerChannels) {
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    std::string error;
    // Open called with true accepts the dummy driver, though CreateAudioOutput turns the same
    // driver away in the test above.
    auto sdl = SdlAudioOutput::Open(error, true);
    ASSERT_NE(sdl, nullptr) << error;
    EXPECT_EQ(sdl->DriverName(), "dummy");
    {
        // The inner scope destroys the system before the output it refers to, and lets the check
        // after it see that the system's two chunks were released.
        AudioSystem system(test::TemplateWith(nlohmann::json::array(
                               {{{"name", "a"}, {"bus", "Music"}, {"variations", {test::Variation("x", 2, "short")}}},
                                {{"name", "b"}, {"bus", "Sfx"}, {"variations", {test::Variation("y", 1, "tick")}}}})),
                           *sdl);
        EXPECT_EQ(sdl->LoadedChunks(), 2u);
        const SoundHandle first = system.Play("a");
        const SoundHandle second = system.Play("a");
        ASSERT_GE(sdl->ChannelOf(first.id), 0);
        ASSERT_GE(sdl->ChannelOf(second.id), 0);
        EXPECT_NE(sdl->ChannelOf(first.id), sdl->ChannelOf(second.id));
        system.Pause(first);
        // Time advances through Update, not by waiting. This 0.1 s and the later 0.5 s carry the
        // second voice to 0.6 s, past its end, while the first is stopped from the paused state.
        // ChannelOf gives -1 once a voice has no channel.
        system.Update(0.1f);
        system.Stop(first);
        EXPECT_EQ(sdl->ChannelOf(first.id), -1);
        system.Update(0.5f);  // the 0.5 s clip has run out
        EXPECT_EQ(sdl->ChannelOf(second.id), -1);
    }
    EXPECT_EQ(sdl->LoadedChunks(), 0u);
}

}  // namespace
}  // namespace audio
