/*
 * Buys one catalogue item in the running game and reports what the purchase changed. BuyAfterStart
 * takes a snapshot of the holdings, starts a store or coin purchase, runs frames until an answer
 * arrives, then takes a second snapshot and prints the difference. Each snapshot comes from a
 * signal on the project bus, which makes the inventory service hand a fresh result to a registered
 * LastInventory. For store purchases the outcome arrives through PurchaseSignalPrinter, which must
 * already be subscribed when the purchase starts. Waiting is done by running frames against a
 * wall-clock limit.
 */
#include "apps/GameBuy.hpp"

#include <chrono>
#include <iostream>
#include <map>
#include <optional>

#include "apps/contexts/ProjectContext.hpp"
#include "backend/inventory/IInventory.hpp"
#include "backend/inventory/InventoryService.hpp"
#include "backend/inventory/PurchaseItemService.hpp"
#include "backend/shop/IShopItemProvider.hpp"
#include "backend/shop/InAppPurchaseService.hpp"
#include "backend/shop/ShopService.hpp"
#include "foundation/backend/UpdateInventorySignal.hpp"
#include "platform/engine/EnumNames.hpp"

namespace kq::apps {
namespace {
namespace lb = lib::backend;
namespace shop = lib::shop;
using qb::playfab::ReceiptValidationResult;

// A signal may carry no purchase, so the pointer is tested before its definition is read.
std::string ProductOf(const shop::DeliveredPurchase& purchase) {
    return purchase ? purchase->definition.id : std::string("none");
}

// Keeps the last inventory result the inventory service applied.
class LastInventory final : public qb::playfab::IInventory {
public:
    // Each result replaces the one before, so a reader that needs a fresh one has to clear last
    // first.
    void UpdateInventoryData(const lb::GetUserInventoryResult& result) override { last = result; }
    std::optional<lb::GetUserInventoryResult> last;
};

// Item id -> uses (an item without uses counts one), and the balances.
struct Holdings {
    std::map<std::string, int> items;
    std::map<std::string, int> balances;
};

Holdings HoldingsOf(const lb::GetUserInventoryResult& result) {
    Holdings holdings;
    // Several instances of one item add up: one with 3 remaining uses and one without a use count
    // give 4.
    for (const auto& instance : result.Inventory) holdings.items[instance.ItemId] += instance.RemainingUses.value_or(1);
    for (const auto& [code, amount] : result.VirtualCurrency) holdings.balances[code] = amount;
    return holdings;
}

// Runs frames until `done`, for at most `seconds` of wall time.
bool RunUntil(const std::function<void()>& frame, const std::function<bool()>& done, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        // The limit is checked only between frames, after done, so one long frame can overrun it,
        // and a condition met during that frame still counts as success.
        if (std::chrono::steady_clock::now() > deadline) return false;
        frame();
    }
    return true;
}

// The inventory as the backend holds it now, through the inventory service's own reload.
std::optional<Holdings> ReloadedHoldings(contexts::ProjectContext& project, LastInventory& view,
                                         const std::function<void()>& frame) {
    // Clearing the old result first makes has_value below mean that a new one arrived; otherwise
    // the wait would end at once with the earlier holdings. The view must already be registered
    // with the inventory service. No result within 30 seconds gives nullopt.
    view.last.reset();
    project.Container().Bus().Fire(lb::UpdateInventorySignal());
    if (!RunUntil(frame, [&] { return view.last.has_value(); }, 30)) return std::nullopt;
    return HoldingsOf(*view.last);
}

void PrintChanges(const Holdings& before, const Holdings& after) {
    std::cout << "balances:";
    const char* separator = " ";
    // Only these three currencies are printed, changed or not, and a code absent from a snapshot
    // counts as 0.
    for (const char* code : {"GE", "ST", "LV"}) {
        const auto was = before.balances.count(code) ? before.balances.at(code) : 0;
        const auto now = after.balances.count(code) ? after.balances.at(code) : 0;
        std::cout << separator << code << " " << was << " -> " << now;
        separator = ", ";
    }
    std::cout << "\n";
    std::map<std::string, std::pair<int, int>> changed;
    for (const auto& [id, count] : before.items) changed[id].first = count;
    // Filling one map from both snapshots also catches items held in only one of them, since the
    // missing side stays 0: an item used up prints as 2 -> 0, a new one as 0 -> 1.
    for (const auto& [id, count] : after.items) changed[id].second = count;
    bool any = false;
    for (const auto& [id, counts] : changed) {
        if (counts.first == counts.second) continue;
        std::cout << "item " << id << ": " << counts.first << " -> " << counts.second << "\n";
        any = true;
    }
    if (!any) std::cout << "no item changed\n";
}

}  // namespace

