/*
 * Collects the services that take part in start-up into the step lists of BootstrapStepItems. Each
 * entry is resolved from the container and wrapped as a non-owning pointer, so filling the lists
 * never extends a service's life. The shop is looked up through its provider interface and checked
 * at run time, since that interface alone doesn't give a start-up item. The container must
 * therefore outlive the returned items.
 */
#include "apps/bootstrap/BootstrapSteps.hpp"

#include "apps/standins/BackendStandIns.hpp"
#include "backend/account/PlayerAccountService.hpp"
#include "backend/gateway/PlayFabService.hpp"
#include "backend/inventory/InventoryService.hpp"
#include "backend/inventory/PlayerInitializationService.hpp"
#include "apps/standins/FoundationStandIns.hpp"
#include "apps/standins/FrameworkStandIns.hpp"
#include "apps/standins/LevelStandIns.hpp"
#include "apps/standins/MetaStandIns.hpp"
#include "apps/standins/SocialStandIns.hpp"
#include "apps/standins/UiStandIns.hpp"
#include "foundation/timeprovider/TimeProviderService.hpp"
#include "ui/framework/Toasters.hpp"

namespace kq::qb::bootstrap {

namespace {

using Item = BootstrapStepItems::Item;

// A start-up item that does not own the service it is (the project context does).
template <class Service>
Item ItemOf(di::Container& container) {
    lib::startup::IOrderedInitItem& item = container.Resolve<Service>();
    // Aliasing an empty shared_ptr gives a pointer that is non-null but has no control block: its
    // use count is 0 and dropping the last copy deletes nothing.
    return Item(Item{}, &item);
}

// The shop's outermost decorator is the item of step 8.
Item ShopItemOf(di::Container& container) {
    auto* item = dynamic_cast<lib::startup::IOrderedInitItem*>(&container.Resolve<standins::IShopItemProvider>());
    // Throwing here stops a null item from reaching step 8, where it would only show once the
    // earlier steps had run.
    if (item == nullptr) throw di::InjectionError("the shop item provider is no start-up item");
    return Item(Item{}, item);
}

}  // namespace

BootstrapStepItems BootstrapStepItemsFrom(di::Container& c) {
    using namespace kq::standins;
    BootstrapStepItems items;
    items.AssetBundleDownloadService = ItemOf<AssetBundleDownloadService>(c);
    items.AssetBundleService = ItemOf<AssetBundleService>(c);
    items.Step3 = {ItemOf<AudioManager>(c), ItemOf<LocalisationService>(c), ItemOf<GrulksCollectionService>(c)};
    items.Step4 = {ItemOf<qb::playfab::PlayFabService>(c), ItemOf<::qb::ui::framework::ToastersService>(c), ItemOf<LegalNoticeService>(c)};
    items.PlayerAccountService = ItemOf<qb::account::PlayerAccountService>(c);
    items.Step6 = {ItemOf<qb::playfab::PlayerInitializationService>(c), ItemOf<RewardChestService>(c),
                   ItemOf<lib::timeprovider::TimeProviderService>(c), ItemOf<FunnelService>(c),
                   ItemOf<ChaptersService>(c)};
    items.Step7 = {ItemOf<DailyQuestsService>(c), ItemOf<TeamOnlineService>(c), ItemOf<LivesService>(c),
                   ItemOf<qb::playfab::InventoryService>(c), ItemOf<HelpshiftService>(c)};
    items.Step8 = {ShopItemOf(c), ItemOf<VillageProgressService>(c)};
    return items;
}

}  // namespace kq::qb::bootstrap
