#include "platform/animation/AnimatorController.hpp"

#include <nlohmann/json.hpp>

#include "platform/animation/AnimatorHash.hpp"
#include "platform/engine/Log.hpp"

namespace anim {
namespace {

std::optional<AnimatorParameterType> ParseParameterType(const std::string& text) {
    if (text == "Trigger") return AnimatorParameterType::Trigger;
    if (text == "Bool") return AnimatorParameterType::Bool;
    if (text == "Int") return AnimatorParameterType::Int;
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
    std::string message;
};

}  // namespace

std::optional<int> AnimatorController::FindParameter(int32_t nameHash) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].NameHash == nameHash) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<int> AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return std::nullopt;
    const auto& states = layers_[static_cast<size_t>(layer)].States;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].Name == name) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromText(std::string_view text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        engine::Log::Error("Animator controller: the description is not valid JSON");
        return nullptr;
    }
    return FromJson(json);
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& description) {
    auto controller = std::make_shared<AnimatorController>();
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
                parameter.DefaultValue = d.is_boolean() ? (d.get<bool>() ? 1 : 0) : d.get<int>();
            }
            if (controller->FindParameter(parameter.NameHash)) {
                throw BadDescription{"parameter '" + parameter.Name + "' is declared twice"};
            }
            controller->parameters_.push_back(std::move(parameter));
        }
        for (const auto& l : description.value("layers", nlohmann::json::array())) {
            AnimatorLayerDescription layer;
            layer.Name = l.value("name", std::string("Base Layer"));
            for (const auto& s : l.value("states", nlohmann::json::array())) {
                AnimatorStateDescription state;
                state.Name = s.at("name").get<std::string>();
                state.NameHash = StringToHash(state.Name);
                state.FullPathHash = StringToHash(layer.Name + "." + state.Name);
                state.Tag = s.value("tag", std::string());
                state.TagHash = StringToHash(state.Tag);
                state.Length = s.value("length", 1.0f);
                state.Speed = s.value("speed", 1.0f);
                state.Loop = s.value("loop", false);
                layer.States.push_back(std::move(state));
            }
            if (layer.States.empty()) throw BadDescription{"layer '" + layer.Name + "' has no states"};
            const auto findState = [&layer](const std::string& name) -> int {
                for (size_t i = 0; i < layer.States.size(); ++i) {
                    if (layer.States[i].Name == name) return static_cast<int>(i);
                }
                throw BadDescription{"layer '" + layer.Name + "' has no state '" + name + "'"};
            };
            layer.DefaultState = findState(l.value("defaultState", layer.States.front().Name));
            for (const auto& t : l.value("transitions", nlohmann::json::array())) {
                AnimatorTransition transition;
                const auto from = t.value("from", std::string("Any"));
                transition.From = from == "Any" ? AnimatorTransition::AnyState : findState(from);
                transition.To = findState(t.at("to").get<std::string>());
                transition.HasExitTime = t.value("hasExitTime", false);
                transition.ExitTime = t.value("exitTime", 1.0f);
                transition.CanTransitionToSelf = t.value("canTransitionToSelf", false);
                for (const auto& c : t.value("conditions", nlohmann::json::array())) {
                    AnimatorCondition condition;
                    const auto name = c.at("parameter").get<std::string>();
                    const auto index = controller->FindParameter(StringToHash(name));
                    if (!index) throw BadDescription{"a transition uses the unknown parameter '" + name + "'"};
                    condition.ParameterIndex = *index;
                    const auto mode = ParseConditionMode(c.value("mode", std::string("If")));
                    if (!mode) throw BadDescription{"a condition on '" + name + "' has an unknown mode"};
                    condition.Mode = *mode;
                    condition.Threshold = c.value("threshold", 0);
                    transition.Conditions.push_back(condition);
                }
                if (transition.Conditions.empty() && !transition.HasExitTime) {
                    transition.HasExitTime = true;
                    transition.ExitTime = 1.0f;
                }
                layer.Transitions.push_back(std::move(transition));
            }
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
