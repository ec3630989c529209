#include "platform/animation/Animator.hpp"

#include <string>

#include "platform/engine/Log.hpp"

namespace anim {
namespace {

AnimatorHandle NextHandle() {
    static uint32_t lastIndex = 0;
    return AnimatorHandle{++lastIndex, 1};
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)), handle_(NextHandle()) {
    for (const auto& parameter : controller_->Parameters()) {
        values_.push_back(parameter.Type == AnimatorParameterType::Trigger ? 0 : parameter.DefaultValue);
    }
    for (const auto& layer : controller_->Layers()) layers_.push_back(LayerState{layer.DefaultState, 0.0f});
}

const AnimatorParameter* Animator::Parameter(int32_t nameHash, AnimatorParameterType type, std::string_view what) const {
    const auto index = controller_->FindParameter(nameHash);
    if (!index || controller_->Parameters()[static_cast<size_t>(*index)].Type != type) {
        engine::Log::Warning("Animator: no " + std::string(what) + " parameter with hash " + std::to_string(nameHash));
        return nullptr;
    }
    return &controller_->Parameters()[static_cast<size_t>(*index)];
}

void Animator::SetTrigger(int32_t nameHash) {
    if (const auto* p = Parameter(nameHash, AnimatorParameterType::Trigger, "trigger")) {
        values_[static_cast<size_t>(p - controller_->Parameters().data())] = 1;
    }
}

void Animator::ResetTrigger(int32_t nameHash) {
    if (const auto* p = Parameter(nameHash, AnimatorParameterType::Trigger, "trigger")) {
        values_[static_cast<size_t>(p - controller_->Parameters().data())] = 0;
    }
}

bool Animator::GetTrigger(int32_t nameHash) const {
    const auto* p = Parameter(nameHash, AnimatorParameterType::Trigger, "trigger");
    return p != nullptr && values_[static_cast<size_t>(p - controller_->Parameters().data())] != 0;
}

void Animator::SetBool(int32_t nameHash, bool value) {
    if (const auto* p = Parameter(nameHash, AnimatorParameterType::Bool, "bool")) {
        values_[static_cast<size_t>(p - controller_->Parameters().data())] = value ? 1 : 0;
    }
}

bool Animator::GetBool(int32_t nameHash) const {
    const auto* p = Parameter(nameHash, AnimatorParameterType::Bool, "bool");
    return p != nullptr && values_[static_cast<size_t>(p - controller_->Parameters().data())] != 0;
}

void Animator::SetInteger(int32_t nameHash, int value) {
    if (const auto* p = Parameter(nameHash, AnimatorParameterType::Int, "int")) {
        values_[static_cast<size_t>(p - controller_->Parameters().data())] = value;
    }
}

int Animator::GetInteger(int32_t nameHash) const {
    const auto* p = Parameter(nameHash, AnimatorParameterType::Int, "int");
    return p == nullptr ? 0 : values_[static_cast<size_t>(p - controller_->Parameters().data())];
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= LayerCount()) return info;
    const auto& current = layers_[static_cast<size_t>(layer)];
    const auto& state = controller_->Layers()[static_cast<size_t>(layer)].States[static_cast<size_t>(current.State)];
    info.FullPathHash = state.FullPathHash;
    info.ShortNameHash = state.NameHash;
    info.TagHash = state.TagHash;
    info.Length = state.Length;
    info.Speed = state.Speed;
    info.SpeedMultiplier = speed_;
    info.NormalizedTime = state.Length > 0.0f ? current.Time / state.Length : 1.0f;
    info.Loop = state.Loop;
    return info;
}

bool Animator::AddBehaviour(int layer, std::string_view stateName, std::shared_ptr<IStateMachineBehaviour> behaviour) {
    const auto state = controller_->FindState(layer, stateName);
    if (!state || !behaviour) return false;
    behaviours_.push_back(Binding{layer, *state, std::move(behaviour)});
    return true;
}

void Animator::AddBehaviour(std::shared_ptr<IStateMachineBehaviour> behaviour) {
    if (!behaviour) return;
    for (int layer = 0; layer < LayerCount(); ++layer) behaviours_.push_back(Binding{layer, -1, behaviour});
}

bool Animator::Play(std::string_view stateName, int layer) {
    const auto state = controller_->FindState(layer, stateName);
    if (!state) return false;
    if (!started_) {
        layers_[static_cast<size_t>(layer)] = LayerState{*state, 0.0f};
        return true;
    }
    ChangeState(layer, *state);
    return true;
}

bool Animator::ConditionsHold(const AnimatorTransition& transition, float normalizedTime) const {
    if (transition.HasExitTime && normalizedTime < transition.ExitTime) return false;
    for (const auto& condition : transition.Conditions) {
        const int value = values_[static_cast<size_t>(condition.ParameterIndex)];
        bool holds = false;
        switch (condition.Mode) {
            case AnimatorConditionMode::If: holds = value != 0; break;
            case AnimatorConditionMode::IfNot: holds = value == 0; break;
            case AnimatorConditionMode::Equals: holds = value == condition.Threshold; break;
            case AnimatorConditionMode::NotEqual: holds = value != condition.Threshold; break;
            case AnimatorConditionMode::Greater: holds = value > condition.Threshold; break;
            case AnimatorConditionMode::Less: holds = value < condition.Threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const auto& condition : transition.Conditions) {
        const auto index = static_cast<size_t>(condition.ParameterIndex);
        if (controller_->Parameters()[index].Type == AnimatorParameterType::Trigger) values_[index] = 0;
    }
}

void Animator::Notify(int layer, bool enter) {
    const auto info = GetCurrentAnimatorStateInfo(layer);
    const int state = layers_[static_cast<size_t>(layer)].State;
    // A copy: a behaviour may attach further behaviours while it is called.
    const auto bindings = behaviours_;
    for (const auto& b : bindings) {
        if (b.Layer != layer || (b.State != -1 && b.State != state)) continue;
        if (enter) {
            b.Behaviour->OnStateEnter(handle_, info, layer);
        } else {
            b.Behaviour->OnStateExit(handle_, info, layer);
        }
    }
}

void Animator::ChangeState(int layer, int state) {
    Notify(layer, false);
    layers_[static_cast<size_t>(layer)] = LayerState{state, 0.0f};
    Notify(layer, true);
}

void Animator::Update(float deltaTime) {
    if (!started_) {
        started_ = true;
        for (int layer = 0; layer < LayerCount(); ++layer) Notify(layer, true);
    }
    for (int layer = 0; layer < LayerCount(); ++layer) {
        const auto& description = controller_->Layers()[static_cast<size_t>(layer)];
        auto& current = layers_[static_cast<size_t>(layer)];
        const auto& state = description.States[static_cast<size_t>(current.State)];
        current.Time += deltaTime * speed_ * state.Speed;
        const float normalizedTime = state.Length > 0.0f ? current.Time / state.Length : 1.0f;
        const AnimatorTransition* taken = nullptr;
        // Transitions from any state are checked first, then the state's own, each in order.
        for (const bool fromAny : {true, false}) {
            for (const auto& transition : description.Transitions) {
                if (taken != nullptr) break;
                if (fromAny != (transition.From == AnimatorTransition::AnyState)) continue;
                if (!fromAny && transition.From != current.State) continue;
                if (fromAny && transition.To == current.State && !transition.CanTransitionToSelf) continue;
                if (ConditionsHold(transition, normalizedTime)) taken = &transition;
            }
        }
        if (taken == nullptr) continue;
        ConsumeTriggers(*taken);
        ChangeState(layer, taken->To);
    }
}

}  // namespace anim
