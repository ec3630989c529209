#pragma once
// Stand-ins of the shop and the purchases.
#include <memory>

#include "apps/standins/FoundationStandIns.hpp"
#include "apps/standins/StandIn.hpp"
#include "foundation/InvalidOperationException.hpp"
#include "platform/di/Factory.hpp"

namespace kq::standins {

using kq::lib::InvalidOperationException;

// Stands in for the store purchases.
class InAppPurchaseService final : public StandIn<InAppPurchaseService> {
public:
    InAppPurchaseService() : StandIn("the store purchases") {}
};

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

// The contract of the shop's item providers: the shop and its two decorators.
class IShopItemProvider {
public:
    virtual ~IShopItemProvider() = default;
};

// Stands in for the shop, innermost provider of the shop items (a start-up and re-init item).
class ShopService final : public StandIn<ShopService>,
                          public IShopItemProvider,
                          public StandInInitItem,
                          public startup::IOrderedReinitItem {
public:
    using Interfaces = di::Interfaces<IShopItemProvider, startup::IOrderedInitItem, startup::IOrderedReinitItem>;
    ShopService()
        : StandIn("the shop, innermost provider of the shop items (a start-up and re-init item)"),
          StandInInitItem("Loading shop items ...") {}
};

// What the two shop-item decorator stand-ins share: the provider they wrap, and the start-up
// contracts of the decorators they stand for.
template <class Self>
class ShopItemDecoratorStandIn : public StandIn<Self>,
                                 public IShopItemProvider,
                                 public StandInInitItem,
                                 public startup::IOrderedReinitItem {
public:
    using Interfaces = di::Interfaces<IShopItemProvider, startup::IOrderedInitItem, startup::IOrderedReinitItem>;
    using Inject = di::Deps<IShopItemProvider&>;
    // The provider it decorates.
    IShopItemProvider& Inner() const { return inner_; }

protected:
    ShopItemDecoratorStandIn(const char* what, IShopItemProvider& inner) : StandIn<Self>(what), inner_(inner) {}

private:
    IShopItemProvider& inner_;
};

// Stands in for the decorator adding the conditional offers to the shop items.
class ConditionalOffersShopService final : public ShopItemDecoratorStandIn<ConditionalOffersShopService> {
public:
    explicit ConditionalOffersShopService(IShopItemProvider& inner)
        : ShopItemDecoratorStandIn("the decorator adding the conditional offers to the shop items", inner) {}
};

// Stands in for the outermost decorator adding the scheduled offers to the shop items.
class SchedulesShopOfferService final : public ShopItemDecoratorStandIn<SchedulesShopOfferService> {
public:
    explicit SchedulesShopOfferService(IShopItemProvider& inner)
        : ShopItemDecoratorStandIn("the outermost decorator adding the scheduled offers to the shop items", inner) {}
};

// Stands in for the catalogue data of a conditional offer.
class ConditionalOfferData {};

// The contract of a conditional offer.
class IConditionalOffer {
public:
    virtual ~IConditionalOffer() = default;
};

// Makes a conditional offer from its data.
class ConditionalOfferFactory final : public di::PlaceholderFactory<IConditionalOffer, const ConditionalOfferData&> {};

// Stands in for the maker of conditional offers.
class CustomConditionalOfferFactory final : public StandIn<CustomConditionalOfferFactory>,
                                            public di::IFactory<IConditionalOffer, const ConditionalOfferData&> {
public:
    using Interfaces = di::Interfaces<di::IFactory<IConditionalOffer, const ConditionalOfferData&>>;
    CustomConditionalOfferFactory() : StandIn("the maker of conditional offers") {}
    std::unique_ptr<IConditionalOffer> Create(const ConditionalOfferData&) override {
        throw InvalidOperationException("a stand-in makes nothing");
    }
};

// Stands in for a scheduled shop offer (a time window).
class SchedulableOffer final : public StandIn<SchedulableOffer>, public ISchedulable {
public:
    using Interfaces = di::Interfaces<ISchedulable>;
    SchedulableOffer() : StandIn("a scheduled shop offer (a time window)") {}
};

}  // namespace kq::standins
