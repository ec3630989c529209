/*
 * Feeds JSON recipes to the sound synthesiser and checks the samples, WAV bytes and error texts
 * that come back. Most checks start from one small valid recipe, used as it is, changed in one
 * value or spoiled on purpose. Clips come back in recipe order, so the tests pick them by index.
 * Pitch is measured by counting zero crossings, not by comparing with stored sound. The last test
 * takes the recipes from the content folder instead and loads the results with SDL_mixer.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/audio/WavFile.hpp"
#include "tools/soundgen/synth/SoundRecipe.hpp"

namespace soundgen {
namespace {

using nlohmann::json;

// Three entries yield five clips, because "count": 3 turns "pop" into pop_00 to pop_02. That puts
// "beep" at index 0 and "tune" at index 4.
json Recipe(int rate = 22050) {
    json recipe = json::parse(R"({
      "clips": [
        {"name": "beep", "duration": 0.25, "layers": [
          {"type": "tone", "frequency": 1000, "envelope": {"attack": 0.01, "decay": 0.05, "sustain": 0.5, "release": 0.1}}]},
        {"name": "pop", "duration": 0.1, "count": 3, "semitoneStep": 12, "layers": [
          {"type": "chirp", "from": 500, "to": 800, "wave": "triangle"},
          {"type": "noise", "seed": 5, "duration": 0.02, "gain": 0.3}]},
        {"name": "tune", "duration": 1.0, "layers": [
          {"type": "notes", "bpm": 120, "wave": "square", "notes": [["A4", 1], ["-", 0.5], ["A5", 0.5]]}]}
      ]
    })");
    recipe["sampleRate"] = rate;
    return recipe;
}

// Zero crossings per second of a stretch of samples: twice the frequency of a pure tone.
double Frequency(const std::vector<int16_t>& samples, int rate, size_t from, size_t to) {
    // Zero counts as positive, so silence has no crossings. `to` must lie above `from` and within
    // the samples. For 1000 Hz over samples 2205 to 3300 at 22050, about 99 crossings in 0.0497 s
    // give roughly 997, and one crossing more or less moves the result by about 10 Hz.
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    return crossings / 2.0 / (double(to - from) / rate);
}

TEST(SoundRecipeTest, RecipesGiveValidWavsOfTheirLength) {
    for (int rate : {22050, 44100}) {
        SCOPED_TRACE(rate);
        const auto clips = Synthesise(Recipe(rate));
        ASSERT_EQ(clips.size(), 5u);
        const std::pair<const char*, double> expected[] = {
            {"beep", 0.25}, {"pop_00", 0.1}, {"pop_01", 0.1}, {"pop_02", 0.1}, {"tune", 1.0}};
        for (size_t i = 0; i < clips.size(); ++i) {
            EXPECT_EQ(clips[i].name, expected[i].first);
            const auto bytes = clips[i].Wav();
            std::string error;
            const auto info = audio::ParseWav(bytes, error);
            ASSERT_TRUE(info) << error;
            EXPECT_EQ(info->sampleRate, rate);
            EXPECT_EQ(info->channels, 1);
            EXPECT_EQ(info->bitsPerSample, 16);
            // A duration need not be a whole number of samples: 0.25 s at 22050 is 5512.5, so one
            // sample of difference is allowed.
            EXPECT_NEAR(info->DurationSeconds(), expected[i].second, 1.0 / rate);
            // Decoding the bytes must return the very samples they were made from, which ties the
            // header and the data together.
            EXPECT_EQ(audio::DecodeWavSamples16(bytes), clips[i].samples);
        }
    }
}

TEST(SoundRecipeTest, TheSameRecipeGivesTheSameBytes) {
    const auto a = Synthesise(Recipe());
    const auto b = Synthesise(Recipe());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].Wav(), b[i].Wav()) << a[i].name;
    // Changing only the noise seed must change the sound, so the repeatability above does not come
    // from ignoring the seed. Index 1 is "pop" in the recipe and pop_00 among the clips, since
    // "beep" gives a single clip.
    json otherSeed = Recipe();
    otherSeed["clips"][1]["layers"][1]["seed"] = 6;
    EXPECT_NE(Synthesise(otherSeed)[1].samples, a[1].samples);
}

TEST(SoundRecipeTest, PitchesEnvelopesAndRestsComeOutAsWritten) {
    const auto clips = Synthesise(Recipe());
    // The stretch measured below runs from 0.1 s to just under 0.15 s: after the attack and decay,
    // which take 0.06 s together, and before the last 0.1 s of the clip, where the release falls.
    const auto& beep = clips[0].samples;
    // A 1000 Hz tone; the envelope is silent at the very start and peaks after the attack.
    EXPECT_NEAR(Frequency(beep, 22050, 2205, 3300), 1000.0, 25.0);
    EXPECT_EQ(beep[0], 0);
    // The attack of 0.01 s ends near sample 220, so the first 500 samples include the peak, which
    // must come close to the 16-bit limit of 32767.
    int peak = 0;
    for (size_t i = 0; i < 500; ++i) peak = std::max(peak, std::abs(int(beep[i])));
    EXPECT_GT(peak, 32000);
    EXPECT_LT(std::abs(int(beep.back())), 200);  // released to silence
    // The note run: A4 for 0.5 s, a 0.25 s rest, then A5.
    const auto& tune = clips[4].samples;
    // At 120 beats a minute a beat is 0.5 s, or 11025 samples. The rest therefore ends near sample
    // 16537, and the ranges below stay a little inside each boundary.
    EXPECT_NEAR(Frequency(tune, 22050, 0, 11025), 440.0, 10.0);
    EXPECT_TRUE(std::all_of(tune.begin() + 11100, tune.begin() + 16500, [](int16_t s) { return s == 0; }));
    EXPECT_NEAR(Frequency(tune, 22050, 16600, 22000), 880.0, 15.0);
    // These notes lie nine and eleven semitones below A4 at 440 Hz, the second one written with a
    // flat.
    EXPECT_NEAR(NoteFrequency("C4"), 261.626, 1e-3);
    EXPECT_NEAR(NoteFrequency("Bb3"), 233.082, 1e-3);
}

TEST(SoundRecipeTest, BadRecipesNameTheFault) {
    // `spoil` breaks one thing in a valid recipe, and `message` is a fragment that the error text
    // must contain. Some fragments begin partway through the path to the faulty field.
    struct Case {
        std::function<void(json&)> spoil;
        const char* message;
    };
    const std::vector<Case> cases = {
        {[](json& r) { r["sampleRate"] = 8000; }, "sampleRate: must be 22050 or 44100"},
        {[](json& r) { r["clips"] = json::array(); }, "clips: must be a non-empty array"},
        {[](json& r) { r["clips"][0].erase("name"); }, "clips[0].name: is missing"},
        {[](json& r) { r["clips"][0]["name"] = "../x"; }, "clips[0].name: \"../x\" is not a valid asset name"},
        {[](json& r) { r["clips"][1]["name"] = "sub/x"; }, "clips[1].name: \"sub/x\" is not a valid asset name"},
        {[](json& r) { r["clips"][0]["name"] = ".."; }, "clips[0].name: \"..\" is not a valid asset name"},
        {[](json& r) { r["clips"][0]["name"] = "a,b"; }, "clips[0].name: \"a,b\" is not a valid asset name"},
        {[](json& r) { r["clips"][0]["duration"] = -1; }, "clips[0].duration: must be from"},
        {[](json& r) { r["clips"][0]["layers"][0]["type"] = "fm"; }, "clips[0].layers[0].type: must be tone, chirp"},
        {[](json& r) { r["clips"][0]["layers"][0]["wave"] = "pulse"; }, "layers[0].wave: must be sine"},
        {[](json& r) { r["clips"][0]["layers"][0]["envelope"]["sustain"] = 2; }, "envelope.sustain: must be from 0 to 1"},
        {[](json& r) { r["clips"][2]["layers"][0]["notes"][1][0] = "H4"; }, "notes[1]: bad note name \"H4\""},
        {[](json& r) { r["clips"][2]["layers"][0]["notes"][0] = "A4"; }, "notes[0]: must be [note name"},
    };
    for (const auto& c : cases) {
        // A fresh recipe for each case keeps one fault from hiding the next.
        json recipe = Recipe();
        c.spoil(recipe);
        try {
            Synthesise(recipe);
            // Reached only when Synthesise accepts the spoiled recipe.
            ADD_FAILURE() << "no fault for " << c.message;
        } catch (const RecipeError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// Every recipe of the game's content synthesises, and SDL_mixer accepts the result.
TEST(SoundRecipeTest, TheGamesRecipesLoadInSdlMixer) {
    // The content folder is found through this variable, so whatever runs the test has to set it.
    const char* source = std::getenv("QB_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    // The driver must be chosen before SDL_Init reads it; the dummy one needs no sound hardware.
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // The mixer has to be open before loading, because chunks are converted to the format of the
    // opened device.
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 512), 0) << Mix_GetError();
    int clips = 0;
    bool sawPops = false;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(source) / "content/commons_audio/recipes")) {
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path());
        // With exceptions switched off, malformed JSON comes back as a discarded value, and the
        // trace above names the file.
        const json recipe = json::parse(in, nullptr, false);
        ASSERT_FALSE(recipe.is_discarded());
        for (const auto& clip : Synthesise(recipe)) {
            const auto bytes = clip.Wav();
            // The memory stream reads from `bytes` without copying, so they must outlive this
            // call. The final 1 makes the loader close the stream.
            Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
            ASSERT_NE(chunk, nullptr) << clip.name << ": " << Mix_GetError();
            EXPECT_GT(chunk->alen, 0u);
            Mix_FreeChunk(chunk);
            ++clips;
            sawPops |= clip.name == "bubble_pop_11";
        }
    }
    Mix_CloseAudio();
    SDL_Quit();
    // Without a minimum, a folder with no recipes in it would pass with nothing checked.
    EXPECT_GT(clips, 12);
    EXPECT_TRUE(sawPops);
}

}  // namespace
}  // namespace soundgen
