#pragma once
// The pictures of reward items for the level's screens (the continue offer's contents): the name
// of the sprite that shows an item, or empty for none (no item, or no picture configured).
#include <string>

#include "foundation/backend/GachaItem.hpp"

namespace kq::qb::level_ui {

class IRewardItemSprites {
public:
    virtual ~IRewardItemSprites() = default;
    virtual std::string GetSprite(const lib::backend::GachaItem* item) const = 0;
};

}  // namespace kq::qb::level_ui
