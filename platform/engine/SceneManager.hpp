#pragma once
// Scenes and the objects in them. Scenes are registered by name and build index with an
// installer that builds their content. Loads and unloads are asynchronous and spread over
// frames: a request made in frame F does its work in the scene step of frame F+1 and completes
// (its callback runs) in the step of frame F+2; requests are served one at a time in the order
// they were made. A single-scene load drops every request still waiting (their callbacks get
// false), ends every loaded scene and builds the new one, which becomes the active scene.
// Objects marked "don't destroy on load" live in a persistent scene that no load ends.
//
// Per frame (a hook of the frame loop): the scene step (requests), then Update of every live
// component. At the end of the frame (after the end-of-frame routines) destroyed objects and
// components are torn down and freed.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/Scene.hpp"

namespace engine {

class FrameLoop;

enum class LoadSceneMode { Single = 0, Additive = 1 };

// Builds a scene's content; runs in the scene step with the scene being built. Objects created
// in it wake (Awake, OnEnable) only after it returns, so it may inject them first.
using SceneInstaller = std::function<void(Scene)>;
// Runs when a request ends: true when it did its work, false when it failed or was dropped.
using SceneCompletion = std::function<void(bool succeeded)>;

// The observable state of one load or unload request.
class SceneOperation {
public:
    bool IsDone() const { return state_ != nullptr && state_->done; }
    bool Succeeded() const { return state_ != nullptr && state_->succeeded; }

private:
    friend class SceneManager;
    struct State {
        bool done = false;
        bool succeeded = false;
    };
    std::shared_ptr<State> state_;
};

namespace detail {
struct SceneData {
    SceneData();
    ~SceneData();
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    bool loaded = false;     // built and woken
    bool activated = false;  // objects may be active in the hierarchy
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<std::function<void()>> endHooks;
};
}  // namespace detail

class SceneManager {
public:
    // Hooks into the loop's frames and becomes the current manager.
    explicit SceneManager(FrameLoop& loop);
    // Ends every scene (the persistent one last), running the destroy hooks.
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The manager constructed last and still alive, or null.
    static SceneManager* Current();

    // Scenes the game can load. A name or index registered twice is a programming error.
    void RegisterScene(std::string name, int buildIndex, SceneInstaller installer);
    bool IsRegistered(std::string_view name) const;
    // The registered name of a build index, or none.
    std::optional<std::string> SceneNameOf(int buildIndex) const;

    // Loaded scenes (not the persistent one), in load order.
    int SceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene GetSceneAt(int index) const;
    // The first loaded scene of that name, or an invalid scene.
    Scene GetSceneByName(std::string_view name) const;
    Scene GetActiveScene() const;
    // New objects go to the active scene; false (and no change) for a scene not fully loaded.
    bool SetActiveScene(Scene scene);
    // The scene of the objects that survive scene loads.
    Scene PersistentScene() const;

    SceneOperation LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Additive,
                                  SceneCompletion completion = {}, LifetimeToken owner = {});
    SceneOperation LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Additive,
                                  SceneCompletion completion = {}, LifetimeToken owner = {});
    // Unloading destroys the scene's objects and then runs its end hooks.
    SceneOperation UnloadSceneAsync(Scene scene, SceneCompletion completion = {}, LifetimeToken owner = {});
    // How many single-scene loads have been requested so far. Work that spans several requests
    // (a scene switch) compares it with the count it started under to learn that a single-scene
    // load has replaced everything since and that it must not go on.
    uint64_t SingleLoadRequests() const { return singleLoadRequests_; }
    // The synchronous form: the scene is replaced (or added) in the next frame's scene step.
    void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

    // A new root object in the active scene (a programming error when no scene is active).
    GameObject& CreateObject(std::string name);
    GameObject& CreateObject(std::string name, Scene scene);
    GameObject& CreateObject(std::string name, Transform& parent);
    // Moves a root object to the persistent scene; a child is refused with a warning.
    void DontDestroyOnLoad(GameObject& object);
    void MoveGameObjectToScene(GameObject& object, Scene scene);

    // Destroyed at the end of the frame: OnDisable, OnDestroy, then freed.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Torn down and freed now (scene ends, tools). Not from inside the object's own hooks.
    void DestroyImmediate(GameObject& object);

    // The frame steps; the loop calls them. Public so that a test without a loop can drive them.
    void Step();
    void EndOfFrame();

private:
    friend class GameObject;
    friend class Scene;

    struct Registration {
        std::string name;
        int buildIndex;
        SceneInstaller installer;
    };
    enum class RequestKind { Load, Unload };
    struct Request {
        uint64_t id = 0;
        RequestKind kind = RequestKind::Load;
        std::string name;  // empty: nothing registered under the requested name
        LoadSceneMode mode = LoadSceneMode::Additive;
        int target = 0;  // scene handle of an unload
        int64_t madeInStep = 0;  // then the step in which the work was done
        bool workDone = false;
        bool succeeded = false;
        std::shared_ptr<SceneOperation::State> state;
        SceneCompletion completion;
        LifetimeToken owner;
    };

    Scene SceneFor(const detail::SceneData& data) const { return Scene(const_cast<SceneManager*>(this), data.handle); }
    detail::SceneData* Find(int handle) const;
    const Registration* FindRegistration(std::string_view name) const;
    SceneOperation Enqueue(RequestKind kind, std::string name, LoadSceneMode mode, int target,
                           SceneCompletion completion, LifetimeToken owner);
    static void Finish(Request& request, bool succeeded);
    void RunRequests();
    bool DoLoad(const Request& request);
    bool DoUnload(const Request& request);
    // Destroys the scene's objects, removes it and runs its end hooks.
    void EndScene(int handle);
    static void EndObjects(detail::SceneData& scene);
    void UpdateComponents();
    void LateUpdateComponents();
    // The live components of every active object, persistent scene first, in hierarchy order, that
    // the hook still has to be called on: for Update those not started yet or with an Update of their
    // own, for LateUpdate those with a LateUpdate of their own.
    void CollectLiveComponents(bool late, std::vector<ObjectRef<Component>>& into) const;
    static void RunCollected(std::vector<ObjectRef<Component>>& list, bool late);

    FrameLoop* loop_;
    uint32_t stepHook_ = 0;
    uint32_t endHook_ = 0;
    uint32_t lateHook_ = 0;
    std::vector<Registration> registrations_;
    std::vector<std::unique_ptr<detail::SceneData>> scenes_;
    std::unique_ptr<detail::SceneData> persistent_;
    int activeHandle_ = 0;
    int nextHandle_ = 1;
    int64_t steps_ = 0;
    uint64_t nextRequestId_ = 1;
    uint64_t singleLoadRequests_ = 0;
    std::deque<Request> requests_;
    std::vector<Request> dropped_;
    std::vector<ObjectRef<GameObject>> destroyObjects_;
    std::vector<ObjectRef<Component>> destroyComponents_;
    std::vector<ObjectRef<Component>> updateList_;
    std::vector<ObjectRef<Component>> lateList_;
    SceneManager* previous_ = nullptr;
};

}  // namespace engine
