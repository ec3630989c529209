#pragma once
// The shop's signals on the project bus.
#include <string>
#include <utility>

namespace kq::lib::shop {

// A purchase record was added.
class PurchaseHistoryUpdateSignal {
public:
    explicit PurchaseHistoryUpdateSignal(std::string itemId) : ItemId(std::move(itemId)) {}
    std::string ItemId;
};

// One store's contents were reloaded after a purchase; ReloadFinish for the answer that
// completes the reload.
class StoreReloadedSignal {
public:
    StoreReloadedSignal(std::string storeId, bool reloadFinish) : StoreId(std::move(storeId)), ReloadFinish(reloadFinish) {}
    std::string StoreId;
    bool ReloadFinish;
};

}  // namespace kq::lib::shop
