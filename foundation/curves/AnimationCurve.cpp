/*
 * Builds keyframe curves, evaluates them through the engine's Hermite function and converts them
 * to and from JSON. Constructors, factories and the JSON reader all pass their keys through
 * SetKeys, which keeps them in time order for evaluation.
 */
#include "foundation/curves/AnimationCurve.hpp"

#include <algorithm>

#include "platform/engine/Hermite.hpp"

namespace kq::lib::curves {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would make the slope below divide by zero.
    if (timeStart == timeEnd) return Constant(valueStart);
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // Tangents equal to the slope at both ends make the cubic a straight line: from (0, 1) to (2,
    // 5) both are 2. The outer tangents border no segment, so they stay 0.
    return AnimationCurve({{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({{0.0f, value, 0.0f, 0.0f}}); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // The stable sort keeps keys with the same time in the order given.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

float AnimationCurve::Evaluate(float t) const {
    return engine::EvaluateHermite(std::span<const Keyframe>(keys_), t);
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
    // Keys are read into a separate list, so a bad key throws before the curve is changed.
    std::vector<curves::Keyframe> keys;
    try {
        JsonCodec<std::vector<curves::Keyframe>>::Read(*it, keys);
    } catch (const JsonReadError& e) {
        throw e.Within("keys");
    }
    curve.SetKeys(std::move(keys));
}

}  // namespace kq::lib::serialization
