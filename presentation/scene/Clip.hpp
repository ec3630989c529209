#pragma once
// A board entity's baked animation: a data texture (by asset name) that the entity programs
// play back from the view's property block, with its speed, duration (seconds at speed 1), loop
// flag and whether it starts at a random point. Part of the entity view configurations.
#include <string>
#include <string_view>

#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::bubbleshooter {

struct Clip {
    std::string data;
    float speed = 1.0f;
    float duration = 1.0f;
    bool loop = true;
    bool randomizeStartupOffset = false;

    // Called when the configuration holding the clip has been read: a speed that is not a
    // positive finite number, or a duration that is negative or not finite, would schedule a
    // completion that never comes; each is logged (naming the asset and the field) and replaced
    // by 1. False when something was replaced.
    bool Validate(std::string_view assetName, std::string_view fieldPath);

    bool operator==(const Clip&) const = default;
};
QB_JSON_RECORD(Clip, data, speed, duration, loop, randomizeStartupOffset)

}  // namespace kq::qb::bubbleshooter
