/*
 * Turns the option text into an output kind and the kind into a ready output, logging which driver
 * was opened or why the device could not be.
 */
#include "platform/audio/AudioOutputSelection.hpp"

#include <string>

#include "platform/audio/SdlAudioOutput.hpp"
#include "platform/audio/SilentAudioOutput.hpp"
#include "platform/engine/Log.hpp"

namespace audio {

std::optional<AudioOutputKind> ParseAudioOutputKind(std::string_view text) {
    if (text == "sdl") return AudioOutputKind::Sdl;
    if (text == "silent") return AudioOutputKind::Silent;
    return std::nullopt;
}

std::unique_ptr<IAudioOutput> CreateAudioOutput(AudioOutputKind kind) {
    if (kind == AudioOutputKind::Sdl) {
        std::string error;
        if (auto sdl = SdlAudioOutput::Open(error)) {
            engine::Log::Info("Audio: SDL output on driver '" + sdl->DriverName() + "'");
            return sdl;
        }
        engine::Log::Warning("Audio: " + error + "; using the silent output");
    }
    // Reached both when silence was asked for and when opening SDL failed, so callers get an
    // output either way.
    return std::make_unique<SilentAudioOutput>();
}

}  // namespace audio
