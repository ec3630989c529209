/*
 * Makes the metagame world's component classes known to the engine under their full names, so that
 * templates can create them. For a scene part, one function reads plain JSON fields, a linker
 * resolves references to other objects of the template, and member injection is set up where the
 * class asks for it. The camera rig needs links but no plain fields, and the character's animation
 * needs injection but neither of the others. The configuration classes go to a separate registry.
 */
#include "ui/metagame/environment/EnvironmentComponents.hpp"

#include "platform/di/MemberInjection.hpp"
#include "platform/engine/JsonFields.hpp"
#include "platform/engine/TemplateLinks.hpp"
#include "ui/metagame/environment/EnvironmentManager.hpp"
#include "ui/metagame/environment/GrulkAnimationController.hpp"

namespace qb::ui::metagame {

using engine::ReadField;
using engine::ReadRefObject;
using engine::TemplateRefs;
using nlohmann::json;

namespace {

constexpr const char* kPrefix = "KQ.QB.UI.Environment.";

// Turns a reference to an object into one to its transform; a reference that does not resolve
// gives an empty ObjectRef.
engine::ObjectRef<engine::Transform> TransformRef(const json& f, const char* key, const TemplateRefs& refs) {
    engine::GameObject* object = ReadRefObject(f, key, refs);
    return object != nullptr ? engine::ObjectRef<engine::Transform>(object->GetTransform()) : engine::ObjectRef<engine::Transform>();
}

// T needs a cameraPosition member, since the linker assigns it for all parts. An empty bind
// function means the part has no plain fields to read.
template <class T>
void RegisterPart(engine::ComponentRegistry& registry, kq::lib::utils::ComponentInjectors& injectors, const char* name,
                  std::function<void(T&, const json&)> bind) {
    const std::string fullName = std::string(kPrefix) + name;
    registry.Register<T>(fullName, std::move(bind));
    registry.SetLinker<T>(fullName, [](T& part, const json& f, const TemplateRefs& refs) {
        // Without the key the part keeps the cameraPosition it already has; a key that is present
        // but resolves to nothing clears it.
        if (f.contains("cameraPosition")) part.cameraPosition = TransformRef(f, "cameraPosition", refs);
    });
    // Checked at compile time, so a part that declares no member injection is not handed to the
    // injectors at all.
    if constexpr (di::HasMemberInjection<T>) {
        injectors.AddMembers<T>();
        di::MemberInjectors::Register<T>();
    }
}

// Takes the shared base class, so the shop and team parts read the same two fields through it.
void ReadStatic(StaticEnvironmentSceneController& part, const json& f) {
    ReadField(f, "transitionPrefab", part.transitionPrefab);
    ReadField(f, "transitionInstancePosition", part.transitionInstancePosition);
}

}  // namespace

void RegisterEnvironmentComponents(engine::ComponentRegistry& registry, kq::lib::utils::ComponentInjectors& injectors) {
    const std::string rig = std::string(kPrefix) + "MetagameCameraRigView";
    registry.Register<MetagameCameraRigView>(rig);
    registry.SetLinker<MetagameCameraRigView>(rig, [](MetagameCameraRigView& view, const json& f, const TemplateRefs& refs) {
        view.cameraTarget = TransformRef(f, "cameraTarget", refs);
        view.cameraTransform = TransformRef(f, "cameraTransform", refs);
    });
    RegisterPart<ShopSceneController>(registry, injectors, "ShopSceneController",
                                      [](ShopSceneController& p, const json& f) { ReadStatic(p, f); });
    RegisterPart<TeamSceneController>(registry, injectors, "TeamSceneController",
                                      [](TeamSceneController& p, const json& f) { ReadStatic(p, f); });
    RegisterPart<CollectionSceneController>(registry, injectors, "CollectionSceneController",
                                            [](CollectionSceneController& p, const json& f) {
                                                ReadField(f, "transitionPrefab", p.transitionPrefab);
                                                ReadField(f, "backgroundTilePrefab", p.backgroundTilePrefab);
                                                ReadField(f, "transitionInstancePosition", p.transitionInstancePosition);
                                                ReadField(f, "rootPosition", p.rootPosition);
                                                ReadField(f, "verticalPositionRange", p.verticalPositionRange);
                                                ReadField(f, "verticalPositionSmoothTime", p.verticalPositionSmoothTime);
                                            });
    RegisterPart<ChapterSceneController>(registry, injectors, "ChapterSceneController", {});
    RegisterPart<EventSceneController>(registry, injectors, "EventSceneController", {});
    // Registered directly because RegisterPart would demand a cameraPosition; its injection is
    // therefore added without the compile-time check.
    registry.Register<GrulkAnimationController>(std::string(kPrefix) + "GrulkAnimationController");
    injectors.AddMembers<GrulkAnimationController>();
    di::MemberInjectors::Register<GrulkAnimationController>();
}

void RegisterEnvironmentConfigurations(kq::lib::registry::ClassRegistry& registry) {
    EnvironmentConfiguration::Register(registry);
    CollectionEventsUiConfiguration::Register(registry);
}

}  // namespace qb::ui::metagame
