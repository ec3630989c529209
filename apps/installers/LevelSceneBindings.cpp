/*
 * Binds the level scene's services: configurations, presentation, rack views, aim line, background
 * and the boot sequence. The presentation setting is read while the bindings are made, so it must
 * be set before these functions run; it decides between the full classes and simpler ones under
 * the same interfaces. Most bindings are factory methods that look up their parts only when the
 * service is made, so a service may depend on one that is bound later. The camera rig is also
 * built late, the first time its transform is asked for.
 */
#include "apps/installers/LevelSceneBindings.hpp"

#include <memory>
#include <random>

#include "apps/adapters/LevelBootAdapters.hpp"
#include "apps/standins/GrulkCharacterTable.hpp"
#include "apps/standins/LevelServiceStandIns.hpp"
#include "apps/standins/MetaStandIns.hpp"
#include "apps/standins/LevelStandIns.hpp"
#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/config/IConfigurationSource.hpp"
#include "foundation/engine/LayerUtils.hpp"
#include "foundation/registry/RegisterInjectable.hpp"
#include "foundation/scenes/SceneIndex.hpp"
#include "level/boot/LevelSetupStates.hpp"
#include "level/camera/CameraRigView.hpp"
#include "platform/engine/Device.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/ShaderGlobals.hpp"
#include "level/config/GameModesConfiguration.hpp"
#include "level/config/PowerChargerConfiguration.hpp"
#include "level/presentation/AimLineConfiguration.hpp"
#include "level/presentation/AimLineManager.hpp"
#include "level/presentation/AssetBackgroundSectionFactory.hpp"
#include "level/presentation/BackgroundManager.hpp"
#include "level/presentation/IntroSequenceConfiguration.hpp"
#include "level/presentation/PresentationRandom.hpp"
#include "level/presentation/VfxManagerConfiguration.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "level/config/DesperateBuyConfiguration.hpp"
#include "level/config/PowerUpHudConfiguration.hpp"
#include "level/grulk/IGrulkSelectionService.hpp"
#include "level/headless/AssetFactoryTemplates.hpp"
#include "level/headless/DesperateBuyPopupPolicy.hpp"
#include "level/headless/GameModeSwipeView.hpp"
#include "level/headless/HopperViewFactory.hpp"
#include "level/headless/RackViewManager.hpp"
#include "level/headless/RestartPopup.hpp"
#include "level/headless/ShotFlightView.hpp"
#include "level/hopper/HopperViewConfiguration.hpp"
#include "level/services/BareEntityViewManager.hpp"
#include "level/services/IRackViewManager.hpp"
#include "level/signals/EntityViewSpawnGrulkPowerAddedSignal.hpp"
#include "level/shot/RackColliderSet.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "presentation/effects/ScreenDimming.hpp"
#include "presentation/effects/ScreenDimmingPostFx.hpp"
#include "presentation/effects/VFXPoolFactory.hpp"
#include "presentation/effects/VFXPowerUpService.hpp"
#include "presentation/scene/AimLineViews.hpp"
#include "presentation/scene/RackViewManager.hpp"
#include "ui/framework/OverlayServices.hpp"
#include "ui/framework/PopupBackground.hpp"

