/*
 * Turns a JSON description into an immutable controller that refers to its parts by index and
 * hash. FromText parses the text and hands it to FromJson, which reads the parameters first and
 * then runs one LayerReader per layer, since conditions look their parameters up in the controller
 * being built. Within a layer, a first pass collects states and machines, and a second resolves
 * names into indices for defaults, entries and transitions. Helpers report bad input by throwing,
 * and FromJson turns that into a logged error and null, so a half-read controller is not handed
 * out.
 */
#include "platform/animation/AnimatorController.hpp"

#include <cmath>

#include "platform/animation/AnimatorHash.hpp"
#include "platform/engine/Log.hpp"

namespace anim {
namespace {

// The match is exact and case-sensitive. An unknown word gives nullopt, which FromJson turns into
// an error naming the parameter.
std::optional<AnimatorParameterType> ParseParameterType(const std::string& text) {
    if (text == "Trigger") return AnimatorParameterType::Trigger;
    if (text == "Bool") return AnimatorParameterType::Bool;
    if (text == "Int") return AnimatorParameterType::Int;
    if (text == "Float") return AnimatorParameterType::Float;
    return std::nullopt;
}

std::optional<AnimatorConditionMode> ParseConditionMode(const std::string& text) {
    if (text == "If") return AnimatorConditionMode::If;
    if (text == "IfNot") return AnimatorConditionMode::IfNot;
    if (text == "Equals") return AnimatorConditionMode::Equals;
    if (text == "NotEqual") return AnimatorConditionMode::NotEqual;
    if (text == "Greater") return AnimatorConditionMode::Greater;
    if (text == "Less") return AnimatorConditionMode::Less;
    return std::nullopt;
}

// Thrown inside FromJson only, turned into a logged error there.
struct BadDescription {
    // Holds the text without a prefix; FromJson puts "Animator controller: " in front when it logs
    // it.
    std::string message;
};

// The array under key, by reference (the description outlives the reading), or an empty one.
const nlohmann::json& ArrayOf(const nlohmann::json& owner, const char* key) {
    // Static, so the reference returned for a missing or non-array key stays valid after the call.
    static const nlohmann::json empty = nlohmann::json::array();
    const auto it = owner.find(key);
    return it != owner.end() && it->is_array() ? *it : empty;
}

// Gives the behaviours in the order they are listed. "class" is required and its absence throws a
// JSON exception, while missing "fields" become an empty object. The class name is not looked up
// here.
std::vector<BehaviourDescription> ParseBehaviours(const nlohmann::json& owner) {
    std::vector<BehaviourDescription> behaviours;
    for (const auto& b : owner.value("behaviours", nlohmann::json::array())) {
        BehaviourDescription description;
        description.ClassName = b.at("class").get<std::string>();
        description.Fields = b.value("fields", nlohmann::json::object());
        behaviours.push_back(std::move(description));
    }
    return behaviours;
}

// Reads one layer: its states and machines first (names are needed before anything refers to
// them), then defaults, entries and transitions.
class LayerReader {
public:
    LayerReader(const AnimatorController& controller, const AnimatorController::ClipSource& clips,
                AnimatorLayerDescription& layer)
        : controller_(controller), clips_(clips), layer_(layer) {}

