#pragma once
// What the animator reports about a state when it is entered or left.
#include <cstdint>
#include <string_view>

#include "platform/animation/AnimatorHash.hpp"

namespace anim {

// Refers to an animator by pool index and revision (the animators themselves come later).
struct AnimatorHandle {
    uint32_t Index = 0;
    uint32_t Revision = 0;
    bool operator==(const AnimatorHandle&) const = default;
};

struct AnimatorStateInfo {
    int32_t FullPathHash = 0;   // hash of "Layer.State"
    int32_t ShortNameHash = 0;  // hash of the state's name
    int32_t TagHash = 0;
    float Length = 0.0f;          // seconds of one pass of the state's clip
    float Speed = 1.0f;
    float SpeedMultiplier = 1.0f;
    float NormalizedTime = 0.0f;  // passes played, fraction included
    bool Loop = false;
    // The state's name (short or "Layer.State") or tag is the given one.
    bool IsName(std::string_view name) const {
        const int32_t hash = StringToHash(name);
        return hash == ShortNameHash || hash == FullPathHash;
    }
    bool IsTag(std::string_view tag) const { return StringToHash(tag) == TagHash; }
    bool operator==(const AnimatorStateInfo&) const = default;
};

class Animator;

// Attached to animator states or sub-state machines: the animator calls it as it enters and
// leaves them. A behaviour on a machine hears the states inside it too. When a transition
// enters a machine, OnStateMachineEnter runs before the machine picks its state, so it may set
// the parameters its entry transitions read.
class IStateMachineBehaviour {
public:
    virtual ~IStateMachineBehaviour() = default;
    virtual void OnStateEnter(AnimatorHandle animator, const AnimatorStateInfo& stateInfo, int layerIndex) = 0;
    virtual void OnStateExit(AnimatorHandle animator, const AnimatorStateInfo& stateInfo, int layerIndex) = 0;
    virtual void OnStateMachineEnter(Animator& /*animator*/, int32_t /*stateMachinePathHash*/) {}
};

}  // namespace anim
