#pragma once
// Names one playing voice: the voice slot and the slot's revision when the play began.
// A handle outlives its voice safely: once the voice ends, the revision no longer matches.
#include <cstdint>

namespace audio {

struct SoundHandle {
    uint32_t id = 0;  // 0: no voice
    uint32_t revision = 0;

    bool IsValid() const { return id != 0; }
    friend bool operator==(const SoundHandle&, const SoundHandle&) = default;
};

}  // namespace audio
