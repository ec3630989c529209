/*
 * Builds the row of granted items from prefabs and fills each item's view. SetupContent drives it:
 * the power item comes first, then one item per bundle reward, both through AddItem, which appends
 * to grantedItems_. The length of that list picks the container of the next item, so the order of
 * creation decides where an item lands. A missing service or view leaves out its part of the row.
 */
#include "level_ui/popups/DesperateBuyContentController.hpp"

#include <algorithm>

#include "backend/inventory/PlayFabExtensions.hpp"
#include "level_ui/popups/GrulkPowerBuyView.hpp"
#include "level_ui/popups/PowerUpBuyView.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::level_ui {

engine::GameObject* DesperateBuyContentController::ContainerFor(int index) const {
    if (itemContainers.empty()) return nullptr;
    // The row is clamped to the containers there are: with 3 per row and two containers, index 2
    // gives the first, 3 the second, and 7 (row 2) the second again. An itemsInRow of zero or less
    // puts everything into the first.
    const int row = itemsInRow > 0 ? index / itemsInRow : 0;
    return itemContainers[static_cast<std::size_t>(std::clamp(row, 0, static_cast<int>(itemContainers.size()) - 1))];
}

engine::GameObject* DesperateBuyContentController::AddItem(const std::string& prefab) {
    if (services_.templates == nullptr) return nullptr;
    // The index is the list's size before the push, so a template that could not be made takes no
    // place.
    const int index = static_cast<int>(grantedItems_->size());
    engine::GameObject* container = ContainerFor(index);
    engine::GameObject* item = services_.templates->InstantiateUnder(prefab, container != nullptr ? &container->GetTransform() : &GetTransform());
    if (item == nullptr) {
        engine::Log::Error("The continue offer's item template " + prefab + " could not be made");
        return nullptr;
    }
    item->GetTransform().SetLocalPosition({});
    grantedItems_->push_back(item);
    return item;
}

void DesperateBuyContentController::AddGrulkPowers(int count) {
    if (services_.desperateBuyConfiguration == nullptr) return;
    engine::GameObject* item = AddItem(services_.desperateBuyConfiguration->GrulkPowerPrefab());
    if (item == nullptr) return;
    std::string icon, border;
    const auto character = services_.grulkSelectionService != nullptr ? services_.grulkSelectionService->SelectedGrulkConfiguration()
                                                                       : std::nullopt;
    // Icon and border are looked up separately: one that is not found stays an empty name, and the
    // count is still shown.
    if (character && services_.grulksPowerHudConfiguration != nullptr) {
        if (const auto power = services_.grulksPowerHudConfiguration->GetGrulkPowerIcon(character->GrulkPower)) icon = power->icon;
        if (const auto sprites = services_.grulksPowerHudConfiguration->GetSpritesConfig(character->Color)) border = sprites->Border();
    }
    if (auto* view = item->GetComponent<GrulkPowerBuyView>()) view->Setup(icon, border, count);
}

void DesperateBuyContentController::AddBundleRewards(const lib::backend::CatalogItem& catalogItem) {
    const auto rewards = lib::playfab::Extensions::GetRewards(catalogItem);
    if (!rewards || services_.desperateBuyConfiguration == nullptr) return;
    for (const auto& reward : *rewards) {
        engine::GameObject* item = AddItem(services_.desperateBuyConfiguration->PowerUpPrefab());
        if (item == nullptr) continue;
        const std::string sprite = services_.rewardItemSprites != nullptr ? services_.rewardItemSprites->GetSprite(reward.get()) : "";
        if (auto* view = item->GetComponent<PowerUpBuyView>()) view->Setup(sprite, reward->Amount());
    }
}

void DesperateBuyContentController::SetupContent(const lib::bubbleshooter::DesperateBuyItemData& itemData,
                                                 const lib::backend::CatalogItem* catalogItem) {
    if (grantedItems_) return;
    // The list must exist before the Add methods run, since AddItem dereferences it. Even when it
    // stays empty, it marks the row as built.
    grantedItems_.emplace();
    if (itemData.GrulkPowers > 0) AddGrulkPowers(itemData.GrulkPowers);
    if (catalogItem != nullptr && catalogItem->Bundle) AddBundleRewards(*catalogItem);
    if (plusItem != nullptr) plusItem->SetActive(!grantedItems_->empty());
    // With itemsInRow at 3, three items are scaled and four keep their prefab's scale.
    if (static_cast<int>(grantedItems_->size()) <= itemsInRow) {
        for (engine::GameObject* item : *grantedItems_) item->GetTransform().SetLocalScale({itemsScale, itemsScale, itemsScale});
    }
}

}  // namespace kq::qb::level_ui
