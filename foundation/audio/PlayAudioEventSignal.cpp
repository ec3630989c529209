/*
 * Builds the play request, taking the id and suffix flag as given and the volume only after a
 * range check.
 */
#include "foundation/audio/PlayAudioEventSignal.hpp"

#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::audio {

PlayAudioEventSignal::PlayAudioEventSignal(std::string audioEventId, float volume, bool useMusicSuffix)
    : audioEventId_(std::move(audioEventId)), useMusicSuffix_(useMusicSuffix) {
    // Both bounds are accepted. NaN fails both comparisons, so it also keeps the default.
    if (volume >= 0.0f && volume <= 1.0f) {
        volume_ = volume;
    } else {
        engine::Log::Warning(Format("Volume = {0} is invalid, should be [0, 1].", volume));
    }
}

}  // namespace kq::lib::audio
