/*
 * Runs the state machine of an animator controller, with a playing state for each layer and one
 * list of parameter values shared by the layers. Update advances the times, tests transitions
 * against those values and moves a layer either at once or by a fade, during which a second state
 * plays beside the current one. Play and CrossFade force such a move by name. Each move works out
 * which nested machines are entered and tells the attached behaviours. The starting states are
 * announced by the first Update, so a Play before it only picks where to start.
 */
#include "platform/animation/Animator.hpp"

#include <algorithm>
#include <string>

#include "platform/animation/StateMachineBehaviours.hpp"
#include "platform/engine/Log.hpp"

namespace anim {
namespace {

// The index counts up across the whole program, starting at 1, so animators do not share a handle.
AnimatorHandle NextHandle() {
    static uint32_t lastIndex = 0;
    return AnimatorHandle{++lastIndex, 1};
}

}  // namespace

// The controller must not be null. The values are stored in the order of the controller's
// parameters, so one index serves both lists. No behaviour is called from here.
Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)), handle_(NextHandle()) {
    for (const auto& parameter : controller_->Parameters()) {
        switch (parameter.Type) {
            // A trigger starts unset, whatever default the controller holds for it.
            case AnimatorParameterType::Trigger: values_.push_back(0.0); break;
            case AnimatorParameterType::Float: values_.push_back(parameter.DefaultFloat); break;
            default: values_.push_back(parameter.DefaultValue); break;
        }
    }
    for (const auto& layer : controller_->Layers()) {
        LayerState state;
        state.State = layer.DefaultState;
        // Every new play of a state takes a fresh serial, even when the same state starts again,
        // so a reader of Playback can tell a restart from a play that goes on.
        state.Serial = nextSerial_++;
        layers_.push_back(state);
    }
}

// The type must match as well as the hash: SetBool on a trigger's hash logs a warning and changes
// nothing. The result points into the controller's own list, which ValueIndex relies on.
const AnimatorParameter* Animator::Parameter(int32_t nameHash, AnimatorParameterType type, std::string_view what) const {
    const auto index = controller_->FindParameter(nameHash);
    if (!index || controller_->Parameters()[static_cast<size_t>(*index)].Type != type) {
        engine::Log::Warning("Animator: no " + std::string(what) + " parameter with hash " + std::to_string(nameHash));
        return nullptr;
    }
    return &controller_->Parameters()[static_cast<size_t>(*index)];
}

// Takes the distance from the start of the list, so it is valid only for a pointer that Parameter
// returned; callers check for null first.
size_t Animator::ValueIndex(const AnimatorParameter* parameter) const {
    return static_cast<size_t>(parameter - controller_->Parameters().data());
}

// The trigger stays set until a transition or machine entry that names it is taken, or
// ResetTrigger is called. Setting it twice before that counts once.
void Animator::SetTrigger(int32_t nameHash) {
    if (const auto* p = Parameter(nameHash, AnimatorParameterType::Trigger, "trigger")) values_[ValueIndex(p)] = 1;
}

void Animator::ResetTrigger(int32_t nameHash) {
    if (const auto* p = Parameter(nameHash, AnimatorParameterType::Trigger, "trigger")) values_[ValueIndex(p)] = 0;
}

bool Animator::GetTrigger(int32_t nameHash) const {
    const auto* p = Parameter(nameHash, AnimatorParameterType::Trigger, "trigger");
    return p != nullptr && values_[ValueIndex(p)] != 0;
}

void Animator::SetBool(int32_t nameHash, bool value) {
    if (const auto* p = Parameter(nameHash, AnimatorParameterType::Bool, "bool")) values_[ValueIndex(p)] = value ? 1 : 0;
}

bool Animator::GetBool(int32_t nameHash) const {
    const auto* p = Parameter(nameHash, AnimatorParameterType::Bool, "bool");
    return p != nullptr && values_[ValueIndex(p)] != 0;
}

void Animator::SetInteger(int32_t nameHash, int value) {
    if (const auto* p = Parameter(nameHash, AnimatorParameterType::Int, "int")) values_[ValueIndex(p)] = value;
}

int Animator::GetInteger(int32_t nameHash) const {
    const auto* p = Parameter(nameHash, AnimatorParameterType::Int, "int");
    return p == nullptr ? 0 : static_cast<int>(values_[ValueIndex(p)]);
}

