#pragma once
// Catalogue item ids the game's code names.
#include <string>
#include <unordered_map>

#include "board/PowerUpType.hpp"
#include "level/enums/Extensions.hpp"

namespace kq::qb::playfab {

struct ItemIds {
    static constexpr const char* EXTRA_LIVES = "outoflives_ExtraLives";
    static constexpr const char* EXTRA_GRULK_POWER_CHARGE = "grulkpower_ExtraCharge";
    static constexpr const char* CREATE_TEAM_TOKEN = "TeamCreateToken";

    using PowerupPurchaseMap = std::unordered_map<lib::rack::PowerUpType, std::string,
                                                  bubbleshooter::enums::PowerUpTypeComparer,
                                                  bubbleshooter::enums::PowerUpTypeComparer>;
    // The bundle that buys more of each power-up.
    static const PowerupPurchaseMap& PowerupPurchases();
};

}  // namespace kq::qb::playfab
