/*
 * Ties the shop's class names to the registry, so that configurations, offers and conditions can
 * be made from names found in data.
 */
#include "backend/shop/Offers.hpp"
#include "backend/shop/ShopConfiguration.hpp"
#include "foundation/configuration/ConfigurationRegistration.hpp"
#include "foundation/registry/RegisterInjectable.hpp"
#include "foundation/schedulables/SchedulableClasses.hpp"
#include "foundation/schedulables/ScheduleRegistration.hpp"

namespace kq::lib::shop {

void RegisterShopClasses(registry::ClassRegistry& registry) {
    configuration::RegisterConfiguration<ShopConfiguration>(registry, ShopConfiguration::FullName);
    // The offers' class names resolve after reading, against the registry that read them.
    configuration::RegisterConfiguration<ConditionalOffersShopConfiguration>(
        registry, ConditionalOffersShopConfiguration::FullName,
        configuration::RecordConfigurationBinding<ConditionalOffersShopConfiguration>(
            [](ConditionalOffersShopConfiguration& configuration, const registry::ClassRegistry& classes) {
                // Fills the type ids of the offer and of its conditions; without this step
                // CustomConditionalOfferFactory::Create would return no offer for the entry.
                for (auto& offer : configuration.configuration) offer.Resolve(classes);
            }));
    // The interface given here is the contract the factory asks for: a class registered without it
    // would be found by name but not created.
    registry::RegisterInjectable<ConditionalOffer, IConditionalOffer>(registry, ConditionalOffer::FullName);
    registry::RegisterInjectable<BeginnersCondition, ICondition>(registry, BeginnersCondition::FullName);
    registry::RegisterInjectable<AnyPurchaseCondition, ICondition>(registry, AnyPurchaseCondition::FullName);
    // Scheduled offers are registered as schedulables, since the conditional offer factory does
    // not make them.
    lib::schedulables::SchedulableClasses::Register<schedulables::SchedulableOffer>(
        registry, lib::schedulables::ScheduleClassNames::SchedulableOffer);
}

}  // namespace kq::lib::shop
