#pragma once
// A keyframe curve: values at keys, cubic Hermite segments between them shaped by each key's
// in and out tangents (slopes in value per unit of time), held flat at the first and last key
// outside their range. Tuning data (opacity over a line's length, delays by count, easing of a
// push) is authored as such curves.
//
// JSON form: {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1}, ...]}; keys are
// sorted by time after reading, so data may list them in any order.
#include <vector>

#include "foundation/serialization/JsonRecord.hpp"

namespace kq::lib::curves {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slope arriving at the key from the left and leaving it to the right.
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    bool operator==(const Keyframe&) const = default;
};
QB_JSON_RECORD(Keyframe, time, value, inTangent, outTangent)

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // The straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // The same value everywhere.
    static AnimationCurve Constant(float value);

    // 0 for a curve without keys; the only key's value for a single key; the first or last key's
    // value before or after the keys; otherwise the Hermite segment between the two keys around t.
    float Evaluate(float t) const;

    const std::vector<Keyframe>& Keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace kq::lib::curves

namespace kq::lib::serialization {

template <>
struct JsonCodec<curves::AnimationCurve> {
    static void Write(Json& j, const curves::AnimationCurve& curve);
    // Null reads as a curve without keys; an object without "keys" keeps the curve's keys.
    static void Read(const Json& j, curves::AnimationCurve& curve);
};

}  // namespace kq::lib::serialization
