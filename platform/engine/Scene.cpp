/*
 * Answers questions about a scene by looking its handle up in the manager at each call, so copies
 * of a Scene hold no state that could go out of date. For a default Scene, or once the scene has
 * ended, the lookup gives null and neutral values come back.
 */
#include "platform/engine/Scene.hpp"

#include "platform/engine/SceneManager.hpp"

namespace engine {

bool Scene::IsValid() const { return manager_ != nullptr && manager_->Find(handle_) != nullptr; }

bool Scene::IsLoaded() const {
    const detail::SceneData* data = manager_ == nullptr ? nullptr : manager_->Find(handle_);
    return data != nullptr && data->loaded;
}

std::string Scene::Name() const {
    const detail::SceneData* data = manager_ == nullptr ? nullptr : manager_->Find(handle_);
    return data == nullptr ? std::string() : data->name;
}

int Scene::BuildIndex() const {
    const detail::SceneData* data = manager_ == nullptr ? nullptr : manager_->Find(handle_);
    return data == nullptr ? -1 : data->buildIndex;
}

int Scene::RootCount() const {
    const detail::SceneData* data = manager_ == nullptr ? nullptr : manager_->Find(handle_);
    return data == nullptr ? 0 : static_cast<int>(data->roots.size());
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    const detail::SceneData* data = manager_ == nullptr ? nullptr : manager_->Find(handle_);
    if (data == nullptr) return roots;
    // Borrowed pointers: the scene keeps owning its roots.
    for (const auto& root : data->roots) roots.push_back(root.get());
    return roots;
}

// Without a live scene the hook is dropped silently and will not run.
void Scene::AddEndHook(std::function<void()> hook) const {
    detail::SceneData* data = manager_ == nullptr ? nullptr : manager_->Find(handle_);
    if (data != nullptr) data->endHooks.push_back(std::move(hook));
}

}  // namespace engine
