#include "apps/installers/ProjectContextInstaller.hpp"
#include "level/audio/BubbleShooterSoundReactions.hpp"

#include "apps/backend/GameBackend.hpp"
#include "apps/backend/GameStore.hpp"
#include "foundation/schedulables/ScheduleRegistration.hpp"
#include "platform/iap/DesktopStore.hpp"
#include "apps/installers/DeclareSignals.hpp"
#include "apps/standins/BackendStandIns.hpp"
#include "apps/standins/FoundationStandIns.hpp"
#include "apps/standins/FrameworkStandIns.hpp"
#include "apps/standins/InputManager.hpp"
#include "apps/ui/GameEventSystem.hpp"
#include "apps/standins/LevelStandIns.hpp"
#include "apps/standins/LevelStandIns.hpp"
#include "level_ui/tutorial/AppStart.hpp"
#include "apps/standins/MetaStandIns.hpp"
#include "board/config/IConfigurationSource.hpp"
#include "foundation/registry/RegisterInjectable.hpp"
#include "apps/standins/PendingStandIns.hpp"
#include "apps/standins/ProjectSignalStandIns.hpp"
#include "apps/standins/SocialStandIns.hpp"
#include "apps/standins/UiStandIns.hpp"
#include "apps/contexts/CoveringScreens.hpp"
#include "foundation/assets/AssetFactory.hpp"
#include "level/assets/ITextAssetSource.hpp"
#include "platform/storyboard/Navigator.hpp"
#include "ui/framework/LoadingScreen.hpp"
#include "ui/framework/OverlayServices.hpp"
#include "ui/framework/Toasters.hpp"
#include "backend/account/FacebookService.hpp"
#include "backend/account/PlayerAccountService.hpp"
#include "backend/account/SignInWithAppleService.hpp"
#include "backend/gateway/PlayFabService.hpp"
#include "backend/gateway/PlayerDataService.hpp"
#include "backend/inventory/ConsumableItemsInventory.hpp"
#include "backend/inventory/CurrencyInventory.hpp"
#include "backend/inventory/InventoryService.hpp"
#include "ui/metagame/IGlitterFeverChallenge.hpp"
#include "backend/inventory/PlayerInitializationService.hpp"
#include "backend/inventory/PlayerStatisticsService.hpp"
#include "backend/inventory/PowerUpsService.hpp"
#include "backend/inventory/PurchaseItemService.hpp"
#include "board/signals/LevelCompleteSignal.hpp"
#include "board/signals/LevelFailedSignal.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/backend/UserABTestDataReceivedSignal.hpp"
#include "foundation/coroutines/CoroutineService.hpp"
#include "foundation/environment/RuntimeEnvironmentService.hpp"
#include "foundation/focus/AppFocusManager.hpp"
#include "foundation/focus/AppReturnedFromBackgroundSignal.hpp"
#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "foundation/log/LogHelper.hpp"
#include "foundation/scenes/SceneLoadedSignal.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "foundation/scenes/UnloadSceneStartSignal.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "foundation/signals/ClientUpdateSignal.hpp"
#include "foundation/signals/LoadingScreenSignal.hpp"
#include "foundation/signals/UiStoryboardLoadedSignal.hpp"
#include "foundation/startup/OrderedInitItemLoadedSignal.hpp"
#include "foundation/startup/OrderedInitStatusSignal.hpp"
#include "foundation/startup/OrderedItemService.hpp"
#include "foundation/timeprovider/TimeProviderService.hpp"
#include "foundation/startup/OrderedResetStatusSignal.hpp"
#include "foundation/assets/AssetBundleCache.hpp"
#include "foundation/assets/IRestartPopup.hpp"
#include "foundation/registry/RegisterInjectable.hpp"
#include "level/assets/ITextAssetSource.hpp"
#include "level/endlevel/LevelCompletedAnswerHandler.hpp"
#include "platform/audio/IAudioOutput.hpp"
#include "platform/di/Factory.hpp"
#include "platform/engine/Log.hpp"
#include "platform/net/WebClient.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/securestore/SecureStore.hpp"

