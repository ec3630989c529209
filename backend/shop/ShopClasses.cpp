#include "backend/shop/ShopConfiguration.hpp"
#include "foundation/configuration/ConfigurationRegistration.hpp"

namespace kq::lib::shop {

void RegisterShopClasses(registry::ClassRegistry& registry) {
    configuration::RegisterConfiguration<ShopConfiguration>(registry, ShopConfiguration::FullName);
}

}  // namespace kq::lib::shop
