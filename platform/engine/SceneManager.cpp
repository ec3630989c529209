/*
 * Owns the loaded scenes and their objects, and drives both from three frame loop hooks. Loads and
 * unloads are queued: Step carries out older requests and then updates components, while
 * LateUpdateComponents and EndOfFrame serve the other hooks, the last one freeing what Destroy
 * marked. The persistent scene is kept apart from the scenes_ list, so ending the listed scenes
 * leaves it alone. Since installers, hooks and completions may call back into the manager, the
 * code moves lists to locals, walks ObjectRefs and finds scenes again by handle after running
 * them.
 */
#include "platform/engine/SceneManager.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"

namespace engine {
namespace {
// Managers stack up: each remembers the one before it, and destroying the current one brings that
// one back.
SceneManager* currentManager = nullptr;
constexpr const char* PersistentSceneName = "DontDestroyOnLoad";

// A snapshot for loops that run object code: roots created meanwhile are not in it, and destroyed
// ones read as null.
std::vector<ObjectRef<GameObject>> RootRefs(const detail::SceneData& scene) {
    std::vector<ObjectRef<GameObject>> refs;
    refs.reserve(scene.roots.size());
    for (const auto& root : scene.roots) refs.emplace_back(root.get());
    return refs;
}
}  // namespace

detail::SceneData::SceneData() = default;
detail::SceneData::~SceneData() = default;

SceneManager::SceneManager(FrameLoop& loop) : loop_(&loop) {
    persistent_ = std::make_unique<detail::SceneData>();
    persistent_->handle = nextHandle_++;
    persistent_->name = PersistentSceneName;
    persistent_->loaded = true;
    persistent_->activated = true;
    stepHook_ = loop.AddHook([this] { Step(); });
    lateHook_ = loop.AddLateHook([this] { LateUpdateComponents(); });
    endHook_ = loop.AddEndOfFrameHook([this] { EndOfFrame(); });
    previous_ = currentManager;
    currentManager = this;
}

SceneManager::~SceneManager() {
    // The hooks capture this, so they are removed before anything else is taken down.
    loop_->RemoveHook(stepHook_);
    loop_->RemoveHook(lateHook_);
    loop_->RemoveHook(endHook_);
    while (!scenes_.empty()) EndScene(scenes_.back()->handle);
    EndObjects(*persistent_);
    for (auto& request : requests_) dropped_.push_back(std::move(request));
    requests_.clear();
    for (auto& request : dropped_) Finish(request, false);
    if (currentManager == this) currentManager = previous_;
}

SceneManager* SceneManager::Current() { return currentManager; }

// ---- registry -------------------------------------------------------------------------------

void SceneManager::RegisterScene(std::string name, int buildIndex, SceneInstaller installer) {
    // Name and build index must each be unique, so a lookup by either has one answer: with one
    // scene at index 0, a second at 0 throws whatever its name.
    for (const auto& r : registrations_) {
        if (r.name == name || r.buildIndex == buildIndex) {
            throw std::logic_error("Scene \"" + name + "\" (" + std::to_string(buildIndex) +
                                   ") clashes with the registered scene \"" + r.name + "\" (" +
                                   std::to_string(r.buildIndex) + ")");
        }
    }
    registrations_.push_back({std::move(name), buildIndex, std::move(installer)});
}

bool SceneManager::IsRegistered(std::string_view name) const { return FindRegistration(name) != nullptr; }

std::optional<std::string> SceneManager::SceneNameOf(int buildIndex) const {
    for (const auto& r : registrations_) {
        if (r.buildIndex == buildIndex) return r.name;
    }
    return std::nullopt;
}

const SceneManager::Registration* SceneManager::FindRegistration(std::string_view name) const {
    for (const auto& r : registrations_) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

// ---- loaded scenes --------------------------------------------------------------------------

detail::SceneData* SceneManager::Find(int handle) const {
    // A default Scene has handle 0, and activeHandle_ is set to 0 when no scene is left to be
    // active.
    if (handle == 0) return nullptr;
    if (persistent_ && persistent_->handle == handle) return persistent_.get();
    for (const auto& s : scenes_) {
        if (s->handle == handle) return s.get();
    }
    return nullptr;
}

Scene SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= SceneCount()) return {};
    return SceneFor(*scenes_[static_cast<size_t>(index)]);
}

Scene SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : scenes_) {
        if (s->name == name) return SceneFor(*s);
    }
    return {};
}

Scene SceneManager::GetActiveScene() const {
    const detail::SceneData* active = Find(activeHandle_);
    return active == nullptr ? Scene() : SceneFor(*active);
}

