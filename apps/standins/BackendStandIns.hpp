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

namespace kq::standins {

using InAppPurchaseService = kq::lib::shop::InAppPurchaseService;

// Stands in for the lives purchases.
class LivesPurchaseService final : public StandIn<LivesPurchaseService> {
public:
    LivesPurchaseService() : StandIn("the lives purchases") {}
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
