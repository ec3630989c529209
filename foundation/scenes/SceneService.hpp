#pragma once
// The only way from one game scene to the next. A switch covers the screen with the loading
// canvas, stops every tween where it stands, unloads the active scene (announced by
// UnloadSceneStartSignal), loads the next scene beside the persistent objects, makes it the
// active scene and announces it (SceneLoadedSignal), then runs the caller's completion. The
// loading canvas stays up: the new scene hides it once it is ready.
//
// A switch requested while the loading canvas is shown is dropped (it guards against double
// requests) with a warning naming the scene. A single-scene load made directly with the scene
// manager (a restart) cancels every step still pending of earlier switches.
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/scenes/ILoadingScreen.hpp"
#include "foundation/scenes/SceneIndex.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/SceneManager.hpp"

namespace kq::lib::scenes {

class SceneService {
public:
    using Inject = di::Deps<di::SignalBus&, ILoadingScreen&, engine::SceneManager&>;
    SceneService(di::SignalBus& signalBus, ILoadingScreen& loadingScreen, engine::SceneManager& scenes);

    // Switches to the scene over several frames; the caller is not blocked.
    void LoadScene(SceneIndex sceneIndex, std::function<void()> completion = {});
    // Switches to the active scene again when its name is a SceneIndex name; otherwise warns.
    void ReloadScene(std::function<void()> completion = {});
    // Announces and unloads the scene; completion runs once the unload has finished.
    void UnloadScene(engine::Scene scene, std::function<void()> completion);
    // Loads the scene additively, makes it active, announces it, then runs completion.
    void StartSceneLoad(std::string sceneName, std::function<void()> completion);

    // The first component of class T among all loaded objects (the persistent ones first, then
    // each loaded scene in load order, each in hierarchy order), inactive ones included when asked;
    // null when there is none.
    template <class T>
    T* FindObjectOfType(bool includeInactive = true) const {
        if (T* found = FindIn<T>(scenes_.PersistentScene(), includeInactive)) return found;
        for (int i = 0; i < scenes_.SceneCount(); ++i) {
            if (T* found = FindIn<T>(scenes_.GetSceneAt(i), includeInactive)) return found;
        }
        return nullptr;
    }

private:
    template <class T>
    static T* FindIn(const engine::Scene& scene, bool includeInactive) {
        if (!scene.IsValid()) return nullptr;
        for (engine::GameObject* root : scene.GetRootGameObjects()) {
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }

    // Wraps a step so that it runs only while this service lives and no single-scene load has
    // been requested since the switch began.
    std::function<void(bool)> Guarded(uint64_t generation, std::function<void()> step);

    di::SignalBus& signalBus_;
    ILoadingScreen& loadingScreen_;
    engine::SceneManager& scenes_;
    engine::Lifetime lifetime_;
};

}  // namespace kq::lib::scenes