namespace kq::installers {

namespace bs = qb::bubbleshooter;

namespace {

// An asset configuration through the configuration provider (remote values over the asset).
template <class Asset>
void BindAsset(di::Container& container) {
    // The container gets its own copy of the asset, so changes to it do not reach the object the
    // provider shares. When the provider has no such asset, a default-constructed one is used, so
    // resolving it still yields an object.
    container.Bind<Asset>().AsSingle().FromMethod([](di::Container& c) {
        std::shared_ptr<Asset> asset = c.Resolve<lib::configuration::ConfigsProvider>().Get<Asset>();
        return asset ? std::make_unique<Asset>(*asset) : std::make_unique<Asset>();
    });
}

// The board's views make a new bubble's view, under the board's root, when a character power
// places one.
class EntityViewCreator final : public bs::grulkpowers::IEntityViewCreator {
public:
    // Keeps only a reference, so the rack view manager must outlive this adapter.
    explicit EntityViewCreator(bs::IRackViewManager& rack) : rack_(rack) {}
    void CreateEntityView(const lib::rack::HexCellEntityPtr& entity) override { rack_.CreateEntityView(entity); }

private:
    bs::IRackViewManager& rack_;
};

// The bits of the engine layers of the game's layers.
int CullingMaskOf(const std::vector<lib::utils::LayerUtils::Layers>& layers) {
    int mask = 0;
    for (const auto layer : layers) {
        const int index = lib::utils::LayerUtils::IndexOf(layer);
        // Each layer sets the bit of its index: indices 0 and 3 give 1 | 8 = 9. A negative index
        // is left out, because shifting by a negative amount is undefined in C++; that layer is
        // then simply not drawn by the camera.
        if (index >= 0) mask |= 1 << index;
    }
    return mask;
}

// The level scene's camera rig: one object with the rig view, made in the level scene on first
// use and handed to the rig's manager.
class CameraRigTransform final : public bs::ICameraRigTransform {
public:
    // The references must stay valid as long as this object, since the rig is built from them only
    // on the first request. The capture service may be null, and the cameras then get no capture
    // component.
    CameraRigTransform(engine::SceneManager& scenes, const bs::BubbleShooterConfiguration& configuration,
                       di::SignalBus& bus, bs::CameraRigManager& cameraRig,
                       ::qb::ui::framework::CameraCaptureService* captures)
        : scenes_(scenes), configuration_(configuration), bus_(bus), cameraRig_(cameraRig), captures_(captures) {}
    // The first call builds the whole rig and later calls return the same transform. view_ serves
    // as the mark that the rig exists, so it is set only once the cameras have been made.
    engine::Transform& RigTransform() override {
        if (view_ == nullptr) {
            auto& rig = scenes_.CreateObject("CameraRig");
            // The rig's three cameras sit in one inner container; the bubbles camera also carries
            // touches into the world, so a scripted or real finger can aim without a renderer.
            auto& inner = scenes_.CreateObject("CameraRigInner");
            inner.GetTransform().SetParent(&rig.GetTransform(), false);
            std::vector<render::Camera*> cameras;
            // The screen size is read once, when the rig is built, and all the cameras get the
            // same pixel size.
            const auto& facts = engine::Device::Facts();
            using Layers = lib::utils::LayerUtils::Layers;
            // Each camera draws its own layers, in this order: the background, the board and the
            // flying bubbles, the platform with the characters, and the overlay last of all.
            const struct {
                const char* name;
                // The layers become the camera's culling mask, so an object on a layer that no row
                // names is not drawn by any of these cameras.
                std::vector<Layers> layers;
            } rigCameras[] = {
                {"BackgroundCamera", {Layers::BubbleShooterBG}},
                {"BubblesCamera", {Layers::Default, Layers::Borders, Layers::TopRow, Layers::BubbleInRack,
                                   Layers::BubbleShooterHopper}},
                {"PlatformCamera", {Layers::BubbleShooterPlatform, Layers::Characters}},
                {"OverlayCamera", {Layers::BubbleShooterOverlay}},
            };
            // Counts 0, 1, 2, 3 along the table and so gives the cameras their drawing order. The
            // value 0 also marks the camera that clears the colour, so the count has to start at
            // exactly 0.
            float depth = 0.0f;
            for (const auto& rigCamera : rigCameras) {
                auto& object = scenes_.CreateObject(rigCamera.name);
                object.GetTransform().SetParent(&inner.GetTransform(), false);
                auto& camera = object.AddComponent<render::Camera>();
                camera.SetOrthographic(false);
                camera.SetPixelSize(facts.ScreenWidth, facts.ScreenHeight);
                camera.SetCullingMask(CullingMaskOf(rigCamera.layers));
                camera.SetDepth(depth);
                // Only the first camera clears; the others draw over what it drew.
                camera.SetClearFlags(depth == 0.0f ? render::CameraClearFlags::SolidColor : render::CameraClearFlags::Depth);
                depth += 1.0f;
                // The position in this list follows the table: 0 background, 1 bubbles, 2
                // platform, 3 overlay. The code after the loop picks cameras by these numbers, so
                // a change in the table's order must be made there too.
                cameras.push_back(&camera);
                // A popup over the level shows a still of what these cameras drew.
                if (captures_ != nullptr) object.AddComponent<::qb::ui::framework::CaptureCamera>().Construct(*captures_);
            }
            // The dimming tints what the first three cameras drew; the overlay camera draws after it.
            cameras[2]->GetGameObject().AddComponent<bs::ScreenDimmingPostFx>();
            cameras[2]->GetGameObject().AddComponent<bs::ScreenDimming>();
            view_ = &rig.AddComponent<bs::CameraRigView>();
            // The view gets its configuration, cameras and inner container before the manager sees
            // it, so the manager is never handed a half-built rig.
            view_->Construct(configuration_, 0.0f, &bus_);
            // The first three cameras are passed by role; the full list adds the overlay camera,
            // which has no parameter of its own.
            view_->SetCameras(cameras[0], cameras[1], cameras[2], cameras);
            view_->SetInnerContainer(&inner.GetTransform());
            cameraRig_.SetCameraRigView(*view_);
        }
        // This is the outer object's transform. The cameras hang under the inner container, so
        // they follow when the outer one is moved.
        return view_->GetTransform();
    }

private:
    engine::SceneManager& scenes_;
    const bs::BubbleShooterConfiguration& configuration_;
    di::SignalBus& bus_;
    bs::CameraRigManager& cameraRig_;
    ::qb::ui::framework::CameraCaptureService* captures_;
    // Null until the first request. The component belongs to the rig's object, so it is not
    // deleted here.
    bs::CameraRigView* view_ = nullptr;
};

// The level's global shader values go to the render layer's globals, which every draw reads.
class RenderShaderGlobals final : public bs::IShaderGlobals {
public:
    // The values are kept by the render layer and not in this object, so another instance would
    // write to the same set.
    void SetGlobalFloat(int propertyId, float value) override { render::ShaderGlobals::SetGlobalFloat(propertyId, value); }
    void SetGlobalTexture(int propertyId, const std::string& texture) override {
        render::ShaderGlobals::SetGlobalTexture(propertyId, texture);
    }
};

// The presentation generator's seed: the set one, or one from the system's entropy.
int PresentationSeed() {
    // A set seed makes the presentation's random draws repeatable from run to run.
    if (LevelSceneSettings::presentationSeed) return *LevelSceneSettings::presentationSeed;
    std::random_device entropy;
    // Clearing the top bit keeps the seed from being negative after the cast: 0x80000005 becomes
    // 5, and the largest result is 2147483647.
    return static_cast<int>(entropy() & 0x7fffffffu);
}

// Takes the first way to restart that is available: the hook in the settings, then the project's
// popup, then loading the bootstrap scene directly. Each of the first two returns, so one request
// never triggers two restarts.
void ShowRestart(di::Container& level) {
    auto* sceneManager = level.TryResolve<bs::BubbleShooterSceneManager>();
    // Stays empty when there is no scene manager. The hook receives the empty text as it is, while
    // the popup gets a general message in its place.
    const std::string reason = sceneManager != nullptr ? sceneManager->BootError() : std::string();
    if (LevelSceneSettings::onRestartPopup) {
        LevelSceneSettings::onRestartPopup(reason);
        return;
    }
    // The project's connection popup offers the restart; without one (a bare context) the game
    // restarts at once.
    if (auto* popups = level.TryResolve<::qb::ui::framework::ConnectionPopups>()) {
        popups->ShowRestartPopup(reason.empty() ? std::string("the level could not start") : reason);
        return;
    }
    engine::Log::Info("Restart popup: restarting from the bootstrap scene");
    level.Resolve<engine::SceneManager>().LoadScene(static_cast<int>(lib::scenes::SceneIndex::bootstrap),
                                                    engine::LoadSceneMode::Single);
}

}  // namespace

// Binds the level's configuration objects, each as a single instance in the container. The
// factories read their source when the configuration is first needed, so the source only has to be
// ready by then.
void BindLevelConfigurations(di::Container& container) {
    BindRecord<bs::BubbleShooterConfiguration>(container);
    BindRecord<bs::GameModesConfiguration>(container);
    BindAsset<bs::IntroSequenceConfiguration>(container);
    BindAsset<bs::VfxManagerConfiguration>(container);
    BindRecord<bs::HopperViewConfiguration>(container);
    // The charge bar's maximum per village level.
    BindRecord<bs::PowerChargerConfiguration>(container);
    // The continue offer's items per offer type (their lists built from the read texts) and the
    // power-up purchase's icons and texts.
    container.Bind<bs::DesperateBuyConfiguration>().AsSingle().FromMethod([](di::Container& c) {
        auto record = lib::configs::GetConfiguration<bs::DesperateBuyConfiguration>(c.Resolve<lib::configs::IConfigurationSource>(),
                                                                                    lib::registry::BoundRegistry(c));
        // A record that cannot be had is replaced by a default one, so the code that follows works
        // in both cases.
        auto configuration = std::make_unique<bs::DesperateBuyConfiguration>(record.value_or(bs::DesperateBuyConfiguration{}));
        // Has to run before the object is returned, because whoever resolves the configuration
        // expects its lists to be filled already.
        configuration->OnAfterDeserialize();
        return configuration;
    });
    BindRecord<bs::PowerUpHudConfiguration>(container);
}

// Only Instant maps to instant timing. Any other value is timed, including one that might be added
// to the enumeration later.
bs::PresentationTiming TimingOf(LevelPresentation presentation) {
    return presentation == LevelPresentation::Instant ? bs::PresentationTiming::Instant : bs::PresentationTiming::Timed;
}

// Binds what both presentations share, and the bare views for the instant one. The setting is
// copied into a local, so the timing and the choice of views rest on the same value even if the
// setting changes before the services are made.
void BindLevelPresentation(di::Container& container) {
    const LevelPresentation presentation = LevelSceneSettings::presentation;
    container.Bind<bs::PresentationSettings>().AsSingle().FromMethod([presentation](di::Container&) {
        return std::make_unique<bs::PresentationSettings>(TimingOf(presentation));
    });
    // The seed is worked out when the generator is made, not when it is bound. As a single
    // instance it is shared, so the order in which its users draw affects what each of them gets.
    container.Bind<bs::PresentationRandom>().AsSingle().NonLazy().FromMethod(
        [](di::Container&) { return std::make_unique<bs::PresentationRandom>(PresentationSeed()); });
    if (presentation == LevelPresentation::Instant) {
        // The full presentation's entity views, their pools and the shot's flight are
        // EntityViewInstaller's.
        container.Bind<bs::IEntityViewManager>().To<bs::BareEntityViewManager>().AsSingle().FromMethod(
            [](di::Container& c) {
                // Only the x part of the cell size is passed on.
                return std::make_unique<bs::BareEntityViewManager>(c.Resolve<engine::SceneManager>(),
                                                                   c.Resolve<bs::BubbleShooterConfiguration>().HexCellSize().x);
            });
        // EntityViewInstaller binds the same type for the full presentation, with a filter that
        // leaves it the shots without an entity view. Binding it here in both cases would give the
        // container two of them.
        container.BindInterfacesAndSelfTo<bs::ShotFlightView>().AsSingle().NonLazy();
    }
    // Asks for the rack view manager by its interface, so new views go to whichever one
    // BindRackViews has chosen.
    container.Bind<bs::grulkpowers::IEntityViewCreator>().AsSingle().FromMethod(
        [](di::Container& c) { return std::make_unique<EntityViewCreator>(c.Resolve<bs::IRackViewManager>()); });
    container.BindInterfacesTo<bs::AssetFactoryTemplates>().AsSingle();
    container.BindInterfacesTo<bs::HopperViewFactory>().AsSingle();
    container.Bind<lib::bubbleshooter::RackColliderSet>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<lib::bubbleshooter::RackColliderSet>(c.Resolve<bs::BubbleShooterConfiguration>(),
                                                                    c.Resolve<lib::rack::HexGridService>());
    });
    // The capture service is optional here, while the other parts are required. Making this object
    // does not build the rig yet; that waits for the first RigTransform call.
    container.Bind<bs::ICameraRigTransform>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<CameraRigTransform>(c.Resolve<engine::SceneManager>(),
                                                    c.Resolve<bs::BubbleShooterConfiguration>(), c.Bus(),
                                                    c.Resolve<bs::CameraRigManager>(),
                                                    c.TryResolve<::qb::ui::framework::CameraCaptureService>());
    });
    // In the full presentation the level screen's badge takes the signals over once it is made.
    container.BindInterfacesAndSelfTo<bs::GameModeSwipeView>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<bs::DesperateBuyPopupPolicy>().AsSingle().NonLazy();
    // The full presentation's effect pools and power-up effects are EntityViewInstaller's.
    // IPowerUpsService is the project's PowerUpsService: the player's power-up items and stickers.
    // Until the collection exists the level's character is the one the project's selection
    // stand-in holds (else the game's default), with its model, power and colour from the
    // "GrulkCharacterTable" asset; without a game default no character is chosen.
    container.Bind<bs::IGrulkSelectionService>().AsSingle().FromMethod([](di::Container& c) {
        // Three sources are applied in turn. The game default names a character, the project's
        // selection replaces it unless it is None, and the table then supplies that character's
        // configuration. With no game default, the selection is returned without a Select call.
        auto selection = std::make_unique<standins::LevelGrulkSelection>();
        if (standins::LevelGrulkSelection::gameDefault) {
            bs::GrulkCharacter grulk = standins::LevelGrulkSelection::gameDefault->grulk;
            if (const auto* chosen = c.TryResolve<standins::GrulkSelectionService>()) {
                if (chosen->SelectedGrulk() != bs::GrulkCharacter::None) grulk = chosen->SelectedGrulk();
            }
            std::optional<bs::GrulkConfiguration> configuration;
            // The default's configuration fits only the default character. If the default is A and
            // the player chose B, the configuration starts empty, so that B does not appear with
            // A's model, power and colour.
            if (grulk == standins::LevelGrulkSelection::gameDefault->grulk) {
                configuration = standins::LevelGrulkSelection::gameDefault->configuration;
            }
            if (const auto* source = c.TryResolve<lib::configs::IConfigurationSource>()) {
                const auto table = lib::configs::GetConfiguration<standins::GrulkCharacterTable>(*source, lib::registry::BoundRegistry(c));
                if (table) {
                    // Only an entry that was found replaces the configuration. If the table has no
                    // row for the character, the default keeps its own configuration and any other
                    // character is selected without one.
                    if (auto entry = table->ConfigurationOf(grulk)) configuration = std::move(entry);
                }
            }
            selection->Select(grulk, std::move(configuration));
        }
        return selection;
    });
    container.BindInterfacesAndSelfTo<bs::RestartPopup>().AsSingle().FromMethod([](di::Container& c) {
        auto popup = std::make_unique<bs::RestartPopup>();
        // The callback refers to the container and looks up the scene manager and the popups when
        // the popup is shown, so services bound or changed after this point are still found.
        popup->SetOnShown([&c] { ShowRestart(c); });
        return popup;
    });
}

