#include "apps/contexts/ProjectContext.hpp"

#include "apps/standins/ChapterPlatformStandIn.hpp"
#include "ui/metagame/Grulk3DRenderer.hpp"
#include "apps/standins/GrulkSelectionControllerStandIn.hpp"
#include "ui/metagame/environment/EnvironmentComponents.hpp"
#include "apps/standins/MetagamePanels.hpp"
#include "apps/installers/LevelSceneBindings.hpp"
#include "level_ui/tutorial/TutorialScreenRegistration.hpp"
#include "level_ui/LevelScreenRegistration.hpp"
#include "level_ui/popups/LevelPopupsRegistration.hpp"
#include "level_ui/standalone/StandaloneScreenRegistration.hpp"
#include "ui/metagame/MetagameScreens.hpp"
#include "ui/popups/PopupScreens.hpp"
#include "ui/popups/GenericModalPopupCanvasController.hpp"
#include "ui/doobering/DooberData.hpp"
#include "ui/doobering/DooberEmitter.hpp"

#include <filesystem>
#include <unordered_map>

#include "apps/adapters/AssetBytesSource.hpp"
#include "apps/adapters/ConfigurationSource.hpp"
#include "apps/adapters/TextAssetSource.hpp"
#include "level/headless/LevelTemplateComponents.hpp"
#include "presentation/art/ArtComponents.hpp"
#include "presentation/effects/EffectComponentMethods.hpp"
#include "presentation/effects/EffectViewRegistration.hpp"
#include "presentation/views/kinds/ViewKindRegistration.hpp"
#include "presentation/effects/SetColors.hpp"
#include "presentation/scene/AnimatorStateBehaviours.hpp"
#include "presentation/scene/SceneViewComponents.hpp"
#include "platform/animation/AnimatorController.hpp"
#include "foundation/assets/IAssetSource.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "platform/ui/UiComponents.hpp"
#include "apps/bootstrap/BootstrapSceneManager.hpp"
#include "apps/contexts/GameClasses.hpp"
#include "apps/installers/ProjectContextInstaller.hpp"
#include "apps/contexts/CoveringScreens.hpp"
#include "apps/standins/StandInScreens.hpp"
#include "ui/framework/FrameworkComponents.hpp"
#include "foundation/assets/AssetBundleDownloadService.hpp"
#include "foundation/assets/AssetFactory.hpp"
#include "presentation/trace/ViewTrace.hpp"
#include "foundation/engine/EngineComponents.hpp"
#include "foundation/scenes/SceneIndex.hpp"
#include "platform/audio/SilentAudioOutput.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/RoutineScheduler.hpp"

namespace kq::contexts {

using lib::scenes::SceneIndex;

namespace {

std::string NameOf(SceneIndex index) { return std::string(engine::EnumNames<SceneIndex>::Name(index)); }

}  // namespace

ProjectContext::ProjectContext(engine::FrameLoop& loop)
    : loop_(loop),
      scenes_(std::make_unique<engine::SceneManager>(loop)),
      web_(loop.Queue()),
      bundleCache_(std::filesystem::path(engine::Application::PersistentDataPath()) / "assetbundlecache"),
      audioOutput_(std::make_unique<::audio::SilentAudioOutput>()) {
    RegisterGameClasses(lib::registry::ClassRegistry::Shared());
    lib::utils::RegisterEngineComponents(components_);
    ui::RegisterComponents(components_);
    render::RegisterComponents(components_);
    // The rig solvers and art tools that art attaches to characters and effects; the flight check
    // plays the interface layer's reward emitters.
    art::RegisterArtComponents(components_, &::qb::ui::doobering::PlayDooberEmitter);
    art::RegisterArtComponentMethods(componentMethods_);
    // The effect templates' components (bubble-colour tinting of their particle systems).
    qb::bubbleshooter::RegisterEffectComponents(components_);
    // The pooled effects' own components (reveals, the colour remover's trail).
    qb::bubbleshooter::RegisterEffectViewComponents(components_);
    qb::bubbleshooter::RegisterEntityViewComponents(components_);
    // The reward flights' triggers in templates, their payload kinds named through the class registry.
    ::qb::ui::doobering::RegisterDooberComponents(components_, lib::registry::ClassRegistry::Shared());
    // Clip events call these by name; the animators' behaviours are made by class name.
    qb::bubbleshooter::RegisterEffectComponentMethods(componentMethods_);
    qb::bubbleshooter::RegisterAnimatorStateBehaviours();
    // The level's views in templates; a template's animator may name its controller, an asset of
    // the bundles read when the template is built.
    qb::bubbleshooter::RegisterLevelTemplateComponents(components_, [this](const std::string& name)
                                                           -> std::shared_ptr<const anim::AnimatorController> {
        auto* texts = container_.TryResolve<qb::level::ITextAssetSource>();
        if (texts == nullptr) return nullptr;
        const auto text = texts->GetTextAsset(name);
        if (!text) return nullptr;
        const auto json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_discarded()) return nullptr;
        return anim::AnimatorController::FromJson(json);
    });
    // The drawn scene views of the level (escort object and character, eyes, clock).
    qb::bubbleshooter::RegisterSceneViewComponents(components_);
    // The textures and materials renderers name are assets of the bundles (through the context's
    // asset factory), read when first named and kept by the texture library.
    render::TextureLibrary::SetSource([this](const std::string& name) -> std::optional<std::vector<std::uint8_t>> {
        const auto* assets = container_.TryResolve<lib::assetbundles::IAssetSource>();
        return assets != nullptr ? assets->GetBytes(name) : std::nullopt;
    });
    // The loading screen, the overlays, the confirmation popup and the toasters, with the popup
    // still's camera parts.
    RegisterCoveringScreens(components_, componentMethods_, injectors_);
    instantiator_ = std::make_unique<engine::TemplateInstantiator>(*scenes_, components_, [this](engine::Component& c) {
        InjectSceneComponent(c);
    });
    // Templates' wired events call the methods registered above (the HUD's fades, for one).
    instantiator_->SetMethods(&componentMethods_);

