#pragma once
// A loaded scene as game code sees it: a small handle that stays valid while the scene is
// loaded. Scenes are registered by name and build index with the scene manager.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class SceneManager;

class Scene {
public:
    Scene() = default;

    // True while the scene is loaded (or loading).
    bool IsValid() const;
    // True once the scene has been built and its objects woken.
    bool IsLoaded() const;
    std::string Name() const;
    int BuildIndex() const;
    int Handle() const { return handle_; }
    int RootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    // Runs when the scene ends, after its objects were destroyed; later hooks run first. The
    // container wiring ends the scene's context here.
    void AddEndHook(std::function<void()> hook) const;

    bool operator==(const Scene& other) const { return handle_ == other.handle_; }

private:
    friend class SceneManager;
    Scene(SceneManager* manager, int handle) : manager_(manager), handle_(handle) {}
    SceneManager* manager_ = nullptr;
    int handle_ = 0;
};

}  // namespace engine