// Both branches bind a class named RackViewManager, but from different namespaces: the full
// presentation takes the one in lib::rack, the instant one the one in bs.
void BindRackViews(di::Container& container) {
    if (LevelSceneSettings::presentation == LevelPresentation::Full) {
        // The check keeps the signal from being declared a second time on a bus that already has
        // it.
        if (!container.Bus().IsDeclared<lib::bubbleshooter::signals::EntityViewSpawnGrulkPowerAddedSignal>()) {
            container.Bus().DeclareSignal<lib::bubbleshooter::signals::EntityViewSpawnGrulkPowerAddedSignal>();
        }
        container.BindInterfacesAndSelfTo<lib::rack::RackViewManager>().AsSingle();
    } else {
        container.BindInterfacesAndSelfTo<bs::RackViewManager>().AsSingle();
    }
}

// Only the full presentation needs the aim line's configuration and view factory, so the instant
// one leaves them unbound and code shared by both must not require them.
void BindAimLine(di::Container& container) {
    if (LevelSceneSettings::presentation == LevelPresentation::Full) {
        BindAsset<bs::AimLineConfiguration>(container);
        container.BindInterfacesTo<bs::AimLineViewFactory>().AsSingle();
        container.BindInterfacesAndSelfTo<bs::AimLineManager>().AsSingle();
    } else {
        container.BindInterfacesAndSelfTo<standins::AimLineManager>().AsSingle();
    }
}