// The handlers are keyed by this object and write to its fields, so it must stay in place while
// subscribed; the destructor removes them under the same key.
PurchaseSignalPrinter::PurchaseSignalPrinter(contexts::ProjectContext& project) : project_(project) {
    auto& bus = project_.Container().Bus();
    bus.Subscribe<shop::InAppPurchaseStartedSignal>(this, [](const shop::InAppPurchaseStartedSignal& s) {
        std::cout << "InAppPurchaseStartedSignal: " << ProductOf(s.PurchaseEvent) << std::endl;
    });
    bus.Subscribe<shop::InAppPurchaseValidatedSignal>(this, [this](const shop::InAppPurchaseValidatedSignal& s) {
        std::cout << "InAppPurchaseValidatedSignal: " << s.ProductId.value_or("none") << ", "
                  << s.TransactionId.value_or("none") << ", "
                  << engine::EnumNames<ReceiptValidationResult>::Name(s.ValidationResult) << std::endl;
        // For a delivery, success is decided here by the receipt check. The Ended handler only
        // marks the finish and leaves this value alone, while a failure sets both.
        succeeded_ = s.ValidationResult == ReceiptValidationResult::ValidationSuceeded;
    });
    bus.Subscribe<shop::InAppPurchaseEndedSignal>(this, [this](const shop::InAppPurchaseEndedSignal& s) {
        std::cout << "InAppPurchaseEndedSignal: " << ProductOf(s.PurchaseEvent) << std::endl;
        finished_ = true;
    });
    bus.Subscribe<shop::InAppPurchaseFailedSignal>(this, [this](const shop::InAppPurchaseFailedSignal& s) {
        std::cout << "InAppPurchaseFailedSignal: " << s.ProductId << ", "
                  << engine::EnumNames<iap::PurchaseFailureReason>::Name(s.FailureReason) << std::endl;
        succeeded_ = false;
        finished_ = true;
    });
}

PurchaseSignalPrinter::~PurchaseSignalPrinter() {
    auto& bus = project_.Container().Bus();
    bus.TryUnsubscribe<shop::InAppPurchaseStartedSignal>(this);
    bus.TryUnsubscribe<shop::InAppPurchaseValidatedSignal>(this);
    bus.TryUnsubscribe<shop::InAppPurchaseEndedSignal>(this);
    bus.TryUnsubscribe<shop::InAppPurchaseFailedSignal>(this);
}

// Reading clears the flag, so each finish is reported once, and finishes between two calls merge
// into one.
bool PurchaseSignalPrinter::TakeFinished() { return std::exchange(finished_, false); }

int BuyAfterStart(contexts::ProjectContext& project, PurchaseSignalPrinter& printer, const std::string& itemId,
                  const std::function<void()>& frame) {
    auto& c = project.Container();
    auto& inventory = c.Resolve<qb::playfab::InventoryService>();
    const lb::CatalogItem* item = inventory.GetCatalogItem(itemId);
    if (!item) {
        std::cout << "buy: the catalogue has no item " << itemId << "\n";
        return 1;
    }
    LastInventory view;
    inventory.AddInventoryManager(view);
    // Unregisters the view on every return path below. It is declared after view, so it is
    // destroyed first and the service drops its reference while the view still exists.
    struct Detach {
        qb::playfab::InventoryService& inventory;
        LastInventory& view;
        ~Detach() { inventory.RemoveInventoryManager(view); }
    } detach{inventory, view};
    // Taken before the purchase starts, as the baseline for the comparison; without it nothing is
    // bought.
    const auto before = ReloadedHoldings(project, view, frame);
    if (!before) {
        std::cout << "buy: the inventory did not load\n";
        return 1;
    }
    bool succeeded = false;
    // The item class picks the route: store products go through the shop and its signals,
    // everything else is paid in GE and answers through a callback.
    if (item->ItemClass == shop::ShopService::IN_APP_PURCHASE_CATALOG_ITEM_CLASS) {
        const auto entry = c.Resolve<shop::IShopItemProvider>().GetShopItem(itemId);
        if (!entry || !entry->IsAvailable()) {
            std::cout << "buy: " << itemId << " is not offered in the shop\n";
            return 1;
        }
        std::cout << "buy: " << itemId << " from the store"
                  << (entry->ProductMetadata() ? " at " + entry->ProductMetadata()->localizedPriceString : std::string()) << "\n";
        // Drops a finish left over from a delivery during the start-up, which would otherwise end
        // the wait below before this purchase had its own result.
        printer.TakeFinished();
        c.Resolve<shop::InAppPurchaseService>().PurchaseProduct(itemId);
        if (!RunUntil(frame, [&] { return printer.TakeFinished(); }, 60)) {
            std::cout << "buy: the purchase did not end\n";
            return 1;
        }
        succeeded = printer.Succeeded();
    } else {
        std::optional<qb::playfab::PurchaseItemResultType> answer;
        std::cout << "buy: " << itemId << " for GE\n";
        // The callback only stores the answer; the frames run below continue until it is set, for
        // at most 60 seconds.
        c.Resolve<qb::playfab::PurchaseItemService>().PurchaseItem(
            item, [&](qb::playfab::PurchaseItemResultType result) { answer = result; }, lb::Currency::GE);
        if (!RunUntil(frame, [&] { return answer.has_value(); }, 60)) {
            std::cout << "buy: the purchase did not end\n";
            return 1;
        }
        std::cout << "PurchaseItem: " << engine::EnumNames<qb::playfab::PurchaseItemResultType>::Name(*answer) << "\n";
        succeeded = *answer == qb::playfab::PurchaseItemResultType::Succeeded;
    }
    // Reloaded after a refused purchase too, so the output shows whether the holdings moved
    // anyway.
    const auto after = ReloadedHoldings(project, view, frame);
    if (after) PrintChanges(*before, *after);
    // A purchase that succeeded still returns 1 when the second reload fails, because its effect
    // could not be shown.
    return succeeded && after ? 0 : 1;
}

}  // namespace kq::apps
