#include "foundation/curves/AnimationCurve.hpp"

#include <algorithm>

namespace kq::lib::curves {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return Constant(valueStart);
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({{0.0f, value, 0.0f, 0.0f}}); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // The first key after t; the segment runs from the key before it.
    const auto after = std::upper_bound(keys_.begin(), keys_.end(), t,
                                        [](float time, const Keyframe& key) { return time < key.time; });
    const Keyframe& k0 = *(after - 1);
    const Keyframe& k1 = *after;
    const float dt = k1.time - k0.time;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace kq::lib::curves

namespace kq::lib::serialization {

void JsonCodec<curves::AnimationCurve>::Write(Json& j, const curves::AnimationCurve& curve) {
    j = Json::object();
    JsonCodec<std::vector<curves::Keyframe>>::Write(j["keys"], curve.Keys());
}

void JsonCodec<curves::AnimationCurve>::Read(const Json& j, curves::AnimationCurve& curve) {
    if (j.is_null()) {
        curve = curves::AnimationCurve{};
        return;
    }
    if (!j.is_object()) throw JsonReadError("", std::string("expected an object, found ") + j.type_name());
    const auto it = j.find("keys");
    if (it == j.end()) return;
    std::vector<curves::Keyframe> keys;
    try {
        JsonCodec<std::vector<curves::Keyframe>>::Read(*it, keys);
    } catch (const JsonReadError& e) {
        throw e.Within("keys");
    }
    curve.SetKeys(std::move(keys));
}

}  // namespace kq::lib::serialization
