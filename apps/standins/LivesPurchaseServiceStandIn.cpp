/*
 * Offers two ways to get lives: buying a refill for GE, and watching a rewarded video that the
 * backend pays out. Both run through callbacks and end in Raise with a purchase result, after the
 * lives have been changed. The callbacks hold a lifetime token and do nothing once that lifetime
 * has ended. The catalogue item is looked up once, in the constructor, and serves both the price
 * and the purchase.
 */
#include "apps/standins/BackendStandIns.hpp"

#include "backend/protocol/FunctionResultReader.hpp"
#include "backend/protocol/OperationUids.hpp"
#include "backend/protocol/ServerFunctionRequests.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::standins {

using Result = qb::playfab::PurchaseItemResultType;

LivesPurchaseService::LivesPurchaseService(lib::backend::ILivesService& livesService, lib::ads::IAdsService& adsService,
                                           qb::playfab::PurchaseItemService& purchaseItemService,
                                           qb::playfab::InventoryService& inventory, lib::backend::IPlayFabService* playFab)
    : StandIn("the lives purchases (the coin refill and the video for lives)"),
      livesService_(livesService),
      adsService_(adsService),
      purchaseItemService_(purchaseItemService),
      playFab_(playFab) {
    // The item is copied, and the inventory is not kept, so the catalogue must hold the item by
    // now: nothing below looks it up again.
    if (const lib::backend::CatalogItem* item = inventory.GetCatalogItem(kItemId)) {
        item_ = *item;
    } else {
        engine::Log::Error(MissingItemError);
    }
}

int LivesPurchaseService::GetRefillLivesHcPrice() const {
    if (item_) {
        // The key must name the same currency as Currency::GE in RefillLivesWithHc, or the price
        // shown would not be the one charged. A missing item and a missing price both log an error
        // and answer 0.
        const auto it = item_->VirtualCurrencyPrices.find("GE");
        if (it != item_->VirtualCurrencyPrices.end()) return static_cast<int>(it->second);
    }
    engine::Log::Error(NoPriceError);
    return 0;
}

void LivesPurchaseService::RefillLivesWithHc() {
    purchaseItemService_.PurchaseItem(
        item_ ? &*item_ : nullptr,
        [this, alive = lifetime_.Token()](Result result) {
            if (!alive.Alive()) return;
            // The refill comes before Raise, so listeners already find the new lives. Any other
            // result leaves the lives alone and is passed on as it is.
            if (result == Result::Succeeded) livesService_.RefillLives();
            Raise(result);
        },
        lib::backend::Currency::GE);
}

void LivesPurchaseService::WatchAdForLives() {
    adsService_.ShowRewardedVideo(REWARDED_VIDEO_PLACEMENT_ID,
                                  [this, alive = lifetime_.Token()](const lib::ads::IAdsCallbackData& data) {
                                      if (alive.Alive()) OnAdResult(data);
                                  });
}

void LivesPurchaseService::OnAdResult(const lib::ads::IAdsCallbackData& data) {
    // An unfinished video, or no backend to grant the lives, ends here as an error without a
    // request being sent.
    if (data.Result() != lib::ads::AdsResult::Completed || playFab_ == nullptr) {
        Raise(Result::Error);
        return;
    }
    // The backend grants the video's lives and answers with the lives record itself; the result
    // is judged by the lives the client then holds.
    const qb::playfab::AdVideoWatchedAddLivesRequest request{
        data.PlacementId(), qb::playfab::OperationUids::AdVideoWatchedAddLives(data.PlacementId())};
    playFab_->ExecuteCloudScript(
        lib::backend::CloudScriptAction::AdVideoWatchedAddLives,
        lib::backend::CloudScriptParameter{"KQ.QB.PlayFab.AdVideoWatchedAddLivesRequest",
                                           lib::serialization::JsonRecord::ToJson(request)},
        true, std::nullopt, std::nullopt,
        [this, alive = lifetime_.Token()](const std::optional<lib::backend::ExecuteCloudScriptResult>& answer) {
            if (!alive.Alive()) return;
            if (!answer || !answer->FunctionResult) {
                engine::Log::Warning("Error executing AdVideoWatchedAddLives playfab action");
            } else if (const auto lives = qb::playfab::ReadFunctionResult<lib::backend::GetLivesDataResult>(
                           *answer->FunctionResult)) {
                livesService_.UpdateLivesData(*lives.Record);
            } else {
                engine::Log::Warning(lib::Format("Can't process AdVideoWatchedAddLives result from playfab: {0}",
                                                 *answer->FunctionResult));
            }
            // Must stay after UpdateLivesData, as it reads the count just stored. From 0 lives, a
            // record that brings 1 gives Succeeded, while an unreadable answer leaves 0 and gives
            // Error.
            Raise(livesService_.Lives() == 0 ? Result::Error : Result::Succeeded);
        },
        false, lib::backend::ActionExecutionType::Queued);
}

}  // namespace kq::standins
