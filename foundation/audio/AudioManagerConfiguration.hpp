#pragma once
// The audio manager's configuration asset: which template describes the audio package.
#include <string>

#include "foundation/serialization/JsonRecord.hpp"

namespace kq::lib::audio {

struct AudioManagerConfiguration {
    static constexpr const char* AssetName = "AudioManagerConfiguration";
    // Asset name of the audio-system template (groups, buses, mixer).
    std::string audioSystemTemplate;
};

QB_JSON_RECORD(AudioManagerConfiguration, audioSystemTemplate)

}  // namespace kq::lib::audio
