#pragma once
// A colour gradient over 0..1: colour keys give red, green and blue, alpha keys give the
// opacity, each blended on its own. Between two keys the value is blended linearly (Blend) or
// is that of the later key (Fixed); before the first and after the last key it is held.
//
// JSON form: {"colorKeys": [{"color": {"r":1,"g":0,"b":0,"a":1}, "time": 0}, ...],
//             "alphaKeys": [{"alpha": 1, "time": 0}, ...], "mode": 0}; keys are sorted by time
// after reading.
#include <vector>

#include "foundation/serialization/JsonRecord.hpp"
#include "platform/engine/Math.hpp"

namespace kq::lib::curves {

enum class GradientMode { Blend = 0, Fixed = 1 };

struct GradientColorKey {
    engine::Color color = engine::Color::White();  // its alpha is not used
    float time = 0.0f;
    bool operator==(const GradientColorKey&) const = default;
};
QB_JSON_RECORD(GradientColorKey, color, time)

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
    bool operator==(const GradientAlphaKey&) const = default;
};
QB_JSON_RECORD(GradientAlphaKey, alpha, time)

class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    // White for a gradient without colour keys, opacity 1 without alpha keys.
    engine::Color Evaluate(float time) const;

    const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }
    GradientMode Mode() const { return mode_; }
    // Keys in any order; they are kept sorted by time.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    void SetMode(GradientMode mode) { mode_ = mode; }
    bool operator==(const Gradient&) const = default;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
    GradientMode mode_ = GradientMode::Blend;
};

}  // namespace kq::lib::curves

namespace kq::lib::serialization {

template <>
struct JsonCodec<curves::Gradient> {
    static void Write(Json& j, const curves::Gradient& gradient);
    // Null reads as an empty gradient; members that are absent keep their values.
    static void Read(const Json& j, curves::Gradient& gradient);
};

}  // namespace kq::lib::serialization
