/*
 * Keeps the object tree and drives the component hooks when activity in it changes. Activity is
 * computed on demand from the object's flag, its ancestors and the scene, so SetActive() and
 * Reparent() compare it before and after a change and walk the subtree only if it flipped. The
 * walks go through RefsOf snapshots, since hooks may change the lists under them. Ownership sits
 * in the parent's children_ or the scene's roots, and the order of that list is the sibling order
 * Transform reports and edits.
 */
#include "platform/engine/GameObject.hpp"

#include <algorithm>
#include <deque>

#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"

namespace engine {
namespace {
// The objects of a list as references that read as null once destroyed, so the hook loops survive
// hooks that destroy or add objects. The reference lists are kept per nesting depth and reused, so
// activating and deactivating objects allocates nothing once they have reached their size.
template <class T>
class RefsOf {
public:
    explicit RefsOf(const std::vector<std::unique_ptr<T>>& items) : buffers_(Buffers()) {
        // Each live RefsOf takes the next depth: a hook that starts another walk gets list 1 while
        // the outer walk keeps reading list 0. A list is added only when a depth is reached for
        // the first time.
        if (buffers_.lists.size() <= buffers_.depth) buffers_.lists.emplace_back();
        index_ = buffers_.depth++;
        auto& refs = buffers_.lists[index_];
        refs.clear();
        for (const auto& item : items) refs.emplace_back(item.get());
    }
    ~RefsOf() {
        // Clearing keeps the vector's capacity for the next walk. Depth drops by one, so instances
        // must end in reverse order of their creation, as range-for temporaries do.
        buffers_.lists[index_].clear();
        --buffers_.depth;
    }
    RefsOf(const RefsOf&) = delete;
    RefsOf& operator=(const RefsOf&) = delete;

    auto begin() const { return buffers_.lists[index_].cbegin(); }
    auto end() const { return buffers_.lists[index_].cend(); }

private:
    struct Lists {
        std::deque<std::vector<ObjectRef<T>>> lists;  // a deque: deeper lists never move shallower ones
        std::size_t depth = 0;
    };
    static Lists& Buffers() {
        thread_local Lists lists;
        return lists;
    }
    Lists& buffers_;
    std::size_t index_ = 0;
};
}  // namespace

namespace {

// Objects made at run time count down from -1 (a run never makes 2^31 objects).
int NextInstanceId() {
    static int next = 0;
    return --next;
}

}  // namespace

GameObject::GameObject(std::string name, SceneManager& manager, detail::SceneData& scene)
    : name_(std::move(name)), instanceId_(NextInstanceId()), manager_(&manager), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() {
    // Children go first, so that no component outlives the objects above it.
    children_.clear();
    components_.clear();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("A game object can only be in one layer in 0..31; \"" + name_ + "\" was given " +
                   std::to_string(layer));
        return;
    }
    layer_ = layer;
}

bool GameObject::ActiveInHierarchy() const {
    // Checking tornDown_ here switches off the descendants too, since each asks its parent.
    if (!activeSelf_ || tornDown_) return false;
    return parent_ != nullptr ? parent_->ActiveInHierarchy() : scene_->activated;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent both readings are false, so just the flag changes and no hook runs.
    const bool was = ActiveInHierarchy();
    activeSelf_ = active;
    const bool now = ActiveInHierarchy();
    if (!was && now) ActivateTree();
    if (was && !now) DeactivateTree();
}

Scene GameObject::GetScene() const { return manager_->SceneFor(*scene_); }

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    // The owner is set and the component stored before its hooks run, so a hook can already find
    // it through the object. The returned reference survives growth of the list, which moves the
    // pointers and not the component.
    component->owner_ = this;
    Component& added = *component;
    components_.push_back(std::move(component));
    if (ActiveInHierarchy()) added.RunAwakeAndEnable();
    return added;
}

std::vector<Component*> GameObject::Components() const {
    std::vector<Component*> list;
    for (const auto& c : components_) {
        if (!c->destroyed_) list.push_back(c.get());
    }
    return list;
}

