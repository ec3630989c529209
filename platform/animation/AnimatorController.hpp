#pragma once
// An animator controller: the parameters an animator has and, per layer, its states (clip length,
// tag, speed, loop) and the transitions between them. Read from a JSON description:
//
//   { "parameters": [ { "name": "Aiming", "type": "Bool", "default": false },
//                     { "name": "HitGood", "type": "Trigger" },
//                     { "name": "RandomStateIndex", "type": "Int", "default": 0 } ],
//     "layers": [ { "name": "Base Layer", "defaultState": "idle",
//                   "states": [ { "name": "idle", "tag": "", "length": 1.0, "loop": true, "speed": 1.0 } ],
//                   "transitions": [ { "from": "idle", "to": "hit_good", "hasExitTime": false, "exitTime": 1.0,
//                                      "canTransitionToSelf": false,
//                                      "conditions": [ { "parameter": "HitGood", "mode": "If" } ] } ] } ] }
//
// "from": "Any" makes a transition that is checked from every state, before the state's own ones.
// Condition modes: "If" (a trigger is set, a bool is true), "IfNot" (a bool is false), and for ints
// "Equals", "NotEqual", "Greater", "Less" against "threshold". A transition with neither conditions
// nor an exit time leaves at the end of the clip (exit time 1).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace anim {

enum class AnimatorParameterType { Trigger, Bool, Int };

struct AnimatorParameter {
    std::string Name;
    int32_t NameHash = 0;
    AnimatorParameterType Type = AnimatorParameterType::Trigger;
    int DefaultValue = 0;  // bools as 0 / 1
};

enum class AnimatorConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

struct AnimatorCondition {
    int ParameterIndex = 0;
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    int Threshold = 0;
};

struct AnimatorStateDescription {
    std::string Name;
    int32_t NameHash = 0;
    int32_t FullPathHash = 0;  // hash of "Layer.State"
    std::string Tag;
    int32_t TagHash = 0;
    float Length = 1.0f;  // seconds of one pass of the clip
    float Speed = 1.0f;
    bool Loop = false;
};

struct AnimatorTransition {
    static constexpr int AnyState = -1;
    int From = AnyState;
    int To = 0;
    bool HasExitTime = false;
    float ExitTime = 1.0f;  // in passes of the source state's clip
    bool CanTransitionToSelf = false;
    std::vector<AnimatorCondition> Conditions;
};

struct AnimatorLayerDescription {
    std::string Name;
    int DefaultState = 0;
    std::vector<AnimatorStateDescription> States;
    std::vector<AnimatorTransition> Transitions;  // in the order they are checked
};

class AnimatorController {
public:
    // Logs an error and gives null for a description that cannot be read or names an unknown
    // state or parameter.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& description);
    static std::shared_ptr<const AnimatorController> FromText(std::string_view text);

    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorLayerDescription>& Layers() const { return layers_; }
    // Index of the parameter with that name hash, if any.
    std::optional<int> FindParameter(int32_t nameHash) const;
    std::optional<int> FindState(int layer, std::string_view name) const;

private:
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayerDescription> layers_;
};

}  // namespace anim
