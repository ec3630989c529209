/*
 * Builds a LocalBackend that is driven through its request handler: Call makes a POST to /Client/
 * plus the call name, hands it to Handle and decodes the response, and the other helpers are
 * layered on Call. SignIn comes first wherever a function needs a ticket, and ResultOf then
 * unpacks what Function returns. The backend reads its time from now_, so a test moves the clock
 * by changing that member. Open can be called again to replace the in-memory database with a file.
 */
#pragma once
// A local backend on its own database, a fake clock and helpers that speak the wire format.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backendclient/BackendWire.hpp"
#include "platform/engine/Log.hpp"
#include "services/backend/LocalBackend.hpp"

namespace kq::qb::services {
namespace {
using backendclient::BackendErrorCode;
using backendclient::BackendResult;
using backendclient::BackendWire;
using backendclient::Json;

constexpr const char* kGuid = "0f8fad5b-d9cb-469f-a165-70867728950e";

// An item without uses gets no Consumable block at all. The ColorBombItem entry, with {{"GE", 30}}
// and 1, is a one-use item that costs 30 GE.
lib::backend::CatalogItem CatalogEntry(const std::string& id, const std::string& itemClass,
                                       std::map<std::string, std::uint32_t> prices, std::optional<std::uint32_t> uses) {
    lib::backend::CatalogItem item;
    item.ItemId = id;
    item.ItemClass = itemClass;
    item.VirtualCurrencyPrices = std::move(prices);
    if (uses) item.Consumable = lib::backend::CatalogItemConsumableInfo{uses, std::nullopt, ""};
    return item;
}

// Three levels, the authored lives and ads, a small catalogue (a power-up, its sticker, the life
// sticker, a bundle, an unlimited-lives hour, the lives refill, a continue offer and a durable
// item), 100 coins and two bombs to start.
BackendContent SmallContent() {
    BackendContent content;
    content.standardLevels = {"L1", "L2", "L3"};
    content.catalogVersion = "1";
    content.catalog = {CatalogEntry("ColorBombItem", "Powerup", {{"GE", 30}}, 1),
                       CatalogEntry("ColorBomb", "PowerupSticker", {}, 1),
                       CatalogEntry("LifeSticker", "PowerupSticker", {}, 1),
                       CatalogEntry("bombs_pack", "Bundle", {{"GE", 50}}, std::nullopt),
                       CatalogEntry("unlimitedLives_short", "OutOfLives", {{"GE", 40}}, std::nullopt),
                       CatalogEntry("outoflives_ExtraLives", "OutOfLives", {{"GE", 20}, {"ST", 2}}, std::nullopt),
                       CatalogEntry("continue_bubbles_1", "DesperateBuy", {{"GE", 25}}, std::nullopt),
                       CatalogEntry("Hat", "Cosmetic", {{"ST", 5}}, std::nullopt)};
    // The details are patched in by position: index 3 is bombs_pack and index 4 is
    // unlimitedLives_short, so an entry inserted before them would send these edits to the wrong
    // item.
    content.catalog[3].Bundle = lib::backend::CatalogItemBundleInfo{{"ColorBombItem", "ColorBomb", "ColorBombItem"}, {{"ST", 2}}};
    content.catalog[4].Tags = {"UnlimitedLives"};
    content.catalog[4].CustomData = R"({"unlimitedLivesDuration":3600})";
    // The store asks 45 GE for bombs_pack while its catalog price is 50, so a test can tell which
    // of the two was charged.
    content.stores = {{"Shop", {lib::backend::StoreItem{"bombs_pack", {{"GE", 45}}, "", 0}}}};
    content.rules.startingGrants.currencies = {{"GE", 100}};
    content.rules.startingGrants.items = {{"ColorBombItem", 2}};
    content.rules.lowestClientVersion = 1700000;
    return content;
}

class LocalBackendFixture : public ::testing::Test {
protected:
    // A fatal ASSERT compiles only in a function returning void, which a constructor is not, so
    // opening has its own method.
    LocalBackendFixture() { Open(":memory:"); }

    void Open(const std::string& path) {
        // The backend is built on a reference to the store, so it has to go first. Both are gone
        // before the new open, which lets a test reopen the same file.
        backend_.reset();
        store_.reset();
        std::string error;
        store_ = BackendStore::Open(path, error);
        ASSERT_TRUE(store_) << error;
        backend_ = std::make_unique<LocalBackend>(
            *store_,
            std::map<std::string, std::string>{{"KQ.QB.PlayFab.LivesConfiguration", R"({"stickersToUse":3})"},
                                               {"KQ.QB.PlayFab.PowerUpsConfiguration", R"({"stickersToUse":{"ColorBomb":4}})"}},
            content_, [this] { return now_; });
    }

    // An empty ticket or request id sends no header, which is how a test calls without a session
    // or without a replay id.
    BackendResult Call(const std::string& call, const std::string& body, const std::string& ticket = {},
                       const std::string& requestId = {}) {
        net::Request request;
        request.method = net::Method::Post;
        request.target = "/Client/" + call;
        request.body = body;
        if (!ticket.empty()) request.headers[std::string(backendclient::kSessionHeader)] = ticket;
        if (!requestId.empty()) request.headers[std::string(backendclient::kRequestIdHeader)] = requestId;
        return BackendWire::Decode(backend_->Handle(request));
    }

    // A signed-in new player's ticket.
    std::string SignIn(const std::string& customId = kGuid) {
        // CreateAccount is set each time, so a second call with the same id signs in to the
        // existing account. On failure the test is marked as failed and the ticket is empty.
        const auto login = Call("LoginWithCustomID", Json{{"CustomId", customId}, {"CreateAccount", true}}.dump());
        EXPECT_TRUE(login.Succeeded());
        return login.Succeeded() ? (*login.Data)["SessionTicket"].get<std::string>() : std::string();
    }

    BackendResult Function(const std::string& ticket, const std::string& name, const Json& argument,
                           const std::string& requestId = {}) {
        return Call("ExecuteCloudScript", Json{{"FunctionName", name}, {"FunctionParameter", argument}}.dump(), ticket,
                    requestId);
    }

    // Gives a null Json when the call failed or the result is not an object.
    static Json ResultOf(const BackendResult& answer) {
        if (!answer.Succeeded() || !(*answer.Data)["FunctionResult"].is_object()) return Json();
        return (*answer.Data)["FunctionResult"];
    }

    // The player's read-only data, as a login that asks for it sees it.
    Json ReadOnlyData(const std::string& customId = kGuid) {
        // CreateAccount is left out, so an unknown id gives a null Json and no new account.
        // Tickets from before this extra login stay usable.
        const auto login = Call("LoginWithCustomID",
                                Json{{"CustomId", customId}, {"InfoRequestParameters", {{"GetUserReadOnlyData", true}}}}.dump());
        return login.Succeeded() ? (*login.Data)["InfoResultPayload"]["UserReadOnlyData"] : Json();
    }

    BackendContent content_ = SmallContent();
    engine::CaptureLogSink log_;
    // Milliseconds; the date statistics are compared with now_ / 1000.
    std::int64_t now_ = 1700000000000;
    // Members are destroyed in reverse order, so the store must be declared before the backend
    // that refers to it.
    std::unique_ptr<BackendStore> store_;
    std::unique_ptr<LocalBackend> backend_;
};

}  // namespace
}  // namespace kq::qb::services