bool SceneManager::SetActiveScene(Scene scene) {
    const detail::SceneData* data = Find(scene.handle_);
    // A scene still running its installer is refused too, as loaded is set near the end of DoLoad.
    if (data == nullptr || data == persistent_.get() || !data->loaded) return false;
    activeHandle_ = data->handle;
    return true;
}

Scene SceneManager::PersistentScene() const { return SceneFor(*persistent_); }

// ---- requests -------------------------------------------------------------------------------

SceneOperation SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode, SceneCompletion completion,
                                            LifetimeToken owner) {
    std::string known(name);
    if (!IsRegistered(name)) {
        Log::Error("Scene \"" + known + "\" cannot be loaded: it is not registered");
        known.clear();
    }
    return Enqueue(RequestKind::Load, std::move(known), mode, 0, std::move(completion), owner);
}

SceneOperation SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode, SceneCompletion completion,
                                            LifetimeToken owner) {
    const auto name = SceneNameOf(buildIndex);
    if (name) return LoadSceneAsync(*name, mode, std::move(completion), owner);
    Log::Error("No scene is registered at build index " + std::to_string(buildIndex));
    return Enqueue(RequestKind::Load, {}, mode, 0, std::move(completion), owner);
}

SceneOperation SceneManager::UnloadSceneAsync(Scene scene, SceneCompletion completion, LifetimeToken owner) {
    return Enqueue(RequestKind::Unload, {}, LoadSceneMode::Additive, scene.handle_, std::move(completion), owner);
}

// Returns before anything is loaded: the request waits for a later Step.
void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) { LoadSceneAsync(name, mode); }

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { LoadSceneAsync(buildIndex, mode); }

SceneOperation SceneManager::Enqueue(RequestKind kind, std::string name, LoadSceneMode mode, int target,
                                     SceneCompletion completion, LifetimeToken owner) {
    Request request;
    request.id = nextRequestId_++;
    request.kind = kind;
    request.name = std::move(name);
    request.mode = mode;
    request.target = target;
    request.madeInStep = steps_;
    request.completion = std::move(completion);
    request.owner = owner;
    if (kind == RequestKind::Load && mode == LoadSceneMode::Single) {
        // A single-scene load replaces everything: nothing asked for before it may still happen.
        ++singleLoadRequests_;
        // Parked rather than finished on the spot, so their completions do not run inside the
        // caller's load call. A request whose work is done but not yet reported is dropped as well
        // and reports failure.
        for (auto& earlier : requests_) dropped_.push_back(std::move(earlier));
        requests_.clear();
    }
    SceneOperation operation;
    operation.state_ = std::make_shared<SceneOperation::State>();
    request.state = operation.state_;
    requests_.push_back(std::move(request));
    return operation;
}

void SceneManager::Finish(Request& request, bool succeeded) {
    // The state is set first, so the completion can already read it. If the owner has died the
    // call is skipped, but the operation still shows the result.
    request.state->done = true;
    request.state->succeeded = succeeded;
    if (request.completion && request.owner.Alive()) request.completion(succeeded);
}

void SceneManager::RunRequests() {
    // Moved out first: a completion may queue a single load, which adds to dropped_; those are
    // reported in a later step.
    auto dropped = std::move(dropped_);
    dropped_.clear();
    for (auto& request : dropped) Finish(request, false);

    bool worked = false;
    // A request takes two steps, work and then report. Of two requests made in step 4, the first
    // is worked in step 5 and reported in step 6, where the second is worked right after, to be
    // reported in step 7.
    while (!requests_.empty()) {
        Request& head = requests_.front();
        if (!head.workDone) {
            if (worked || head.madeInStep >= steps_) return;
            // The head is recognised again by id, because a single load queued during the work
            // moves it to dropped_ and leaves the reference unusable.
            const uint64_t id = head.id;
            const bool succeeded = head.kind == RequestKind::Load ? DoLoad(head) : DoUnload(head);
            if (requests_.empty() || requests_.front().id != id) return;  // dropped by a single load
            head.succeeded = succeeded;
            head.workDone = true;
            head.madeInStep = steps_;
            worked = true;
            continue;
        }
        if (head.madeInStep >= steps_) return;
        Request done = std::move(head);
        requests_.pop_front();
        Finish(done, done.succeeded);
    }
}

