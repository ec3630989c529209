#pragma once
// The two decorators of the shop's item provider. Each forwards everything to the provider it
// wraps; its start-up loading runs the wrapped loading and, once that succeeded, replaces the
// offers' items with their wrappers before it reports success. Bound around ShopService, the
// conditional offers inside, the scheduled offers outside.
#include <memory>
#include <string>
#include <vector>

#include "backend/shop/IShopItemProvider.hpp"
#include "backend/shop/InAppPurchaseService.hpp"
#include "backend/shop/OfferShopItems.hpp"
#include "backend/shop/Offers.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/schedulables/SchedulablesManager.hpp"
#include "foundation/startup/IOrderedInitItem.hpp"
#include "foundation/startup/IOrderedReinitItem.hpp"
#include "foundation/timeprovider/IServerClock.hpp"

namespace kq::lib::shop {

class ShopItemProviderDecorator : public IShopItemProvider,
                                  public startup::IOrderedInitItem,
                                  public startup::IOrderedReinitItem {
public:
    std::shared_ptr<IShopItem> GetShopItem(const std::string& itemId) const override { return inner_.GetShopItem(itemId); }
    const std::vector<backend::StoreItem>* GetStoreItems(const std::string& storeId) const override {
        return inner_.GetStoreItems(storeId);
    }
    std::vector<StoreConfiguration> GetAllStores() const override { return inner_.GetAllStores(); }
    std::optional<PlayerPurchaseRecord> GetLastPurchaseInfo(const std::string& itemId) const override {
        return inner_.GetLastPurchaseInfo(itemId);
    }
    void AddPurchaseInfo(const std::string& itemId) override { inner_.AddPurchaseInfo(itemId); }
    void ReplaceShopItem(std::shared_ptr<IShopItem> shopItem) override { inner_.ReplaceShopItem(std::move(shopItem)); }

    float LoadingProgress() const override { return innerItem_.LoadingProgress(); }
    std::string LoadingMessage() const override { return innerItem_.LoadingMessage(); }
    void StartLoading(startup::OnSuccess onSuccess, startup::OnFailure onFailure) override;
    // The provider it decorates.
    IShopItemProvider& Inner() const { return inner_; }

protected:
    // `inner` must be a start-up item too.
    explicit ShopItemProviderDecorator(IShopItemProvider& inner);
    virtual void SetupItems() = 0;
    // The discount product's metadata for an offer that names one.
    static void SetDiscount(OfferShopItem& item, const SpecialOfferConfiguration& config,
                            const InAppPurchaseService& inAppPurchaseService);

private:
    IShopItemProvider& inner_;
    startup::IOrderedInitItem& innerItem_;
};

class ConditionalOffersShopService final : public ShopItemProviderDecorator {
public:
    using Inject = di::Deps<IShopItemProvider&, InAppPurchaseService&, configuration::ConfigsProvider&, ConditionalOfferFactory&>;
    ConditionalOffersShopService(IShopItemProvider& inner, InAppPurchaseService& inAppPurchaseService,
                                 configuration::ConfigsProvider& configs, ConditionalOfferFactory& factory);

private:
    void SetupItems() override;
    InAppPurchaseService& inAppPurchaseService_;
    configuration::ConfigsProvider& configs_;
    ConditionalOfferFactory& factory_;
};

class SchedulesShopOfferService final : public ShopItemProviderDecorator {
public:
    using Inject = di::Deps<IShopItemProvider&, lib::schedulables::SchedulablesManager&, InAppPurchaseService&,
                            configuration::ConfigsProvider&, timeprovider::IServerClock&>;
    SchedulesShopOfferService(IShopItemProvider& inner, lib::schedulables::SchedulablesManager& schedulables,
                              InAppPurchaseService& inAppPurchaseService, configuration::ConfigsProvider& configs,
                              timeprovider::IServerClock& clock);

    // One offer per catalogue item, in the order the items are first met: the first offer of the
    // item that is on sale now, else its last one.
    std::vector<std::shared_ptr<schedulables::SchedulableOffer>> GetSchedulableOffers() const;

private:
    void SetupItems() override;
    lib::schedulables::SchedulablesManager& schedulables_;
    InAppPurchaseService& inAppPurchaseService_;
    configuration::ConfigsProvider& configs_;
    timeprovider::IServerClock& clock_;
};

}  // namespace kq::lib::shop
