#pragma once
// An animator playing one controller: parameter values by name hash, the current state of every
// layer and its clip time, the cross-fade to a next state, and the behaviours attached to states
// and sub-state machines. Update advances the clips on the clock it is given; a state whose
// transition conditions hold (triggers are consumed by the transition that uses them) is left:
// at once when the transition has no duration (the old state's behaviours hear OnStateExit,
// then the new state's OnStateEnter), else the next state is entered now (OnStateEnter) and
// plays beside the current one while its weight rises linearly from 0 to 1 over the duration,
// after which the old state hears OnStateExit and the next one becomes current. Machines
// entered on the way hear OnStateMachineEnter before the state's OnStateEnter. At most one
// transition starts per layer per update and none while a cross-fade runs. The default states
// are entered on the first update, so behaviours attached after construction hear them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.hpp"
#include "platform/animation/AnimatorStateInfo.hpp"

namespace di {
class Container;
}

namespace anim {

// A clip an animator layer plays now, with its weight in the layer's blend.
struct AnimatorClipInfo {
    const AnimationClip* Clip = nullptr;
    float Weight = 0.0f;
};

// What a layer plays, for sampling: the current state's clip and time and, during a cross-fade,
// the next state's. Serials change every time a state is entered (so a state replayed from its
// start is told apart from one that goes on).
struct AnimatorLayerPlayback {
    const AnimationClip* Clip = nullptr;
    float Time = 0.0f;  // seconds played in the state
    uint32_t Serial = 0;
    const AnimationClip* NextClip = nullptr;
    float NextTime = 0.0f;
    uint32_t NextSerial = 0;
    float NextWeight = 0.0f;  // 0 outside a cross-fade
};

class Animator {
public:
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    AnimatorHandle Handle() const { return handle_; }
    const AnimatorController& Controller() const { return *controller_; }
    const std::shared_ptr<const AnimatorController>& SharedController() const { return controller_; }

    // Unknown parameters, or parameters of another type, are logged as warnings and ignored.
    void SetTrigger(int32_t nameHash);
    void ResetTrigger(int32_t nameHash);
    bool GetTrigger(int32_t nameHash) const;
    void SetBool(int32_t nameHash, bool value);
    bool GetBool(int32_t nameHash) const;
    void SetInteger(int32_t nameHash, int value);
    int GetInteger(int32_t nameHash) const;
    void SetFloat(int32_t nameHash, float value);
    float GetFloat(int32_t nameHash) const;
    bool HasParameter(int32_t nameHash) const { return controller_->FindParameter(nameHash).has_value(); }

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    int LayerCount() const { return static_cast<int>(layers_.size()); }
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state being cross-faded to; an empty info (hash 0) outside a cross-fade.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // The current state's clip with weight 1 − the next one's (none for a state without a clip).
    std::optional<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    std::optional<AnimatorClipInfo> GetNextAnimatorClipInfo(int layer) const;
    AnimatorLayerPlayback Playback(int layer) const;

    // Attaches a behaviour to one state or sub-state machine of a layer (false when there is
    // none of that name) or to every state of every layer.
    bool AddBehaviour(int layer, std::string_view stateName, std::shared_ptr<IStateMachineBehaviour> behaviour);
    void AddBehaviour(std::shared_ptr<IStateMachineBehaviour> behaviour);
    // Makes the behaviours the controller describes (once per animator; later calls do nothing).
    void CreateBehaviours(di::Container* container);
    bool BehavioursCreated() const { return behavioursCreated_; }

    // Moves a layer into a state at once (exit and enter callbacks as for a transition; a
    // running cross-fade is dropped, its next state hearing OnStateExit).
    bool Play(std::string_view stateName, int layer = 0);
    // The same, the state entered at normalizedTime passes of its clip (0.5: half way through).
    bool Play(std::string_view stateName, int layer, float normalizedTime);
    // Cross-fades a layer into a state over normalizedDuration times the current state's length
    // (the next state enters now and its weight rises as for a transition; a running cross-fade
    // is dropped first). Without a length to scale, or before the first update, it moves at once.
    // False when the layer has no state of that name.
    bool CrossFade(std::string_view stateName, float normalizedDuration, int layer = 0);

    void Update(float deltaTime);

private:
    struct Binding {
        int Layer;
        int State;    // -1: every state (or, with Machine set, the machine's states)
        int Machine;  // -1: none
        std::shared_ptr<IStateMachineBehaviour> Behaviour;
    };
    struct LayerState {
        int State = 0;
        float Time = 0.0f;  // seconds of clip played in the current state
        uint32_t Serial = 0;
        int Next = -1;  // the state cross-faded to, -1: none
        float NextTime = 0.0f;
        uint32_t NextSerial = 0;
        float FadeElapsed = 0.0f;
        float FadeDuration = 0.0f;
    };
    enum class Callback { Enter, Exit };

    const AnimatorParameter* Parameter(int32_t nameHash, AnimatorParameterType type, std::string_view what) const;
    size_t ValueIndex(const AnimatorParameter* parameter) const;
    bool ConditionsHold(const std::vector<AnimatorCondition>& conditions) const;
    bool TransitionHolds(const AnimatorTransition& transition, float normalizedTime) const;
    void ConsumeTriggers(const std::vector<AnimatorCondition>& conditions);
    AnimatorStateInfo StateInfo(int layer, int state, float time) const;
    // Fires the machine enters on the way from a state to a target and gives the state reached.
    int Enter(int layer, int from, AnimatorTarget target);
    int EnterMachine(int layer, int machine);
    void ChangeState(int layer, AnimatorTarget target);
    void Notify(int layer, int state, float time, Callback callback);
    void NotifyMachineEnter(int layer, int machine);

    std::shared_ptr<const AnimatorController> controller_;
    AnimatorHandle handle_;
    std::vector<double> values_;  // one per parameter: triggers and bools as 0 / 1, ints exact
    std::vector<LayerState> layers_;
    std::vector<Binding> behaviours_;
    float speed_ = 1.0f;
    uint32_t nextSerial_ = 1;
    bool started_ = false;
    bool behavioursCreated_ = false;
};

}  // namespace anim
