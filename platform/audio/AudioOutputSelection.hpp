#pragma once
// The choice between the SDL output and the silent one (the game's `--audio sdl|silent`).
#include <memory>
#include <optional>
#include <string_view>

#include "platform/audio/IAudioOutput.hpp"

namespace audio {

enum class AudioOutputKind { Sdl, Silent };

// "sdl" or "silent"; none for anything else.
std::optional<AudioOutputKind> ParseAudioOutputKind(std::string_view text);

// The output of the kind asked for. Sdl falls back to the silent output, with a warning,
// when no sound device opens; never returns null.
std::unique_ptr<IAudioOutput> CreateAudioOutput(AudioOutputKind kind);

}  // namespace audio
