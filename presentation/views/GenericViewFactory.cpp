/*
 * Finds the scene root that pooled views are grouped under by its exact name, so that repeated
 * requests share one object, and creates it when no valid scene has one.
 */
#include "presentation/views/GenericViewFactory.hpp"

namespace kq::qb::bubbleshooter::detail {

engine::GameObject& FindOrCreateGroupObject(engine::SceneManager& scenes, const std::string& name) {
    const engine::Scene active = scenes.GetActiveScene();
    auto findIn = [&name](const engine::Scene& scene) -> engine::GameObject* {
        if (!scene.IsValid()) return nullptr;
        for (engine::GameObject* root : scene.GetRootGameObjects()) {
            // A root already marked for destruction is passed over, as views put under it would go
            // with it.
            if (root->Name() == name && !root->DestroyRequested()) return root;
        }
        return nullptr;
    };
    if (engine::GameObject* found = findIn(active)) return *found;
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        const engine::Scene scene = scenes.GetSceneAt(i);
        // The active scene was searched first.
        if (scene == active) continue;
        if (engine::GameObject* found = findIn(scene)) return *found;
    }
    return scenes.CreateObject(name);
}

}  // namespace kq::qb::bubbleshooter::detail
