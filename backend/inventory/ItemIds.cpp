/*
 * Maps each buyable power-up to the catalogue id of its purchase bundle, in a table built on the
 * first call and shared by reference afterwards.
 */
#include "backend/inventory/ItemIds.hpp"

namespace kq::qb::playfab {

const ItemIds::PowerupPurchaseMap& ItemIds::PowerupPurchases() {
    using lib::rack::PowerUpType;
    static const PowerupPurchaseMap purchases = {
        {PowerUpType::ColorBomb, "buypowerupitems_ColorBomb"},
        {PowerUpType::ColorRemover, "buypowerupitems_ColorRemover"},
        {PowerUpType::MultiMatcher, "buypowerupitems_MultiMatcher"},
        {PowerUpType::ClearVisibleRack, "buypowerupitems_ClearVisibleRack"},
    };
    return purchases;
}

}  // namespace kq::qb::playfab