void Animator::SetFloat(int32_t nameHash, float value) {
    if (const auto* p = Parameter(nameHash, AnimatorParameterType::Float, "float")) values_[ValueIndex(p)] = value;
}

float Animator::GetFloat(int32_t nameHash) const {
    const auto* p = Parameter(nameHash, AnimatorParameterType::Float, "float");
    return p == nullptr ? 0.0f : static_cast<float>(values_[ValueIndex(p)]);
}

// Both indices must be valid, as they are not checked here.
AnimatorStateInfo Animator::StateInfo(int layer, int stateIndex, float time) const {
    AnimatorStateInfo info;
    const auto& state = controller_->Layers()[static_cast<size_t>(layer)].States[static_cast<size_t>(stateIndex)];
    info.FullPathHash = state.FullPathHash;
    info.ShortNameHash = state.NameHash;
    info.TagHash = state.TagHash;
    info.Length = state.Length;
    info.Speed = state.Speed;
    info.SpeedMultiplier = speed_;
    // Not wrapped, even for looping states: 3 seconds into a state of length 2 gives 1.5. A state
    // without length counts as finished.
    info.NormalizedTime = state.Length > 0.0f ? time / state.Length : 1.0f;
    info.Loop = state.Loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    const auto& current = layers_[static_cast<size_t>(layer)];
    return StateInfo(layer, current.State, current.Time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!IsInTransition(layer)) return {};
    const auto& current = layers_[static_cast<size_t>(layer)];
    return StateInfo(layer, current.Next, current.NextTime);
}

// A negative Next means that no fade is running. The range check comes first so that a bad layer
// is never used as an index.
bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers_[static_cast<size_t>(layer)].Next >= 0;
}

// The clip pointers are borrowed from the controller's states and are null for a state without a
// clip. The weight is the share of the fade that has passed: 0.1 of 0.4 gives 0.25, which leaves
// 0.75 for the current clip.
AnimatorLayerPlayback Animator::Playback(int layer) const {
    AnimatorLayerPlayback playback;
    if (layer < 0 || layer >= LayerCount()) return playback;
    const auto& current = layers_[static_cast<size_t>(layer)];
    const auto& states = controller_->Layers()[static_cast<size_t>(layer)].States;
    playback.Clip = states[static_cast<size_t>(current.State)].Clip.get();
    playback.Time = current.Time;
    playback.Serial = current.Serial;
    if (current.Next >= 0) {
        playback.NextClip = states[static_cast<size_t>(current.Next)].Clip.get();
        playback.NextTime = current.NextTime;
        playback.NextSerial = current.NextSerial;
        playback.NextWeight =
            current.FadeDuration > 0.0f ? std::clamp(current.FadeElapsed / current.FadeDuration, 0.0f, 1.0f) : 1.0f;
    }
    return playback;
}

std::optional<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    const auto playback = Playback(layer);
    if (playback.Clip == nullptr) return std::nullopt;
    return AnimatorClipInfo{playback.Clip, 1.0f - playback.NextWeight};
}

std::optional<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int layer) const {
    const auto playback = Playback(layer);
    if (playback.NextClip == nullptr) return std::nullopt;
    return AnimatorClipInfo{playback.NextClip, playback.NextWeight};
}

// State names are tried before machine names, so a name used for both reaches the state. In a
// Binding, -1 marks the part, state or machine, that it is not tied to.
bool Animator::AddBehaviour(int layer, std::string_view stateName, std::shared_ptr<IStateMachineBehaviour> behaviour) {
    if (!behaviour) return false;
    if (const auto state = controller_->FindState(layer, stateName)) {
        behaviours_.push_back(Binding{layer, *state, -1, std::move(behaviour)});
        return true;
    }
    if (const auto machine = controller_->FindMachine(layer, stateName)) {
        behaviours_.push_back(Binding{layer, -1, *machine, std::move(behaviour)});
        return true;
    }
    return false;
}

// With neither state nor machine given, the binding hears the whole layer. The one object is
// shared by all the layers, so it has to tell them apart by the layer its state callbacks receive.
void Animator::AddBehaviour(std::shared_ptr<IStateMachineBehaviour> behaviour) {
    if (!behaviour) return;
    for (int layer = 0; layer < LayerCount(); ++layer) behaviours_.push_back(Binding{layer, -1, -1, behaviour});
}