void BindLevelBackground(di::Container& container) {
    const LevelPresentation presentation = LevelSceneSettings::presentation;
    if (presentation == LevelPresentation::Full) {
        // The drawn background, its pieces made from the bundles' templates, chosen by the
        // presentation's generator.
        BindAsset<bs::BackgroundManagerConfiguration>(container);
        container.Bind<bs::IBackgroundSectionFactory>().To<bs::AssetBackgroundSectionFactory>().AsSingle();
        // EntityViewInstaller's effect service looks up this same interface, so the background and
        // the effects write their global values through one object.
        container.Bind<bs::IShaderGlobals>().To<RenderShaderGlobals>().AsSingle();
        container.BindInterfacesAndSelfTo<bs::BackgroundManager>().AsSingle().FromMethod([](di::Container& c) {
            return std::make_unique<bs::BackgroundManager>(
                c.Resolve<bs::BackgroundManagerConfiguration>(), c.Resolve<bs::GameModesConfiguration>(),
                c.Resolve<qb::level::IFunnelProgressProvider>(), c.Resolve<bs::IBackgroundSectionFactory>(),
                c.Resolve<bs::IShaderGlobals>(), c.Resolve<bs::PresentationRandom>());
        });
    } else {
        container.BindInterfacesAndSelfTo<standins::BackgroundManager>().AsSingle();
    }
}

