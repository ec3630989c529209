/*
 * Keeps a bounded history: at Capacity the oldest entry leaves for the newest, stamped with the
 * time last set.
 */
#include "platform/audio/AudioEventLog.hpp"

#include <utility>

namespace audio {

void AudioEventLog::Record(AudioEventKind kind, std::string name, std::string detail, SoundHandle handle,
                           float value) {
    if (entries_.size() == Capacity) entries_.pop_front();
    entries_.push_back(AudioEvent{kind, std::move(name), std::move(detail), handle, value, time_});
}

}  // namespace audio