#include <nlohmann/json.hpp>

namespace kq::installers {

namespace {
// Owns the audio's table of board and level sound reactions and attaches it to the audio manager
// for the project's life; detached before the manager goes.
class LevelSoundReactionsLink {
public:
    using Inject = di::Deps<lib::audio::AudioManager&>;
    explicit LevelSoundReactionsLink(lib::audio::AudioManager& audio) : audio_(audio), reactions_(audio) {
        audio_.UseBubbleShooterReactions(&reactions_);
    }
    ~LevelSoundReactionsLink() { audio_.UseBubbleShooterReactions(nullptr); }
    LevelSoundReactionsLink(const LevelSoundReactionsLink&) = delete;
    LevelSoundReactionsLink& operator=(const LevelSoundReactionsLink&) = delete;

private:
    lib::audio::AudioManager& audio_;
    qb::bubbleshooter::BubbleShooterSoundReactions reactions_;
};
}  // namespace

using namespace kq::standins;
namespace account = kq::qb::account;
namespace playfab = kq::qb::playfab;
namespace signals = kq::lib::signals;
namespace startup = kq::lib::startup;

void ProjectContextInstaller::InstallBindings(di::Container& container) {
    auto& bus = container.Bus();
    DeclareSignals<
                   FTUEStateLeaveSignal,
                   FTUEStateEnterSignal,
                   FTUEBackgroundHideSignal,
                   ProcessingLegalNoticeSignal,
                   startup::OrderedInitStatusSignal,
                   startup::OrderedResetStatusSignal,
                   startup::OrderedInitItemLoadedSignal,
                   ChargesUpdateSignal,
                   UpdatedLivesSignal,
                   UpdatedLivesStateSignal,
                   LocaChangeSignal,
                   AssetBundleLoadedSignal,
                   lib::scenes::SceneLoadedSignal,
                   lib::scenes::UnloadSceneStartSignal,
                   signals::ChangeInputStateSignal,
                   NoGameObjectDataFoundSignal,
                   StarsCollectedSignal,
                   UnlimitedPowerupsSignal,
                   PlayerNameUpdatedSignal,
                   PlayerQuestsUpdatedSignal,
                   lib::AppReturnedFromBackgroundSignal,
                   lib::AppWentToBackgroundSignal,
                   signals::ClientUpdateSignal,
                   RequestPowerUpForHopperSignal,
                   PowerUpInsertedIntoHopperSignal,
                   RemovePowerupFromHopperSignal,
                   LowBubblesWarningChangedSignal,
                   RemainingBubblesChangedSignal,
                   BubbleLaunchedSignal,
                   DesperateBuyOfferSignal,
                   qb::level::LevelCompleteSignal,
                   qb::level::LevelFailedSignal,
                   LevelResultsSignal,
                   InAppPurchaseValidatedSignal,
                   InAppPurchaseFailedSignal,
                   InAppPurchaseInitializedSignal,
                   InAppPurchaseStartedSignal,
                   InAppPurchaseEndedSignal,
                   UpdatedCurrencyBalanceSignal,
                   UpdateInventorySignal,
                   InventoryUpdatedSignal,
                   lib::backend::TitleDataReceivedSignal,
                   UserDataReceivedSignal,
                   UserReadOnlyDataReceivedSignal,
                   PlayerProfileReceivedSignal,
                   PlayerStatisticsReceivedSignal,
                   ItemPurchasedSignal,
                   lib::backend::UserABTestDataReceivedSignal,
                   RewardsReceivedSignal,
                   RewardsFailedSignal,
                   PurchaseHistoryUpdateSignal,
                   StoreReloadedSignal,
                   InitializationDataSignal,
                   signals::UiStoryboardLoadedSignal,
                   RetryPopupOpenedSignal,
                   RetryPopupCancelledSignal,
                   LevelResultPopupClosedSignal,
                   signals::LoadingScreenSignal,
                   MetagamePanelsPositionChangedSignal,
                   OverlayTransitionSignal,
                   ButtonPressedSignal,
                   ShopSpecialOfferAddedToShopSignal>(bus);
    // The device back button is bound between two signal declarations.
    container.BindInterfacesAndSelfTo<UIDeviceButtonHandler>().AsSingle();
    DeclareSignals<
                   SchedulableStartedSignal,
                   SchedulableEndedSignal,
                   PlayAudioEventSignal,
                   StopAudioEventSignal,
                   PlayAudioButtonEventSignal,
                   PlayAudioVictoryStarSignal,
                   GrulkClaimedSignal,
                   GrulkUnlockedSignal,
                   GrulkPresentedOnscreenSignal>(bus);

    // The loading screen: the resources' loading-screen object, made once among the objects that
    // survive scene loads, with its storyboard (the loading canvas and its "Hide" edge). Without
    // them (an installation missing its resources) it is a bare screen that covers nothing: every
    // switch still runs, with an error.
    container.BindInterfacesAndSelfTo<::qb::ui::framework::LoadingScreen>().AsSingle().NonLazy().FromNewTemplateInstance(
        [](di::Container& c) -> ::qb::ui::framework::LoadingScreen& {
            using ::qb::ui::framework::LoadingScreen;
            auto prefab = c.Resolve<lib::assetbundles::AssetFactory>().GetAsset<engine::Template>(
                contexts::kLoadingScreenTemplate);
            if (prefab == nullptr) {
                engine::Log::Error(std::string("There is no loading-screen template \"") + contexts::kLoadingScreenTemplate +
                                   "\" in the resources; scene switches show no loading canvas.");
                const nlohmann::json bare = {{"name", contexts::kLoadingScreenTemplate},
                                             {"components", {{{"class", LoadingScreen::FullName}}}}};
                prefab = std::make_shared<const engine::Template>(*engine::Template::FromJson(bare, contexts::kLoadingScreenTemplate));
            }
            auto& scenes = c.Resolve<engine::SceneManager>();
            auto& object = c.Resolve<engine::TemplateInstantiator>().Instantiate(*prefab, scenes.PersistentScene());
            auto* screen = object.GetComponent<LoadingScreen>();
            if (screen == nullptr) {
                throw di::InjectionError("the loading-screen template \"" + prefab->Name() + "\" has no LoadingScreen");
            }
            auto& navigator = c.Resolve<storyboard::Navigator>();
            const auto text = c.Resolve<qb::level::ITextAssetSource>().GetTextAsset(contexts::kLoadingScreenStoryboard);
            auto data = text ? storyboard::ReadStoryboard(*text, navigator.Checks()) : std::nullopt;
            if (data) {
                screen->Setup(navigator, std::move(*data));
            } else {
                engine::Log::Error(std::string("The loading storyboard \"") + contexts::kLoadingScreenStoryboard +
                                   "\" is missing or does not read; scene switches show no loading canvas.");
            }
            return *screen;
        });
    container.BindInterfacesAndSelfTo<lib::RuntimeEnvironmentService>().AsSingle();
    container.BindInterfacesAndSelfTo<LegalNoticeService>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<lib::coroutines::CoroutineService>().AsSingle();
    container.BindInterfacesAndSelfTo<AssetBundleDownloadService>().AsSingle().FromMethod([](di::Container& c) {
        auto environment = lib::assetbundles::AssetBundleDownloadEnvironment::FromBuild(
            &c.Resolve<lib::RuntimeEnvironmentService>());
        return std::make_unique<AssetBundleDownloadService>(
            std::move(environment), c.Bus(), c.Resolve<lib::coroutines::CoroutineService>(), c.Resolve<net::WebClient>(),
            c.Resolve<lib::assetbundles::AssetBundleCache>(), c.Resolve<lib::assetbundles::IRestartPopup>());
    });
    container.BindInterfacesAndSelfTo<AssetBundleService>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<AssetBundleService>(c.Bus(), c.Resolve<AssetBundleDownloadService>());
    });
    container.BindInterfacesAndSelfTo<AssetFactory>().AsSingle().CopyIntoDirectSubContainers();
    container.BindInterfacesAndSelfTo<lib::scenes::SceneService>().AsSingle();
    container.BindInterfacesAndSelfTo<startup::OrderedItemService>().AsSingle();
    container.BindInterfacesAndSelfTo<lib::timeprovider::TimeProviderService>().AsSingle();
    container.BindInterfacesAndSelfTo<LivesService>().AsSingle();
    container.BindInterfacesAndSelfTo<LivesPurchaseService>().AsSingle();
    container.BindInterfacesAndSelfTo<playfab::InventoryService>().AsSingle();
    container.BindInterfacesAndSelfTo<playfab::CurrencyInventory>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<playfab::ConsumableItemsInventory>().AsSingle().NonLazy();
    // The collection stand-in answers its entries and the character for a level's colours from the
    // "GrulkCharacterTable" asset.
    container.BindInterfacesAndSelfTo<GrulksCollectionService>().AsSingle().FromMethod([](di::Container& c) {
        auto collection = std::make_unique<GrulksCollectionService>();
        collection->SetCharacterTable([&c]() -> std::optional<GrulkCharacterTable> {
            const auto* source = c.TryResolve<lib::configs::IConfigurationSource>();
            if (source == nullptr) return std::nullopt;
            auto table = lib::configs::GetConfiguration<GrulkCharacterTable>(*source, lib::registry::BoundRegistry(c));
            if (!table) return std::nullopt;
            return *table;
        });
        return collection;
    });
    container.BindInterfacesAndSelfTo<GachaService>().AsSingle();
    container.BindInterfacesAndSelfTo<playfab::PurchaseItemService>().AsSingle();
    container.BindInterfacesAndSelfTo<VillageProgressService>().AsSingle();
    container.BindInterfacesAndSelfTo<playfab::PowerUpsService>().AsSingle();
    container.BindInterfacesAndSelfTo<DooberingService>().AsSingle();
    container.BindInterfacesAndSelfTo<CameraCaptureService>().AsSingle();
    // The busy spinner as the services that show it ask for it.
    container.BindInterfacesAndSelfTo<Spinner>().AsSingle();
    // The connection overlay and its popups, as the backend gateway, the start-up and the level
    // raise them.
    container.BindInterfacesAndSelfTo<::qb::ui::framework::ConnectionPopups>().AsSingle();
    container.BindInterfacesAndSelfTo<RewardChestService>().AsSingle();
    container.BindInterfacesAndSelfTo<DailyBonusService>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<DailyQuestsService>().AsSingle();
    container.BindInterfacesAndSelfTo<DailyQuestsNotificationsManager>().AsSingle();
    container.BindInterfacesAndSelfTo<InputManager>().AsSingle();
    // The screens' buttons take touches through the event system, stepped after the input manager.
    container.BindInterfacesAndSelfTo<apps::GameEventSystem>().AsSingle().NonLazy();
    // The gateway talks to the game's backend: a process on loopback, or the local backend mounted
    // on the web client (the level runner, the tests).
    container.BindInterfacesAndSelfTo<apps::GameBackendTransport>().AsSingle();
    container.BindInterfacesAndSelfTo<playfab::PlayFabService>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<playfab::PlayFabService>(
            c.Resolve<lib::configuration::ConfigsProvider>(), c.Bus(), c.Resolve<lib::coroutines::ICoroutineService>(),
            c.Resolve<apps::GameBackendTransport>(), c.Resolve<lib::backend::INoInternetConnectionPopups>(),
            apps::GameBackendEndpoint());
    });
    container.BindInterfacesAndSelfTo<playfab::PlayerInitializationService>().AsSingle();
    container.BindInterfacesAndSelfTo<playfab::PlayerDataService>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<playfab::PlayerStatisticsService>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<TeamOnlineService>().AsSingle();
    // No sign-in provider exists on this platform: the facade refuses every sign-in.
    container.BindInterfacesAndSelfTo<VAuth>().AsSingle();
    container.BindInterfacesAndSelfTo<account::FacebookService>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<account::FacebookService>(c.Bus(), c.Resolve<lib::auth::IAuthFacade>(),
                                                          c.Resolve<lib::coroutines::ICoroutineService>());
    });
    container.BindInterfacesAndSelfTo<account::SignInWithAppleService>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<account::SignInWithAppleService>(c.Resolve<lib::auth::IAuthFacade>());
    });
    // The Facebook token lives in the data folder's owner-only secret file.
    container.Bind<securestore::SecureStore>().AsSingle().FromMethod([](di::Container&) {
        return std::make_unique<securestore::SecureStore>(engine::Application::PersistentDataPath());
    });
    // Made after the gateway it uses; the container destroys its singles newest first and only then
    // ends its bus, so the account leaves the bus and the gateway in that order.
    container.BindInterfacesAndSelfTo<account::PlayerAccountService>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<account::PlayerAccountService>(
            c.Resolve<playfab::PlayFabService>(), c.Resolve<account::IFacebookService>(),
            c.Resolve<account::ISignInWithAppleService>(), c.Bus(), c.Resolve<lib::backend::IPlayerDataService>(),
            c.Resolve<lib::legal::ILegalNoticeService>(), c.Resolve<securestore::SecureStore>());
    });
    container.BindInterfacesAndSelfTo<lib::AppFocusManager>().AsSingle();
    container.BindInterfacesAndSelfTo<LocalisationService>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<LocalisationService>(c.Resolve<lib::assetbundles::IAssetSource>(), c.Bus());
    });
    container.BindInterfacesAndSelfTo<ChaptersService>().AsSingle();
    container.BindInterfacesAndSelfTo<FunnelService>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<FunnelService>(c.Resolve<lib::configs::IConfigurationSource>(),
                                               c.Resolve<qb::level::ITextAssetSource>(), lib::registry::BoundRegistry(c));
    });
    container.Bind<PlayerProgressService>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<PlayerProgressService>(c.Bus(), c.Resolve<playfab::PlayerStatisticsService>(),
                                                       c.Resolve<LevelSelectionService>());
    });
    container.BindInterfacesAndSelfTo<LevelSelectionService>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<LevelSelectionService>(c.Resolve<FunnelService>(), c.Resolve<qb::level::ITextAssetSource>(),
                                                       c.Bus());
    });
    // A won level's backend answer may come after its scene has ended: its handler lives here.
    container.Bind<qb::bubbleshooter::LevelCompletedAnswerHandler>().AsSingle();
    container.BindInterfacesAndSelfTo<::qb::ui::framework::ToastersService>().AsSingle();
    container.BindInterfacesAndSelfTo<PlayerSkillService>().AsSingle();
    // Whoever asks for the configuration provider gets the A/B-aware one: one object, two contracts.
    container.BindInterfacesAndSelfTo<ABTestConfigsProvider>().AsSingle().NonLazy();
    // The store purchases go through the desktop store the game's backend process serves, with
    // receipts validated by the gateway; the shop reads the inventory's catalogue and the stores.
    container.Bind<iap::PurchaseSheetPolicy>().AsSingle().FromMethod([](di::Container&) {
        return std::make_unique<iap::PurchaseSheetPolicy>(apps::GameStoreSettings::decision);
    });
    container.Bind<iap::DesktopStore>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<iap::DesktopStore>(c.Resolve<net::WebClient>(), apps::DesktopStoreUrl(),
                                                   apps::StoreAccountId(), c.Resolve<iap::PurchaseSheetPolicy>());
    });
    container.Bind<InAppPurchaseService>().AsSingle().FromMethod([](di::Container& c) {
        iap::IPurchasingModule* module = apps::GameStoreSettings::enabled ? &c.Resolve<iap::DesktopStore>() : nullptr;
        return std::make_unique<InAppPurchaseService>(c.Bus(), c.Resolve<playfab::PlayFabService>(), module);
    });
    container.BindInterfacesAndSelfTo<ShopService>().AsSingle().FromMethod([](di::Container& c) {
        auto& inventory = c.Resolve<playfab::InventoryService>();
        auto& playFab = c.Resolve<playfab::PlayFabService>();
        auto& configs = c.Resolve<lib::configuration::ConfigsProvider>();
        auto& playerData = c.Resolve<playfab::PlayerDataService>();
        auto& scenes = c.Resolve<engine::SceneManager>();
        ShopService::Sources sources;
        sources.catalog = [&inventory]() -> const std::optional<ShopService::CatalogMap>& { return inventory.Catalog(); };
        sources.storeItems = [&playFab](const std::string& storeId, ShopService::StoreAnswer answer) {
            playFab.GetStoreItems(storeId, [answer = std::move(answer)](const std::optional<lib::backend::GetStoreItemsResult>& result) {
                answer(result ? std::optional<ShopService::StoreItems>(result->Store) : std::nullopt);
            });
        };
        sources.shopConfiguration = [&configs] { return configs.Get<lib::shop::ShopConfiguration>(); };
        sources.purchaseHistory = [&playerData] {
            return playerData.Get(lib::shop::PlayerPurchaseHistory::DataKey, std::string());
        };
        sources.activeSceneName = [&scenes] {
            const engine::Scene scene = scenes.GetActiveScene();
            return scene.IsValid() ? scene.Name() : std::string();
        };
        return std::make_unique<ShopService>(c.Bus(), c.Resolve<InAppPurchaseService>(), std::move(sources),
                                             c.Resolve<lib::timeprovider::TimeProviderService>());
    });
    // Later decorators wrap earlier ones: the scheduled offers around the conditional offers
    // around the shop.
    container.Decorate<IShopItemProvider, ConditionalOffersShopService>();
    container.Decorate<IShopItemProvider, SchedulesShopOfferService>();
    di::BindFactory<ConditionalOfferFactory, CustomConditionalOfferFactory>(container).AsSingle();
    container.BindInterfacesAndSelfTo<GrulkSelectionService>().AsSingle();
    // The start of a new player (straight into the level, with the first claimed character).
    container.BindInterfacesAndSelfTo<qb::ftue::AppStart>().AsSingle();
    container.BindInterfacesAndSelfTo<SwrveService>().AsSingle();
    container.BindInterfacesAndSelfTo<NotificationScheduler>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<VxfAnalyticsDataTrackers>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<VxfAnalyticsService>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<VxfAdsService>().AsSingle();
    container.BindInterfacesAndSelfTo<HelpshiftService>().AsSingle();
    // The shop's offer class is a feature of the offer schedule.
    SchedulablesInstaller::SetFeatureBinding(lib::schedulables::ScheduleClassNames::SchedulableOffer, [](di::Container& c) {
        c.Bind<lib::shop::schedulables::SchedulableOffer>().AsTransient();
    });
    container.BindInterfacesAndSelfTo<SchedulablesManager>()
        .AsSingle()
        .NonLazy()
        .FromSubContainerResolveByInstaller<SchedulablesInstaller>();
    // The pregame screen's look-up of the running challenge (in the metagame and level scenes).
    container.Bind<::qb::ui::metagame::ActiveChallengeLookup>().AsSingle();
    container.BindInterfacesAndSelfTo<AudioManager>().AsSingle().NonLazy().FromMethod([](di::Container& c) {
        return std::make_unique<AudioManager>(c.Bus(), c.Resolve<lib::assetbundles::IAssetSource>(),
                                              c.Resolve<lib::ads::IAdsService>(), c.Resolve<::audio::IAudioOutput>());
    });

    // The audio's reactions to board and level signals, attached while the project lives.
    container.Bind<LevelSoundReactionsLink>().AsSingle().NonLazy();

    lib::LogHelper::Log("ProjectContextInstaller", "ProjectContext bindings setup completed!", lib::LogHelper::COLOR_LIME);
}

}  // namespace kq::installers
