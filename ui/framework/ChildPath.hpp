#pragma once
// Finds what a screen's template holds by a path of child names ("Frame/Close").
#include <string_view>

#include "platform/engine/GameObject.hpp"

namespace qb::ui::framework {

// The object at the path below root (root itself for an empty path), or null.
inline engine::GameObject* FindChild(engine::GameObject& root, std::string_view path) {
    engine::Transform* t = &root.GetTransform();
    while (t != nullptr && !path.empty()) {
        const size_t slash = path.find('/');
        t = t->Find(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return t != nullptr ? &t->GetGameObject() : nullptr;
}

// The component T of the object at the path, or null.
template <class T>
T* FindChildComponent(engine::GameObject& root, std::string_view path) {
    engine::GameObject* object = FindChild(root, path);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

}  // namespace qb::ui::framework
