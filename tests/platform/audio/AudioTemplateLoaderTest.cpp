/*
 * Checks the loader that turns a JSON description and a source of clip bytes into an audio
 * template, and the WAV code beneath it. A good description is built once in GoodTemplate; the
 * tests read it back, or spoil a copy in one place and expect a null result with one error that
 * tells where the fault is. Clip bytes come from a callback by name, so missing and damaged assets
 * can be staged without touching the disk. The WAV tests use the same approach on encoded bytes.
 */
#include <gtest/gtest.h>

#include "AudioTestTemplates.hpp"
#include "platform/audio/AudioTemplateLoader.hpp"
#include "platform/engine/Log.hpp"

namespace audio {
namespace {

using nlohmann::json;

json GoodTemplate() {
    // Starts from the shared buses and mixers and adds two groups that both use "short", so
    // sharing a clip across groups is covered. Fields left out here, such as most voice limits and
    // the mode of "pop", test the defaults.
    json description = test::MixerJson();
    description["groups"] = json::parse(R"([
      {"name": "ms_loop", "bus": "Music", "mode": "sequence", "loop": true, "fadeOutTime": 0.5,
       "variations": [{"name": "a", "clip": "short"}, {"name": "b", "clip": "long", "voiceLimit": 3}]},
      {"name": "pop", "bus": "Sfx", "volume": 0.7,
       "variations": [{"name": "p", "clip": "short", "pitch": 1.2, "volume": 0.5}]}
    ])");
    return description;
}

ClipSource GoodClips() { return test::Clips({{"short", 0.5}, {"long", 2.0}}); }

TEST(AudioTemplateLoaderTest, ReadsGroupsBusesAndMixers) {
    int asked = 0;
    // Wraps the good source to count how often the loader asks for a clip.
    const ClipSource counting = [&](const std::string& name) {
        ++asked;
        return GoodClips()(name);
    };
    const auto loaded = AudioTemplateLoader::Load(GoodTemplate(), counting);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(asked, 2);  // "short" is shared by two variations and read once
    ASSERT_EQ(loaded->groups.size(), 2u);
    const SoundGroupDesc& music = loaded->groups[0];
    EXPECT_EQ(music.mode, GroupMode::Sequence);
    EXPECT_TRUE(music.loop);
    EXPECT_EQ(music.fadeOutTime, 0.5f);
    ASSERT_EQ(music.variations.size(), 2u);
    EXPECT_EQ(music.variations[1].voiceLimit, 3);
    // No voiceLimit is given for this variation, so this is the default.
    EXPECT_EQ(music.variations[0].voiceLimit, 1);
    EXPECT_DOUBLE_EQ(music.variations[1].clip->Duration(), 2.0);
    // Compares pointers: two groups that name the same clip hold the same object, not equal
    // copies.
    EXPECT_EQ(music.variations[0].clip, loaded->groups[1].variations[0].clip);
    // "pop" gives no mode, which means random.
    EXPECT_EQ(loaded->groups[1].mode, GroupMode::Random);
    EXPECT_EQ(loaded->groups[1].variations[0].pitch, 1.2f);
    // A child bus without a mixer of its own outputs to its parent's.
    ASSERT_EQ(loaded->buses.size(), 5u);
    EXPECT_EQ(loaded->buses[3].name, "Voices");
    EXPECT_EQ(loaded->buses[3].mixer, "Main");
    // A bus that gets no mixer, either directly or from a parent, is allowed and keeps an empty
    // name.
    EXPECT_EQ(loaded->buses[4].mixer, "");
    ASSERT_EQ(loaded->mixers.size(), 1u);
    EXPECT_EQ(loaded->mixers[0].snapshots[1].levelsDb.at("Music"), -20.0f);
    EXPECT_EQ(loaded->mixers[0].parameters[2].target, ParameterTarget::Pitch);
    EXPECT_EQ(loaded->mixers[0].parameters[2].value, 1.0f);
}

// Each case spoils the good template in one place; the load must fail with that message.
TEST(AudioTemplateLoaderTest, BadDescriptionsLogWhereTheFaultIsAndGiveNoTemplate) {
    // The function changes the parsed JSON in place, and the message is a part of the expected
    // error. Some messages leave out the leading path and check the end alone.
    struct Case {
        const char* name;
        std::function<void(json&)> spoil;
        const char* message;
    };
    // Faults in links between parts are covered as well as wrong types and ranges. The bus cycle
    // needs a single edit because "Voices" already descends from the first bus, so naming it as
    // that bus's parent closes the ring.
    const std::vector<Case> cases = {
        {"root not an object", [](json& d) { d = json::array(); }, "Audio template: (root): must be an object"},
        {"groups not an array", [](json& d) { d["groups"] = 3; }, "groups: must be an array"},
        {"group without name", [](json& d) { d["groups"][1].erase("name"); }, "groups[1].name: is missing"},
        {"duplicate group", [](json& d) { d["groups"][1]["name"] = "ms_loop"; }, "groups[1]: duplicate sound group 'ms_loop'"},
        {"unknown bus", [](json& d) { d["groups"][0]["bus"] = "Drums"; }, "groups[0].bus: no bus 'Drums'"},
        {"bad mode", [](json& d) { d["groups"][0]["mode"] = "shuffle"; }, "groups[0].mode: must be \"random\" or \"sequence\""},
        {"loop not bool", [](json& d) { d["groups"][0]["loop"] = "yes"; }, "groups[0].loop: must be true or false"},
        {"no variations", [](json& d) { d["groups"][1]["variations"] = json::array(); }, "group 'pop' has no variations"},
        {"zero voice limit", [](json& d) { d["groups"][0]["variations"][1]["voiceLimit"] = 0; },
         "groups[0].variations[1].voiceLimit: must be a whole number from 1 to 64"},
        {"fractional voice limit", [](json& d) { d["groups"][0]["variations"][1]["voiceLimit"] = 1.5; },
         "voiceLimit: must be a whole number"},
        {"duplicate variation", [](json& d) { d["groups"][0]["variations"][1]["name"] = "a"; }, "duplicate variation 'a'"},
        {"missing clip", [](json& d) { d["groups"][0]["variations"][1]["clip"] = "gone"; },
         "groups[0].variations[1].clip: clip asset 'gone' not found"},
        {"not a wav", [](json& d) { d["groups"][0]["variations"][1]["clip"] = "text"; },
         "clip asset 'text' is not a usable WAV: not a RIFF/WAVE file"},
        {"negative volume", [](json& d) { d["groups"][1]["volume"] = -1; }, "groups[1].volume: must not be negative"},
        {"zero pitch", [](json& d) { d["groups"][1]["variations"][0]["pitch"] = 0; }, "pitch: must be above 0"},
        {"bus of unknown mixer", [](json& d) { d["buses"][0]["mixer"] = "Other"; }, "buses[0].mixer: no mixer 'Other'"},
        {"unknown parent", [](json& d) { d["buses"][1]["parent"] = "Nope"; }, "buses[1].parent: no bus 'Nope'"},
        {"bus cycle", [](json& d) { d["buses"][0]["parent"] = "Voices"; }, "is its own ancestor"},
        {"snapshot of unknown bus", [](json& d) { d["mixers"][0]["snapshots"][1]["levels"]["Drums"] = -3; },
         "mixers[0].snapshots[1].levels.Drums: no bus 'Drums'"},
        {"snapshot of a bus on no mixer", [](json& d) { d["mixers"][0]["snapshots"][1]["levels"]["Loose"] = -3; },
         "bus 'Loose' is not on mixer 'Main'"},
        {"level not a number", [](json& d) { d["mixers"][0]["snapshots"][1]["levels"]["Music"] = "loud"; },
         "levels.Music: must be a number (dB)"},
        {"unknown start snapshot", [](json& d) { d["mixers"][0]["startSnapshot"] = "Nope"; },
         "mixers[0].startSnapshot: no snapshot 'Nope'"},
        {"duplicate snapshot", [](json& d) { d["mixers"][0]["snapshots"][1]["name"] = "Loud"; }, "duplicate snapshot 'Loud'"},
        {"parameter target", [](json& d) { d["mixers"][0]["parameters"][0]["target"] = "pan"; },
         "parameters[0].target: must be \"volume\" or \"pitch\""},
        {"parameter on unknown bus", [](json& d) { d["mixers"][0]["parameters"][0]["bus"] = "Drums"; },
         "mixers[0].parameters[0].bus: no bus 'Drums'"},
        {"duplicate parameter", [](json& d) { d["mixers"][0]["parameters"][1]["name"] = "MusicVolume"; },
         "duplicate parameter 'MusicVolume'"},
    };
    // "text" stands for an asset that exists but is not a WAV. Its twelve bytes are as many as a
    // RIFF/WAVE header takes, so its content gives it away and not its length. The return type is
    // spelled out because the two returns have different types, a vector and an optional, and
    // could not be deduced.
    const ClipSource clips = [](const std::string& name) -> std::optional<std::vector<uint8_t>> {
        if (name == "text") return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'};
        return GoodClips()(name);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new description for each case, so one fault does not carry over into the next.
        json description = GoodTemplate();
        c.spoil(description);
        engine::CaptureLogSink log;
        EXPECT_EQ(AudioTemplateLoader::Load(description, clips), nullptr);
        // Exactly one error: a single fault must not set off a chain of further messages. The
        // assertion also makes sure there is an entry to print below.
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(c.message, engine::LogLevel::Error)) << log.Entries()[0].message;
    }
}

