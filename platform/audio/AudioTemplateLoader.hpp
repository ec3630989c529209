#pragma once
// Reads an audio-system template from its JSON description. Clip bytes come from a
// callback (asset name -> WAV bytes), so whoever owns the assets decides where they live.
// Any fault in the description logs one error naming the place and yields no template.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/audio/AudioSystemTemplate.hpp"

namespace audio {

using ClipSource = std::function<std::optional<std::vector<uint8_t>>(const std::string& assetName)>;

class AudioTemplateLoader {
public:
    static std::shared_ptr<const AudioSystemTemplate> Load(const nlohmann::json& description,
                                                           const ClipSource& clips);
    static std::shared_ptr<const AudioSystemTemplate> Load(std::string_view jsonText, const ClipSource& clips);
};

}  // namespace audio
