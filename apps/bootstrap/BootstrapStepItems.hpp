#pragma once
// The members of the bootstrap's eight start-up steps, in step order. The game fills it with
// its services; tests fill it with scripted items.
#include <memory>
#include <vector>

#include "foundation/startup/IOrderedInitItem.hpp"

namespace kq::qb::bootstrap {

struct BootstrapStepItems {
    using Item = std::shared_ptr<lib::startup::IOrderedInitItem>;

    Item AssetBundleDownloadService;  // step 1
    Item AssetBundleService;          // step 2
    std::vector<Item> Step3;  // AudioManager, LocalisationService, GrulksCollectionService
    std::vector<Item> Step4;  // PlayFabService, ToastersService, LegalNoticeService
    Item PlayerAccountService;  // step 5
    std::vector<Item> Step6;  // PlayerInitializationService, RewardChestService, TimeProviderService, FunnelService, ChaptersService
    std::vector<Item> Step7;  // DailyQuestsService, TeamOnlineService, LivesService, InventoryService, HelpshiftService
    std::vector<Item> Step8;  // the shop item provider, VillageProgressService
};

}  // namespace kq::qb::bootstrap
