/*
 * Shows how a level ended and offers the way on. Construct gathers the services, Awake connects
 * the buttons, and Setup, called by the presenting screen, stores the reason and the restart
 * callback and writes the texts. From there the player leaves by Restart, which runs that
 * callback, or by DesperateBuy, which resolves an item through ContinueItem, dismisses the screen
 * and fires DesperateBuyPurchasedSignal on the bus. The flags showsContinue_ and continued_ decide
 * whether a press on the continue still counts.
 */
#include "level_ui/standalone/StandaloneBubbleShooterEndCanvasController.hpp"

#include "board/components/Extensions.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "level/signals/DesperateBuyPurchasedSignal.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "presentation/trace/ViewTrace.hpp"

namespace kq::qb::level_ui {

namespace {

using lib::rack::BubbleColor;
namespace trace = qb::presentation;

constexpr const char* kDesperateBuyConfigurationAsset = "DesperateBuyConfiguration";

// The screen's texts go into the view trace, so a scripted run shows what the screen said.
void Trace(const char* field, const std::string& text) {
    if (trace::ViewTrace::Recording()) trace::ViewTrace::RecordScreen("text", std::string("LevelEnd/") + field, text);
}

}  // namespace

// Copies the counts into a plain value, so the text code needs no manager. A null level leaves the
// name and id at their defaults; the seed is stored either way.
StandaloneLevelStatistics CollectStandaloneStatistics(const bubbleshooter::BubbleShooterStatisticManager& statistics,
                                                      const level::LevelModel* level, std::int32_t seed) {
    StandaloneLevelStatistics s;
    if (level != nullptr) {
        s.levelName = level->Name;
        s.levelId = level->Id;
    }
    s.seed = seed;
    s.timeSpentInLevel = statistics.TimeSpendInLevel();
    s.entitiesLeft = statistics.EntitiesLeft();
    s.remainingBubbles = statistics.RemainingBubbles();
    s.totalBubblesShot = statistics.TotalBubblesShot();
    const auto& classes = lib::registry::ClassRegistry::Shared();
    for (const auto& [type, count] : statistics.ShotPowerUps()) {
        // A type without a name in the registry falls back to type.name(), whose spelling depends
        // on the compiler, so its line in the statistics can differ between platforms.
        const std::string* name = classes.NameOf(type);
        s.shotPowerUps.emplace_back(name != nullptr ? *name : std::string(type.name()), count);
    }
    for (const auto& [color, count] : statistics.ShotColoredBubbles()) s.shotColoredBubbles.emplace_back(color, count);
    for (const auto& entity : statistics.LoadedBubbleEntities()) {
        const BubbleColor color = lib::rack::components::extensions::GetColor(entity);
        // An entity without a colour keeps its place as an empty entry instead of being dropped:
        // two coloured entities around a colourless one give colour, empty, colour.
        s.loadedColors.push_back(color == BubbleColor::None ? std::nullopt : std::optional<BubbleColor>(color));
    }
    return s;
}

void StandaloneBubbleShooterEndCanvasController::Construct(di::SignalBus& signalBus, playfab::InventoryService* inventoryService,
                                                           bubbleshooter::BubbleShooterStatisticManager* bubbleShooterStatisticManager,
                                                           level::IFunnelProgressProvider* funnelProgressProvider,
                                                           level::SeedProviderService* seedProviderService,
                                                           lib::assetbundles::AssetFactory* assetFactory) {
    Services services;
    services.signalBus = &signalBus;
    // Without an inventory service catalogItem stays empty, which ContinueItem treats like an item
    // that is not in the catalogue.
    if (inventoryService != nullptr) {
        services.catalogItem = [inventoryService](const std::string& id) { return inventoryService->GetCatalogItem(id); };
    }
    services.statistics = bubbleShooterStatisticManager;
    services.funnelProgressProvider = funnelProgressProvider;
    services.seedProviderService = seedProviderService;
    // The continue items are the offer's own configuration asset.
    const auto text = assetFactory != nullptr ? assetFactory->GetAsset<lib::assetbundles::TextAsset>(kDesperateBuyConfigurationAsset)
                                              : nullptr;
    // A missing asset or a text that does not parse leaves the configuration null. The end screen
    // can still be set up; only the continue then fails, with a logged error.
    if (text) {
        if (auto configuration = bubbleshooter::DesperateBuyConfiguration::FromJson(*text)) {
            services.desperateBuyConfiguration = std::make_shared<const bubbleshooter::DesperateBuyConfiguration>(std::move(*configuration));
        }
    }
    Construct(std::move(services));
}

void StandaloneBubbleShooterEndCanvasController::Construct(Services services) { services_ = std::move(services); }

void StandaloneBubbleShooterEndCanvasController::Awake() {
    BaseCanvasController::Awake();
    // The listeners read restart_ and showsContinue_ at the time of the press, so they can be
    // connected before Setup has run.
    if (restartButton != nullptr) restartListener_ = restartButton->onClick.AddListener([this] { Restart(); });
    if (continueButton != nullptr) continueListener_ = continueButton->onClick.AddListener([this] { DesperateBuy(); });
}

void StandaloneBubbleShooterEndCanvasController::OnDestroy() {
    // The buttons are parts of this screen and go with it; nothing may call back afterwards.
    restart_ = nullptr;
    BaseCanvasController::OnDestroy();
}

void StandaloneBubbleShooterEndCanvasController::Setup(bubbleshooter::DesperateBuyType desperateBuyType,
                                                       std::function<void()> restart) {
    desperateBuyType_ = desperateBuyType;
    restart_ = std::move(restart);
    // A fresh Setup allows one continue again, even if the same screen object was used before.
    continued_ = false;
    reasonText_ = StandaloneLevelTexts::LevelEndReason(desperateBuyType);
    if (levelEndReasonText != nullptr) levelEndReasonText->SetText(reasonText_);
    Trace("levelEndReasonText", reasonText_);
    engine::Log::Info("Level end: " + reasonText_);

    showsContinue_ = desperateBuyType != bubbleshooter::DesperateBuyType::None;
    if (desperateBuyButton != nullptr) desperateBuyButton->SetActive(showsContinue_);

    const auto level =
        services_.funnelProgressProvider != nullptr ? services_.funnelProgressProvider->CurrentLevelModel() : nullptr;
    // Without a seed service the seed is -1, which StandaloneLevelTexts::Seed writes as "Chaos!".
    const std::int32_t seed = services_.seedProviderService != nullptr ? services_.seedProviderService->CurrentSeed() : -1;
    StandaloneLevelStatistics collected;
    if (services_.statistics != nullptr) collected = CollectStandaloneStatistics(*services_.statistics, level.get(), seed);
    // Without a statistics manager the level can still be named: its name, id and seed are filled
    // in here and the counts keep their defaults.
    if (level != nullptr && services_.statistics == nullptr) {
        collected.levelName = level->Name;
        collected.levelId = level->Id;
        collected.seed = seed;
    }
    statisticsText_ = StandaloneLevelTexts::Statistics(collected, maxLoadedBubbleEntitiesInTheRow);
    if (levelStatistics != nullptr) levelStatistics->SetText(statisticsText_);
    Trace("levelStatistics", statisticsText_);
    engine::Log::Info(StandaloneLevelTexts::OnOneLine(
        StandaloneLevelTexts::LoadedColors(collected.loadedColors, maxLoadedBubbleEntitiesInTheRow)));
}

void StandaloneBubbleShooterEndCanvasController::Restart() {
    if (restart_) restart_();
}

std::optional<std::pair<std::string, lib::bubbleshooter::DesperateBuyItemData>>
StandaloneBubbleShooterEndCanvasController::ContinueItem() const {
    const auto& configuration = services_.desperateBuyConfiguration;
    if (!configuration) {
        engine::Log::Error("The free continue has no DesperateBuyConfiguration.");
        return std::nullopt;
    }
    // The number of continues already taken goes into the choice of the item: with none taken
    // GetItemId is asked with 0, after one with 1. Without statistics it is asked with 0 each
    // time.
    const int taken = services_.statistics != nullptr ? services_.statistics->DesperateBuys() : 0;
    const std::optional<std::string> itemId = configuration->GetItemId(desperateBuyType_, taken);
    if (!itemId) {
        engine::Log::Error("The free continue has no item for " +
                           std::string(engine::EnumNames<bubbleshooter::DesperateBuyType>::Name(desperateBuyType_)) + ".");
        return std::nullopt;
    }
    const lib::backend::CatalogItem* item = services_.catalogItem ? services_.catalogItem(*itemId) : nullptr;
    if (item == nullptr) {
        engine::Log::Error("The free continue's item " + *itemId + " is not in the catalogue.");
        return std::nullopt;
    }
    auto data = lib::bubbleshooter::DesperateBuyItemData::FromJson(item->CustomData);
    if (!data) {
        engine::Log::Error("The free continue's item " + *itemId + " has custom data that is no continue.");
        return std::nullopt;
    }
    return std::make_pair(*itemId, *data);
}

void StandaloneBubbleShooterEndCanvasController::DesperateBuy() {
    // A won level, a second press after a granted continue or a missing bus ends here, before
    // anything is looked up or logged.
    if (!showsContinue_ || continued_ || services_.signalBus == nullptr) return;
    auto granted = ContinueItem();
    if (!granted) return;
    // Set only after the item was found, so a failed lookup can be tried again, and before Dismiss
    // and Fire, so a press during either grants nothing more.
    continued_ = true;
    engine::Log::Info("Free continue: " + granted->first);
    // Dismiss comes before Fire, so the signal's handlers run when this screen has already been
    // told to close.
    Dismiss(true, nullptr);
    lib::bubbleshooter::signals::DesperateBuyPurchasedSignal purchased;
    purchased.CatalogItem = granted->first;
    purchased.DesperateBuyItemData = granted->second;
    services_.signalBus->Fire(purchased);
}

}  // namespace kq::qb::level_ui
