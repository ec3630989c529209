/*
 * Drives an AudioSystem on the silent output and checks its rules for voice limits, variation
 * choice, playlists, pauses, fades and delays. Play returns a handle, and the tests use it to ask
 * the system about the voice and its id to look up the same voice in the output, so both sides
 * must agree. Time stands still unless Update is called, which makes moments such as 0.49 s and
 * 0.51 s into a 0.5 s clip exact to one step. Refusals and state changes are also read back from
 * the event log.
 */
#include <gtest/gtest.h>

#include "AudioTestTemplates.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/SilentAudioOutput.hpp"
#include "platform/engine/Log.hpp"

namespace audio {
namespace {

using test::Options;
using test::TemplateWith;
using test::Variation;

// "pop": three variations with limits 1, 2, 1; "loop": a looping one-variation group;
// "playlist": three clips in order, looping; "jingle": a playlist that plays once.
nlohmann::json Groups() {
    // In "pop" only pop_1 has its own volume and pitch. Tests that expect plain numbers force
    // pop_0 or pop_2, and the 0.2 s fade time serves the test that fades without giving a time.
    return nlohmann::json::parse(R"([
      {"name": "pop", "bus": "Sfx", "fadeOutTime": 0.2, "variations": [
        {"name": "pop_0", "clip": "short", "voiceLimit": 1},
        {"name": "pop_1", "clip": "short", "voiceLimit": 2, "volume": 0.5, "pitch": 1.5},
        {"name": "pop_2", "clip": "short", "voiceLimit": 1}]},
      {"name": "loop", "bus": "Music", "loop": true, "variations": [{"name": "loop_a", "clip": "short"}]},
      {"name": "playlist", "bus": "Music", "mode": "sequence", "loop": true, "variations": [
        {"name": "p0", "clip": "short"}, {"name": "p1", "clip": "tick"}, {"name": "p2", "clip": "short"}]},
      {"name": "jingle", "bus": "Loose", "mode": "sequence", "variations": [
        {"name": "j0", "clip": "tick"}, {"name": "j1", "clip": "tick"}]}
    ])");
}

class AudioSystemTest : public ::testing::Test {
protected:
    // The fixed seed makes the random picks the same on every run.
    AudioSystemTest() : system_(TemplateWith(Groups()), output_, 7) {}

    // Advances the system in whole steps, rounding up: 0.015 s at the default step makes two
    // updates. The small margin prevents an extra update when the summed steps fall just short of
    // the target through float rounding.
    void Run(float seconds, float step = 0.01f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += step) system_.Update(step);
    }
    // Gives one entry per voice, so a variation that plays twice is listed twice.
    std::vector<std::string> PlayingVariations(const std::string& group) const {
        std::vector<std::string> names;
        for (const auto& voice : system_.Voices())
            if (voice.group == group) names.push_back(voice.variation);
        return names;
    }

    // The output is declared before the system because members are built in this order and
    // destroyed in reverse. The system is given the output when it is built and must be gone
    // before the output is.
    SilentAudioOutput output_;
    AudioSystem system_;
};

TEST_F(AudioSystemTest, VoiceLimitsDecideWhatIsAvailable) {
    EXPECT_EQ(system_.VariationNames("pop"), (std::vector<std::string>{"pop_0", "pop_1", "pop_2"}));
    // Four plays fill every voice (1 + 2 + 1); the fifth finds nothing available.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(system_.Play("pop").IsValid()) << i;
    for (const char* name : {"pop_0", "pop_1", "pop_2"}) EXPECT_FALSE(system_.IsVariationAvailable("pop", name)) << name;
    EXPECT_FALSE(system_.Play("pop").IsValid());
    EXPECT_EQ(system_.Events().Entries().back().kind, AudioEventKind::Refused);
    EXPECT_EQ(system_.Events().Entries().back().detail, "no variation available");
    auto playing = PlayingVariations("pop");
    // The variations were picked at random, so their order is not part of the expectation.
    std::sort(playing.begin(), playing.end());
    EXPECT_EQ(playing, (std::vector<std::string>{"pop_0", "pop_1", "pop_1", "pop_2"}));
    // Once the clips end (0.5 s) every variation is free again.
    Run(0.51f);
    EXPECT_TRUE(PlayingVariations("pop").empty());
    EXPECT_TRUE(system_.IsVariationAvailable("pop", "pop_0"));
}

