#pragma once
// Stand-ins of the backend client, the account, the inventories and the shop.
#include <memory>

#include "apps/standins/FoundationStandIns.hpp"
#include "apps/standins/StandIn.hpp"
#include "apps/TitleDataFile.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "platform/di/SignalBus.hpp"
#include "foundation/InvalidOperationException.hpp"
#include "foundation/backend/IBackendTimeService.hpp"
#include "platform/di/Factory.hpp"
#include "backend/inventory/CurrencyInventory.hpp"
#include "backend/inventory/PlayerStatisticsService.hpp"
#include "services/backend/LocalPlayFabService.hpp"

namespace kq::standins {

using kq::lib::InvalidOperationException;

// Stands in for the backend client (a start-up, reset and re-init item). It sends nothing: the
// game clock's time requests stay unanswered, as behind a locked gateway. Its preparation stands
// for the login: it fires TitleDataReceivedSignal with the --title-data file's map, if one is given.
class PlayFabService final : public StandIn<PlayFabService>,
                             public StandInInitItem,
                             public StandInResetItem,
                             public startup::IOrderedReinitItem,
                             public StandInDisposable,
                             public lib::backend::IBackendTimeService {
public:
    using Interfaces = di::Interfaces<startup::IOrderedInitItem, startup::IOrderedResetItem,
                                      startup::IOrderedReinitItem, di::IDisposable, lib::backend::IBackendTimeService>;
    using Inject = di::Deps<di::SignalBus&>;
    explicit PlayFabService(di::SignalBus& bus)
        : StandIn("the backend client (a start-up, reset and re-init item)"),
          StandInInitItem("Preparing PlayFab"),
          bus_(bus) {}
    void GetTime(Callback) override {}
    void StartLoading(startup::OnSuccess onSuccess, startup::OnFailure onFailure) override {
        if (!apps::LoginTitleDataFile().empty()) {
            if (auto titleData = apps::ReadTitleDataFile(apps::LoginTitleDataFile())) {
                bus_.Fire<lib::backend::TitleDataReceivedSignal>(std::move(*titleData));
            }
        }
        StandInInitItem::StartLoading(std::move(onSuccess), std::move(onFailure));
    }

private:
    di::SignalBus& bus_;
};

// Stands in for the player account (a start-up and re-init item).
class PlayerAccountService final : public StandIn<PlayerAccountService>,
                                   public StandInInitItem,
                                   public startup::IOrderedReinitItem {
public:
    using Interfaces = di::Interfaces<startup::IOrderedInitItem, startup::IOrderedReinitItem>;
    PlayerAccountService()
        : StandIn("the player account (a start-up and re-init item)"),
          StandInInitItem("Checking if client can be upgraded.") {}
};

// Stands in for the player initialisation (a start-up and re-init item).
class PlayerInitializationService final : public StandIn<PlayerInitializationService>,
                                          public StandInInitItem,
                                          public startup::IOrderedReinitItem {
public:
    using Interfaces = di::Interfaces<startup::IOrderedInitItem, startup::IOrderedReinitItem>;
    PlayerInitializationService()
        : StandIn("the player initialisation (a start-up and re-init item)"),
          StandInInitItem("Initializing player...") {}
};

// Stands in for the player data cache.
class PlayerDataService final : public StandIn<PlayerDataService> {
public:
    PlayerDataService() : StandIn("the player data cache") {}
};

// The player statistics cache, in-process until the backend client exists.
using PlayerStatisticsService = kq::qb::playfab::PlayerStatisticsService;
// The local stand-in of the backend's server functions, behind the gateway's interface.
using LocalPlayFabService = kq::services::backend::LocalPlayFabService;

// Stands in for the inventory (a start-up, reset and re-init item).
class InventoryService final : public StandIn<InventoryService>,
                               public StandInInitItem,
                               public StandInResetItem,
                               public startup::IOrderedReinitItem {
public:
    using Interfaces =
        di::Interfaces<startup::IOrderedInitItem, startup::IOrderedResetItem, startup::IOrderedReinitItem>;
    InventoryService()
        : StandIn("the inventory (a start-up, reset and re-init item)"), StandInInitItem("Loading inventory") {}
};

// The cached currency balances, in-process until the inventory exists.
using CurrencyInventory = kq::qb::playfab::CurrencyInventory;

// Stands in for the consumable items.
class ConsumableItemsInventory final : public StandIn<ConsumableItemsInventory> {
public:
    ConsumableItemsInventory() : StandIn("the consumable items") {}
};

// Stands in for the item purchases.
class PurchaseItemService final : public StandIn<PurchaseItemService> {
public:
    PurchaseItemService() : StandIn("the item purchases") {}
};

// Stands in for the power-up counts.
class PowerUpsService final : public StandIn<PowerUpsService> {
public:
    PowerUpsService() : StandIn("the power-up counts") {}
};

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

// Stands in for the social sign-in.
class FacebookService final : public StandIn<FacebookService>, public StandInInitializable, public StandInDisposable {
public:
    using Interfaces = di::Interfaces<di::IInitializable, di::IDisposable>;
    FacebookService() : StandIn("the social sign-in") {}
};

// Stands in for the platform sign-in.
class SignInWithAppleService final : public StandIn<SignInWithAppleService>,
                                     public StandInInitializable,
                                     public StandInDisposable {
public:
    using Interfaces = di::Interfaces<di::IInitializable, di::IDisposable>;
    SignInWithAppleService() : StandIn("the platform sign-in") {}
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