    // The order matters: Target can only find names that ReadMembers has stored, and Settle needs
    // every machine's default to be filled in.
    void Read(const nlohmann::json& l) {
        ReadMembers(l, -1, layer_.Name);
        if (layer_.States.empty()) throw BadDescription{"layer '" + layer_.Name + "' has no states"};
        // Without "defaultState" the first state directly in the layer is taken. A layer whose
        // states all sit inside machines leaves both indices at -1 here and is rejected below, so
        // it has to name its default.
        layer_.Default = l.contains("defaultState") ? Target(l.at("defaultState").get<std::string>())
                                                    : AnimatorTarget{firstRootState_, -1};
        if (layer_.Default.State < 0 && layer_.Default.Machine < 0) {
            throw BadDescription{"layer '" + layer_.Name + "' has no default state"};
        }
        // machineJson_, firstStateOf_ and layer_.Machines grow together in ReadMembers, so index m
        // means the same machine in all three.
        for (size_t m = 0; m < machineJson_.size(); ++m) {
            const auto& j = *machineJson_[m];
            auto& machine = layer_.Machines[m];
            if (j.contains("defaultState")) {
                machine.Default = Target(j.at("defaultState").get<std::string>());
            } else {
                machine.Default = firstStateOf_[m];
            }
            if (machine.Default.State < 0 && machine.Default.Machine < 0) {
                throw BadDescription{"state machine '" + machine.Name + "' has no states"};
            }
            // Only the one-step loop is tested here; a longer one on the way from the layer's
            // default is found by Settle.
            if (machine.Default.Machine == static_cast<int>(m)) {
                throw BadDescription{"state machine '" + machine.Name + "' defaults to itself"};
            }
            for (const auto& e : j.value("entry", nlohmann::json::array())) {
                AnimatorEntry entry;
                entry.To = Target(e.at("to").get<std::string>());
                entry.Conditions = Conditions(e);
                machine.Entries.push_back(std::move(entry));
            }
        }
        // Runs after the loop above because it follows the machines' defaults, which are unset
        // until then.
        layer_.DefaultState = Settle(layer_.Default);
        for (const auto& t : l.value("transitions", nlohmann::json::array())) {
            AnimatorTransition transition;
            const auto from = t.value("from", std::string("Any"));
            if (from == "Any") {
                transition.From = AnimatorTransition::AnyState;
            } else {
                // Names are unique across states and machines, so a negative State means the name
                // belongs to a machine, which cannot be a source.
                const auto source = Target(from);
                if (source.State < 0) throw BadDescription{"a transition leaves the state machine '" + from + "'"};
                transition.From = source.State;
            }
            transition.To = Target(t.at("to").get<std::string>());
            transition.HasExitTime = t.value("hasExitTime", false);
            transition.ExitTime = t.value("exitTime", 1.0f);
            transition.Duration = t.value("duration", 0.0f);
            // The finite test is needed besides the sign test: a number beyond float range can
            // become infinity, which is not below zero. Zero is allowed and means no cross-fade.
            if (!std::isfinite(transition.Duration) || transition.Duration < 0.0f) {
                throw BadDescription{"a transition to '" + t.at("to").get<std::string>() + "' has a bad duration"};
            }
            transition.CanTransitionToSelf = t.value("canTransitionToSelf", false);
            transition.Conditions = Conditions(t);
            // Such a transition would otherwise have nothing to wait for. A given "exitTime" is
            // overwritten too: 0.5 without "hasExitTime" and without conditions ends up as 1.
            if (transition.Conditions.empty() && !transition.HasExitTime) {
                transition.HasExitTime = true;
                transition.ExitTime = 1.0f;
            }
            layer_.Transitions.push_back(std::move(transition));
        }
    }

private:
    // Stores the members depth first, the states of a level before its nested machines, so a
    // parent's index is lower than its children's. For layer "Base" with state a and machine M
    // holding b, a gets state index 0, M machine index 0 and b state index 1, with the path
    // "Base.M.b". A machine of -1 stands for the layer itself.
    void ReadMembers(const nlohmann::json& owner, int machine, const std::string& path) {
        for (const auto& s : owner.value("states", nlohmann::json::array())) {
            AnimatorStateDescription state;
            state.Name = s.at("name").get<std::string>();
            // Checked before the state is stored, otherwise it would collide with itself.
            Claim(state.Name);
            state.NameHash = StringToHash(state.Name);
            state.FullPathHash = StringToHash(path + "." + state.Name);
            state.Tag = s.value("tag", std::string());
            state.TagHash = StringToHash(state.Tag);
            state.Machine = machine;
            if (s.contains("clip") && !s.at("clip").is_null()) state.Clip = Clip(s.at("clip"), state.Name);
            // An explicit "length" wins over the clip's own, and a state without a clip lasts 1
            // second per pass. "loop" below falls back in the same way, to false without a clip.
            state.Length = s.value("length", state.Clip ? state.Clip->Length() : 1.0f);
            state.Speed = s.value("speed", 1.0f);
            state.Loop = s.value("loop", state.Clip ? state.Clip->Loop() : false);
            state.Behaviours = ParseBehaviours(s);
            const int index = static_cast<int>(layer_.States.size());
            if (machine < 0 && firstRootState_ < 0) firstRootState_ = index;
            // Only the first state of a machine is recorded. Nested machines are read later, so a
            // direct state is preferred to them as the implicit default.
            if (machine >= 0 && firstStateOf_[static_cast<size_t>(machine)].State < 0 &&
                firstStateOf_[static_cast<size_t>(machine)].Machine < 0) {
                firstStateOf_[static_cast<size_t>(machine)] = AnimatorTarget{index, -1};
            }
            layer_.States.push_back(std::move(state));
        }
        // Iterates by reference rather than over the copy that value() returns, because pointers
        // to these elements are kept in machineJson_ after this loop ends.
        for (const auto& m : ArrayOf(owner, "stateMachines")) {
            AnimatorStateMachineDescription description;
            description.Name = m.at("name").get<std::string>();
            Claim(description.Name);
            description.FullPathHash = StringToHash(path + "." + description.Name);
            description.Parent = machine;
            description.Behaviours = ParseBehaviours(m);
            // Taken before the push, so it is the index the new machine will have; its members
            // receive it as their Machine or Parent.
            const int index = static_cast<int>(layer_.Machines.size());
            layer_.Machines.push_back(std::move(description));
            machineJson_.push_back(&m);
            firstStateOf_.push_back(AnimatorTarget{});
            // The name is read from the stored machine because description has been moved from.
            ReadMembers(m, index, path + "." + layer_.Machines.back().Name);
            // Taken only after the recursion, which may append to firstStateOf_ and move its
            // elements.
            auto& first = firstStateOf_[static_cast<size_t>(index)];
            // A nested machine in which no first member was found is not offered to its parent as
            // a default.
            if (machine >= 0 && first.State < 0 && first.Machine < 0) continue;
            if (machine >= 0) {
                auto& parentFirst = firstStateOf_[static_cast<size_t>(machine)];
                // If Outer has no states of its own and holds Inner with state b, Inner defaults
                // to b and Outer defaults to Inner.
                if (parentFirst.State < 0 && parentFirst.Machine < 0) parentFirst = AnimatorTarget{-1, index};
            }
        }
    }

