#pragma once
// A pool of template instances (T: a component of the instance's root, or its transform), spawned
// at a world position under a parent. Items are made by a GenericViewFactory, kept inactive while
// free, and remember the parent they were made under (their group object): an item returned while
// parented elsewhere goes back under it. Every spawn places the item at the world position, then
// under the parent, at scale one and identity rotation. The pool destroys its items when it goes,
// except those already freed with their scene.
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/di/MemoryPool.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "presentation/trace/ViewTrace.hpp"
#include "presentation/views/GenericViewFactory.hpp"

namespace kq::qb::bubbleshooter {

template <class T>
class GameObjectsPool : public di::PoolBase<T, engine::Vector3, engine::Transform*> {
public:
    using Base = di::PoolBase<T, engine::Vector3, engine::Transform*>;

    // Not filled: call Prefill (di::MakePool does).
    GameObjectsPool(di::MemoryPoolSettings settings, GenericViewFactory<T> factory)
        : Base(settings), factory_(std::move(factory)) {}
    ~GameObjectsPool() override { this->Clear(); }

    GenericViewFactory<T>& Factory() { return factory_; }

    // Effect pools write a "vfx" trace line, under this name, for each spawn and return while a
    // trace runs; empty (the default): none.
    void SetTraceName(std::string name) { traceName_ = std::move(name); }

    // The scene object of an item of this pool.
    static engine::GameObject& ObjectOf(T& item) { return item.GetGameObject(); }

protected:
    T* CreateItem() override {
        T* item = factory_.Create();
        if (item == nullptr) return nullptr;
        engine::GameObject& object = ObjectOf(*item);
        engine::Transform* parent = object.GetTransform().Parent();
        Made made{object.Ref(), parent == nullptr ? engine::ObjectRef<engine::GameObject>()
                                                  : parent->GetGameObject().Ref()};
        made_.emplace(item, made);
        return item;
    }
    void OnCreated(T& item) override { ObjectOf(item).SetActive(false); }
    bool IsUsable(const T* item) const override {
        const auto it = made_.find(const_cast<T*>(item));
        return it != made_.end() && static_cast<bool>(it->second.object);
    }
    void DestroyItem(T& item) override {
        const auto it = made_.find(&item);
        if (it == made_.end()) return;
        if (engine::GameObject* object = it->second.object.Get()) object->Manager().Destroy(*object);
        made_.erase(it);
    }
    void Reinitialize(engine::Vector3 position, engine::Transform* parent, T& item) override {
        engine::Transform& transform = ObjectOf(item).GetTransform();
        transform.SetPosition(position);
        transform.SetParent(parent, true);
        transform.SetLocalScale(engine::Vector3::One());
        transform.SetRotation(engine::Quaternion::Identity());
    }
    void OnSpawned(T& item) override {
        ObjectOf(item).SetActive(true);
        Trace("spawn", item);
    }
    void OnDespawned(T& item) override {
        engine::GameObject& object = ObjectOf(item);
        Trace("return", item);
        object.SetActive(false);
        const auto it = made_.find(&item);
        if (it == made_.end()) return;
        engine::GameObject* home = it->second.parent.Get();
        engine::Transform* homeTransform = home == nullptr ? nullptr : &home->GetTransform();
        if (object.GetTransform().Parent() != homeTransform) object.GetTransform().SetParent(homeTransform, false);
    }

private:
    void Trace(const char* event, T& item) {
        if (traceName_.empty() || !presentation::ViewTrace::Recording()) return;
        const engine::Vector3 p = ObjectOf(item).GetTransform().Position();
        presentation::ViewTrace::RecordEffect(event, traceName_, p.x, p.y, p.z);
    }

    struct Made {
        engine::ObjectRef<engine::GameObject> object;
        engine::ObjectRef<engine::GameObject> parent;  // the group the item was made under
    };
    GenericViewFactory<T> factory_;
    std::unordered_map<T*, Made> made_;
    std::string traceName_;
};

}  // namespace kq::qb::bubbleshooter