// Wraps the level's managers in the narrow interfaces that the init service takes, then binds that
// service. The adapters are made on demand, so the managers behind them are first needed when the
// service is resolved.
void BindLevelBoot(di::Container& container) {
    container.Bind<bs::ILevelCameraSetup>().AsSingle().FromMethod(
        [](di::Container& c) {
            // Both arguments lead to the same manager: when the rig's transform is first
            // requested, the rig is built and its view is handed to this CameraRigManager.
            return std::make_unique<adapters::CameraRigSetup>(c.Resolve<bs::CameraRigManager>(),
                                                              c.Resolve<bs::ICameraRigTransform>());
        });
    container.Bind<bs::ILevelCharacterPowerSetup>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<adapters::CharacterPowerSetup>(c.Resolve<bs::grulkpowers::GrulkPowersService>());
    });
    container.Bind<bs::IActiveFlowModifiers>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<adapters::ActiveFlowModifiers>(c.Resolve<lib::schedulables::SchedulablesManager>());
    });
    container.Bind<bs::ILevelGameModeSetup>().AsSingle().FromMethod(
        [](di::Container& c) { return std::make_unique<adapters::GameModeSetup>(c.Resolve<bs::GameModeManager>()); });
    container.Bind<bs::ILevelStateMachineRunner>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<adapters::StateMachineRunner>(c.Resolve<bs::StateMachineManager>());
    });
    container.Bind<bs::ILevelDifficultySource>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<adapters::DifficultyOf<standins::PlayerSkillService>>(
            c.Resolve<standins::PlayerSkillService>());
    });
    container.Bind<bs::IVillageLevelSource>().To<standins::VillageProgress>().AsSingle();
    // Receives the container itself rather than finished services, so it can look things up when
    // it needs them.
    container.Bind<bs::ILevelSetupStates>().AsSingle().FromMethod(
        [](di::Container& c) { return std::make_unique<bs::LevelSetupStates>(c); });
    container.Bind<bs::ILevelSceneParts>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<adapters::LevelSceneParts>(c.Resolve<lib::audio::AudioManager>(),
                                                           c.Resolve<lib::rack::RackService>(),
                                                           c.Resolve<lib::rack::HexGridService>());
    });
    container.BindInterfacesAndSelfTo<bs::BubbleShooterInitService>().AsSingle().FromMethod([](di::Container& c) {
        // Every part is fetched with Resolve, so none is optional. Some of them, such as the
        // tutorial, the seed provider and the funnel progress, are not bound in this function and
        // must come from another installer. The braces fill the structure by position, so the
        // order has to follow its fields; C++ also evaluates them from left to right, which fixes
        // the order in which parts not yet made are created.
        return std::make_unique<bs::BubbleShooterInitService>(
            bs::BubbleShooterInitService::Services{
                c, c.Bus(), c.Resolve<bs::ILevelGameModeSetup>(), c.Resolve<bs::IActiveFlowModifiers>(),
                c.Resolve<bs::ILevelStateMachineRunner>(), c.Resolve<qb::level::IFunnelProgressProvider>(),
                c.Resolve<bs::ILevelCameraSetup>(), c.Resolve<lib::configs::IConfigurationSource>(),
                c.Resolve<qb::level::SeedProviderService>(), c.Resolve<bs::ILevelTutorial>(),
                c.Resolve<bs::ILevelDifficultySource>(), c.Resolve<bs::ILevelCharacterPowerSetup>(),
                c.Resolve<bs::IGrulkSelectionService>(), c.Resolve<bs::IVillageLevelSource>(),
                c.Resolve<bs::ILevelSetupStates>()},
            lib::registry::BoundRegistry(c));
    });
}

}  // namespace kq::installers
