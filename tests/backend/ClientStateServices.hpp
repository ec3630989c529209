/*
 * Holds the services as plain members of one struct and passes each the bus, the gateway or the
 * earlier services it works with. The declaring function is separate so that a caller can declare
 * the signals, subscribe to them and only then build the services.
 */
#pragma once
// The client's backend-state services built over one gateway, in the project context's order, and
// the signals they need beyond the gateway's own.
#include <memory>

#include "backend/gateway/PlayerDataService.hpp"
#include "backend/inventory/ConsumableItemsInventory.hpp"
#include "backend/inventory/CurrencyInventory.hpp"
#include "backend/inventory/InitializationDataSignal.hpp"
#include "backend/inventory/InventoryService.hpp"
#include "backend/inventory/PlayerInitializationService.hpp"
#include "backend/inventory/PlayerStatisticsService.hpp"
#include "backend/inventory/PowerUpsService.hpp"
#include "backend/inventory/PurchaseItemService.hpp"
#include "foundation/backend/InventoryUpdatedSignal.hpp"
#include "foundation/backend/ItemPurchasedSignal.hpp"
#include "foundation/backend/UpdatedCurrencyBalanceSignal.hpp"
#include "foundation/scenes/SceneLoadedSignal.hpp"
#include "foundation/signals/ClientUpdateSignal.hpp"
#include "level/signals/UnlimitedPowerupsSignal.hpp"

namespace client_state_test {

// Declares what the services fire or listen to, besides the login's signals and InventoryUpdatedSignal.
inline void DeclareClientStateSignals(di::SignalBus& bus) {
    bus.DeclareSignal<kq::lib::backend::UpdatedCurrencyBalanceSignal>();
    bus.DeclareSignal<kq::lib::backend::ItemPurchasedSignal>();
    bus.DeclareSignal<kq::lib::signals::ClientUpdateSignal>();
    bus.DeclareSignal<kq::qb::playfab::InitializationDataSignal>();
    bus.DeclareSignal<kq::lib::scenes::SceneLoadedSignal>();
    bus.DeclareSignal<kq::lib::bubbleshooter::signals::UnlimitedPowerupsSignal>();
}

struct ClientStateServices {
    // The caller keeps ownership of the bus, gateway and coroutines. PowerUpsService receives a
    // function instead of a configuration; each call of it creates a new, default-constructed one.
    ClientStateServices(di::SignalBus& bus, kq::qb::playfab::PlayFabService& gateway,
                        kq::lib::coroutines::ICoroutineService& coroutines)
        : inventory(bus, gateway),
          currencies(inventory, bus),
          consumables(inventory, gateway, bus),
          purchases(bus, gateway, inventory, currencies),
          playerData(bus, gateway),
          statistics(bus),
          initialization(bus, gateway, coroutines),
          powerUps([] { return std::make_shared<kq::qb::playfab::PowerUpsConfiguration>(); }, consumables, bus) {}

    // The order of these members matters, because C++ constructs them in this order whatever the
    // initializer list says. The inventory must precede the currencies, consumables and purchases
    // that take it, and the consumables must precede powerUps. Destruction runs in reverse, so a
    // service goes before those it was given.
    kq::qb::playfab::InventoryService inventory;
    kq::qb::playfab::CurrencyInventory currencies;
    kq::qb::playfab::ConsumableItemsInventory consumables;
    kq::qb::playfab::PurchaseItemService purchases;
    kq::qb::playfab::PlayerDataService playerData;
    kq::qb::playfab::PlayerStatisticsService statistics;
    kq::qb::playfab::PlayerInitializationService initialization;
    kq::qb::playfab::PowerUpsService powerUps;
};

}  // namespace client_state_test