TEST_F(AudioSystemTest, ForcedVariationPlaysOnlyThatOneWhileItHasVoices) {
    struct Case {
        const char* variation;
        bool plays;
    };
    // The cases build on each other, since nothing is stopped in between. pop_1 has two voices, so
    // its third play fails; pop_2 has one, so its second fails; pop_9 does not exist.
    const Case cases[] = {{"pop_1", true}, {"pop_1", true}, {"pop_1", false}, {"pop_2", true}, {"pop_2", false},
                          {"pop_9", false}};
    for (const auto& c : cases) {
        const SoundHandle handle = system_.Play("pop", Options(0.8f, c.variation, 2.0f));
        ASSERT_EQ(handle.IsValid(), c.plays) << c.variation;
        if (!c.plays) continue;
        const VoiceInfo voice = *system_.Voice(handle);
        EXPECT_EQ(voice.variation, c.variation);
        EXPECT_EQ(voice.group, "pop");
        EXPECT_EQ(voice.bus, "Sfx");
        // The conversion to std::string compares the text; comparing two char pointers would
        // compare addresses. For pop_1 the gain is 0.8 x 0.5 = 0.4 and the pitch 2.0 x 1.5 = 3.0.
        const bool second = std::string(c.variation) == "pop_1";
        EXPECT_NEAR(voice.gain, second ? 0.4f : 0.8f, 1e-6);   // play volume x variation volume
        EXPECT_NEAR(voice.pitch, second ? 3.0f : 2.0f, 1e-6);  // play pitch x variation pitch
    }
    // Two voices of pop_1 and one of pop_2. The refused plays did not fall back to pop_0, which is
    // still free.
    EXPECT_EQ(PlayingVariations("pop").size(), 3u);
    EXPECT_TRUE(system_.IsVariationAvailable("pop", "pop_0"));
}

TEST_F(AudioSystemTest, UnknownGroupsWarnAndPlayNothing) {
    engine::CaptureLogSink log;
    EXPECT_FALSE(system_.Play("nope").IsValid());
    EXPECT_TRUE(log.Contains("Audio: no sound group 'nope'", engine::LogLevel::Warning));
    EXPECT_FALSE(system_.HasGroup("nope"));
    EXPECT_TRUE(system_.VariationNames("nope").empty());
    EXPECT_FALSE(system_.IsVariationAvailable("nope", "pop_0"));
}

TEST_F(AudioSystemTest, AnyVariationIsChosenAtRandomButReproducibly) {
    // Plays twelve times on a new system and collects the last character of each variation name,
    // giving a string of the digits 0, 1 and 2. Stopping each voice at once keeps all three
    // variations open to every pick; otherwise the four voices would run out and Voice would
    // return nothing to dereference.
    auto sequence = [](uint32_t seed) {
        SilentAudioOutput output;
        AudioSystem system(TemplateWith(Groups()), output, seed);
        std::string names;
        for (int i = 0; i < 12; ++i) {
            const SoundHandle handle = system.Play("pop");
            names += system.Voice(handle)->variation.back();
            system.Stop(handle);
        }
        return names;
    };
    EXPECT_EQ(sequence(3), sequence(3));
    const std::string names = sequence(3);
    // Rules out a choice that is repeatable merely because it keeps picking the same variation.
    // Changing the random generator or the way it is used can change the string for this seed.
    for (char index : {'0', '1', '2'}) EXPECT_NE(names.find(index), std::string::npos) << names;
}

TEST_F(AudioSystemTest, ClipsEndByLengthUnlessLooping) {
    const SoundHandle pop = system_.Play("pop", Options(1.0f, "pop_0"));
    const SoundHandle loop = system_.Play("loop");
    Run(0.49f);
    EXPECT_TRUE(system_.IsPlaying(pop));
    Run(0.02f);
    EXPECT_FALSE(system_.IsPlaying(pop));
    Run(2.0f);
    ASSERT_TRUE(system_.IsPlaying(loop));
    // The remainder of 2.51 over 0.5 is 0.01. The tolerance is one step and a little more, so a
    // voice that is a step early or late at the wrap still passes.
    EXPECT_NEAR(system_.Voice(loop)->position, 0.01, 0.011);  // 2.51 s into a 0.5 s loop
    EXPECT_TRUE(output_.Voices().at(loop.id).loop);
    EXPECT_EQ(output_.Voices().size(), 1u);  // the ended pop left the output too
}

