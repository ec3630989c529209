#pragma once
// An animation clip: keyframe curves on properties of the animated object and its children, and
// events at moments of the clip. Read from JSON:
//
//   { "name": "hit_good", "length": 0.5, "loop": false,
//     "curves": [ { "path": "Body/Head", "property": "localEulerAngles.z",
//                   "keys": [ { "time": 0, "value": 0, "inTangent": 0, "outTangent": 40 },
//                             { "time": 0.5, "value": 20, "inTangent": 0, "outTangent": 0 } ] } ],
//     "events": [ { "time": 0.25, "method": "InvokeEvent", "args": null } ] }
//
// "path" names children from the animated object down, separated by "/" ("" is the object
// itself). Properties: "localPosition.x|y|z", "localEulerAngles.x|y|z" (degrees), "localScale.x|y|z",
// "active" (on above 0.5), and the channels later layers register for their components
// (ClipChannels; a channel the object does not have is warned about once and skipped). Keys are cubic Hermite segments, as tuning curves are; a key list
// may be in any order. An event calls a named method of the components on the animated object
// (through the closed table of component methods) when the clip's time passes its time.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace anim {

struct ClipKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

enum class ClipPropertyKind { LocalPosition, LocalEulerAngles, LocalScale, Active, Channel };

struct ClipCurve {
    std::string path;
    std::string property;  // as the data writes it
    ClipPropertyKind kind = ClipPropertyKind::LocalPosition;
    int axis = 0;  // x, y, z for the transform properties
    std::vector<ClipKey> keys;
    float Evaluate(float time) const;
};

struct ClipEvent {
    float time = 0.0f;
    std::string method;
    nlohmann::json args;
};

class AnimationClip {
public:
    // Logs an error naming the clip and the faulty field and gives null for data that cannot be
    // read: a length that is not a positive finite number, a key or event time outside the clip
    // or not finite, an unknown property.
    static std::shared_ptr<const AnimationClip> FromJson(const nlohmann::json& data, std::string_view assetName = {});
    static std::shared_ptr<const AnimationClip> FromText(std::string_view text, std::string_view assetName = {});

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    bool Loop() const { return loop_; }
    const std::vector<ClipCurve>& Curves() const { return curves_; }
    const std::vector<ClipEvent>& Events() const { return events_; }

    // The clip's own time for a time played: wrapped into [0, length) when looping, held at
    // the ends otherwise.
    float ClipTime(float played) const;

private:
    std::string name_;
    float length_ = 1.0f;
    bool loop_ = false;
    std::vector<ClipCurve> curves_;
    std::vector<ClipEvent> events_;  // by time
};

}  // namespace anim
