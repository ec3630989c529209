#pragma once
// What an audio system did, in order, with the system's clock; tests read it to see plays,
// refusals, ends, fades, snapshot moves and parameter changes. Keeps the latest entries only.
#include <cstddef>
#include <deque>
#include <string>

#include "platform/audio/SoundHandle.hpp"

namespace audio {

enum class AudioEventKind {
    Played,              // name: group, detail: variation
    Refused,             // name: group, detail: why nothing played
    NextVariation,       // a playlist moved on; detail: the new variation
    Ended,               // the clip ran out
    Stopped,             // stopped by a call
    FadeStarted,         // value: fade time in seconds
    FadedOut,            // a fade reached silence and ended the voice
    Paused,
    Resumed,
    SnapshotTransition,  // name: snapshot, detail: mixer, value: transition time
    ParameterSet,        // name: parameter, detail: mixer, value: the new value
};

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Played;
    std::string name;
    std::string detail;
    SoundHandle handle;
    float value = 0.0f;
    double time = 0.0;
};

class AudioEventLog {
public:
    static constexpr size_t Capacity = 1024;

    void Record(AudioEventKind kind, std::string name, std::string detail = {}, SoundHandle handle = {},
                float value = 0.0f);
    const std::deque<AudioEvent>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }
    void SetTime(double time) { time_ = time; }

private:
    std::deque<AudioEvent> entries_;
    double time_ = 0.0;
};

}  // namespace audio
