#pragma once
// Getting lives at once: refilling them to the cap with coins, or watching a rewarded video for
// them. Callers add a handler to OnPurchaseResult before they start a purchase and remove it when
// it runs.
#include "backend/inventory/PurchaseItemService.hpp"
#include "platform/ui/Event.hpp"

namespace qb::ui::popups {

class ILivesPurchaseService {
public:
    static constexpr const char* REWARDED_VIDEO_PLACEMENT_ID = "Quillaby_Rewarded_OutOfLives";
    virtual ~ILivesPurchaseService() = default;
    // The refill's price in coins; 0 (logged) when it has none.
    virtual int GetRefillLivesHcPrice() const = 0;
    // Buys the refill with coins; the result is raised on OnPurchaseResult.
    virtual void RefillLivesWithHc() = 0;
    // Shows the rewarded video; the result is raised on OnPurchaseResult.
    virtual void WatchAdForLives() = 0;
    // Whether a video for lives can be shown now.
    virtual bool WatchAdForLivesAvailable() const = 0;

    ::ui::Event<kq::qb::playfab::PurchaseItemResultType> OnPurchaseResult;
};

}  // namespace qb::ui::popups