TEST(AudioTemplateLoaderTest, TextThatIsNotJsonOrAMissingClipSourceFailsCleanly) {
    engine::CaptureLogSink log;
    // The string_view is written out to choose the overload that parses text, since a bare literal
    // could also convert to a JSON string value.
    EXPECT_EQ(AudioTemplateLoader::Load(std::string_view("{\"groups\": ["), GoodClips()), nullptr);
    EXPECT_TRUE(log.Contains("Audio template: the description is not valid JSON", engine::LogLevel::Error));
    // An empty std::function throws when called, so the loader has to notice it first. It treats
    // the clip as not found.
    EXPECT_EQ(AudioTemplateLoader::Load(GoodTemplate(), ClipSource{}), nullptr);
    EXPECT_TRUE(log.Contains("clip asset 'short' not found", engine::LogLevel::Error));
    // The good template also loads when written out as text, which shows that the first failure
    // came from the broken JSON and not from the text path.
    EXPECT_NE(AudioTemplateLoader::Load(std::string_view(GoodTemplate().dump()), GoodClips()), nullptr);
}

TEST(WavFileTest, EncodedClipsReadBackAndDamagedOnesAreNamed) {
    // Includes both ends of the 16-bit range, where a mistake in sign or byte order would show.
    const std::vector<int16_t> samples{0, 1000, -1000, 32767, -32768};
    const auto bytes = EncodeWavMono16(22050, samples);
    std::string error;
    const auto info = ParseWav(bytes, error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->sampleRate, 22050);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->bitsPerSample, 16);
    // Frames, not bytes: five mono samples of two bytes each make ten bytes of data.
    EXPECT_EQ(info->frames, 5);
    EXPECT_EQ(DecodeWavSamples16(bytes), samples);

    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
        const char* error;
    };
    // The offsets rely on the plain 44-byte header that the encoder writes: byte 8 starts "WAVE",
    // byte 20 is the low byte of the format, byte 34 that of the bits per sample, and the data
    // chunk begins at 36. Cutting 4 bytes leaves 6 of the 10 that the data chunk announces, while
    // cutting at 36 keeps the format but drops the data chunk.
    const std::vector<Case> cases = {
        {"empty", [](auto& b) { b.clear(); }, "not a RIFF/WAVE file"},
        {"wrong magic", [](auto& b) { b[8] = 'X'; }, "not a RIFF/WAVE file"},
        {"truncated data", [](auto& b) { b.resize(b.size() - 4); }, "chunk runs past the end of the file"},
        {"compressed", [](auto& b) { b[20] = 2; }, "not uncompressed PCM (format 2)"},
        {"odd sample size", [](auto& b) { b[34] = 12; }, "unsupported format"},
        {"no data chunk", [](auto& b) { b.resize(36); }, "no data chunk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto spoilt = bytes;
        c.spoil(spoilt);
        // The string is reused between cases, so a message left from an earlier one could
        // otherwise satisfy the search below.
        error.clear();
        EXPECT_FALSE(ParseWav(spoilt, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace audio
