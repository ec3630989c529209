#pragma once
// An animator controller: the parameters an animator has and, per layer, its states (clip,
// length, tag, speed, loop, behaviours), its sub-state machines and the transitions between them.
// Read from a JSON description:
//
//   { "parameters": [ { "name": "Aiming", "type": "Bool", "default": false },
//                     { "name": "HitGood", "type": "Trigger" },
//                     { "name": "Blend", "type": "Float", "default": 0.5 },
//                     { "name": "RandomStateIndex", "type": "Int", "default": 0 } ],
//     "layers": [ { "name": "Base Layer", "defaultState": "idle",
//                   "states": [ { "name": "idle", "tag": "", "clip": "grulk_idle", "loop": true, "speed": 1.0,
//                                 "behaviours": [ { "class": "Some.Behaviour", "fields": { } } ] } ],
//                   "stateMachines": [ { "name": "Idles", "defaultState": "idle_0",
//                                        "states": [ ... ], "stateMachines": [ ... ], "behaviours": [ ... ],
//                                        "entry": [ { "to": "idle_1", "conditions": [ ... ] } ] } ],
//                   "transitions": [ { "from": "idle", "to": "hit_good", "hasExitTime": false, "exitTime": 1.0,
//                                      "duration": 0.25, "canTransitionToSelf": false,
//                                      "conditions": [ { "parameter": "HitGood", "mode": "If" } ] } ] } ] }
//
// A state's "clip" is the name of a clip asset (found through the clip source given to FromJson)
// or a clip object in place; its "length" (seconds of one pass) defaults to the clip's length,
// else 1. State and machine names are unique in their layer. A transition's "to" (and a
// layer's or machine's "defaultState") names a state or a sub-state machine: entering a machine
// calls its behaviours' OnStateMachineEnter, then takes the first of its "entry" transitions
// whose conditions hold, else its default state. "from" names a state; "Any" makes a transition
// that is checked from every state, before the state's own ones. "duration" is the cross-fade in
// seconds (0: at once). Condition modes: "If" (a trigger is set, a bool is true), "IfNot" (a
// bool is false), for ints "Equals", "NotEqual", "Greater", "Less" against "threshold", and for
// floats "Greater" and "Less". A transition with neither conditions nor an exit time leaves at
// the end of the clip (exit time 1). Behaviours are classes registered by name
// (StateMachineBehaviours), made per animator.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/animation/AnimationClip.hpp"

namespace anim {

enum class AnimatorParameterType { Trigger, Bool, Int, Float };

struct AnimatorParameter {
    std::string Name;
    int32_t NameHash = 0;
    AnimatorParameterType Type = AnimatorParameterType::Trigger;
    int DefaultValue = 0;  // bools as 0 / 1
    float DefaultFloat = 0.0f;
};

enum class AnimatorConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

struct AnimatorCondition {
    int ParameterIndex = 0;
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    double Threshold = 0;
};

// A behaviour to make for every animator of the controller: a registered class and its fields.
struct BehaviourDescription {
    std::string ClassName;
    nlohmann::json Fields;
};

struct AnimatorStateDescription {
    std::string Name;
    int32_t NameHash = 0;
    int32_t FullPathHash = 0;  // hash of "Layer.State", or "Layer.Machine.State" inside machines
    std::string Tag;
    int32_t TagHash = 0;
    float Length = 1.0f;  // seconds of one pass of the clip
    float Speed = 1.0f;
    bool Loop = false;
    std::shared_ptr<const AnimationClip> Clip;  // null: the state only keeps time
    int Machine = -1;                           // the innermost sub-state machine holding it, -1: the layer
    std::vector<BehaviourDescription> Behaviours;
};

// Where a transition or an entry leads: a state, or a sub-state machine to enter.
struct AnimatorTarget {
    int State = -1;
    int Machine = -1;
};

struct AnimatorEntry {
    AnimatorTarget To;
    std::vector<AnimatorCondition> Conditions;
};

struct AnimatorStateMachineDescription {
    std::string Name;
    int32_t FullPathHash = 0;  // hash of "Layer.Machine" (nested: "Layer.Outer.Inner")
    int Parent = -1;
    AnimatorTarget Default;
    std::vector<AnimatorEntry> Entries;  // in the order they are checked
    std::vector<BehaviourDescription> Behaviours;
};

struct AnimatorTransition {
    static constexpr int AnyState = -1;
    int From = AnyState;
    AnimatorTarget To;
    bool HasExitTime = false;
    float ExitTime = 1.0f;  // in passes of the source state's clip
    float Duration = 0.0f;  // seconds of cross-fade
    bool CanTransitionToSelf = false;
    std::vector<AnimatorCondition> Conditions;
};

struct AnimatorLayerDescription {
    std::string Name;
    AnimatorTarget Default;
    int DefaultState = 0;  // the state the default leads to without entry conditions
    std::vector<AnimatorStateDescription> States;
    std::vector<AnimatorStateMachineDescription> Machines;
    std::vector<AnimatorTransition> Transitions;  // in the order they are checked

    // Whether the state lies inside the machine (at any depth).
    bool InMachine(int state, int machine) const;
};

class AnimatorController {
public:
    virtual ~AnimatorController() = default;
    // Finds a clip asset by name (null when there is none).
    using ClipSource = std::function<std::shared_ptr<const AnimationClip>(const std::string& name)>;

    // Logs an error and gives null for a description that cannot be read or names an unknown
    // state, machine, parameter or clip.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& description,
                                                              const ClipSource& clips = {});
    static std::shared_ptr<const AnimatorController> FromText(std::string_view text, const ClipSource& clips = {});

    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorLayerDescription>& Layers() const { return layers_; }
    // Index of the parameter with that name hash, if any.
    std::optional<int> FindParameter(int32_t nameHash) const;
    std::optional<int> FindState(int layer, std::string_view name) const;
    std::optional<int> FindMachine(int layer, std::string_view name) const;

protected:
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayerDescription> layers_;
};

}  // namespace anim
