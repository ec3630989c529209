#pragma once
#include <string>

#include "platform/audio/AudioOutputSelection.hpp"

// Starts localisation and the audio manager over the packed bundles (the third start-up step),
// prints the start language and one duration pattern, then walks the music states for a few
// seconds of frames, printing each state and its music.
void RunAudioDemo(audio::AudioOutputKind output);