// Works once; later calls do nothing. Within a layer, machine behaviours are attached before state
// behaviours and so are called first. Behaviours created after the first Update miss the entering
// of the starting states.
void Animator::CreateBehaviours(di::Container* container) {
    if (behavioursCreated_) return;
    behavioursCreated_ = true;
    for (int layer = 0; layer < LayerCount(); ++layer) {
        const auto& description = controller_->Layers()[static_cast<size_t>(layer)];
        for (size_t m = 0; m < description.Machines.size(); ++m) {
            for (const auto& b : description.Machines[m].Behaviours) {
                if (auto made = StateMachineBehaviours::Make(b.ClassName, container, b.Fields)) {
                    behaviours_.push_back(Binding{layer, -1, static_cast<int>(m), std::move(made)});
                }
            }
        }
        for (size_t s = 0; s < description.States.size(); ++s) {
            for (const auto& b : description.States[s].Behaviours) {
                if (auto made = StateMachineBehaviours::Make(b.ClassName, container, b.Fields)) {
                    behaviours_.push_back(Binding{layer, static_cast<int>(s), -1, std::move(made)});
                }
            }
        }
    }
}

// Gives false for an unknown state and leaves the layer alone. Playing the current state again
// restarts it, with an exit and an enter.
bool Animator::Play(std::string_view stateName, int layer) {
    const auto state = controller_->FindState(layer, stateName);
    if (!state) return false;
    auto& current = layers_[static_cast<size_t>(layer)];
    // No state has been announced yet, so the start is replaced without callbacks.
    if (!started_) {
        current = LayerState{};
        current.State = *state;
        current.Serial = nextSerial_++;
        return true;
    }
    // The state fading in has already had its enter call, so it gets its exit call before it is
    // dropped. ChangeState then does the same for the current state.
    if (current.Next >= 0) {
        Notify(layer, current.Next, current.NextTime, Callback::Exit);
        current.Next = -1;
    }
    ChangeState(layer, AnimatorTarget{*state, -1});
    return true;
}

bool Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!Play(stateName, layer)) return false;
    auto& current = layers_[static_cast<size_t>(layer)];
    // Has to follow Play, which resets the time to 0. For a state of length 2, a normalized time
    // of 0.5 starts at 1 second.
    current.Time = normalizedTime * GetCurrentAnimatorStateInfo(layer).Length;
    return true;
}

// The duration is a fraction of the current state's length, not the target's: 0.25 with a current
// length of 2 fades over 0.5 seconds. Before the first Update, or when the fade would take no
// time, it falls back to Play.
bool Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer) {
    const auto state = controller_->FindState(layer, stateName);
    if (!state) return false;
    auto& current = layers_[static_cast<size_t>(layer)];
    const auto& description = controller_->Layers()[static_cast<size_t>(layer)];
    const float length = description.States[static_cast<size_t>(current.State)].Length;
    const float duration = normalizedDuration * length;
    if (!started_ || duration <= 0.0f) return Play(stateName, layer);
    if (current.Next >= 0) {
        Notify(layer, current.Next, current.NextTime, Callback::Exit);
        current.Next = -1;
    }
    // The current state gets no exit call yet; Update sends it when the fade ends. In a fade the
    // new state's enter therefore comes before the old one's exit, the reverse of ChangeState.
    const int next = Enter(layer, current.State, AnimatorTarget{*state, -1});
    current.Next = next;
    current.NextTime = 0.0f;
    current.NextSerial = nextSerial_++;
    current.FadeElapsed = 0.0f;
    current.FadeDuration = duration;
    Notify(layer, next, 0.0f, Callback::Enter);
    return true;
}

