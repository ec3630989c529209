/*
 * Turns JSON text or parsed JSON into a finished clip, and evaluates its curves and its clock for
 * playback. Text is parsed first and then takes the same path as parsed data, where the curves,
 * keys and events are checked one by one. A rejected field is thrown to the end of FromJson, so a
 * caller gets a whole clip or null, not a half-filled one. The length is read before the rest
 * because key and event times are checked against it.
 */
#include "platform/animation/AnimationClip.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/engine/Hermite.hpp"
#include "platform/engine/Log.hpp"

namespace anim {
namespace {

// Thrown inside the reader and caught in FromJson. The message is worded to follow the field in
// the log, as in "curves[0].keys is empty"; an empty field stands for the clip as a whole.
struct BadClip {
    std::string field;
    std::string message;
};

// Splits at the first dot: "localPosition.y" gives the head "localPosition" and axis 1. A bare
// "localPosition" has an empty tail, so its axis is -1 and it is refused. "active" is compared as
// a whole, so "active.x" becomes a channel.
bool ParseProperty(const std::string& text, ClipCurve& curve) {
    const auto dot = text.find('.');
    const std::string head = text.substr(0, dot);
    const std::string tail = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    const auto axis = [&tail]() -> int {
        if (tail == "x") return 0;
        if (tail == "y") return 1;
        if (tail == "z") return 2;
        return -1;
    };
    if (head == "localPosition" || head == "localEulerAngles" || head == "localScale") {
        curve.axis = axis();
        if (curve.axis < 0) return false;
        curve.kind = head == "localPosition"      ? ClipPropertyKind::LocalPosition
                     : head == "localEulerAngles" ? ClipPropertyKind::LocalEulerAngles
                                                  : ClipPropertyKind::LocalScale;
        return true;
    }
    if (text == "active") {
        curve.kind = ClipPropertyKind::Active;
        return true;
    }
    // Anything else is a component channel, resolved when the clip is bound to an object.
    curve.kind = ClipPropertyKind::Channel;
    // Only an empty name is refused here; a misspelt transform name passes as a channel and is not
    // reported by this reader.
    return !text.empty();
}

// A missing key gives the fallback, but a key that is present with another type, null included,
// throws. The owner only serves to build the full field name for the log.
float ReadFinite(const nlohmann::json& j, const char* key, float fallback, const std::string& owner) {
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    const std::string field = owner.empty() ? std::string(key) : owner + "." + key;
    if (!it->is_number()) throw BadClip{field, "is not a number"};
    const double value = it->get<double>();
    // The bound lies well inside the range of float, so the cast below cannot overflow to
    // infinity.
    if (!std::isfinite(value) || std::fabs(value) > 1e30) throw BadClip{field, "is not a finite number"};
    return static_cast<float>(value);
}

}  // namespace

float ClipCurve::Evaluate(float time) const { return engine::EvaluateHermite(std::span<const ClipKey>(keys), time); }

float AnimationClip::ClipTime(float played) const {
    if (loop_) {
        // fmod keeps the sign of its first argument: with length 1, a played time of 2.25 gives
        // 0.25, while -0.25 stays negative and is shifted to 0.75.
        const float wrapped = std::fmod(played, length_);
        return wrapped < 0.0f ? wrapped + length_ : wrapped;
    }
    return std::clamp(played, 0.0f, length_);
}

std::shared_ptr<const AnimationClip> AnimationClip::FromText(std::string_view text, std::string_view assetName) {
    // The last argument turns parse exceptions off, so bad text comes back as a discarded value.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        engine::Log::Error("Animation clip \"" + std::string(assetName) + "\": not valid JSON");
        return nullptr;
    }
    return FromJson(json, assetName);
}

std::shared_ptr<const AnimationClip> AnimationClip::FromJson(const nlohmann::json& data, std::string_view assetName) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name_ = std::string(assetName);
    try {
        if (!data.is_object()) throw BadClip{"", "is not an object"};
        if (data.contains("name") && data["name"].is_string()) clip->name_ = data["name"].get<std::string>();
        clip->length_ = ReadFinite(data, "length", 1.0f, "");
        // A zero length would make the fmod in ClipTime give NaN.
        if (clip->length_ <= 0.0f) throw BadClip{"length", "must be above 0"};
        clip->loop_ = data.value("loop", false);
        const auto curves = data.value("curves", nlohmann::json::array());
        for (size_t i = 0; i < curves.size(); ++i) {
            const std::string field = "curves[" + std::to_string(i) + "]";
            const auto& c = curves[i];
            ClipCurve curve;
            curve.path = c.value("path", std::string());
            curve.property = c.value("property", std::string());
            if (!ParseProperty(curve.property, curve)) throw BadClip{field + ".property", "is unknown"};
            const auto keys = c.value("keys", nlohmann::json::array());
            if (keys.empty()) throw BadClip{field + ".keys", "is empty"};
            for (size_t k = 0; k < keys.size(); ++k) {
                const std::string keyField = field + ".keys[" + std::to_string(k) + "]";
                ClipKey key;
                key.time = ReadFinite(keys[k], "time", 0.0f, keyField);
                key.value = ReadFinite(keys[k], "value", 0.0f, keyField);
                key.inTangent = ReadFinite(keys[k], "inTangent", 0.0f, keyField);
                key.outTangent = ReadFinite(keys[k], "outTangent", 0.0f, keyField);
                if (key.time < 0.0f || key.time > clip->length_) throw BadClip{keyField + ".time", "is outside the clip"};
                curve.keys.push_back(key);
            }
            // Keys may share a time, as at a sudden step; the stable sort keeps those in the order
            // the data gives.
            std::stable_sort(curve.keys.begin(), curve.keys.end(),
                             [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
            clip->curves_.push_back(std::move(curve));
        }
        const auto events = data.value("events", nlohmann::json::array());
        for (size_t i = 0; i < events.size(); ++i) {
            const std::string field = "events[" + std::to_string(i) + "]";
            ClipEvent event;
            event.time = ReadFinite(events[i], "time", 0.0f, field);
            if (event.time < 0.0f || event.time > clip->length_) throw BadClip{field + ".time", "is outside the clip"};
            event.method = events[i].value("method", std::string());
            if (event.method.empty()) throw BadClip{field + ".method", "is missing"};
            event.args = events[i].value("args", nlohmann::json());
            clip->events_.push_back(std::move(event));
        }
        std::stable_sort(clip->events_.begin(), clip->events_.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    } catch (const BadClip& bad) {
        engine::Log::Error("Animation clip \"" + std::string(assetName) + "\": " +
                           (bad.field.empty() ? std::string("the clip") : bad.field) + " " + bad.message);
        return nullptr;
    } catch (const nlohmann::json::exception& e) {
        // A value of the wrong JSON type, such as a number for "loop", throws from the library
        // itself, so this log line carries its text instead of a field name.
        engine::Log::Error("Animation clip \"" + std::string(assetName) + "\": " + e.what());
        return nullptr;
    }
    return clip;
}

}  // namespace anim
