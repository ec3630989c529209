#pragma once
// The row of what a continue grants besides its bubbles or seconds: the character powers it
// spawns, then each reward of the continue item's bundle. The row is built once per popup; items
// go into the containers itemsInRow at a time (the last container takes the rest), the plus sign
// shows when the row holds anything, and a row that fits one container is scaled by itemsScale.
#include <optional>
#include <vector>

#include "foundation/backend/CatalogItem.hpp"
#include "level/config/DesperateBuyConfiguration.hpp"
#include "level/config/GrulksPowerHudConfiguration.hpp"
#include "level/grulk/IGrulkSelectionService.hpp"
#include "level/headless/INamedTemplateFactory.hpp"
#include "level/signals/DesperateBuyItemData.hpp"
#include "level_ui/IRewardItemSprites.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"

namespace kq::qb::level_ui {

class DesperateBuyContentController final : public engine::Component {
public:
    static constexpr const char* FullName = "KQ.QB.UI.DesperateBuyContentController";

    engine::GameObject* plusItem = nullptr;
    std::vector<engine::GameObject*> itemContainers;
    int itemsInRow = 3;
    float itemsScale = 1.0f;

    struct Services {
        const bubbleshooter::DesperateBuyConfiguration* desperateBuyConfiguration = nullptr;
        const bubbleshooter::GrulksPowerHudConfiguration* grulksPowerHudConfiguration = nullptr;
        bubbleshooter::IGrulkSelectionService* grulkSelectionService = nullptr;
        bubbleshooter::INamedTemplateFactory* templates = nullptr;
        const IRewardItemSprites* rewardItemSprites = nullptr;
    };
    void Construct(Services services) { services_ = services; }
    using Inject = di::Deps<const bubbleshooter::DesperateBuyConfiguration*, const bubbleshooter::GrulksPowerHudConfiguration*,
                            bubbleshooter::IGrulkSelectionService*, bubbleshooter::INamedTemplateFactory*, const IRewardItemSprites*>;
    void Construct(const bubbleshooter::DesperateBuyConfiguration* desperateBuyConfiguration,
                   const bubbleshooter::GrulksPowerHudConfiguration* grulksPowerHudConfiguration,
                   bubbleshooter::IGrulkSelectionService* grulkSelectionService,
                   bubbleshooter::INamedTemplateFactory* templates, const IRewardItemSprites* rewardItemSprites) {
        Construct(Services{desperateBuyConfiguration, grulksPowerHudConfiguration, grulkSelectionService, templates,
                           rewardItemSprites});
    }

    // Builds the row at the first call; later calls change nothing.
    void SetupContent(const lib::bubbleshooter::DesperateBuyItemData& itemData, const lib::backend::CatalogItem* catalogItem);

    // The created items, in row order (none before SetupContent).
    const std::vector<engine::GameObject*>& GrantedItems() const { return grantedItems_ ? *grantedItems_ : none_; }
    // The container of the item at that index.
    engine::GameObject* ContainerFor(int index) const;

private:
    engine::GameObject* AddItem(const std::string& prefab);
    void AddGrulkPowers(int count);
    void AddBundleRewards(const lib::backend::CatalogItem& catalogItem);

    Services services_;
    std::optional<std::vector<engine::GameObject*>> grantedItems_;
    inline static const std::vector<engine::GameObject*> none_{};
};

}  // namespace kq::qb::level_ui
