/*
 * Checks a clip's speed and duration, and repairs bad values in place so that playback can rely on
 * them.
 */
#include "presentation/scene/Clip.hpp"

#include <cmath>

#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

bool Clip::Validate(std::string_view assetName, std::string_view fieldPath) {
    bool valid = true;
    const auto complain = [&](const char* field, float value, const char* rule) {
        engine::Log::Error("Configuration \"" + std::string(assetName) + "\": " + std::string(fieldPath) + "." + field +
                           " = " + std::to_string(value) + " " + rule + "; 1 is used");
        valid = false;
    };
    // The finite test is needed beside the comparison, since NaN <= 0 is false.
    if (!std::isfinite(speed) || speed <= 0.0f) {
        complain("speed", speed, "is not a positive number");
        speed = 1.0f;
    }
    // Zero is allowed here but not for speed, which is used as a divisor.
    if (!std::isfinite(duration) || duration < 0.0f) {
        complain("duration", duration, "is not a finite number of seconds");
        duration = 1.0f;
    }
    return valid;
}

}  // namespace kq::qb::bubbleshooter