    SetUpScreens();

    container_.Bind<engine::FrameLoop>().FromInstance(loop);
    container_.Bind<storyboard::Navigator>().FromInstance(*navigator_);
    // Rules built from class names (board rules, their tag filters) resolve names through it.
    container_.Bind<lib::registry::ClassRegistry>().FromInstance(lib::registry::ClassRegistry::Shared());
    container_.Bind<engine::RoutineScheduler>().FromInstance(loop.Routines());
    container_.Bind<engine::SceneManager>().FromInstance(*scenes_);
    container_.Bind<engine::ComponentRegistry>().FromInstance(components_);
    container_.Bind<engine::ComponentMethods>().FromInstance(componentMethods_);
    container_.Bind<engine::TemplateInstantiator>().FromInstance(*instantiator_);
    container_.Bind<net::WebClient>().FromInstance(web_);
    container_.Bind<lib::assetbundles::AssetBundleCache>().FromInstance(bundleCache_);
    container_.Bind<::audio::IAudioOutput>().FromInstance(*audioOutput_);
    // Every asset comes through the asset factory; these serve the narrower contracts over it.
    container_.BindInterfacesTo<adapters::AssetBytesSource>().AsSingle().CopyIntoDirectSubContainers();
    container_.BindInterfacesTo<adapters::TextAssetSource>().AsSingle().CopyIntoDirectSubContainers();
    container_.BindInterfacesTo<adapters::ConfigurationSource>().AsSingle().CopyIntoDirectSubContainers();
    // The animators the screens fall back on (the spinner's, the overlay's, the popups').
    container_.Bind<::qb::ui::framework::DefaultTransitionAnimatorConfiguration>().AsSingle().FromMethod(
        [this](di::Container&) { return DefaultAnimators(animators_); });
    installers::ProjectContextInstaller installer;
    installer.InstallBindings(container_);
    container_.Start();
    tick_ = loop.AddHook([this] { container_.Tick(); });
    RegisterScenes();
}

ProjectContext::~ProjectContext() {
    loop_.RemoveHook(tick_);
    contextEnded_.clear();  // observers watch switches, not the shutdown
    scenes_.reset();  // ends every scene context, then the persistent objects
    container_.End();
    // What was read from this context's bundles goes with it, and so do the start-up steps still
    // to run: they are this context's objects.
    render::TextureLibrary::Reset();
    qb::bootstrap::BootstrapSceneManager::ForgetAppStart();
}

di::Container* ProjectContext::ContextOf(engine::Scene scene) {
    if (scene == scenes_->PersistentScene()) return &container_;
    const auto it = sceneContexts_.find(scene.Handle());
    return it == sceneContexts_.end() ? nullptr : it->second->container.get();
}

