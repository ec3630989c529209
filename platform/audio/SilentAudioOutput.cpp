/*
 * Mirrors the calls it receives in a voice map and a clip counter, so their effect can be read
 * back without a device.
 */
#include "platform/audio/SilentAudioOutput.hpp"

namespace audio {

void SilentAudioOutput::LoadClip(const AudioClip&) { ++loadedClips_; }
void SilentAudioOutput::UnloadClip(const AudioClip&) { --loadedClips_; }

void SilentAudioOutput::StartVoice(uint32_t voice, const AudioClip& clip, bool loop, float gain, float pitch) {
    // Starting an id again replaces its whole record, which also clears the pause.
    voices_[voice] = Voice{clip.assetName, loop, gain, pitch, false};
}

void SilentAudioOutput::SetVoiceGain(uint32_t voice, float gain) {
    // Looking the voice up first keeps an unknown id from creating an entry.
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = gain;
}

void SilentAudioOutput::SetVoicePaused(uint32_t voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void SilentAudioOutput::StopVoice(uint32_t voice) { voices_.erase(voice); }

}  // namespace audio
