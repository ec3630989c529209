// The spinner stand-in logs each show and hide, so that a purchase through BuyItem can be seen to
// show the spinner and hide it on the answer.
#include <gtest/gtest.h>

#include "apps/standins/UiStandIns.hpp"
#include "backend/inventory/CurrencyInventory.hpp"
#include "backend/inventory/InventoryService.hpp"
#include "backend/inventory/PlayFabExtensions.hpp"
#include "backend/inventory/PurchaseItemService.hpp"
#include "foundation/backend/ItemPurchasedSignal.hpp"
#include "foundation/backend/UpdatedCurrencyBalanceSignal.hpp"
#include "platform/engine/Log.hpp"
#include "tests/backend/GatewayFixture.hpp"

namespace {

using namespace gateway_test;
namespace lb = kq::lib::backend;

class SpinnerStandInTest : public GatewayFixture {};

// BuyItem returns with the spinner shown and the purchase still open; running frames then brings
// the scripted answer, which hides the spinner and calls the success callback.
TEST_F(SpinnerStandInTest, BuyItemShowsTheSpinnerUntilThePurchaseIsAnswered) {
    bus_.DeclareSignal<lb::UpdatedCurrencyBalanceSignal>();
    bus_.DeclareSignal<lb::ItemPurchasedSignal>();
    Start();
    // Outlives the block below, so lines logged while the services and the spinner are destroyed
    // are still captured and counted at the end.
    engine::CaptureLogSink log;
    {
        InventoryService inventory(bus_, *service_);
        CurrencyInventory currencies(inventory, bus_);
        PurchaseItemService purchases(bus_, *service_, inventory, currencies);
        // A balance of 100 covers the price of 40 set below.
        currencies.SetCurrencyBalance(lb::Currency::GE, 100);
        lb::CatalogItem item;
        item.ItemId = "grulkpower_ExtraCharge";
        item.VirtualCurrencyPrices = {{"GE", 40}};
        // Scripted before BuyItem, so the answer is ready when the request goes out. Its item list
        // is empty, yet the purchase still counts as bought.
        transport_.Script("PurchaseItem", ScriptedStep::Answer(Json{{"Items", Json::array()}}));
        kq::standins::SpinnerCanvasController spinner;
        int bought = 0;
        kq::lib::playfab::Extensions::BuyItem(item, purchases, spinner, [&] { ++bought; }, {}, {});
        EXPECT_TRUE(log.Contains("Spinner: shown"));
        EXPECT_FALSE(log.Contains("Spinner: hidden")) << "still waiting for the server";
        Frames(2);
        EXPECT_TRUE(log.Contains("Spinner: hidden"));
        EXPECT_EQ(bought, 1);
    }
    std::vector<std::string> spinnerLines;
    for (const auto& entry : log.Entries()) {
        if (entry.message.rfind("Spinner: ", 0) == 0) spinnerLines.push_back(entry.message);
    }
    // The whole list is compared, so a second show or hide fails here, though the Contains checks
    // above would pass.
    EXPECT_EQ(spinnerLines, (std::vector<std::string>{"Spinner: shown", "Spinner: hidden"}));
}

}  // namespace
