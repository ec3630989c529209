#pragma once
// The character's model as the content makes it: a view, an animator whose intro ends by time and
// whose end-of-level states are reached by their triggers, and the animator's state signals sent
// on the level bus.
#include <memory>
#include <string>
#include <vector>

#include "foundation/animation/AnimatorStatesSignalsSender.hpp"
#include "level/grulk/GrulkView.hpp"
#include "level/grulk/IGrulkTemplateFactory.hpp"
#include "platform/animation/AnimatorComponent.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/SceneManager.hpp"

namespace grulktest {

// The intro and the win and fail states last 0.5 s; every other parameter is left for the test to read.
inline constexpr const char* kController = R"({
  "parameters": [
    {"name":"Idle","type":"Trigger"}, {"name":"Aiming","type":"Bool"}, {"name":"HitPositive","type":"Trigger"},
    {"name":"HitGood","type":"Trigger"}, {"name":"HitGreat","type":"Trigger"}, {"name":"HitNegative","type":"Trigger"},
    {"name":"RackResolve","type":"Bool"}, {"name":"LevelWin","type":"Trigger"}, {"name":"LevelFail","type":"Trigger"},
    {"name":"PowerUp","type":"Trigger"}, {"name":"Worried","type":"Bool"}, {"name":"PowerUpAnticipation","type":"Trigger"},
    {"name":"ReturnToIdle","type":"Trigger"}, {"name":"EnterBubbleShooter","type":"Trigger"} ],
  "layers": [ { "name": "Base Layer", "defaultState": "level_intro",
    "states": [ {"name":"level_intro","tag":"Intro","length":0.5}, {"name":"idle","loop":true},
                {"name":"win","tag":"LevelWin","length":0.5}, {"name":"fail","tag":"LevelFail","length":0.5} ],
    "transitions": [ {"from":"level_intro","to":"idle"},
                     {"from":"idle","to":"win","conditions":[{"parameter":"LevelWin"}]},
                     {"from":"idle","to":"fail","conditions":[{"parameter":"LevelFail"}]},
                     {"from":"win","to":"idle"}, {"from":"fail","to":"idle"} ] } ] })";

// Makes the model in the current scene; records the template names asked for.
class ModelFactory final : public kq::qb::bubbleshooter::IGrulkTemplateFactory {
public:
    explicit ModelFactory(di::SignalBus& bus) : bus_(bus) {}
    engine::GameObject* Instantiate(const std::string& assetName, engine::Vector3, engine::Quaternion,
                                    engine::Transform*) override {
        requested.push_back(assetName);
        auto& object = engine::SceneManager::Current()->CreateObject(assetName);
        object.AddComponent<kq::qb::bubbleshooter::GrulkView>();
        auto& animator = object.AddComponent<anim::AnimatorComponent>(anim::AnimatorController::FromText(kController));
        auto sender = std::make_shared<kq::lib::animation::AnimatorStatesSignalsSender>(true, true);
        sender->Construct(bus_);
        animator.GetAnimator().AddBehaviour(sender);
        return &object;
    }
    std::vector<std::string> requested;

private:
    di::SignalBus& bus_;
};

}  // namespace grulktest
