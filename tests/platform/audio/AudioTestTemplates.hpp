#pragma once
// Small templates and clips for the audio tests: clips are silent 16-bit WAVs at 1000 Hz,
// so a clip of n samples lasts n milliseconds.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/AudioTemplateLoader.hpp"
#include "platform/audio/WavFile.hpp"

namespace audio::test {

inline std::vector<uint8_t> SilentWav(double seconds, int sampleRate = 1000) {
    std::vector<int16_t> samples(size_t(seconds * sampleRate + 0.5), 0);
    return EncodeWavMono16(sampleRate, samples);
}

// Clip lengths by asset name; everything else is missing.
inline ClipSource Clips(std::map<std::string, double> lengths) {
    return [lengths](const std::string& name) -> std::optional<std::vector<uint8_t>> {
        auto it = lengths.find(name);
        if (it == lengths.end()) return std::nullopt;
        return SilentWav(it->second);
    };
}

// One mixer "Main" with Master > Music, Master > Sfx > Voices, and a bus "Loose" on no mixer;
// snapshots "Quiet", "Loud" and "Mute"; volume parameters on Music and Sfx, a pitch one on Voices.
inline nlohmann::json MixerJson() {
    return nlohmann::json::parse(R"({
      "mixers": [{
        "name": "Main",
        "startSnapshot": "Loud",
        "snapshots": [
          {"name": "Loud", "levels": {}},
          {"name": "Quiet", "levels": {"Music": -20, "Sfx": -10}},
          {"name": "Mute", "levels": {"Master": -120}}
        ],
        "parameters": [
          {"name": "MusicVolume", "bus": "Music"},
          {"name": "SfxVolume", "bus": "Sfx"},
          {"name": "VoicePitch", "bus": "Voices", "target": "pitch"}
        ]
      }],
      "buses": [
        {"name": "Master", "mixer": "Main"},
        {"name": "Music", "parent": "Master"},
        {"name": "Sfx", "parent": "Master"},
        {"name": "Voices", "parent": "Sfx"},
        {"name": "Loose"}
      ],
      "groups": []
    })");
}

inline PlayOptions Options(float volume, std::string variation = {}, float pitch = 1.0f, float delay = 0.0f) {
    PlayOptions options;
    options.volume = volume;
    options.variation = std::move(variation);
    options.pitch = pitch;
    options.delay = delay;
    return options;
}

inline nlohmann::json Variation(const std::string& name, int voiceLimit, const std::string& clip = "short") {
    return {{"name", name}, {"clip", clip}, {"voiceLimit", voiceLimit}};
}

// The mixer above with the groups given.
inline std::shared_ptr<const AudioSystemTemplate> TemplateWith(const nlohmann::json& groups) {
    nlohmann::json description = MixerJson();
    description["groups"] = groups;
    return AudioTemplateLoader::Load(description, Clips({{"short", 0.5}, {"long", 2.0}, {"tick", 0.1}}));
}

}  // namespace audio::test
