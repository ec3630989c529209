/*
 * Drives a mixer through snapshots and parameters and checks the levels, gains and pitches that
 * come out at the buses and voices. Each test gets a fresh audio system built from the shared JSON
 * mixer, with a looping two-second sound on Music and a half-second one on Voices. Time passes
 * only through Update, so a test changes the mixer, steps the clock and then reads bus levels,
 * voice state or the output. Bus levels can be read without an Update in between, while voice
 * gains are read after one.
 */
#include <gtest/gtest.h>

#include "AudioTestTemplates.hpp"
#include "platform/audio/AudioLevels.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/SilentAudioOutput.hpp"

namespace audio {
namespace {

using test::TemplateWith;
using test::Variation;

class MixerTest : public ::testing::Test {
protected:
    // Initializers run in declaration order, so output_ exists before system_ receives it, and
    // system_ is destroyed first.
    MixerTest()
        : system_(TemplateWith(nlohmann::json::array(
                      {{{"name", "music"}, {"bus", "Music"}, {"loop", true}, {"variations", {Variation("a", 1, "long")}}},
                       {{"name", "voice"}, {"bus", "Voices"}, {"variations", {Variation("a", 1)}}}})),
                  output_) {}

    // Dereferences the lookup without a check, as Level does, so both need names that exist in the
    // template.
    Mixer& Main() { return *system_.FindMixer("Main"); }
    float Level(const char* bus) { return system_.FindBus(bus)->LevelDb(); }
    // Advances in small steps, as frames would. The 1e-4 margin keeps float rounding from adding a
    // step: 0.25 s at 0.05 is five updates, not six. Zero seconds makes no update at all.
    void Run(float seconds, float step = 0.05f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += step) system_.Update(step);
    }