    // States and machines share one set of names per layer, because references use the bare name
    // without a path. Two machines in a layer therefore cannot both hold a state called "idle".
    void Claim(const std::string& name) {
        for (const auto& s : layer_.States) {
            if (s.Name == name) throw BadDescription{"layer '" + layer_.Name + "' names '" + name + "' twice"};
        }
        for (const auto& m : layer_.Machines) {
            if (m.Name == name) throw BadDescription{"layer '" + layer_.Name + "' names '" + name + "' twice"};
        }
    }

    // Accepts a clip object in place or the name of a clip asset, and returns a non-null clip or
    // throws. Any other JSON type leaves clip null and reaches the last check.
    std::shared_ptr<const AnimationClip> Clip(const nlohmann::json& j, const std::string& stateName) {
        std::shared_ptr<const AnimationClip> clip;
        if (j.is_object()) {
            clip = AnimationClip::FromJson(j, stateName);
        } else if (j.is_string()) {
            const auto name = j.get<std::string>();
            // The source may be an empty function, as it is by default, and calling that would
            // throw an exception FromJson does not catch.
            clip = clips_ ? clips_(name) : nullptr;
            if (!clip) throw BadDescription{"state '" + stateName + "' plays the unknown clip '" + name + "'"};
        }
        if (!clip) throw BadDescription{"state '" + stateName + "' has a clip that cannot be read"};
        return clip;
    }

    // Sets exactly one of the two indices and leaves the other at -1. An unknown name throws, so
    // callers need no check for a missing target.
    AnimatorTarget Target(const std::string& name) const {
        for (size_t i = 0; i < layer_.States.size(); ++i) {
            if (layer_.States[i].Name == name) return AnimatorTarget{static_cast<int>(i), -1};
        }
        for (size_t i = 0; i < layer_.Machines.size(); ++i) {
            if (layer_.Machines[i].Name == name) return AnimatorTarget{-1, static_cast<int>(i)};
        }
        throw BadDescription{"layer '" + layer_.Name + "' has no state '" + name + "'"};
    }

    // The state a target leads to through the machines' defaults.
    int Settle(AnimatorTarget target) const {
        // A path without a loop visits each machine at most once, so more hops than machines
        // proves a cycle. With two machines defaulting to each other, the check throws when guard
        // reaches 3.
        for (size_t guard = 0; target.State < 0; ++guard) {
            if (guard > layer_.Machines.size()) throw BadDescription{"state machine defaults form a cycle"};
            target = layer_.Machines[static_cast<size_t>(target.Machine)].Default;
        }
        return target.State;
    }

    // Resolves parameter names to indices, so the controller's parameters must already be
    // complete. An owner without "conditions" gives an empty list.
    std::vector<AnimatorCondition> Conditions(const nlohmann::json& owner) const {
        std::vector<AnimatorCondition> conditions;
        for (const auto& c : owner.value("conditions", nlohmann::json::array())) {
            AnimatorCondition condition;
            const auto name = c.at("parameter").get<std::string>();
            const auto index = controller_.FindParameter(StringToHash(name));
            if (!index) throw BadDescription{"a transition uses the unknown parameter '" + name + "'"};
            condition.ParameterIndex = *index;
            const auto mode = ParseConditionMode(c.value("mode", std::string("If")));
            if (!mode) throw BadDescription{"a condition on '" + name + "' has an unknown mode"};
            condition.Mode = *mode;
            const auto type = controller_.Parameters()[static_cast<size_t>(*index)].Type;
            // This also rejects a float condition that leaves out "mode", since the mode then
            // defaults to If.
            if (type == AnimatorParameterType::Float && *mode != AnimatorConditionMode::Greater &&
                *mode != AnimatorConditionMode::Less) {
                throw BadDescription{"the float parameter '" + name + "' is compared with Greater or Less only"};
            }
            condition.Threshold = c.value("threshold", 0.0);
            conditions.push_back(condition);
        }
        return conditions;
    }

