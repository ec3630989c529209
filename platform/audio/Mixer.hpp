#pragma once
// A mixer: a level in dB per bus, set by named snapshots that it reaches over a transition
// time (linear in dB), plus exposed parameters that add volume (dB) or scale pitch on a bus.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioEventLog.hpp"
#include "platform/audio/AudioSystemTemplate.hpp"

namespace audio {

// Where the snapshot levels stand: moving from `from` to `target`.
struct SnapshotBlend {
    std::string from;    // empty: the levels before any snapshot
    std::string target;  // empty: no snapshot reached or requested yet
    float elapsed = 0.0f;
    float duration = 0.0f;

    // 0 at the start of the transition, 1 once the target is reached.
    float Progress() const { return duration <= 0.0f ? 1.0f : (elapsed >= duration ? 1.0f : elapsed / duration); }
};

class Mixer {
public:
    Mixer(const MixerDesc& desc, std::vector<std::string> buses, AudioEventLog& log);

    const std::string& Name() const { return desc_.name; }

    // Starts moving every bus level to the snapshot's; 0 s or less jumps at once.
    // False (with a warning) for a snapshot the mixer does not have.
    bool TransitionToSnapshot(const std::string& snapshot, float seconds);
    bool HasSnapshot(const std::string& snapshot) const;
    const SnapshotBlend& Blend() const { return blend_; }
    // The snapshot part of a bus level at this moment, in dB (0 for a bus not on this mixer).
    float SnapshotLevelDb(const std::string& bus) const;

    // Exposed parameters, by name: dB for volume parameters, a ratio for pitch ones.
    // False for a name that is not exposed, or a pitch of 0 or less.
    bool SetFloat(const std::string& name, float value);
    std::optional<float> GetFloat(const std::string& name) const;
    std::map<std::string, float> Parameters() const;

    // The bus's level from the snapshots and its volume parameters, in dB.
    float BusLevelDb(const std::string& bus) const;
    // The product of the bus's pitch parameters.
    float BusPitch(const std::string& bus) const;

    void Update(float dt);

private:
    const SnapshotDesc* FindSnapshot(const std::string& name) const;
    std::map<std::string, float> TargetLevels(const SnapshotDesc& snapshot) const;

    MixerDesc desc_;
    std::vector<std::string> buses_;
    AudioEventLog& log_;
    std::map<std::string, float> current_;
    std::map<std::string, float> from_;
    std::map<std::string, float> to_;
    SnapshotBlend blend_;
    std::map<std::string, float> parameters_;
};

}  // namespace audio
