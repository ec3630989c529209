#pragma once
// A scene object: a name, a layer (0-31), an active flag, a transform in a hierarchy and a bag
// of components. Objects are owned by their scene (roots) or by their parent (children) and are
// made through SceneManager::CreateObject or a template; other code keeps ObjectRefs.
// An object is active in the hierarchy while it and all its ancestors are active and its scene
// has finished building; the component hooks follow that state.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/Transform.hpp"

namespace engine {

class SceneManager;
namespace detail {
struct SceneData;
}

class GameObject {
public:
    // Use SceneManager::CreateObject; the manager places the object in a scene or under a parent.
    GameObject(std::string name, SceneManager& manager, detail::SceneData& scene);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name_; }
    // Unique among the objects of a run: negative, counting down from -1 in order of creation.
    // Effects derive their seeds from it and tag their tweens with it.
    int InstanceId() const { return instanceId_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    // Layers outside 0..31 are logged and ignored.
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    // Runs Awake/OnEnable or OnDisable on every component whose object changes activity.
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene GetScene() const;
    SceneManager& Manager() const { return *manager_; }
    GameObject* ParentObject() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }

    // Adds a component; on an active object its Awake and OnEnable run before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    // The components not yet destroyed, in the order they were added.
    std::vector<Component*> Components() const;
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        }
        return found;
    }
    // Calls f(T&) for each component of the class not yet destroyed, in order, without
    // allocating (per-frame paths use it); f must not add or remove components.
    template <class T, class F>
    void ForEachComponent(F&& f) const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) f(*t);
        }
    }
    // This object first, then its descendants depth first; inactive objects are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* found = GetComponent<T>()) return found;
        for (const auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o != nullptr; o = o->parent_) {
            if (!includeInactive && !o->ActiveInHierarchy()) continue;
            if (T* found = o->GetComponent<T>()) return found;
        }
        return nullptr;
    }

    LifetimeToken Token() const { return lifetime_.Token(); }
    ObjectRef<GameObject> Ref() { return ObjectRef<GameObject>(this); }
    // Destroy was called; the object is freed at the end of the frame.
    bool DestroyRequested() const { return destroyRequested_; }

private:
    friend class Transform;
    friend class SceneManager;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (T* t : GetComponents<T>()) found.push_back(t);
        for (const auto& child : children_) child->CollectInChildren(found, includeInactive);
    }

    // Moves the object under a new parent (null: the scene's roots); false when refused.
    bool Reparent(GameObject* newParent);
    std::unique_ptr<GameObject> Detach();
    void SetSceneRecursive(detail::SceneData& scene);
    // Hook drivers for a change of activity of this subtree.
    void ActivateTree();
    void DeactivateTree();
    // OnDisable and OnDestroy of the whole subtree, without freeing it.
    void TearDownTree();
    // Frees the components whose destruction was requested and has run.
    void FreeDestroyedComponents();

    std::string name_;
    int instanceId_;
    SceneManager* manager_;
    detail::SceneData* scene_;
    GameObject* parent_ = nullptr;
    Transform transform_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    bool tornDown_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    Lifetime lifetime_;
};

}  // namespace engine
