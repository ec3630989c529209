#pragma once
// Stand-ins of the purchases not built yet; the shop and the store purchases are the real ones
// (backend/shop), named here for the code that still reaches them through this header.
#include <memory>

#include "apps/standins/FoundationStandIns.hpp"
#include "apps/standins/StandIn.hpp"
#include "backend/shop/InAppPurchaseService.hpp"
#include "backend/shop/OfferDecorators.hpp"
#include "backend/shop/Offers.hpp"
#include "backend/shop/ShopService.hpp"
#include "backend/inventory/InventoryService.hpp"
#include "backend/inventory/PurchaseItemService.hpp"
#include "foundation/ads/IAdsService.hpp"
#include "foundation/backend/IPlayFabService.hpp"
#include "foundation/backend/ILivesService.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "ui/popups/ILivesPurchaseService.hpp"

namespace kq::standins {

using InAppPurchaseService = kq::lib::shop::InAppPurchaseService;

// Stands in for the lives purchases: the refill is the catalogue item "outoflives_ExtraLives"
// bought with coins (GE), after which the lives are filled locally; the video is the ads service's
// rewarded video, whose lives the backend grants.
class LivesPurchaseService final : public StandIn<LivesPurchaseService>, public ::qb::ui::popups::ILivesPurchaseService {
public:
    using Interfaces = di::Interfaces<::qb::ui::popups::ILivesPurchaseService>;
    using Inject = di::Deps<lib::backend::ILivesService&, lib::ads::IAdsService&, qb::playfab::PurchaseItemService&,
                            qb::playfab::InventoryService&, lib::backend::IPlayFabService*>;
    static constexpr const char* kItemId = "outoflives_ExtraLives";
    static constexpr const char* MissingItemError = "Catalog does not contain item outoflives_ExtraLives.";
    static constexpr const char* NoPriceError = "Buy lives price doesn't have HC price.'";
    LivesPurchaseService(lib::backend::ILivesService& livesService, lib::ads::IAdsService& adsService,
                         qb::playfab::PurchaseItemService& purchaseItemService, qb::playfab::InventoryService& inventory,
                         lib::backend::IPlayFabService* playFab = nullptr);
    ~LivesPurchaseService() override { lifetime_.End(); }

    int GetRefillLivesHcPrice() const override;
    void RefillLivesWithHc() override;
    void WatchAdForLives() override;
    bool WatchAdForLivesAvailable() const override {
        return adsService_.IsRewardedVideoAvailable(REWARDED_VIDEO_PLACEMENT_ID);
    }

private:
    void OnAdResult(const lib::ads::IAdsCallbackData& data);
    void Raise(qb::playfab::PurchaseItemResultType result) { OnPurchaseResult.Invoke(result); }

    lib::backend::ILivesService& livesService_;
    lib::ads::IAdsService& adsService_;
    qb::playfab::PurchaseItemService& purchaseItemService_;
    lib::backend::IPlayFabService* playFab_;
    std::optional<lib::backend::CatalogItem> item_;
    engine::Lifetime lifetime_;
};

// Stands in for the gacha draws.
class GachaService final : public StandIn<GachaService> {
public:
    GachaService() : StandIn("the gacha draws") {}
};

using IShopItemProvider = kq::lib::shop::IShopItemProvider;
using ShopService = kq::lib::shop::ShopService;
using ConditionalOffersShopService = kq::lib::shop::ConditionalOffersShopService;
using SchedulesShopOfferService = kq::lib::shop::SchedulesShopOfferService;
using ConditionalOfferData = kq::lib::shop::ConditionalOfferData;
using IConditionalOffer = kq::lib::shop::IConditionalOffer;
using ConditionalOfferFactory = kq::lib::shop::ConditionalOfferFactory;
using CustomConditionalOfferFactory = kq::lib::shop::CustomConditionalOfferFactory;
using SchedulableOffer = kq::lib::shop::schedulables::SchedulableOffer;

}  // namespace kq::standins