bool SceneManager::DoLoad(const Request& request) {
    const Registration* registration = FindRegistration(request.name);
    if (registration == nullptr) return false;  // logged when requested
    // Copies: the installer may queue requests, which may drop this one.
    const SceneInstaller installer = registration->installer;
    const LoadSceneMode mode = request.mode;
    if (mode == LoadSceneMode::Single) {
        while (!scenes_.empty()) EndScene(scenes_.back()->handle);
    }
    auto data = std::make_unique<detail::SceneData>();
    data->handle = nextHandle_++;
    data->name = registration->name;
    data->buildIndex = registration->buildIndex;
    const int handle = data->handle;
    scenes_.push_back(std::move(data));
    // Set before the installer, so that CreateObject without a scene works in a first or single
    // load. In an additive load an existing active scene stays, and such objects land there.
    if (Find(activeHandle_) == nullptr) activeHandle_ = handle;
    if (installer) installer(SceneFor(*scenes_.back()));

    detail::SceneData* built = Find(handle);
    if (built == nullptr) return false;  // the installer unloaded it
    built->activated = true;
    // ActivateTree waits until the installer has returned, so the code it wakes finds the whole
    // scene built. Inactive roots are left as they are.
    for (const auto& root : RootRefs(*built)) {
        if (GameObject* o = root.Get(); o != nullptr && o->ActiveInHierarchy()) o->ActivateTree();
    }
    // Woken code may have ended the scene, so the old pointer is not reused.
    built = Find(handle);
    if (built == nullptr) return false;
    built->loaded = true;
    if (mode == LoadSceneMode::Single) activeHandle_ = handle;
    return true;
}

bool SceneManager::DoUnload(const Request& request) {
    detail::SceneData* scene = Find(request.target);
    // Checked when the work runs, not when it was requested: of two unloads of one scene, the
    // second fails here.
    if (scene == nullptr || scene == persistent_.get()) {
        Log::Error("Cannot unload a scene that is not loaded");
        return false;
    }
    EndScene(request.target);
    return true;
}

void SceneManager::EndScene(int handle) {
    detail::SceneData* scene = Find(handle);
    if (scene == nullptr) return;
    // Cleared first, so SetActiveScene refuses the scene while its objects are being destroyed.
    scene->loaded = false;
    EndObjects(*scene);
    // Searched after the objects are gone, since their hooks may have changed scenes_. The data
    // moves to a local, so it outlives its place in the list until the end hooks have run.
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s->handle == handle; });
    std::unique_ptr<detail::SceneData> ended = std::move(*it);
    scenes_.erase(it);
    if (activeHandle_ == handle) {
        activeHandle_ = 0;
        // The first loaded scene in the list takes over: with handles 2, 3 and 4 listed and 3
        // ending, 2 becomes active. With none left the handle stays 0.
        for (const auto& s : scenes_) {
            if (s->loaded) {
                activeHandle_ = s->handle;
                break;
            }
        }
    }
    for (auto hook = ended->endHooks.rbegin(); hook != ended->endHooks.rend(); ++hook) (*hook)();
}

void SceneManager::EndObjects(detail::SceneData& scene) {
    // A destroy hook may create objects in the ending scene; they end too, a few rounds at most.
    for (int round = 0; round < 4 && !scene.roots.empty(); ++round) {
        // The roots are torn down here and freed below, so a destroy hook can still reach
        // neighbours that were torn down before it.
        for (const auto& root : RootRefs(scene)) {
            if (GameObject* o = root.Get()) o->TearDownTree();
        }
        // Moved out before freeing, so an object created by a destructor goes into an empty list
        // and is ended in the next round.
        auto ended = std::move(scene.roots);
        scene.roots.clear();
        ended.clear();
    }
    scene.activated = false;
}

// ---- objects --------------------------------------------------------------------------------

GameObject& SceneManager::CreateObject(std::string name) {
    detail::SceneData* active = Find(activeHandle_);
    if (active == nullptr) throw std::logic_error("No active scene to create \"" + name + "\" in");
    return CreateObject(std::move(name), SceneFor(*active));
}

GameObject& SceneManager::CreateObject(std::string name, Scene scene) {
    detail::SceneData* data = Find(scene.handle_);
    if (data == nullptr) throw std::logic_error("\"" + name + "\" cannot be created in a scene that is not loaded");
    auto object = std::make_unique<GameObject>(std::move(name), *this, *data);
    GameObject& created = *object;
    data->roots.push_back(std::move(object));
    return created;
}

GameObject& SceneManager::CreateObject(std::string name, Transform& parent) {
    GameObject& parentObject = parent.GetGameObject();
    // A child takes its parent's scene and is owned by children_, so it is not listed among the
    // scene's roots.
    auto object = std::make_unique<GameObject>(std::move(name), *this, *parentObject.scene_);
    GameObject& created = *object;
    created.parent_ = &parentObject;
    parentObject.children_.push_back(std::move(object));
    return created;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    if (object.ParentObject() != nullptr) {
        Log::Warning("Only root objects survive scene loads; \"" + object.Name() + "\" has a parent");
        return;
    }
    MoveGameObjectToScene(object, PersistentScene());
}

