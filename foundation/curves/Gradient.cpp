/*
 * Samples colour and opacity from two independent key lists that share one blend mode, and
 * converts gradients to and from JSON. Both lists go through the same sampling template, which
 * relies on SetKeys having sorted them by time. The JSON reader ends in SetKeys too, so key order
 * in the data does not matter.
 */
#include "foundation/curves/Gradient.hpp"

#include <algorithm>

namespace kq::lib::curves {

namespace {

// The keyed value at time: held outside the keys, blended or the later key's between two.
template <class Key, class Value, class Get, class Mix>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Value fallback, Get get, Mix mix) {
    if (keys.empty()) return fallback;
    if (time <= keys.front().time) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    // Finds the first key strictly later than time. Past the two checks above, time lies between
    // the first and last key, so a key exists on either side and their times differ, which keeps
    // the division below from being by zero. With keys at 0, 0.5 and 1, time 0.75 picks 0.5 and 1
    // and a weight of 0.5.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Key& key) { return t < key.time; });
    const Key& k0 = *(after - 1);
    const Key& k1 = *after;
    if (mode == GradientMode::Fixed) return get(k1);
    return mix(get(k0), get(k1), (time - k0.time) / (k1.time - k0.time));
}

template <class Key>
void SortByTime(std::vector<Key>& keys) {
    // Stable, so two keys at the same time keep their order and form a hard step: values blend
    // towards the first and continue from the second.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode mode)
    : mode_(mode) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SortByTime(colorKeys);
    SortByTime(alphaKeys);
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

engine::Color Gradient::Evaluate(float time) const {
    engine::Color color = Sample(
        colorKeys_, time, mode_, engine::Color::White(), [](const GradientColorKey& k) { return k.color; },
        [](engine::Color a, engine::Color b, float t) { return engine::Color::Lerp(a, b, t); });
    // Replaces the alpha that came with the colour keys; without alpha keys it becomes 1.
    color.a = Sample(
        alphaKeys_, time, mode_, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float t) { return a + (b - a) * t; });
    return color;
}

}  // namespace kq::lib::curves

namespace kq::lib::serialization {

void JsonCodec<curves::Gradient>::Write(Json& j, const curves::Gradient& gradient) {
    j = Json::object();
    JsonCodec<std::vector<curves::GradientColorKey>>::Write(j["colorKeys"], gradient.ColorKeys());
    JsonCodec<std::vector<curves::GradientAlphaKey>>::Write(j["alphaKeys"], gradient.AlphaKeys());
    JsonCodec<curves::GradientMode>::Write(j["mode"], gradient.Mode());
}

void JsonCodec<curves::Gradient>::Read(const Json& j, curves::Gradient& gradient) {
    if (j.is_null()) {
        gradient = curves::Gradient{};
        return;
    }
    if (!j.is_object()) throw JsonReadError("", std::string("expected an object, found ") + j.type_name());
    // Works on copies of all three members, so an error in a later one leaves the gradient
    // unchanged and absent ones keep their values.
    auto colorKeys = gradient.ColorKeys();
    auto alphaKeys = gradient.AlphaKeys();
    auto mode = gradient.Mode();
    auto readMember = [&j](const char* name, auto& target) {
        const auto it = j.find(name);
        if (it == j.end()) return;
        try {
            JsonCodec<std::decay_t<decltype(target)>>::Read(*it, target);
        } catch (const JsonReadError& e) {
            throw e.Within(name);
        }
    };
    readMember("colorKeys", colorKeys);
    readMember("alphaKeys", alphaKeys);
    readMember("mode", mode);
    // Checked before anything is stored, because sampling would treat an unknown mode as Blend.
    if (mode != curves::GradientMode::Blend && mode != curves::GradientMode::Fixed)
        throw JsonReadError("mode", "unknown gradient mode");
    gradient.SetKeys(std::move(colorKeys), std::move(alphaKeys));
    gradient.SetMode(mode);
}

}  // namespace kq::lib::serialization
