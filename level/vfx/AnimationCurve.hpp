#pragma once
// A curve over time as effect assets author it: keys of (time, value, in and out slopes) joined by
// cubic Hermite segments. Before the first key it holds the first value, after the last key the
// last value; between keys the values may leave the keys' range (an overshooting curve).
// Data: {"keys": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1}, ...]}.
#include <vector>

#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::bubbleshooter {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};
QB_JSON_RECORD(Keyframe, time, value, inTangent, outTangent)

struct AnimationCurve {
    std::vector<Keyframe> keys;  // in ascending time

    // The straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    // 0 without keys.
    float Evaluate(float time) const;
};
QB_JSON_RECORD(AnimationCurve, keys)

}  // namespace kq::qb::bubbleshooter
