#pragma once
// Makes object trees from templates. Components are created by class name through a component
// registry (an unknown name is logged and skipped), their fields read from the template, and
// then every created component is handed to the injector (the container calls Construct there)
// before any of them wakes: the tree is built inactive and activated last. Once the whole tree
// is there (before injection) the classes with a linker read their references and wired events
// (TemplateLinks.hpp); wired calls go through the method table set here.
#include <functional>

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Template.hpp"

namespace engine {

using ComponentInjector = std::function<void(Component&)>;

class TemplateInstantiator {
public:
    TemplateInstantiator(SceneManager& scenes, const ComponentRegistry& registry, ComponentInjector injector = {});

    void SetInjector(ComponentInjector injector) { injector_ = std::move(injector); }
    // Not owned; null: no wired call is accepted.
    void SetMethods(const ComponentMethods* methods) { methods_ = methods; }

    // A new root of the scene, placed as the template says.
    GameObject& Instantiate(const Template& source, Scene scene);
    // A child of the parent (or a root of the active scene), at the template's local place.
    GameObject& Instantiate(const Template& source, Transform* parent = nullptr);
    // A child of the parent (or a root of the active scene) at the given world place.
    GameObject& Instantiate(const Template& source, Vector3 position, Quaternion rotation, Transform* parent);

private:
    GameObject& Build(const Template& source, GameObject& root, const std::function<void(GameObject&)>& place);
    struct Pending {
        ObjectRef<Component> component;
        const ComponentRegistry::Entry* entry;
        const nlohmann::json* fields;
    };
    void BuildNode(const Template& source, const TemplateNode& node, GameObject& object,
                   std::vector<ObjectRef<Component>>& created, std::vector<Pending>& links);

    SceneManager* scenes_;
    const ComponentRegistry* registry_;
    ComponentInjector injector_;
    const ComponentMethods* methods_ = nullptr;
};

}  // namespace engine
