/*
 * Lets a test script the transport's answers, run frames and then check what the services
 * announced. The free helpers build those answers as JSON; the fixture's constructor declares and
 * subscribes the signals, starts the gateway and builds the services, in that order. Most signals
 * are recorded by name in events, but currency changes go to balances, so the order between the
 * two lists is not kept. LoadInventory empties both, leaving a test only what happens after
 * loading.
 */
#pragma once
// The client's backend-state services over the gateway on the scripted transport, with every
// signal they fire recorded in order.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.hpp"
#include "tests/backend/ClientStateServices.hpp"
#include "tests/backend/GatewayFixture.hpp"

namespace client_state_test {

using namespace gateway_test;
namespace lb = kq::lib::backend;
using kq::lib::rack::PowerUpType;

// The defaulted comparison lets a test compare the whole recorded list at once.
struct Balance {
    lb::Currency currency;
    int balance;
    int change;
    bool operator==(const Balance&) const = default;
};

// Without uses the RemainingUses member is left out entirely, which differs from sending 0. The
// instance id defaults to the item id plus "-1", so two instances of one item need explicit ids to
// stay distinct.
inline Json Instance(const std::string& id, std::optional<int> uses, const std::string& instanceId = "") {
    Json item{{"ItemId", id}, {"ItemInstanceId", instanceId.empty() ? id + "-1" : instanceId}};
    if (uses) item["RemainingUses"] = *uses;
    return item;
}

inline Json InventoryAnswer(Json items, Json currencies) {
    return Json{{"Inventory", std::move(items)}, {"VirtualCurrency", std::move(currencies)}};
}

inline lb::GetUserInventoryResult InventoryOf(const Json& answer) {
    // The answer has to be convertible to the record, because the result is dereferenced directly.
    return *kq::lib::serialization::JsonRecord::FromJsonValue<lb::GetUserInventoryResult>(answer);
}

inline Json FunctionAnswer(const std::string& name, Json result) {
    return Json{{"FunctionName", name}, {"FunctionResult", std::move(result)}};
}

// A small catalogue: a power-up bundle, a power-up, unlimited lives with good and bad custom data.
inline Json CatalogAnswer() {
    // The bundle lists ColorBombItem twice, so one purchase for 50 GE stands for two pieces.
    // CustomData is text that contains JSON, not a nested object, which is how one entry can hold
    // something unparsable.
    return Json{{"Catalog",
                 Json::array({Json{{"ItemId", "buypowerupitems_ColorBomb"},
                                   {"Tags", Json::array({"powerup"})},
                                   {"VirtualCurrencyPrices", {{"GE", 50}}},
                                   {"Bundle", {{"BundledItems", Json::array({"ColorBombItem", "ColorBombItem"})},
                                               {"BundledVirtualCurrencies", Json::object()}}}},
                              Json{{"ItemId", "ColorBombItem"}, {"Tags", Json::array({"powerup"})}},
                              Json{{"ItemId", "unlimitedLives_short"},
                                   {"Tags", Json::array({"UnlimitedLives"})},
                                   {"CustomData", R"({"unlimitedLivesDuration":7200})"}},
                              Json{{"ItemId", "unlimitedLives_long"},
                                   {"Tags", Json::array({"UnlimitedLives"})},
                                   {"CustomData", "not json"}}})}};
}

class ClientStateFixture : public GatewayFixture {
protected:
    ClientStateFixture() {
        // Comes first because the subscriptions below include signals declared here.
        DeclareClientStateSignals(bus_);
        Record<lb::InventoryUpdatedSignal>("InventoryUpdated");
        Record<lb::UserDataReceivedSignal>("UserData");
        Record<lb::UserReadOnlyDataReceivedSignal>("UserReadOnlyData");
        Record<lb::UpdateInventorySignal>("UpdateInventory");
        Record<lb::PlayerStatisticsReceivedSignal>("PlayerStatistics");
        Record<kq::lib::signals::ClientUpdateSignal>("ClientUpdate");
        bus_.Subscribe<InitializationDataSignal>(this, [this](const InitializationDataSignal& s) {
            events.push_back("InitializationData");
            secondsToDailyBonus = s.InitializationData().SecondsToDailyBonus();
        });
        bus_.Subscribe<lb::UpdatedCurrencyBalanceSignal>(this, [this](const lb::UpdatedCurrencyBalanceSignal& s) {
            balances.push_back({s.Currency(), s.Balance(), s.BalanceChange()});
        });
        // The services take *service_ by reference, so the gateway is started before they are
        // built.
        Start();
        services_ = std::make_unique<ClientStateServices>(bus_, *service_, coroutines_);
        // These pointers are shortcuts into services_, own nothing and are valid only until it is
        // reset.
        inventory = &services_->inventory;
        currencies = &services_->currencies;
        consumables = &services_->consumables;
        purchases = &services_->purchases;
        playerData = &services_->playerData;
        statistics = &services_->statistics;
        initialization = &services_->initialization;
        powerUps = &services_->powerUps;
    }
    // Ends the services while the recording lists, the bus and the gateway still exist.
    ~ClientStateFixture() override { services_.reset(); }

    template <class Signal>
    void Record(std::string name) {
        // The name is captured by value, since the handler outlives this call.
        bus_.Subscribe<Signal>(this, [this, name](const Signal&) { events.push_back(name); });
    }

    // Loads the small catalogue and applies the inventory answer through the start-up.
    void LoadInventory(const Json& inventoryAnswer) {
        transport_.Script("GetCatalogItems", ScriptedStep::Answer(CatalogAnswer()));
        transport_.Script("GetUserInventory", ScriptedStep::Answer(inventoryAnswer));
        bool loaded = false;
        inventory->StartLoading([&] { loaded = true; }, [](const std::string& m) { ADD_FAILURE() << m; });
        Frames(3);
        // A failed assertion leaves only this function; the calling test carries on.
        ASSERT_TRUE(loaded);
        events.clear();
        balances.clear();
    }

    int Count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    engine::CaptureLogSink log;
    std::vector<std::string> events;
    std::vector<Balance> balances;
    // Holds the latest signal's value. It is also 0 before any arrives, so check events to tell
    // the two apart.
    int secondsToDailyBonus = 0;
    std::unique_ptr<ClientStateServices> services_;
    InventoryService* inventory = nullptr;
    CurrencyInventory* currencies = nullptr;
    ConsumableItemsInventory* consumables = nullptr;
    PurchaseItemService* purchases = nullptr;
    PlayerDataService* playerData = nullptr;
    PlayerStatisticsService* statistics = nullptr;
    PlayerInitializationService* initialization = nullptr;
    PowerUpsService* powerUps = nullptr;
};

}  // namespace client_state_test
