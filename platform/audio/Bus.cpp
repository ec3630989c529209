/*
 * Combines a bus's own level and pitch with those of its ancestors by walking the parent links: dB
 * levels add, pitch factors multiply.
 */
#include "platform/audio/Bus.hpp"

#include "platform/audio/AudioLevels.hpp"
#include "platform/audio/Mixer.hpp"

namespace audio {

float Bus::LevelDb() const {
    float level = 0.0f;
    for (const Bus* bus = this; bus; bus = bus->parent_) {
        if (bus->mixer_) level += bus->mixer_->BusLevelDb(bus->name_);
        // Leaving here keeps a louder ancestor from lifting a silenced bus.
        if (level <= SilenceDb) return SilenceDb;
    }
    return ClampDb(level);
}

float Bus::Pitch() const {
    float pitch = 1.0f;
    for (const Bus* bus = this; bus; bus = bus->parent_)
        if (bus->mixer_) pitch *= bus->mixer_->BusPitch(bus->name_);
    return pitch;
}

}  // namespace audio
