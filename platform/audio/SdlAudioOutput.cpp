/*
 * Plays voices on SDL_mixer channels, with one map from clip to decoded chunk and use count, and
 * another from voice to channel. Clips are keyed by address, so the same object has to be passed
 * to load, start and unload. A voice without a loaded chunk or a free channel gets no entry, and
 * later calls for it do nothing.
 */
#include "platform/audio/SdlAudioOutput.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/Log.hpp"

namespace audio {
namespace {

constexpr int MixerChannels = 64;

// Turns a linear gain into SDL_mixer's 0 to 128 scale: 0.5 becomes 64, and anything above 1 stays
// at 128.
int MixVolume(float gain) { return std::clamp(int(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error, bool acceptDummyDriver) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio could not start: ") + SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    const std::string driverName = driver ? driver : "";
    if (!acceptDummyDriver && driverName == "dummy") {
        error = "SDL chose the \"dummy\" audio driver, which has no device";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("no sound device opened: ") + Mix_GetError();
        // Failures after the subsystem has started must release it here, because no object exists
        // yet whose destructor would.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(MixerChannels);
    return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(driverName));
}

SdlAudioOutput::~SdlAudioOutput() {
    // Teardown order matters: -1 halts every channel, so no chunk is playing when it is freed, and
    // the device closes after that.
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : chunks_) Mix_FreeChunk(chunk.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::LoadClip(const AudioClip& clip) {
    auto& entry = chunks_[&clip];
    // Only the first load decodes. A failed decode is counted too, with a null chunk, so further
    // loads do not retry and unloads still balance.
    if (entry.uses++ > 0) return;
    SDL_RWops* source = SDL_RWFromConstMem(clip.bytes.data(), int(clip.bytes.size()));
    // The 1 hands the stream to SDL_mixer, which closes it.
    entry.chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
    if (!entry.chunk) engine::Log::Warning("Audio: SDL_mixer could not load clip '" + clip.assetName + "': " + Mix_GetError());
}

void SdlAudioOutput::UnloadClip(const AudioClip& clip) {
    auto it = chunks_.find(&clip);
    if (it == chunks_.end() || --it->second.uses > 0) return;
    // A chunk may not be freed while a channel plays it.
    for (auto c = channels_.begin(); c != channels_.end();) {
        if (Mix_GetChunk(c->second) == it->second.chunk) {
            Mix_HaltChannel(c->second);
            c = channels_.erase(c);
        } else {
            ++c;
        }
    }
    if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
    chunks_.erase(it);
}

void SdlAudioOutput::StartVoice(uint32_t voice, const AudioClip& clip, bool loop, float gain, float) {
    StopVoice(voice);
    auto it = chunks_.find(&clip);
    if (it == chunks_.end() || !it->second.chunk) return;
    // The first -1 asks for any free channel. The last argument counts repeats, so 0 plays the
    // clip once and -1 loops without end.
    const int channel = Mix_PlayChannel(-1, it->second.chunk, loop ? -1 : 0);
    if (channel < 0) return;  // every channel busy: the voice stays silent
    // A clip can finish in SDL a little before the system ends its voice; the freed channel
    // now belongs to this voice, so the old voice must not halt it later.
    std::erase_if(channels_, [channel](const auto& entry) { return entry.second == channel; });
    // A channel keeps the volume its previous voice left, so it is set on every start.
    Mix_Volume(channel, MixVolume(gain));
    channels_[voice] = channel;
}

void SdlAudioOutput::SetVoiceGain(uint32_t voice, float gain) {
    if (auto it = channels_.find(voice); it != channels_.end()) Mix_Volume(it->second, MixVolume(gain));
}

void SdlAudioOutput::SetVoicePaused(uint32_t voice, bool paused) {
    auto it = channels_.find(voice);
    if (it == channels_.end()) return;
    if (paused) Mix_Pause(it->second);
    else Mix_Resume(it->second);
}

void SdlAudioOutput::StopVoice(uint32_t voice) {
    auto it = channels_.find(voice);
    if (it == channels_.end()) return;
    Mix_HaltChannel(it->second);
    channels_.erase(it);
}

int SdlAudioOutput::ChannelOf(uint32_t voice) const {
    auto it = channels_.find(voice);
    return it == channels_.end() ? -1 : it->second;
}

}  // namespace audio
