/*
 * Builds live objects from a parsed template in ordered passes over one inactive tree. The
 * Instantiate overloads differ only in where the root is created and how it is placed, and all end
 * in Build. BuildNode first creates objects and components depth first and binds plain fields,
 * filling two lists that the later passes work from. Links come next, because a path may name an
 * object built after the component that refers to it; then the injector runs, and the root's
 * active flag is applied last.
 */
#include "platform/engine/TemplateInstantiator.hpp"

#include "platform/engine/Log.hpp"

namespace engine {
namespace {

// Resolves paths against the instance being built, so two instances of one template each link to
// their own objects. It keeps references to the root and the template's name, so it must not
// outlive the Build call that makes it.
class Refs final : public TemplateRefs {
public:
    Refs(GameObject& root, const ComponentMethods* methods, const std::string& name) : root_(root), methods_(methods), name_(name) {}
    GameObject* Find(std::string_view path) const override {
        GameObject* object = &root_;
        // Takes one name per turn: for "Frame/Content" the part is "Frame" and the path becomes
        // "Content", then the part is "Content" and the path becomes empty, which ends the walk.
        while (object != nullptr && !path.empty() && path != ".") {
            const std::size_t slash = path.find('/');
            const std::string_view part = path.substr(0, slash);
            GameObject* next = nullptr;
            for (const auto& child : object->Children()) {
                // Among siblings of the same name the first one wins; the others cannot be reached
                // by path.
                if (child->Name() == part) {
                    next = child.get();
                    break;
                }
            }
            object = next;
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        }
        return object;
    }
    const ComponentMethods* Methods() const override { return methods_; }
    void Error(const std::string& message) const override { Log::Error("Template \"" + name_ + "\": " + message); }

private:
    GameObject& root_;
    const ComponentMethods* methods_;
    const std::string& name_;
};

}  // namespace

TemplateInstantiator::TemplateInstantiator(SceneManager& scenes, const ComponentRegistry& registry,
                                           ComponentInjector injector)
    : scenes_(&scenes), registry_(&registry), injector_(std::move(injector)) {}

GameObject& TemplateInstantiator::Instantiate(const Template& source, Scene scene) {
    return Build(source, scenes_->CreateObject(source.Root().name, scene), [](GameObject&) {});
}

GameObject& TemplateInstantiator::Instantiate(const Template& source, Transform* parent) {
    GameObject& root = parent == nullptr ? scenes_->CreateObject(source.Root().name)
                                         : scenes_->CreateObject(source.Root().name, *parent);
    return Build(source, root, [](GameObject&) {});
}

GameObject& TemplateInstantiator::Instantiate(const Template& source, Vector3 position, Quaternion rotation,
                                              Transform* parent) {
    GameObject& root = parent == nullptr ? scenes_->CreateObject(source.Root().name)
                                         : scenes_->CreateObject(source.Root().name, *parent);
    // Runs after BuildNode has set the template's local values, so the given world position and
    // rotation replace them while the template's scale stays.
    return Build(source, root, [&](GameObject& o) { o.GetTransform().SetPositionAndRotation(position, rotation); });
}

GameObject& TemplateInstantiator::Build(const Template& source, GameObject& root,
                                        const std::function<void(GameObject&)>& place) {
    // Inactive while it is built and injected, so that nothing wakes half-made.
    root.SetActive(false);
    // Both lists hold ObjectRef and are checked on use, since a linker or injector call may
    // destroy a component made earlier. Pending also points into the template's own JSON, so the
    // source must stay alive and unchanged until Build returns.
    std::vector<ObjectRef<Component>> created;
    std::vector<Pending> links;
    BuildNode(source, source.Root(), root, created, links);
    place(root);
    const Refs refs(root, methods_, source.Name());
    for (const Pending& link : links) {
        Component* c = link.component.Get();
        if (c == nullptr) continue;
        // A linker that throws loses only what it had not yet read; the remaining components are
        // still linked.
        try {
            link.entry->link(*c, *link.fields, refs);
        } catch (const std::exception& e) {
            refs.Error("the references of \"" + link.entry->fullName + "\" cannot be read (" + e.what() + ")");
        }
    }
    if (injector_) {
        for (const auto& ref : created) {
            if (Component* c = ref.Get()) injector_(*c);
        }
    }
    root.SetActive(source.Root().active);
    return root;
}

void TemplateInstantiator::BuildNode(const Template& source, const TemplateNode& node, GameObject& object,
                                     std::vector<ObjectRef<Component>>& created, std::vector<Pending>& links) {
    object.SetLayer(node.layer);
    Transform& transform = object.GetTransform();
    transform.SetLocalPosition(node.position);
    transform.SetLocalRotation(node.rotation);
    transform.SetLocalScale(node.scale);
    // The root is left out because activating it here would wake components before the rest of the
    // tree exists. Descendants can take their flag at once, as the inactive root above them holds
    // them back.
    if (&node != &source.Root()) object.SetActive(node.active);

    for (const auto& description : node.components) {
        const ComponentRegistry::Entry* entry = registry_->Find(description.className);
        if (entry == nullptr) {
            Log::Error("Template \"" + source.Name() + "\": unknown component class \"" + description.className +
                       "\" on \"" + node.name + "\" is skipped");
            continue;
        }
        Component& component = entry->create(object);
        created.emplace_back(&component);
        // Queued before the bind below, so a component whose plain fields fail to read still gets
        // its references.
        if (entry->link && !description.fields.empty()) links.push_back({ObjectRef<Component>(&component), entry, &description.fields});
        if (!entry->bind || description.fields.empty()) continue;
        try {
            entry->bind(component, description.fields);
        } catch (const std::exception& e) {
            Log::Error("Template \"" + source.Name() + "\": the fields of \"" + entry->fullName + "\" on \"" +
                       node.name + "\" cannot be read (" + e.what() + "); the rest keep their defaults");
        }
    }
    // Each child's whole subtree is finished before the next sibling starts, so injection later
    // reaches a parent's components before those of its children.
    for (const auto& childNode : node.children) {
        BuildNode(source, childNode, scenes_->CreateObject(childNode.name, transform), created, links);
    }
}

}  // namespace engine
