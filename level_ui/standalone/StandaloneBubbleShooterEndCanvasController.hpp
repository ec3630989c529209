#pragma once
// The runner's end-of-level screen: why the level ended, what happened in it (time, what is left,
// the shots by power-up and by colour, the launcher's colour sequence, which also goes to the log
// on one line), a restart and, unless the level was won, a free continue. The continue grants the
// item the continue offer would sell next for that reason, without a purchase: this scene reaches
// no player's account.
#include <functional>
#include <string>

#include "backend/inventory/InventoryService.hpp"
#include "foundation/assets/AssetFactory.hpp"
#include "level/config/DesperateBuyConfiguration.hpp"
#include "level/signals/DesperateBuyItemData.hpp"
#include "level/seeds/SeedProviderService.hpp"
#include "level/selection/IFunnelProgressProvider.hpp"
#include "level/statistics/BubbleShooterStatisticManager.hpp"
#include "level_ui/standalone/StandaloneLevelTexts.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "ui/framework/BaseCanvasController.hpp"

namespace kq::qb::level_ui {

// The statistics of the level just played, as the statistic manager counted them.
StandaloneLevelStatistics CollectStandaloneStatistics(const bubbleshooter::BubbleShooterStatisticManager& statistics,
                                                      const level::LevelModel* level, std::int32_t seed);

class StandaloneBubbleShooterEndCanvasController final : public ::qb::ui::framework::BaseCanvasController {
public:
    static constexpr const char* FullName = "KQ.QB.UI.StandaloneBubbleShooterEndCanvasController";

    // The layout's parts (any may be missing).
    int maxLoadedBubbleEntitiesInTheRow = StandaloneLevelTexts::MaxLoadedBubbleEntitiesInTheRow;
    ::ui::Label* levelEndReasonText = nullptr;
    ::ui::Label* levelStatistics = nullptr;
    engine::GameObject* desperateBuyButton = nullptr;
    ::ui::Button* restartButton = nullptr;
    ::ui::Button* continueButton = nullptr;

    struct Services {
        di::SignalBus* signalBus = nullptr;
        // The catalogue item of an id (the inventory's catalogue), or null.
        std::function<const lib::backend::CatalogItem*(const std::string&)> catalogItem;
        bubbleshooter::BubbleShooterStatisticManager* statistics = nullptr;
        level::IFunnelProgressProvider* funnelProgressProvider = nullptr;
        level::SeedProviderService* seedProviderService = nullptr;
        std::shared_ptr<const bubbleshooter::DesperateBuyConfiguration> desperateBuyConfiguration;
    };
    void Construct(Services services);

    using Inject = di::Deps<di::SignalBus&, playfab::InventoryService*, bubbleshooter::BubbleShooterStatisticManager*,
                            level::IFunnelProgressProvider*, level::SeedProviderService*, lib::assetbundles::AssetFactory*>;
    void Construct(di::SignalBus& signalBus, playfab::InventoryService* inventoryService,
                   bubbleshooter::BubbleShooterStatisticManager* bubbleShooterStatisticManager,
                   level::IFunnelProgressProvider* funnelProgressProvider, level::SeedProviderService* seedProviderService,
                   lib::assetbundles::AssetFactory* assetFactory);

    // Writes the reason and the statistics, and shows the continue unless the level was won.
    void Setup(bubbleshooter::DesperateBuyType desperateBuyType, std::function<void()> restart);
    // The restart button.
    void Restart();
    // The continue button: the continue item for the reason and the continues taken so far is
    // granted and the screen closes. An item that cannot be found is logged and the screen stays,
    // so the level is never left waiting for a continue that does not come.
    void DesperateBuy();

    const std::string& ReasonText() const { return reasonText_; }
    const std::string& StatisticsText() const { return statisticsText_; }
    bool ShowsContinue() const { return showsContinue_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The configured continue and its contents; none, with the reason logged, when any part is missing.
    std::optional<std::pair<std::string, lib::bubbleshooter::DesperateBuyItemData>> ContinueItem() const;

    Services services_;
    bubbleshooter::DesperateBuyType desperateBuyType_ = bubbleshooter::DesperateBuyType::None;
    std::function<void()> restart_;
    std::string reasonText_;
    std::string statisticsText_;
    bool showsContinue_ = false;
    bool continued_ = false;
    ::ui::Event<>::ListenerId restartListener_ = 0, continueListener_ = 0;
};

}  // namespace kq::qb::level_ui
