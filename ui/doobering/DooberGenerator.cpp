/*
 * Decides which received rewards deserve a flight and stores a payload for each with the doobering
 * service; nothing is played here. Signals enter through two handlers, and each reward item is
 * then sorted by its class into sticker, currency or consumable rules. Sticker rules compare held
 * plus received against a threshold, so they rely on counts that do not yet include the reward.
 * Those counts come through a set of read functions, which keeps the rules apart from the services
 * behind them.
 */
#include "ui/doobering/DooberGenerator.hpp"

#include "backend/inventory/ConsumableItemsInventory.hpp"
#include "backend/inventory/PowerUpsService.hpp"
#include "backend/protocol/BackendConfigurations.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "level/enums/Extensions.hpp"
#include "level/progress/PlayerProgressService.hpp"
#include "ui/doobering/DooberPayloads.hpp"

namespace qb::ui::doobering {

namespace lb = kq::lib::backend;
using kq::qb::bubbleshooter::enums::Extensions;

namespace {

// Each read asks its service at the moment of the call, so the rules see current counts, not those
// at construction. The lambdas hold references, so the services must outlive the generator.
DooberGeneratorReads ReadsOf(kq::qb::playfab::PowerUpsService& powerUps,
                             kq::qb::playfab::ConsumableItemsInventory& inventory,
                             kq::lib::configuration::ConfigsProvider& configs,
                             kq::qb::level::PlayerProgressService& progress) {
    DooberGeneratorReads reads;
    reads.ItemAmount = [&inventory](lb::ConsumableItem item) { return inventory.GetItemAmount(item); };
    reads.PowerUpStickers = [&powerUps](kq::lib::rack::PowerUpType type) { return powerUps.GetPowerUpStickers(type); };
    reads.StickersToConvert = [&powerUps](kq::lib::rack::PowerUpType type) {
        return powerUps.GetStickersToConvert(type);
    };
    reads.StickersToUse = [&configs]() -> std::optional<int> {
        const auto lives = configs.Get<kq::qb::playfab::LivesConfiguration>();
        // No configuration means no threshold, which is different from a threshold of 0 that any
        // sticker would meet.
        if (lives == nullptr) return std::nullopt;
        return lives->StickersToUse();
    };
    reads.CurrentLevel = [&progress] { return progress.CurrentLevel(); };
    return reads;
}

}  // namespace

DooberGenerator::DooberGenerator(DooberingService& dooberingService, di::SignalBus& signalBus,
                                 metagame::IGrulksCollectionService& grulksCollectionService,
                                 kq::qb::playfab::PowerUpsService& powerUpsService,
                                 kq::qb::playfab::ConsumableItemsInventory& consumableItemsInventory,
                                 kq::lib::configuration::ConfigsProvider& configsProvider,
                                 metagame::IChaptersService& chaptersService,
                                 kq::qb::level::PlayerProgressService& playerProgressService)
    : DooberGenerator(dooberingService, signalBus, grulksCollectionService, chaptersService,
                      ReadsOf(powerUpsService, consumableItemsInventory, configsProvider, playerProgressService)) {}

// Takes the reads ready-made, so the rules can run on any source of counts; the injected
// constructor delegates here.
DooberGenerator::DooberGenerator(DooberingService& dooberingService, di::SignalBus& signalBus,
                                 metagame::IGrulksCollectionService& grulksCollectionService,
                                 metagame::IChaptersService& chaptersService, DooberGeneratorReads reads)
    : dooberingService_(dooberingService),
      signalBus_(signalBus),
      grulksCollectionService_(grulksCollectionService),
      chaptersService_(chaptersService),
      reads_(std::move(reads)) {}

void DooberGenerator::Initialize() {
    signalBus_.Subscribe<lb::RewardsReceivedSignal>(this, &DooberGenerator::OnRewardReceived);
    signalBus_.Subscribe<kq::lib::bubbleshooter::signals::LevelResultsSignal>(this, &DooberGenerator::OnLevelResults);
}

void DooberGenerator::OnRewardReceived(const lb::RewardsReceivedSignal& signal) {
    // Each item is judged by itself: two rewards of the same kind in one list are not added up
    // before a threshold is tested.
    for (const auto& item : signal.RewardsList) AddPayload(item.get());
}

void DooberGenerator::OnLevelResults(const kq::lib::bubbleshooter::signals::LevelResultsSignal& signal) {
    if (signal.CollectiblesCounter > 0) {
        dooberingService_.AddPayload(std::make_shared<CollectiblesDooberPayload>(signal.CollectiblesCounter));
    }
}

void DooberGenerator::AddPayload(const lb::GachaItem* item) {
    if (item == nullptr) return;
    if (const auto* stickers = dynamic_cast<const lb::GachaGrulkItem*>(item)) {
        AddStickers(*stickers);
    } else if (const auto* currency = dynamic_cast<const lb::GachaCurrencyItem*>(item)) {
        // Other currencies store nothing, as does an item of a class not handled in this chain.
        if (currency->Currency() == lb::Currency::GE) {
            dooberingService_.AddPayload(std::make_shared<CoinDooberPayload>(currency->Amount()));
        }
    } else if (const auto* consumable = dynamic_cast<const lb::GachaConsumableItem*>(item)) {
        AddConsumable(*consumable);
    }
}

void DooberGenerator::AddStickers(const lb::GachaGrulkItem& item) {
    const metagame::Grulk* grulk = grulksCollectionService_.GetGrulk(item.Character());
    // Checked first because the counts below are read from this entry.
    if (grulk == nullptr) return;  // not in the collection
    // The collected count is the one before the inventory refresh that follows the reward.
    const bool completes = grulk->StickersCollected + item.Amount() >= grulk->StickersToOpen;
    if (completes) {
        const auto* chapter = chaptersService_.GetChapterProgressionConfiguration(reads_.CurrentLevel());
        // A completing reward flies only if its character is the one of the current level's
        // chapter; without a chapter configuration it stores nothing.
        if (chapter == nullptr || chapter->Grulk != item.Character()) return;
    }
    dooberingService_.AddPayload(std::make_shared<GrulkStickerDooberPayload>(item.Character(), item.Amount()));
}

void DooberGenerator::AddConsumable(const lb::GachaConsumableItem& item) {
    switch (item.Item()) {
        case lb::ConsumableItem::LifeSticker: {
            const auto toUse = reads_.StickersToUse();
            // If 5 stickers make a life, 4 held and 1 received store one life, while 3 and 1 store
            // nothing. The payload is one life however far the sum passes the threshold. The
            // optional is tested first, so no configuration ends the rule before the inventory is
            // read.
            if (toUse && reads_.ItemAmount(lb::ConsumableItem::LifeSticker) + item.Amount() >= *toUse) {
                dooberingService_.AddPayload(std::make_shared<LifeDooberPayload>(1));
            }
            return;
        }
        case lb::ConsumableItem::unlimitedLives_short:
        case lb::ConsumableItem::unlimitedLives_medium:
        case lb::ConsumableItem::unlimitedLives_long:
        case lb::ConsumableItem::unlimitedLives_very_long:
            // The four durations share one fixed payload value; neither the duration nor the
            // item's amount changes it.
            dooberingService_.AddPayload(std::make_shared<LifeDooberPayload>(3));
            return;
        default:
            break;
    }
    const auto type = Extensions::ToPowerUpType(item.Item());
    // Consumables that map to no power-up end here, before the sticker counts are asked for a type
    // that has none.
    if (type == kq::lib::rack::PowerUpType::None) return;
    if (Extensions::IsPowerUpSticker(item.Item())) {
        // Stickers fly only once they complete a power-up: with 4 to convert, 2 held and 1
        // received store nothing, 3 and 1 store one.
        if (reads_.PowerUpStickers(type) + item.Amount() < reads_.StickersToConvert(type)) return;
    }
    // The count is 1 both for converted stickers and for whole power-ups, so an item with amount 3
    // still stores a payload of one.
    dooberingService_.AddPayload(std::make_shared<PowerUpDooberPayload>(type, 1));
}

}  // namespace qb::ui::doobering