TEST_F(AudioSystemTest, PlaylistsPlayTheirVariationsInOrder) {
    // One handle stands for the whole playlist and stays valid while the clips change beneath it.
    const SoundHandle list = system_.Play("playlist");
    const SoundHandle jingle = system_.Play("jingle");
    struct Step {
        float at;
        const char* playlist;
        bool jinglePlays;
    };
    // Clips: p0 0.5 s, p1 0.1 s, p2 0.5 s, then p0 again; the jingle is two 0.1 s clips.
    const Step steps[] = {{0.15f, "p0", true}, {0.25f, "p0", false}, {0.55f, "p1", false},
                          {0.65f, "p2", false}, {1.15f, "p0", false}, {1.65f, "p1", false}, {1.75f, "p2", false}};
    float now = 0.0f;
    for (const auto& step : steps) {
        // Step times are absolute, so just the difference from the previous one is run.
        Run(step.at - now);
        now = step.at;
        SCOPED_TRACE(step.at);
        ASSERT_TRUE(system_.IsPlaying(list));
        EXPECT_EQ(system_.Voice(list)->variation, step.playlist);
        // The output must have switched clips too, under the same voice id.
        EXPECT_EQ(output_.Voices().at(list.id).clip, system_.Voice(list)->variation == "p1" ? "tick" : "short");
        EXPECT_EQ(system_.IsPlaying(jingle), step.jinglePlays);
    }
}

TEST_F(AudioSystemTest, FadeOutLowersTheGainAndThenEndsEveryInstance) {
    const SoundHandle a = system_.Play("loop");
    // pop_0 and pop_2 have no volume of their own, so the gain read below shows the fade alone:
    // half of 0.4 s leaves 0.5.
    const SoundHandle b = system_.Play("pop", Options(1.0f, "pop_0"));
    const SoundHandle c = system_.Play("pop", Options(1.0f, "pop_2"));
    system_.FadeOutAllOfSound("pop", 0.4f);
    Run(0.2f);
    EXPECT_NEAR(system_.Voice(b)->gain, 0.5f, 1e-3);
    EXPECT_TRUE(system_.Voice(c)->fading);
    EXPECT_FALSE(system_.Voice(a)->fading);
    // A second, longer request does not prolong the fade.
    system_.FadeOutAllOfSound("pop", 5.0f);
    // Brings the total to 0.41 s, past the first fade but short of the clip's 0.5 s end. The
    // voices are therefore gone because of the fade, as the FadedOut event confirms.
    Run(0.21f);
    EXPECT_FALSE(system_.IsPlaying(b));
    EXPECT_FALSE(system_.IsPlaying(c));
    EXPECT_TRUE(system_.IsPlaying(a));
    EXPECT_EQ(system_.Events().Entries().back().kind, AudioEventKind::FadedOut);
    // A fade of 0 s stops at once; StopAllOfSound ends only that group.
    system_.FadeOutAllOfSound("loop", 0.0f);
    EXPECT_FALSE(system_.IsPlaying(a));
    const SoundHandle d = system_.Play("loop");
    const SoundHandle e = system_.Play("pop");
    system_.StopAllOfSound("pop");
    EXPECT_TRUE(system_.IsPlaying(d));
    EXPECT_FALSE(system_.IsPlaying(e));
    system_.StopAll();
    EXPECT_TRUE(system_.Voices().empty());
    EXPECT_TRUE(output_.Voices().empty());
}

TEST_F(AudioSystemTest, HandlesPauseResumeAndFadeWithTheGroupsOwnTime) {
    const SoundHandle pop = system_.Play("pop", Options(1.0f, "pop_0"));
    Run(0.1f);
    EXPECT_TRUE(system_.Pause(pop));
    EXPECT_TRUE(system_.IsPaused(pop));
    EXPECT_TRUE(output_.Voices().at(pop.id).paused);
    // The pause lasts twice as long as the clip, so a position that kept moving would have ended
    // the voice.
    Run(1.0f);  // a paused voice keeps its place and its voice
    EXPECT_TRUE(system_.IsPlaying(pop));
    EXPECT_NEAR(system_.Voice(pop)->position, 0.1, 1e-3);
    EXPECT_FALSE(system_.IsVariationAvailable("pop", "pop_0"));
    EXPECT_TRUE(system_.Resume(pop));
    EXPECT_FALSE(output_.Voices().at(pop.id).paused);
    Run(0.1f);
    EXPECT_NEAR(system_.Voice(pop)->position, 0.2, 1e-3);
    // Called without a time, FadeOut uses the group's own. The voice has played 0.2 s, so the fade
    // ends it at 0.4 s, before the clip would run out at 0.5 s.
    EXPECT_TRUE(system_.FadeOut(pop));  // the group's 0.2 s
    Run(0.19f);
    EXPECT_TRUE(system_.IsPlaying(pop));
    Run(0.02f);
    EXPECT_FALSE(system_.IsPlaying(pop));
}

