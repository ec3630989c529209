#pragma once
// The store this build sells through: the desktop store the game's own backend process serves
// (qb_services --fakestore) under "{backend}/Store", for a store account that is a random id kept
// in the player prefs. A setting can turn it off (the shop then loads without a store), and the
// purchase-sheet decision is set here (./play --iap-decision).
#include <string>

#include "platform/iap/PurchaseSheetPolicy.hpp"

namespace kq::apps {

struct GameStoreSettings {
    static inline bool enabled = true;
    static inline iap::PurchaseDecision decision = iap::PurchaseDecision::Approve;
};

inline constexpr const char* kStoreAccountKey = "KQ.QB.Store.Account";

// "{the game's backend endpoint}/Store".
std::string DesktopStoreUrl();
// The device's store account: made (32 random hex digits) at the first call and kept in the prefs.
std::string StoreAccountId();

}  // namespace kq::apps
