#pragma once
// Stand-in of the reward items' pictures until the sticker configuration is built: one icon per
// item kind (a character's sticker, a currency, a consumable), none for no item.
#include <string>

#include "apps/standins/StandIn.hpp"
#include "level_ui/IRewardItemSprites.hpp"

namespace kq::standins {

class RewardItemSprites final : public qb::level_ui::IRewardItemSprites, public StandIn<RewardItemSprites> {
public:
    static constexpr const char* GrulkIcon = "reward_icon_grulk";
    static constexpr const char* CurrencyIcon = "reward_icon_currency";
    static constexpr const char* ConsumableIcon = "reward_icon_consumable";

    RewardItemSprites() : StandIn("the reward items' pictures (one icon per item kind)") {}

    std::string GetSprite(const lib::backend::GachaItem* item) const override {
        if (dynamic_cast<const lib::backend::GachaGrulkItem*>(item) != nullptr) return GrulkIcon;
        if (dynamic_cast<const lib::backend::GachaCurrencyItem*>(item) != nullptr) return CurrencyIcon;
        if (dynamic_cast<const lib::backend::GachaConsumableItem*>(item) != nullptr) return ConsumableIcon;
        return {};
    }
};

}  // namespace kq::standins
