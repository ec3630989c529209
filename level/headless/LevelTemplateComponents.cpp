/*
 * Tells the component registry how to build the level's components from template data. A
 * registration pairs a type name with the component to add and, where needed, a reader that copies
 * JSON fields into it. References to other template objects go through a separate linker, which is
 * also handed the template's refs. The animator, its state signals and the platform view are
 * registered with the member injectors as well.
 */
#include "level/headless/LevelTemplateComponents.hpp"

#include <nlohmann/json.hpp>

#include "level/grulk/GrulkView.hpp"
#include "level/headless/AnimatorStateSignals.hpp"
#include "level/headless/PlatformContainerView.hpp"
#include "level/hopper/HopperView.hpp"
#include "platform/animation/AnimatorComponent.hpp"
#include "platform/di/MemberInjection.hpp"
#include "platform/engine/JsonFields.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/TemplateLinks.hpp"

namespace kq::qb::bubbleshooter {

std::shared_ptr<const anim::AnimatorController> EmptyAnimatorController() {
    // Built on the first call and then shared: the static keeps one immutable controller for every
    // animator that asks.
    static const auto empty = anim::AnimatorController::FromText(
        R"({"parameters": [], "layers": [{"name": "Base Layer", "defaultState": "empty",
            "states": [{"name": "empty", "length": 1.0, "loop": true}], "transitions": []}]})");
    return empty;
}

void RegisterLevelTemplateComponents(engine::ComponentRegistry& registry, AnimatorControllerSource controllerSource) {
    registry.Register(
        "Animation.Animator",
        [](engine::GameObject& o) -> engine::Component& {
            // Starting from the empty controller means the animator has a valid one even when the
            // reader below sets nothing.
            return o.AddComponent<anim::AnimatorComponent>(EmptyAnimatorController());
        },
        [source = std::move(controllerSource)](engine::Component& c, const nlohmann::json& fields) {
            auto& animator = static_cast<anim::AnimatorComponent&>(c);
            const auto it = fields.find("controller");
            // A missing or null field keeps the empty controller.
            if (it == fields.end() || it->is_null()) return;
            std::shared_ptr<const anim::AnimatorController> controller;
            if (it->is_object()) {
                controller = anim::AnimatorController::FromJson(*it);
            } else if (it->is_string()) {
                const auto name = it->get<std::string>();
                // Calling an empty std::function throws, so an absent source counts as a failed
                // lookup and is logged like an unknown name.
                controller = source ? source(name) : nullptr;
                if (!controller) engine::Log::Error("Animator controller \"" + name + "\" not found");
            }
            // Still null for a failed lookup or another JSON kind, such as a number; the animator
            // then keeps its empty controller.
            if (controller) animator.SetController(std::move(controller));
        });
    // The animator makes its controller's behaviours through the context and finds the
    // component methods its clips' events call there.
    di::MemberInjectors::Register<anim::AnimatorComponent>();
    registry.Register<AnimatorStateSignals>(
        "KQ.Lib.Animation.AnimatorStatesSignalsSender", [](AnimatorStateSignals& s, const nlohmann::json& fields) {
            engine::ReadField(fields, "onStateEnter", s.onStateEnter);
            engine::ReadField(fields, "onStateExit", s.onStateExit);
        });
    di::MemberInjectors::Register<AnimatorStateSignals>();
    registry.Register<GrulkView>("KQ.QB.BubbleShooter.GrulkView");
    registry.Register<PlatformContainerView>(
        "KQ.QB.BubbleShooter.PlatformContainerView",
        [](PlatformContainerView& v, const nlohmann::json& f) { engine::ReadField(f, "dynamicShadowColor", v.dynamicShadowColor); });
    registry.SetLinker<PlatformContainerView>(
        "KQ.QB.BubbleShooter.PlatformContainerView",
        [](PlatformContainerView& v, const nlohmann::json& f, const engine::TemplateRefs& refs) {
            // Without the field the pointer stays null, which Awake takes as its cue to look for
            // the named child.
            if (f.contains("shadowProjector")) v.shadowProjector = engine::ReadRef<render::ShadowProjector>(f, "shadowProjector", refs);
            if (engine::GameObject* light = engine::ReadRefObject(f, "directionnalLight", refs)) {
                v.directionnalLight = &light->GetTransform();
            }
        });
    di::MemberInjectors::Register<PlatformContainerView>();
    registry.Register<HopperView>("KQ.QB.BubbleShooter.HopperView");
}

}  // namespace kq::qb::bubbleshooter
