#pragma once
// An animator playing one controller: parameter values by name hash, the current state of every
// layer and its clip time, and the behaviours attached to states. Update advances the clips on the
// frame clock; a state whose transition conditions hold (triggers are consumed by the transition
// that uses them) is left at once: the old state's behaviours hear OnStateExit, then the new
// state's OnStateEnter. At most one transition per layer per update. The default states are
// entered on the first update, so behaviours attached after construction hear them.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.hpp"
#include "platform/animation/AnimatorStateInfo.hpp"

namespace anim {

class Animator {
public:
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    AnimatorHandle Handle() const { return handle_; }
    const AnimatorController& Controller() const { return *controller_; }

    // Unknown parameters, or parameters of another type, are logged as warnings and ignored.
    void SetTrigger(int32_t nameHash);
    void ResetTrigger(int32_t nameHash);
    bool GetTrigger(int32_t nameHash) const;
    void SetBool(int32_t nameHash, bool value);
    bool GetBool(int32_t nameHash) const;
    void SetInteger(int32_t nameHash, int value);
    int GetInteger(int32_t nameHash) const;
    bool HasParameter(int32_t nameHash) const { return controller_->FindParameter(nameHash).has_value(); }

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    int LayerCount() const { return static_cast<int>(layers_.size()); }
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

    // Attaches a behaviour to one state of a layer (false when there is no such state) or to
    // every state of every layer.
    bool AddBehaviour(int layer, std::string_view stateName, std::shared_ptr<IStateMachineBehaviour> behaviour);
    void AddBehaviour(std::shared_ptr<IStateMachineBehaviour> behaviour);

    // Moves a layer into a state at once (exit and enter callbacks as for a transition).
    bool Play(std::string_view stateName, int layer = 0);

    void Update(float deltaTime);

private:
    struct Binding {
        int Layer;
        int State;  // -1: every state
        std::shared_ptr<IStateMachineBehaviour> Behaviour;
    };
    struct LayerState {
        int State = 0;
        float Time = 0.0f;  // seconds of clip played in the current state
    };

    const AnimatorParameter* Parameter(int32_t nameHash, AnimatorParameterType type, std::string_view what) const;
    bool ConditionsHold(const AnimatorTransition& transition, float normalizedTime) const;
    void ConsumeTriggers(const AnimatorTransition& transition);
    void ChangeState(int layer, int state);
    // Calls the behaviours of the layer's current state.
    void Notify(int layer, bool enter);

    std::shared_ptr<const AnimatorController> controller_;
    AnimatorHandle handle_;
    std::vector<int> values_;  // one per parameter, triggers and bools as 0 / 1
    std::vector<LayerState> layers_;
    std::vector<Binding> behaviours_;
    float speed_ = 1.0f;
    bool started_ = false;
};

}  // namespace anim