    const AnimatorController& controller_;
    const AnimatorController::ClipSource& clips_;
    AnimatorLayerDescription& layer_;
    // Points into the layer's JSON, which has to stay alive and unchanged until Read returns.
    std::vector<const nlohmann::json*> machineJson_;
    std::vector<AnimatorTarget> firstStateOf_;  // per machine: its first member, as its default
    int firstRootState_ = -1;
};

}  // namespace

// Climbs from the state's innermost machine through the parents until the layer's -1. With Inner
// (1) inside Outer (0), a state in Inner matches 1 first and then 0. A non-negative state must be
// a valid index, as it is not checked against the size.
bool AnimatorLayerDescription::InMachine(int state, int machine) const {
    if (state < 0 || machine < 0) return false;
    for (int m = States[static_cast<size_t>(state)].Machine; m >= 0; m = Machines[static_cast<size_t>(m)].Parent) {
        if (m == machine) return true;
    }
    return false;
}

// The index found is the one conditions store as ParameterIndex, so the order of parameters_ must
// not change once layers are read.
std::optional<int> AnimatorController::FindParameter(int32_t nameHash) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].NameHash == nameHash) return static_cast<int>(i);
    }
    return std::nullopt;
}

// Compares the short name, not the "Layer.State" path. A layer out of range gives nullopt, like an
// unknown name.
std::optional<int> AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return std::nullopt;
    const auto& states = layers_[static_cast<size_t>(layer)].States;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].Name == name) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<int> AnimatorController::FindMachine(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return std::nullopt;
    const auto& machines = layers_[static_cast<size_t>(layer)].Machines;
    for (size_t i = 0; i < machines.size(); ++i) {
        if (machines[i].Name == name) return static_cast<int>(i);
    }
    return std::nullopt;
}

// Parsing runs with exceptions turned off, so a syntax error shows up as a discarded value instead
// of being thrown.
std::shared_ptr<const AnimatorController> AnimatorController::FromText(std::string_view text, const ClipSource& clips) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        engine::Log::Error("Animator controller: the description is not valid JSON");
        return nullptr;
    }
    return FromJson(json, clips);
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& description,
                                                                       const ClipSource& clips) {
    auto controller = std::make_shared<AnimatorController>();
    // Missing required keys and wrong value types surface as JSON exceptions and are caught
    // alongside BadDescription. Other exceptions, such as one thrown by the clip source, pass
    // through to the caller.
    try {
        if (!description.is_object()) throw BadDescription{"the description is not an object"};
        for (const auto& p : description.value("parameters", nlohmann::json::array())) {
            AnimatorParameter parameter;
            parameter.Name = p.at("name").get<std::string>();
            parameter.NameHash = StringToHash(parameter.Name);
            const auto type = ParseParameterType(p.value("type", std::string("Trigger")));
            if (!type) throw BadDescription{"parameter '" + parameter.Name + "' has an unknown type"};
            parameter.Type = *type;
            if (p.contains("default")) {
                const auto& d = p.at("default");
                if (parameter.Type == AnimatorParameterType::Float) {
                    parameter.DefaultFloat = d.get<float>();
                } else {
                    // Triggers, bools and ints share this integer, so true is stored as 1 and
                    // false as 0.
                    parameter.DefaultValue = d.is_boolean() ? (d.get<bool>() ? 1 : 0) : d.get<int>();
                }
            }
            // Compares hashes, so two different names with the same hash are refused as well;
            // lookups by hash could not tell them apart.
            if (controller->FindParameter(parameter.NameHash)) {
                throw BadDescription{"parameter '" + parameter.Name + "' is declared twice"};
            }
            controller->parameters_.push_back(std::move(parameter));
        }
        for (const auto& l : description.value("layers", nlohmann::json::array())) {
            AnimatorLayerDescription layer;
            layer.Name = l.value("name", std::string("Base Layer"));
            // The name is set beforehand because Read builds the full path hashes and error
            // messages from it.
            LayerReader(*controller, clips, layer).Read(l);
            controller->layers_.push_back(std::move(layer));
        }
        if (controller->layers_.empty()) throw BadDescription{"the controller has no layers"};
    } catch (const BadDescription& bad) {
        engine::Log::Error("Animator controller: " + bad.message);
        return nullptr;
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Error(std::string("Animator controller: ") + e.what());
        return nullptr;
    }
    return controller;
}

}  // namespace anim