    SilentAudioOutput output_;
    AudioSystem system_;
};

TEST_F(MixerTest, BusesKnowTheirOutputMixer) {
    EXPECT_EQ(system_.FindBus("Music")->OutputMixer(), &Main());
    EXPECT_EQ(system_.FindBus("Voices")->OutputMixer(), &Main());  // inherited from its parent
    EXPECT_EQ(system_.FindBus("Loose")->OutputMixer(), nullptr);
    EXPECT_EQ(system_.FindBus("Nowhere"), nullptr);
}

// Every case starts in "Loud" (all buses 0 dB) and moves to `target` over `seconds`.
TEST_F(MixerTest, SnapshotTransitionInterpolatesLinearlyInDb) {
    struct Case {
        const char* target;
        float seconds;
        float elapsed;
        float music;
        float sfx;
        float voices;
        float progress;
    };
    // Quiet sets Music to -20 and Sfx to -10, so after a quarter of the time they stand at -5 and
    // -2.5. Voices has no level of its own there and shows what it inherits from Sfx. Running past
    // the end holds the target with progress at 1.
    const Case cases[] = {
        {"Quiet", 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {"Quiet", 1.0f, 0.25f, -5.0f, -2.5f, -2.5f, 0.25f},
        {"Quiet", 1.0f, 0.5f, -10.0f, -5.0f, -5.0f, 0.5f},
        {"Quiet", 1.0f, 1.0f, -20.0f, -10.0f, -10.0f, 1.0f},
        {"Quiet", 1.0f, 3.0f, -20.0f, -10.0f, -10.0f, 1.0f},
        {"Quiet", 0.0f, 0.0f, -20.0f, -10.0f, -10.0f, 1.0f},
        {"Mute", 0.0f, 0.0f, SilenceDb, SilenceDb, SilenceDb, 1.0f},
        // Halfway to -120 dB on Master is -60 dB, not half the gain.
        {"Mute", 10.0f, 5.0f, -60.0f, -60.0f, -60.0f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " over " + std::to_string(c.seconds) + " s after " +
                     std::to_string(c.elapsed) + " s");
        // Puts every bus back at 0 dB at once, since the cases share one system, and makes "Loud"
        // the origin that the last check expects.
        ASSERT_TRUE(Main().TransitionToSnapshot("Loud", 0.0f));
        ASSERT_TRUE(Main().TransitionToSnapshot(c.target, c.seconds));
        Run(c.elapsed);
        EXPECT_NEAR(Level("Music"), c.music, 1e-3);
        EXPECT_NEAR(Level("Sfx"), c.sfx, 1e-3);
        EXPECT_NEAR(Level("Voices"), c.voices, 1e-3);
        EXPECT_NEAR(Main().Blend().Progress(), c.progress, 1e-3);
        EXPECT_EQ(Main().Blend().target, c.target);
        EXPECT_EQ(Main().Blend().from, "Loud");
    }
}

// The second transition begins at -10 dB, not at Quiet's full -20, so halfway to 0 is -5. The
// blend still names "Quiet" as its origin although that snapshot was never reached.
TEST_F(MixerTest, ANewTransitionStartsFromWhereTheLevelsStand) {
    Main().TransitionToSnapshot("Quiet", 1.0f);
    Run(0.5f);  // Music at -10 dB
    Main().TransitionToSnapshot("Loud", 1.0f);
    Run(0.5f);
    EXPECT_NEAR(Level("Music"), -5.0f, 1e-3);
    EXPECT_EQ(Main().Blend().from, "Quiet");
    // A refused snapshot name leaves the running blend as it was.
    EXPECT_FALSE(Main().TransitionToSnapshot("Nope", 1.0f));
    EXPECT_EQ(Main().Blend().target, "Loud");
}

TEST_F(MixerTest, VoiceGainFollowsTheBusLevel) {
    const SoundHandle music = system_.Play("music", test::Options(0.5f));
    Main().TransitionToSnapshot("Quiet", 0.0f);
    system_.Update(0.01f);
    EXPECT_NEAR(system_.Voice(music)->gain, 0.5f, 1e-6);
    // -20 dB is a factor of 0.1, so 0.5 becomes 0.05. The voice's own gain stays apart from what
    // the buses do to it.
    EXPECT_NEAR(system_.Voice(music)->outputGain, 0.05f, 1e-5);  // -20 dB
    EXPECT_NEAR(output_.Voices().at(music.id).gain, 0.05f, 1e-5);
    Main().TransitionToSnapshot("Mute", 0.0f);
    system_.Update(0.01f);
    // Exact comparison on purpose: at the silence level the gain is a true zero, not the tiny
    // factor that -120 dB would give.
    EXPECT_EQ(system_.Voice(music)->outputGain, 0.0f);
    EXPECT_TRUE(system_.IsPlaying(music));  // silence does not stop a voice
}

TEST_F(MixerTest, VolumeParametersAddToTheSnapshotLevel) {
    const SoundHandle music = system_.Play("music");
    EXPECT_EQ(Main().GetFloat("MusicVolume"), 0.0f);
    EXPECT_TRUE(Main().SetFloat("MusicVolume", -120.0f));
    EXPECT_TRUE(Main().SetFloat("SfxVolume", -6.0f));
    system_.Update(0.01f);
    EXPECT_EQ(Level("Music"), SilenceDb);
    EXPECT_EQ(system_.Voice(music)->outputGain, 0.0f);
    EXPECT_NEAR(Level("Voices"), -6.0f, 1e-4);
    Main().TransitionToSnapshot("Quiet", 0.0f);
    // Sfx now has -10 from the snapshot plus -6 from the parameter. A zero-length transition shows
    // in the level before any Update.
    EXPECT_NEAR(Level("Voices"), -16.0f, 1e-4);
    EXPECT_TRUE(Main().SetFloat("MusicVolume", -500.0f));
    // Values below the floor are accepted but stored as SilenceDb, so the call returns true and
    // the readback differs from what was passed.
    EXPECT_EQ(Main().GetFloat("MusicVolume"), SilenceDb);
    const std::map<std::string, float> expected{{"MusicVolume", SilenceDb}, {"SfxVolume", -6.0f}, {"VoicePitch", 1.0f}};
    EXPECT_EQ(Main().Parameters(), expected);
}

TEST_F(MixerTest, UnknownParametersAndBadPitchesAreRefused) {
    EXPECT_FALSE(Main().SetFloat("Nope", 1.0f));
    EXPECT_FALSE(Main().GetFloat("Nope").has_value());
    EXPECT_FALSE(Main().SetFloat("VoicePitch", 0.0f));
    EXPECT_EQ(Main().GetFloat("VoicePitch"), 1.0f);
}

TEST_F(MixerTest, PitchParameterStretchesVoicesOnItsBus) {
    // At half pitch the 0.5 s clip lasts 1 s: it still plays at 0.9 s and has ended by 1.05 s. The
    // bus changes outputPitch only, and the voice's own pitch stays 1.
    ASSERT_TRUE(Main().SetFloat("VoicePitch", 0.5f));
    const SoundHandle voice = system_.Play("voice");  // a 0.5 s clip
    Run(0.9f);
    ASSERT_TRUE(system_.IsPlaying(voice));
    EXPECT_NEAR(system_.Voice(voice)->outputPitch, 0.5f, 1e-6);
    EXPECT_NEAR(system_.Voice(voice)->pitch, 1.0f, 1e-6);
    Run(0.15f);
    EXPECT_FALSE(system_.IsPlaying(voice));
}

TEST_F(MixerTest, ParameterChangesAreLoggedOnlyWhenTheValueChanges) {
    // Drops whatever was logged earlier, so that the indices below start at this test's own calls.
    system_.Events().Clear();
    Main().SetFloat("VoicePitch", 0.5f);
    Main().SetFloat("VoicePitch", 0.5f);
    Main().TransitionToSnapshot("Quiet", 0.25f);
    const auto& events = system_.Events().Entries();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, AudioEventKind::ParameterSet);
    EXPECT_EQ(events[0].name, "VoicePitch");
    EXPECT_EQ(events[0].value, 0.5f);
    EXPECT_EQ(events[1].kind, AudioEventKind::SnapshotTransition);
    EXPECT_EQ(events[1].name, "Quiet");
    EXPECT_EQ(events[1].detail, "Main");
    EXPECT_EQ(events[1].value, 0.25f);
}

}  // namespace
}  // namespace audio