void ProjectContext::SetUpScreens() {
    // The metagame shell's screens and the stand-ins of its panels go before the stand-in screens,
    // which skip the names already built.
    ::qb::ui::metagame::RegisterMetagameScreens(components_, injectors_);
    ::qb::ui::popups::RegisterPopupScreens(components_, injectors_);
    kq::qb::level_ui::RegisterLevelScreen(components_, injectors_);
    kq::qb::level_ui::RegisterLevelPopups(components_, injectors_);
    // The level runner's own level screen, end screen and views, when a person plays its level
    // file; the bot's plays (and the game) keep their stand-ins.
    if (installers::LevelSceneSettings::standaloneScreens) kq::qb::level_ui::RegisterStandaloneScreens(components_, injectors_);
    standins::RegisterMetagamePanelStandIns(components_, injectors_);
    standins::RegisterGrulkSelectionControllerStandIn(components_);
    ::qb::ui::metagame::RegisterGrulk3DRenderer(components_, injectors_);
    // The metagame world's rig, scene parts and stand-in chapter platform.
    ::qb::ui::metagame::RegisterEnvironmentComponents(components_, injectors_);
    standins::RegisterChapterPlatformStandIn(components_);
    standins::RegisterStandInScreens(components_);
    // The level tutorial's dialog, popup, shade and power-up presentation.
    qb::ftue::RegisterTutorialScreens(components_);
    // Templates may guard their buttons against quick second taps.
    ::qb::ui::framework::RegisterClickGuard(components_);
    screenFactory_ = std::make_unique<storyboard::TemplateScreenFactory>(
        components_, [this](const std::string& name, engine::Transform* parent) { return InstantiateScreen(name, parent); },
        [this](engine::Component& c) { InjectSceneComponent(c); });
    // Storyboards and screens name animators by their JSON assets (resources first, then bundles).
    animators_ = AnimatorAssets([this](const std::string& name) -> std::optional<std::string> {
        auto* texts = container_.TryResolve<qb::level::ITextAssetSource>();
        return texts != nullptr ? texts->GetTextAsset(name) : std::nullopt;
    });
    navigator_ = std::make_unique<storyboard::Navigator>(loop_, *screenFactory_, animators_);
    NameCoveringScreens(*navigator_);
    ::qb::ui::popups::NamePopupScreens(*navigator_);
    qb::ftue::NameTutorialScreens(*navigator_);
    std::unordered_map<std::string, std::string> templates;
    for (const auto& [className, templateName] : standins::StandInScreenTemplates()) templates[className] = templateName;
    for (const auto& [className, templateName] : CoveringScreenTemplates()) templates[className] = templateName;
    for (const auto& [className, templateName] : ::qb::ui::popups::PopupScreenTemplates()) templates[className] = templateName;
    for (const auto& [className, templateName] : standins::MetagamePanelTemplates()) templates[className] = templateName;
    for (const auto& [className, templateName] : qb::ftue::TutorialScreenTemplates()) templates[className] = templateName;
    navigator_->SetScreenTemplates(std::move(templates));
    navigator_->SetObserver([](const storyboard::NavigationEvent& e) {
        qb::presentation::ViewTrace::RecordScreen(storyboard::KindName(e.kind), e.screen, e.detail);
    });
}

void ProjectContext::InjectSceneComponent(engine::Component& c) {
    di::Container* context = ContextOf(c.GetGameObject().GetScene());
    if (context == nullptr) return;
    injectors_.Inject(*context, c);
    DressCoveringScreen(c, *context, animators_);
    // The generic modal popup's animator comes with commons_ui, so it is read when one is first made.
    if (auto* modal = dynamic_cast<::qb::ui::popups::GenericModalPopupCanvasController*>(&c)) {
        auto* defaults = context->TryResolve<::qb::ui::framework::DefaultTransitionAnimatorConfiguration>();
        if (defaults != nullptr && defaults->genericModalPopup == nullptr && animators_) {
            defaults->genericModalPopup = animators_(kGenericModalPopupAnimator);
        }
        if (modal->TransitionAnimator() == nullptr && defaults != nullptr) modal->SetTransitionAnimator(defaults->genericModalPopup);
    }
}

engine::GameObject* ProjectContext::InstantiateScreen(const std::string& name, engine::Transform* parent) {
    // The asset factory serves the resources folder before the bundles; the screen's components
    // are injected from the context of the scene it is made in.
    auto* assets = container_.TryResolve<lib::assetbundles::AssetFactory>();
    const auto prefab = assets != nullptr ? assets->GetAsset<engine::Template>(name) : nullptr;
    if (!prefab) return nullptr;
    // Between scenes (or before the first) there is no active scene: a screen without a parent is
    // made among the persistent objects, where roots and the loading canvas live anyway.
    if (parent == nullptr && !scenes_->GetActiveScene().IsValid()) {
        return &instantiator_->Instantiate(*prefab, scenes_->PersistentScene());
    }
    return &instantiator_->Instantiate(*prefab, parent);
}

void ProjectContext::RegisterScenes() {
    const struct {
        SceneIndex index;
        SceneContext (*start)(di::Container&);
    } scenes[] = {
        {SceneIndex::bootstrap, &StartBootstrapContext},
        // The developer level runner plays its levels with the main level scene's context.
        {SceneIndex::bubbleshooter_standalone, &StartBubbleShooterContext},
        {SceneIndex::bubbleshooter, &StartBubbleShooterContext},
        {SceneIndex::metagame, &StartMetagameContext},
    };
    for (const auto& scene : scenes) {
        scenes_->RegisterScene(NameOf(scene.index), static_cast<int>(scene.index),
                               [this, start = scene.start](engine::Scene loaded) { Install(loaded, start); });
    }
}

void ProjectContext::Install(engine::Scene scene, SceneContext (*start)(di::Container&)) {
    auto context = std::make_shared<SceneContext>(start(container_));
    const int handle = scene.Handle();
    sceneContexts_[handle] = context;
    scene.AddEndHook([this, handle] {
        const auto it = sceneContexts_.find(handle);
        if (it == sceneContexts_.end()) return;
        const auto ended = it->second;
        sceneContexts_.erase(it);
        ended->container->End();
        for (const auto& observer : contextEnded_) observer();
    });
}

}  // namespace kq::contexts