TEST_F(AudioSystemTest, StaleHandlesReachNothing) {
    const SoundHandle old = system_.Play("pop", Options(1.0f, "pop_0"));
    system_.Stop(old);
    // pop_0 has one voice, so this play succeeds because Stop freed it at once.
    const SoundHandle fresh = system_.Play("pop", Options(1.0f, "pop_0"));
    ASSERT_EQ(fresh.id, old.id);  // the slot is reused under a new revision
    EXPECT_NE(fresh.revision, old.revision);
    EXPECT_FALSE(system_.IsPlaying(old));
    EXPECT_FALSE(system_.Pause(old));
    EXPECT_FALSE(system_.Resume(old));
    EXPECT_FALSE(system_.FadeOut(old, 1.0f));
    EXPECT_FALSE(system_.Stop(old));
    EXPECT_FALSE(system_.Voice(old).has_value());
    // The refused calls through the old handle must leave the new voice in the same slot
    // untouched.
    EXPECT_FALSE(system_.IsPaused(fresh));
    EXPECT_TRUE(system_.IsPlaying(fresh));
    // A default handle and an id that no play here has given out are both answered with false.
    EXPECT_FALSE(system_.IsPlaying(SoundHandle{}));
    EXPECT_FALSE(system_.IsPlaying(SoundHandle{99, 0}));
}

// A pause holds the position in the clip but not the fade: its clock keeps running, so fading a
// paused voice still frees it.
TEST_F(AudioSystemTest, AFadeEndsAPausedVoice) {
    const SoundHandle pop = system_.Play("pop", Options(1.0f, "pop_0"));
    system_.Pause(pop);
    system_.FadeOut(pop, 0.1f);
    Run(0.11f);
    EXPECT_FALSE(system_.IsPlaying(pop));
}

TEST_F(AudioSystemTest, DelayedPlaysHoldTheirVoiceAndStartLater) {
    // The last option is the delay. While waiting, the voice already counts against the limit of
    // pop_0, but the output does not know it yet.
    const SoundHandle pop = system_.Play("pop", Options(1.0f, "pop_0", 1.0f, 0.3f));
    EXPECT_TRUE(system_.Voice(pop)->waiting);
    EXPECT_FALSE(output_.Voices().count(pop.id));
    EXPECT_FALSE(system_.IsVariationAvailable("pop", "pop_0"));
    Run(0.3f);
    EXPECT_TRUE(output_.Voices().count(pop.id));
    // The clip's 0.5 s count from the delayed start, not from Play: the voice still sounds at 0.79
    // s and has ended by 0.81 s.
    Run(0.49f);
    EXPECT_TRUE(system_.IsPlaying(pop));
    Run(0.02f);
    EXPECT_FALSE(system_.IsPlaying(pop));
}

TEST_F(AudioSystemTest, EventLogTellsTheStoryInOrder) {
    system_.Events().Clear();
    const SoundHandle pop = system_.Play("pop", Options(0.5f, "pop_0"));
    // pop_0 has a single voice, held by the play above, so this one is refused. The refusal is
    // logged under the group's name like the other events.
    system_.Play("pop", Options(1.0f, "pop_0"));
    system_.Pause(pop);
    system_.Resume(pop);
    // Ten steps of 0.05 s end exactly at the clip's length, where the Ended event is expected.
    Run(0.5f, 0.05f);
    struct Expected {
        AudioEventKind kind;
        const char* detail;
        double time;
    };
    const Expected expected[] = {{AudioEventKind::Played, "pop_0", 0.0},
                                 {AudioEventKind::Refused, "variation 'pop_0' is busy", 0.0},
                                 {AudioEventKind::Paused, "pop_0", 0.0},
                                 {AudioEventKind::Resumed, "pop_0", 0.0},
                                 {AudioEventKind::Ended, "pop_0", 0.5}};
    const auto& events = system_.Events().Entries();
    // An exact count, so an additional event of another kind would fail the test as well. It also
    // guards the indexing below.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].kind, expected[i].kind);
        EXPECT_EQ(events[i].name, "pop");
        EXPECT_EQ(events[i].detail, expected[i].detail);
        EXPECT_NEAR(events[i].time, expected[i].time, 1e-4);
    }
    EXPECT_EQ(events[0].handle, pop);
    EXPECT_EQ(events[0].value, 0.5f);
}

TEST_F(AudioSystemTest, ASystemLoadsItsClipsOnceAndReleasesThem) {
    EXPECT_EQ(output_.LoadedClips(), 2);  // "short" and "tick", shared by several variations
    {
        AudioSystem second(TemplateWith(Groups()), output_);
        second.Play("loop");
        // Clips are shared within a system but not between systems: the second one loads its own
        // two. Leaving the scope while its loop still plays checks that destruction gives back the
        // voice as well as the clips.
        EXPECT_EQ(output_.LoadedClips(), 4);
    }
    EXPECT_EQ(output_.LoadedClips(), 2);
    EXPECT_TRUE(output_.Voices().empty());
}

}  // namespace
}  // namespace audio