void GameObject::ActivateTree() {
    const LifetimeToken alive = Token();
    for (const auto& component : RefsOf(components_)) {
        if (!ActiveInHierarchy()) return;  // a hook deactivated the object again
        if (Component* c = component.Get(); c != nullptr && !c->destroyed_) c->RunAwakeAndEnable();
        // A hook may have freed this object. The local token can still be asked, and the check
        // must come before the next pass reads members.
        if (alive.Expired()) return;
    }
    for (const auto& child : RefsOf(children_)) {
        if (!ActiveInHierarchy()) return;
        GameObject* o = child.Get();
        // An earlier hook may have destroyed, moved or deactivated the child; a child with its own
        // flag off is left asleep.
        if (o != nullptr && o->parent_ == this && o->ActiveInHierarchy()) o->ActivateTree();
    }
}

void GameObject::DeactivateTree() {
    for (const auto& component : RefsOf(components_)) {
        if (Component* c = component.Get()) {
            c->RunDisable();
            c->StopAllRoutines();
        }
    }
    for (const auto& child : RefsOf(children_)) {
        if (GameObject* o = child.Get(); o != nullptr && o->parent_ == this) o->DeactivateTree();
    }
}

void GameObject::TearDownTree() {
    if (tornDown_) return;
    // This covers the whole subtree, so the descendants are disabled before the first RunDestroy
    // here.
    DeactivateTree();
    tornDown_ = true;  // no longer active in the hierarchy: nothing wakes up again
    for (const auto& component : RefsOf(components_)) {
        if (Component* c = component.Get()) c->RunDestroy();
    }
    for (const auto& child : RefsOf(children_)) {
        if (GameObject* o = child.Get(); o != nullptr && o->parent_ == this) o->TearDownTree();
    }
}

void GameObject::FreeDestroyedComponents() {
    std::erase_if(components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
}

bool GameObject::Reparent(GameObject* newParent) {
    if (newParent == parent_) return true;
    if (newParent != nullptr && newParent->GetTransform().IsChildOf(transform_)) {
        Log::Error("\"" + name_ + "\" cannot become a child of its own descendant \"" + newParent->name_ + "\"");
        return false;
    }
    if (newParent != nullptr && newParent->manager_ != manager_) {
        Log::Error("\"" + name_ + "\" cannot move to an object of another scene manager");
        return false;
    }
    // Read before Detach() clears parent_, since activity depends on the ancestors. Moving from an
    // active parent to an inactive one runs the disable hooks; moving between two active ones runs
    // none.
    const bool was = ActiveInHierarchy();
    std::unique_ptr<GameObject> self = Detach();
    if (newParent != nullptr) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
        SetSceneRecursive(*newParent->scene_);
    } else {
        scene_->roots.push_back(std::move(self));
    }
    const bool now = ActiveInHierarchy();
    if (!was && now) ActivateTree();
    if (was && !now) DeactivateTree();
    return true;
}

// Hands the caller sole ownership, so dropping the result would delete this object. The object
// must already be in its owner's list, as the search result is used directly.
std::unique_ptr<GameObject> GameObject::Detach() {
    auto& siblings = parent_ != nullptr ? parent_->children_ : scene_->roots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& o) { return o.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

void GameObject::SetSceneRecursive(detail::SceneData& scene) {
    scene_ = &scene;
    for (const auto& child : children_) child->SetSceneRecursive(scene);
}

}  // namespace engine

namespace engine {

// Sibling order lives in the owner's list of children (or the scene's roots), so it is kept here.
int Transform::GetSiblingIndex() const {
    const auto& siblings = owner_->parent_ != nullptr ? owner_->parent_->children_ : owner_->scene_->roots;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == owner_) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = owner_->parent_ != nullptr ? owner_->parent_->children_ : owner_->scene_->roots;
    const int from = GetSiblingIndex();
    const int last = static_cast<int>(siblings.size()) - 1;
    // Clamps to the ends: with four siblings, -3 becomes 0 and 9 becomes 3.
    const int to = index < 0 ? 0 : (index > last ? last : index);
    if (from == to) return;
    std::unique_ptr<GameObject> self = std::move(siblings[static_cast<std::size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    // The target counts positions after the removal: moving A to 2 in A B C D leaves B C D, then
    // gives B C A D.
    siblings.insert(siblings.begin() + to, std::move(self));
}

}  // namespace engine
