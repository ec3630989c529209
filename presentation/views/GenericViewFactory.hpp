#pragma once
// Makes one instance of a template, with injection, under a group object found by name (made when
// the scene has none), or as a root of the active scene when there is no group. Create gives the
// instance's T component (its transform when T is the transform); every pool of the level's
// presentation makes its items this way.
#include <optional>
#include <string>
#include <type_traits>

#include "level/headless/INamedTemplateFactory.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"

namespace kq::qb::bubbleshooter {

namespace detail {
// The root object of a loaded scene with that name (the active scene first), or a new root of the
// active scene so named.
engine::GameObject& FindOrCreateGroupObject(engine::SceneManager& scenes, const std::string& name);
}  // namespace detail

template <class T>
class GenericViewFactory {
public:
    // templates instantiate with injection (the level's asset factory in the game).
    GenericViewFactory(std::string prefab, std::optional<std::string> transformGroupName,
                       INamedTemplateFactory& templates, engine::SceneManager& scenes)
        : templates_(&templates), scenes_(&scenes), prefab_(std::move(prefab)),
          transformGroupName_(std::move(transformGroupName)) {}

    const std::string& Prefab() const { return prefab_; }
    const std::optional<std::string>& TransformGroupName() const { return transformGroupName_; }

    // The new instance's T, or null (logged) when the template is missing or carries no T.
    T* Create() {
        engine::Transform* group = nullptr;
        if (transformGroupName_) group = &detail::FindOrCreateGroupObject(*scenes_, *transformGroupName_).GetTransform();
        engine::GameObject* object = templates_->InstantiateUnder(prefab_, group);
        if (object == nullptr) {
            engine::Log::Error("GenericViewFactory: there is no template \"" + prefab_ + "\"");
            return nullptr;
        }
        if constexpr (std::is_same_v<T, engine::Transform>) {
            return &object->GetTransform();
        } else {
            T* item = object->GetComponent<T>();
            if (item == nullptr) {
                engine::Log::Error("GenericViewFactory: the template \"" + prefab_ + "\" has no component of the pooled class");
                scenes_->Destroy(*object);
            }
            return item;
        }
    }

private:
    INamedTemplateFactory* templates_;
    engine::SceneManager* scenes_;
    std::string prefab_;
    std::optional<std::string> transformGroupName_;
};

}  // namespace kq::qb::bubbleshooter
