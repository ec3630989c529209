#pragma once
// The shop's content builder: builds one shop module per store inside the Shop panel; a completed
// purchase opens the purchase confirmation through the given edge of the main screen.
#include <string>

namespace qb::ui::metagame {

class IShopContentController {
public:
    virtual ~IShopContentController() = default;
    virtual void InstantiateShopModules(const std::string& transition, bool reloadAfterPurchase) = 0;
};

}  // namespace qb::ui::metagame
