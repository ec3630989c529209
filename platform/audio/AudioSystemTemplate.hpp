#pragma once
// The authored description of an audio system: mixers with snapshots and exposed
// parameters, buses routed to mixers, and sound groups with their variations and clips.
// A template is immutable once loaded; every AudioSystem made from it is a fresh copy.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/WavFile.hpp"

namespace audio {

// One clip: its WAV file as authored and the facts read from its header.
struct AudioClip {
    std::string assetName;
    std::vector<uint8_t> bytes;
    WavInfo info;

    double Duration() const { return info.DurationSeconds(); }
};

// What an exposed parameter drives on its bus.
enum class ParameterTarget { Volume, Pitch };

struct ParameterDesc {
    std::string name;
    std::string bus;
    ParameterTarget target = ParameterTarget::Volume;
    float value = 0.0f;  // dB for Volume, a ratio for Pitch
};

struct SnapshotDesc {
    std::string name;
    std::map<std::string, float> levelsDb;  // per bus; buses not named are at 0 dB
};

struct MixerDesc {
    std::string name;
    std::string startSnapshot;  // empty: every bus at 0 dB until a transition
    std::vector<SnapshotDesc> snapshots;
    std::vector<ParameterDesc> parameters;
};

struct BusDesc {
    std::string name;
    std::string parent;  // empty: a top-level bus
    std::string mixer;   // empty: no output mixer
};

// How a group chooses and continues its variations.
enum class GroupMode {
    Random,    // a play takes a random available variation
    Sequence,  // a playlist: starts at the first available variation, each clip followed by the next
};

struct VariationDesc {
    std::string name;
    std::shared_ptr<const AudioClip> clip;
    int voiceLimit = 1;  // voices of this variation that may sound at once
    float volume = 1.0f;
    float pitch = 1.0f;
};

struct SoundGroupDesc {
    std::string name;
    std::string bus;
    GroupMode mode = GroupMode::Random;
    bool loop = false;         // Random: the clip repeats; Sequence: the list starts again
    float volume = 1.0f;
    float fadeOutTime = 0.0f;  // the group's own fade for handle fade-outs without a time
    std::vector<VariationDesc> variations;
};

struct AudioSystemTemplate {
    std::vector<MixerDesc> mixers;
    std::vector<BusDesc> buses;
    std::vector<SoundGroupDesc> groups;
};

}  // namespace audio