// All conditions must hold, and an empty list holds at once.
bool Animator::ConditionsHold(const std::vector<AnimatorCondition>& conditions) const {
    for (const auto& condition : conditions) {
        const double value = values_[static_cast<size_t>(condition.ParameterIndex)];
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

// Normalized time grows past 1, so with forward play an exit time stays met once reached: 0.75 in
// a state of length 2 is met from 1.5 seconds on.
bool Animator::TransitionHolds(const AnimatorTransition& transition, float normalizedTime) const {
    if (transition.HasExitTime && normalizedTime < transition.ExitTime) return false;
    return ConditionsHold(transition.Conditions);
}

// Clears only the triggers named by the conditions that were taken; bools and numbers keep their
// values.
void Animator::ConsumeTriggers(const std::vector<AnimatorCondition>& conditions) {
    for (const auto& condition : conditions) {
        const auto index = static_cast<size_t>(condition.ParameterIndex);
        if (controller_->Parameters()[index].Type == AnimatorParameterType::Trigger) values_[index] = 0;
    }
}

// Calls behaviours in the order they were attached. One attached during these calls first hears
// the next notification.
void Animator::Notify(int layer, int state, float time, Callback callback) {
    const auto info = StateInfo(layer, state, time);
    const auto& description = controller_->Layers()[static_cast<size_t>(layer)];
    // A copy: a behaviour may attach further behaviours while it is called.
    const auto bindings = behaviours_;
    for (const auto& b : bindings) {
        if (b.Layer != layer) continue;
        // The machine is tested first because a machine binding also has State -1, which would
        // otherwise match every state of the layer.
        const bool hears = b.Machine >= 0 ? description.InMachine(state, b.Machine) : (b.State == -1 || b.State == state);
        if (!hears) continue;
        if (callback == Callback::Enter) {
            b.Behaviour->OnStateEnter(handle_, info, layer);
        } else {
            b.Behaviour->OnStateExit(handle_, info, layer);
        }
    }
}

void Animator::NotifyMachineEnter(int layer, int machine) {
    const int32_t pathHash =
        controller_->Layers()[static_cast<size_t>(layer)].Machines[static_cast<size_t>(machine)].FullPathHash;
    const auto bindings = behaviours_;
    for (const auto& b : bindings) {
        if (b.Layer != layer) continue;
        // Both fields must be -1 for a whole-layer binding, as a binding to a single state has
        // Machine -1 too.
        if (b.Machine == machine || (b.Machine == -1 && b.State == -1)) b.Behaviour->OnStateMachineEnter(*this, pathHash);
    }
}

// Follows entries and defaults inwards until a state is found, announcing each machine on the way.
// The first entry whose conditions hold wins and uses up its triggers; the default applies when
// none does.
int Animator::EnterMachine(int layer, int machine) {
    const auto& description = controller_->Layers()[static_cast<size_t>(layer)];
    // Bounded by the number of machines: defaults and entries lead inwards or to states.
    for (size_t guard = 0; guard <= description.Machines.size(); ++guard) {
        NotifyMachineEnter(layer, machine);
        const auto& m = description.Machines[static_cast<size_t>(machine)];
        AnimatorTarget target = m.Default;
        for (const auto& entry : m.Entries) {
            if (ConditionsHold(entry.Conditions)) {
                ConsumeTriggers(entry.Conditions);
                target = entry.To;
                break;
            }
        }
        if (target.State >= 0) return target.State;
        machine = target.Machine;
    }
    // The loop runs once more than there are machines, so getting here means that one was visited
    // twice. The layer's default state ends the search.
    engine::Log::Error("Animator: the state machines of layer '" + description.Name + "' lead in a cycle");
    return description.DefaultState;
}

// Resolves a target to a state index and announces the machines entered, but leaves the layer
// itself unchanged for the caller to update. A negative source means the layer is just starting,
// so it counts as outside every machine.
int Animator::Enter(int layer, int from, AnimatorTarget target) {
    const auto& description = controller_->Layers()[static_cast<size_t>(layer)];
    // The machines around the target that the source is not in are entered, outermost first.
    const int innermost = target.State >= 0 ? description.States[static_cast<size_t>(target.State)].Machine
                                            : description.Machines[static_cast<size_t>(target.Machine)].Parent;
    // For a machine target the walk starts at its parent, since EnterMachine announces the target
    // itself. The array holds at most 16 machines, counted from the innermost.
    int chain[16];
    int depth = 0;
    for (int m = innermost; m >= 0 && depth < 16; m = description.Machines[static_cast<size_t>(m)].Parent) {
        // Going from a state in A/B to one in A/C collects C and stops at A, so only C is
        // announced.
        if (from >= 0 && description.InMachine(from, m)) break;
        chain[depth++] = m;
    }
    for (int i = depth - 1; i >= 0; --i) NotifyMachineEnter(layer, chain[i]);
    return target.State >= 0 ? target.State : EnterMachine(layer, target.Machine);
}

// The exit call runs while the layer still reports the old state, and the enter call after it
// holds the new one. Machine entries are chosen in between, so they see parameters that the exit
// call has set.
void Animator::ChangeState(int layer, AnimatorTarget target) {
    auto& current = layers_[static_cast<size_t>(layer)];
    const int from = current.State;
    Notify(layer, from, current.Time, Callback::Exit);
    const int state = Enter(layer, from, target);
    current = LayerState{};
    current.State = state;
    current.Serial = nextSerial_++;
    Notify(layer, state, 0.0f, Callback::Enter);
}

void Animator::Update(float deltaTime) {
    if (!started_) {
        // Set before the callbacks, so that a Play made from an enter call takes the normal path
        // with exit and enter.
        started_ = true;
        for (int layer = 0; layer < LayerCount(); ++layer) {
            const auto& description = controller_->Layers()[static_cast<size_t>(layer)];
            auto& current = layers_[static_cast<size_t>(layer)];
            // When the layer's default is a machine, its entries choose the real starting state
            // from the parameters set so far. A different state picked by an earlier Play is kept.
            if (description.Default.Machine >= 0 && current.State == description.DefaultState) {
                current.State = Enter(layer, -1, description.Default);
            }
            Notify(layer, current.State, current.Time, Callback::Enter);
        }
    }
    for (int layer = 0; layer < LayerCount(); ++layer) {
        const auto& description = controller_->Layers()[static_cast<size_t>(layer)];
        auto& current = layers_[static_cast<size_t>(layer)];
        const auto& state = description.States[static_cast<size_t>(current.State)];
        current.Time += deltaTime * speed_ * state.Speed;
        if (current.Next >= 0) {
            current.NextTime += deltaTime * speed_ * description.States[static_cast<size_t>(current.Next)].Speed;
            current.FadeElapsed += deltaTime * speed_;
            // No transition is tested while a fade runs, so a trigger set meanwhile waits for a
            // later update.
            if (current.FadeElapsed < current.FadeDuration) continue;
            Notify(layer, current.State, current.Time, Callback::Exit);
            // The new state keeps the time and serial it gained during the fade, so its play goes
            // on without a restart. Its enter call was made when the fade began and is not
            // repeated.
            LayerState next;
            next.State = current.Next;
            next.Time = current.NextTime;
            next.Serial = current.NextSerial;
            current = next;
            continue;
        }
        const float normalizedTime = state.Length > 0.0f ? current.Time / state.Length : 1.0f;
        const AnimatorTransition* taken = nullptr;
        // Transitions from any state are checked first, then the state's own, each in order.
        for (const bool fromAny : {true, false}) {
            for (const auto& transition : description.Transitions) {
                if (taken != nullptr) break;
                if (fromAny != (transition.From == AnimatorTransition::AnyState)) continue;
                if (!fromAny && transition.From != current.State) continue;
                // Without this check, an any-state transition whose conditions stay true would
                // restart its own target on every update.
                if (fromAny && transition.To.State == current.State && !transition.CanTransitionToSelf) continue;
                if (TransitionHolds(transition, normalizedTime)) taken = &transition;
            }
        }
        if (taken == nullptr) continue;
        // Cleared before the move, so the same trigger cannot also choose a machine entry on the
        // way in. Layers run in order and share the values, so a trigger used here is gone for the
        // layers after this one.
        ConsumeTriggers(taken->Conditions);
        if (taken->Duration <= 0.0f) {
            ChangeState(layer, taken->To);
            continue;
        }
        // Unlike the fraction given to CrossFade, the transition's duration is used as it stands.
        // The fade clock follows the animator's speed but not the speed of either state.
        const int next = Enter(layer, current.State, taken->To);
        current.Next = next;
        current.NextTime = 0.0f;
        current.NextSerial = nextSerial_++;
        current.FadeElapsed = 0.0f;
        current.FadeDuration = taken->Duration;
        Notify(layer, next, 0.0f, Callback::Enter);
    }
}

}  // namespace anim
