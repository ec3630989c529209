/*
 * Registers the badge configuration class and enters its generator classes in the process-wide
 * table. This has to run before Generators() is called, since a name not yet in the table is
 * logged and skipped.
 */
#include "ui/notifications/NotificationsConfiguration.hpp"

#include "ui/notifications/NotificationGenerators.hpp"

namespace qb::ui::notifications {

namespace {

template <class G>
void RegisterGenerator() {
    // A temporary G supplies the key, so Name() must equal the string used in the `generators`
    // list. The shared instance is made later, on the first Get.
    NotificationGeneratorAssets::Register(G().Name(), [] { return std::make_shared<G>(); });
}

}  // namespace

void InGameNotificationsConfiguration::Register(kq::lib::registry::ClassRegistry& registry) {
    kq::lib::configuration::RegisterConfiguration<InGameNotificationsConfiguration>(registry, FullName);
    RegisterGenerator<CollectionEventRewardNotificationGenerator>();
    RegisterGenerator<LevelRewardNotificationGenerator>();
    RegisterGenerator<StarRewardNotificationGenerator>();
    RegisterGenerator<ShopSpecialOfferNotificationGenerator>();
    RegisterGenerator<ShopSpecialOfferDisplayedNotificationGenerator>();
    RegisterGenerator<GrulkCollectionNotificationGenerator>();
}

}  // namespace qb::ui::notifications
