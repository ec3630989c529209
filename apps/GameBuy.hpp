#pragma once
// ./play --buy ID: after the start-up, buys one catalogue item the way the game does: a store
// product ("InAppPurchase") through the store purchases, anything else through the coin purchase
// (GE). It prints the purchase signals, the balances before and after, and the items whose count
// changed.
#include <functional>
#include <string>

namespace kq::contexts {
class ProjectContext;
}

namespace kq::apps {

// Prints every store-purchase signal of the project bus while it lives (a start-up also delivers
// purchases charged before and not yet confirmed).
class PurchaseSignalPrinter {
public:
    explicit PurchaseSignalPrinter(contexts::ProjectContext& project);
    ~PurchaseSignalPrinter();
    PurchaseSignalPrinter(const PurchaseSignalPrinter&) = delete;
    PurchaseSignalPrinter& operator=(const PurchaseSignalPrinter&) = delete;
    // A delivery ended (Ended) or a purchase failed since the last call.
    bool TakeFinished();
    bool Succeeded() const { return succeeded_; }

private:
    contexts::ProjectContext& project_;
    bool finished_ = false;
    bool succeeded_ = false;
};

// Runs frames (each through `frame`) until the purchase has ended; 0 when it succeeded, 1 when it
// was refused, failed or not offered.
int BuyAfterStart(contexts::ProjectContext& project, PurchaseSignalPrinter& printer, const std::string& itemId,
                  const std::function<void()>& frame);

}  // namespace kq::apps