void SceneManager::MoveGameObjectToScene(GameObject& object, Scene scene) {
    detail::SceneData* target = Find(scene.handle_);
    if (target == nullptr || object.ParentObject() != nullptr) {
        Log::Warning("\"" + object.Name() + "\" can only move, as a root object, to a loaded scene");
        return;
    }
    if (target == object.scene_) return;
    // Activity is compared before and after the move because it can change with the scene; when
    // both agree, neither activation nor deactivation runs.
    const bool was = object.ActiveInHierarchy();
    std::unique_ptr<GameObject> moved = object.Detach();
    target->roots.push_back(std::move(moved));
    object.SetSceneRecursive(*target);
    const bool now = object.ActiveInHierarchy();
    if (!was && now) object.ActivateTree();
    if (was && !now) object.DeactivateTree();
}

void SceneManager::Destroy(GameObject& object) {
    if (object.destroyRequested_) return;
    // The flag keeps a second Destroy from queuing the object again; it stays in place until
    // EndOfFrame.
    object.destroyRequested_ = true;
    destroyObjects_.emplace_back(&object);
}

void SceneManager::Destroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    destroyComponents_.emplace_back(&component);
}

void SceneManager::DestroyImmediate(GameObject& object) {
    // Torn down while still attached to its parent or scene, then detached and freed on return,
    // after which the caller's reference must not be used.
    object.TearDownTree();
    std::unique_ptr<GameObject> freed = object.Detach();
}

// ---- frame steps ----------------------------------------------------------------------------

void SceneManager::Step() {
    // Counted up first, so requests from before this step are old enough to run. Loading ahead of
    // the update lets a new scene's components take part in the same step.
    ++steps_;
    RunRequests();
    UpdateComponents();
}

void SceneManager::CollectLiveComponents(bool late, std::vector<ObjectRef<Component>>& into) const {
    into.clear();
    // Children are visited only under an active object, so a child is active in the hierarchy
    // exactly when it is active itself and not torn down: no walk up its parents.
    auto collect = [&](const auto& self, const GameObject& o) -> void {
        for (const auto& c : o.components_) {
            if (!c->live_) continue;
            // The normal pass also takes components not yet started, so one without updates is
            // listed until started_ is set.
            if (late ? c->lateUpdates_ : (c->updates_ || !c->started_)) into.emplace_back(c.get());
        }
        for (const auto& child : o.children_) {
            if (child->activeSelf_ && !child->tornDown_) self(self, *child);
        }
    };
    // This fixes the update order: the persistent scene, then the scenes as listed, with an
    // object's components before those of its children.
    for (const auto& root : persistent_->roots) {
        if (root->ActiveInHierarchy()) collect(collect, *root);
    }
    for (const auto& scene : scenes_) {
        for (const auto& root : scene->roots) {
            if (root->ActiveInHierarchy()) collect(collect, *root);
        }
    }
}

void SceneManager::RunCollected(std::vector<ObjectRef<Component>>& list, bool late) {
    // Walked from a local vector: a hook may destroy, create or reparent objects, or run a frame
    // step of its own that collects into the member list again.
    std::vector<ObjectRef<Component>> walked = std::move(list);
    list.clear();
    for (const auto& ref : walked) {
        // A component destroyed by an earlier hook in this walk reads as null and is skipped; one
        // created during the walk waits for the next collection.
        if (Component* c = ref.Get()) late ? c->RunLateUpdate() : c->RunUpdate();
    }
    walked.clear();
    if (list.capacity() < walked.capacity()) list = std::move(walked);  // keeps the storage for the next frame
}

void SceneManager::UpdateComponents() {
    CollectLiveComponents(false, updateList_);
    RunCollected(updateList_, false);
}

void SceneManager::LateUpdateComponents() {
    CollectLiveComponents(true, lateList_);
    RunCollected(lateList_, true);
}

void SceneManager::EndOfFrame() {
    // Taking the list leaves an empty one for hooks: a component they destroy waits for the next
    // EndOfFrame. An object they destroy in this loop is still handled below, as destroyObjects_
    // is taken later.
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (const auto& ref : components) {
        Component* c = ref.Get();
        if (c == nullptr) continue;
        GameObject& owner = c->GetGameObject();
        c->RunDestroy();
        owner.FreeDestroyedComponents();
    }
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (const auto& ref : objects) {
        // With a parent and its child both queued, freeing the parent first frees the child too,
        // whose ref then reads as null.
        if (GameObject* o = ref.Get()) DestroyImmediate(*o);
    }
}

}  // namespace engine
