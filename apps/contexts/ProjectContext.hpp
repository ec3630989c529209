#pragma once
// The project context of a run and the scenes around it. At construction it makes the engine's
// scene manager, the component registry with the injection of scene components and the template
// instantiator, binds them (with the frame loop, the web client, the bundle cache, the sound
// output and the asset sources over the asset factory) as instances, registers
// the game's classes once, runs the project installer, starts the container, ticks it every frame of the loop (its scene
// contexts with it) and registers the game's scenes: each scene's installer builds the scene's
// context as a child of the project container when the scene loads, and the context ends when the
// scene unloads. Components made from templates are injected from the context of their scene (the
// persistent scene's from the project context). Destruction ends every scene, then the project.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "apps/contexts/SceneContexts.hpp"
#include "foundation/assets/AssetBundleCache.hpp"
#include "foundation/engine/ComponentInjectors.hpp"
#include "platform/audio/IAudioOutput.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/ComponentMethods.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/net/WebClient.hpp"
#include "platform/storyboard/Navigator.hpp"
#include "platform/storyboard/ScreenFactory.hpp"

namespace kq::contexts {

class ProjectContext {
public:
    explicit ProjectContext(engine::FrameLoop& loop);
    ~ProjectContext();
    ProjectContext(const ProjectContext&) = delete;
    ProjectContext& operator=(const ProjectContext&) = delete;

    di::Container& Container() { return container_; }
    engine::SceneManager& Scenes() { return *scenes_; }
    engine::TemplateInstantiator& Templates() { return *instantiator_; }
    // The component classes templates may name, and how each is injected.
    engine::ComponentRegistry& Components() { return components_; }
    lib::utils::ComponentInjectors& Injectors() { return injectors_; }
    // The context of a loaded game scene (the project's for the persistent scene), or null.
    di::Container* ContextOf(engine::Scene scene);
    // Runs observer each time a scene's context has ended while this context lives (tools and
    // demos watch the switches); not at destruction.
    void OnSceneContextEnded(std::function<void()> observer) { contextEnded_.push_back(std::move(observer)); }

private:
    void RegisterScenes();
    void Install(engine::Scene scene, SceneContext (*start)(di::Container&));
    // Sets up the navigator over the stand-in screens and the trace.
    void SetUpScreens();
    // Injects a component made from a template from its scene's context and dresses a covering
    // screen.
    void InjectSceneComponent(engine::Component& c);
    // A screen made from its template (the resources folder's, else the bundles', through the asset factory).
    engine::GameObject* InstantiateScreen(const std::string& name, engine::Transform* parent);

    engine::FrameLoop& loop_;
    std::unique_ptr<engine::SceneManager> scenes_;
    engine::ComponentRegistry components_;
    // The component methods clip events and wired events may call by name.
    engine::ComponentMethods componentMethods_;
    lib::utils::ComponentInjectors injectors_;
    std::unique_ptr<engine::TemplateInstantiator> instantiator_;
    // The screens: made by the navigator from the asset factory's templates.
    std::unique_ptr<storyboard::TemplateScreenFactory> screenFactory_;
    std::unique_ptr<storyboard::Navigator> navigator_;
    // Transition animators by asset name, for the navigator and the screens' defaults.
    storyboard::AnimatorLookup animators_;
    // What the project's services reach outside the process through: the web, the bundle cache,
    // and the sound output (silent: the window build chooses its own device).
    net::WebClient web_;
    lib::assetbundles::AssetBundleCache bundleCache_;
    std::unique_ptr<::audio::IAudioOutput> audioOutput_;
    di::Container container_;
    std::map<int, std::shared_ptr<SceneContext>> sceneContexts_;
    std::vector<std::function<void()>> contextEnded_;
    engine::FrameLoop::HookId tick_ = 0;
};

}  // namespace kq::contexts
