/*
 * Runs a scene switch as a chain of callbacks: LoadScene waits for the loading canvas, UnloadScene
 * removes the active scene, and StartSceneLoad brings in the next one, each started by the step
 * before it. Every link is wrapped by Guarded, so the chain stops silently when an operation
 * fails, the service is gone or the count of single-scene loads has moved.
 */
#include "foundation/scenes/SceneService.hpp"

#include "foundation/scenes/SceneLoadedSignal.hpp"
#include "foundation/scenes/UnloadSceneStartSignal.hpp"
#include "platform/engine/Log.hpp"
#include "platform/tween/TweenManager.hpp"

namespace kq::lib::scenes {

SceneService::SceneService(di::SignalBus& signalBus, ILoadingScreen& loadingScreen, engine::SceneManager& scenes)
    : signalBus_(signalBus), loadingScreen_(loadingScreen), scenes_(scenes) {}

std::function<void(bool)> SceneService::Guarded(uint64_t generation, std::function<void()> step) {
    // The token is captured by itself and tested first, because `this` may dangle once the service
    // is destroyed; scenes_ may be read only after that test.
    return [this, alive = lifetime_.Token(), generation, step = std::move(step)](bool succeeded) {
        if (alive.Expired() || !succeeded) return;
        // A step made at count 3 is skipped once the count reads 4.
        if (scenes_.SingleLoadRequests() != generation) return;  // a restart replaced every scene
        step();
    };
}

void SceneService::LoadScene(SceneIndex sceneIndex, std::function<void()> completion) {
    const std::string name(engine::EnumNames<SceneIndex>::Name(sceneIndex));
    if (loadingScreen_.IsShown()) {
        engine::Log::Warning("LoadScene(" + name +
                             ") is dropped: the loading screen is shown, so another scene switch is under way");
        return;
    }
    // Taken before the canvas is requested, so a restart while the screen is still being covered
    // cancels the switch too.
    const uint64_t generation = scenes_.SingleLoadRequests();
    auto shown = Guarded(generation, [this, name, completion = std::move(completion)] {
        // Nothing of the old scene may animate on: every tween stops where it is.
        if (tween::TweenManager::HasCurrent()) tween::TweenManager::Current().KillAll(false);
        // The active scene is looked up when the canvas is fully shown, not when the switch was
        // requested.
        UnloadScene(scenes_.GetActiveScene(), [this, name, completion] {
            // Unused assets and garbage are released by their owners; nothing more to wait for.
            StartSceneLoad(name, completion);
        });
    });
    // The canvas reports no result, so true is passed and only the lifetime and count tests can
    // stop this step.
    loadingScreen_.ShowLoadingScreen([shown = std::move(shown)] { shown(true); });
}

void SceneService::ReloadScene(std::function<void()> completion) {
    const std::string name = scenes_.GetActiveScene().Name();
    const auto index = engine::EnumNames<SceneIndex>::Parse(name);
    if (!index) {
        engine::Log::Warning("Can't reload " + name + " - it is not in SceneIndex enum.");
        return;
    }
    LoadScene(*index, std::move(completion));
}

void SceneService::UnloadScene(engine::Scene scene, std::function<void()> completion) {
    // Read before the signal goes out, so a single-scene load requested in response, before the
    // unload ends, cancels the completion.
    const uint64_t generation = scenes_.SingleLoadRequests();
    signalBus_.Fire(UnloadSceneStartSignal(scene));
    scenes_.UnloadSceneAsync(scene, Guarded(generation, [completion = std::move(completion)] {
                                 if (completion) completion();
                             }),
                             lifetime_.Token());
}

void SceneService::StartSceneLoad(std::string sceneName, std::function<void()> completion) {
    const uint64_t generation = scenes_.SingleLoadRequests();
    scenes_.LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive,
                           Guarded(generation, [this, sceneName, completion = std::move(completion)] {
                               const engine::Scene scene = scenes_.GetSceneByName(sceneName);
                               // Activation comes before the signal and the completion, so that
                               // both run with the new scene already made active.
                               scenes_.SetActiveScene(scene);
                               signalBus_.Fire(SceneLoadedSignal(scene));
                               if (completion) completion();
                           }),
                           lifetime_.Token());
}

}  // namespace kq::lib::scenes
