// The client's backend-state services against the local backend in-process (":memory:"), after a
// test login: the start-up's initialisation and inventory steps, a coin purchase of a power-up
// bundle, and a colour bomb shot through the launcher.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "board/factory/RackEntityFactory.hpp"
#include "level/hopper/LauncherManager.hpp"
#include "level/signals/LevelPlaySignals.hpp"
#include "platform/backendclient/WebBackendTransport.hpp"
#include "platform/crypto/SecureRandom.hpp"
#include "services/backend/BackendContent.hpp"
#include "services/backend/BackendStore.hpp"
#include "services/backend/LocalBackend.hpp"
#include "backend/inventory/PlayFabExtensions.hpp"
#include "tests/backend/ClientStateServices.hpp"
#include "tests/backend/GatewayFixture.hpp"
#include "tests/board/LevelBoardFixture.hpp"
#include "tests/level/LevelFixture.hpp"

namespace {

using namespace kq::qb::playfab;
namespace lb = kq::lib::backend;
using gateway_test::LocalConfiguration;
using gateway_test::RecordingPopups;
using kq::lib::rack::PowerUpType;
using lb::ConsumableItem;
using lb::Currency;

// Stands in for the board side that LauncherManager requires. Resolving and dropping do nothing,
// so the shot test sees the effect on power-up counts without any board rules running.
class NoRackResolution final : public kq::qb::bubbleshooter::IRackService {
public:
    bool LoadLevelDataIntoHexGrid(const kq::qb::level::LevelModel&, kq::qb::level::LevelDifficulty, std::string*) override {
        return false;
    }
    void ResolveRack(const kq::lib::rack::HexCellEntityPtr&) override {}
    void DropEntities(const kq::lib::rack::systems::ResolvedEntities&) override {}
};

// Passes every call on and counts them by name.
class CountingTransport final : public backendclient::IBackendTransport {
public:
    explicit CountingTransport(backendclient::IBackendTransport& inner) : inner_(inner) {}
    void Call(const std::string& callName, const backendclient::Json& request, const std::string& requestId,
              backendclient::BackendCompletion done) override {
        // Counted before the call is passed on, so requests that later fail are included.
        calls.insert(callName);
        inner_.Call(callName, request, requestId, std::move(done));
    }
    // A multiset keeps one entry per call, so count() gives how often a name was called.
    std::multiset<std::string> calls;

private:
    backendclient::IBackendTransport& inner_;
};

// Joins the client's services to a real backend in one process. A request goes from service_
// through counting_, transport_ and web_ to the LocalBackend on store_, and the answer comes back
// through the frame loop, so a test has to run frames before it can see a result. events_ keeps
// the order of the three signals the tests follow.
class ClientStateScenarioTest : public ::testing::Test {
protected:
    static constexpr int kStartingCoins = 1000;

    ClientStateScenarioTest() {
        prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory());
        // The settings are static, so they are reset here and again in the destructor to keep one
        // test's login state out of the next.
        backendclient::BackendClientSettings::Reset();
        coroutines_.Initialize();
        std::string error;
        auto content = kq::qb::services::LoadBackendContent(std::string(QB_SOURCE_DIR) + "/content", error);
        EXPECT_TRUE(content) << error;
        // More coins than the shipped grant, so that a power-up bundle is affordable.
        content->rules.startingGrants.currencies["GE"] = kStartingCoins;
        store_ = kq::qb::services::BackendStore::Open(":memory:", error);
        EXPECT_TRUE(store_) << error;
        web_.Mount("backend://local", std::make_shared<kq::qb::services::LocalBackend>(
                                          *store_, std::map<std::string, std::string>{}, std::move(*content)));

        // All signals are declared before the subscriptions and before the services that are built
        // on the bus.
        BaseLogin::DeclareSignals(bus_);
        bus_.DeclareSignal<lb::InventoryUpdatedSignal>();
        client_state_test::DeclareClientStateSignals(bus_);
        kq::lib::bubbleshooter::signals::DeclareLevelPlaySignals(bus_);
        kq::lib::bubbleshooter::signals::DeclareProjectLevelPlaySignals(bus_);
        bus_.Subscribe<lb::UpdateInventorySignal>(this, [this](const lb::UpdateInventorySignal&) { events_.push_back("UpdateInventory"); });
        bus_.Subscribe<lb::InventoryUpdatedSignal>(this, [this] { events_.push_back("InventoryUpdated"); });
        bus_.Subscribe<InitializationDataSignal>(this, [this](const InitializationDataSignal&) { events_.push_back("InitializationData"); });

        // The service is given counting_ and not transport_, or CallsOf would see nothing.
        service_ = std::make_unique<PlayFabService>([] { return LocalConfiguration(); }, bus_, coroutines_, counting_,
                                                    popups_, "backend://local");
        service_->StartLoading([] {}, [](const std::string& m) { ADD_FAILURE() << m; });
        // Takes *service_, which is why the service is built first and the destructor releases
        // services_ before it.
        services_ = std::make_unique<client_state_test::ClientStateServices>(bus_, *service_, coroutines_);
    }
    ~ClientStateScenarioTest() override {
        services_.reset();
        service_.reset();
        bus_.End();
        backendclient::BackendClientSettings::Reset();
    }

    // Runs frames until the condition holds (at most 10 s of frames).
    bool RunUntil(const std::function<bool()>& done) {
        // The condition is tested before each frame and once more on return, so it has to be cheap
        // and free of side effects. If it already holds, no frame runs.
        for (int i = 0; i < 600 && !done(); ++i) loop_.RunFrames(1);
        return done();
    }

    void LogIn() {
        bool loggedIn = false;
        service_->LoginWithCustomId([&](const std::string&) { loggedIn = true; },
                                    [](const backendclient::BackendError& e) { ADD_FAILURE() << e.ErrorMessage; }, true,
                                    crypto::SecureRandom::NewGuid());
        // ASSERT needs a function returning void and leaves only that function, so a caller
        // carries on after a failed login with the test already marked as failed.
        ASSERT_TRUE(RunUntil([&] { return loggedIn; }));
    }

    // One start-up item run to its end; the failure message, or empty.
    std::string Run(kq::lib::startup::IOrderedInitItem& item) {
        bool ended = false;
        std::string failure;
        // An empty failure message becomes "?", because an empty return value stands for success.
        item.StartLoading([&] { ended = true; }, [&](const std::string& m) { ended = true; failure = m.empty() ? "?" : m; });
        EXPECT_TRUE(RunUntil([&] { return ended; })) << item.LoadingMessage();
        return failure;
    }

    // The order matters: the calls need a login, and the inventory step applies what the
    // initialisation step has fetched.
    void StartUp() {
        LogIn();
        ASSERT_EQ(Run(services_->initialization), "");
        ASSERT_EQ(Run(services_->inventory), "");
    }

    // The server's inventory, fetched through the gateway.
    lb::GetUserInventoryResult ServerInventory() {
        // This fetch goes through the counted transport as well, so it adds to
        // CallsOf("GetUserInventory"). Tests that check that count read it before calling here, or
        // take a new baseline afterwards.
        std::optional<lb::GetUserInventoryResult> answer;
        bool ended = false;
        service_->GetUserInventory([&](const std::optional<lb::GetUserInventoryResult>& r) { answer = r; ended = true; });
        EXPECT_TRUE(RunUntil([&] { return ended; }));
        EXPECT_TRUE(answer);
        return answer.value_or(lb::GetUserInventoryResult{});
    }
    // Returns the uses of the first matching entry and does not add up several. A missing item and
    // an entry without a use count both give 0.
    static int ServerUses(const lb::GetUserInventoryResult& inventory, const std::string& itemId) {
        for (const auto& item : inventory.Inventory) {
            if (item.ItemId == itemId) return item.RemainingUses.value_or(0);
        }
        return 0;
    }
    void ExpectBalancesEqualTheServers() {
        const auto server = ServerInventory();
        for (const auto currency : {Currency::GE, Currency::LV, Currency::ST}) {
            // The enum's name is also the currency code in the server's answer; at() throws if the
            // server leaves one out.
            const auto code = std::string(engine::EnumNames<Currency>::Name(currency));
            EXPECT_EQ(services_->currencies.GetCurrencyBalance(currency), server.VirtualCurrency.at(code)) << code;
        }
    }
    size_t CallsOf(const std::string& call) const { return counting_.calls.count(call); }

    // The later members take references to the earlier ones: coroutines_ uses loop_, transport_
    // uses web_, and counting_ uses transport_.
    engine::FrameLoop loop_;
    kq::lib::coroutines::CoroutineService coroutines_{loop_.Routines()};
    // Completions are posted to the loop's queue, so callbacks run while a test runs frames and
    // not in the middle of the call that made the request.
    net::WebClient web_{[this](std::function<void()> post) { loop_.Queue().Post(std::move(post)); }};
    backendclient::WebBackendTransport transport_{web_, backendclient::BackendSettings{"QBTEST", "backend://local", 10}};
    CountingTransport counting_{transport_};
    std::unique_ptr<kq::qb::services::BackendStore> store_;
    di::SignalBus bus_;
    RecordingPopups popups_;
    std::vector<std::string> events_;
    std::unique_ptr<PlayFabService> service_;
    std::unique_ptr<client_state_test::ClientStateServices> services_;
};

TEST_F(ClientStateScenarioTest, TheInitialisationsInventoryIsHeldUntilTheCatalogueAndAReEntryReloads) {
    LogIn();
    ASSERT_EQ(Run(services_->initialization), "");
    EXPECT_EQ(services_->initialization.LoadingProgress(), 1.0f);
    ASSERT_TRUE(services_->inventory.HeldInventoryResult()) << "the initialisation's inventory waits for the catalogue";
    // The starting coins have been granted on the server but not yet applied on the client, so the
    // local balance is still 0.
    EXPECT_EQ(services_->currencies.GetCurrencyBalance(Currency::GE), 0);
    // Cleared so that the next check sees only what the inventory step fires.
    events_.clear();

    ASSERT_EQ(Run(services_->inventory), "");
    EXPECT_EQ(events_, (std::vector<std::string>{"InventoryUpdated"})) << "applied once, right after the catalogue";
    EXPECT_EQ(CallsOf("GetCatalogItems"), 1u);
    // Zero shows that the inventory step used the held result and did not fetch again. This has to
    // be checked before ExpectBalancesEqualTheServers, which makes a fetch of its own.
    EXPECT_EQ(CallsOf("GetUserInventory"), 0u);
    EXPECT_FALSE(services_->inventory.HeldInventoryResult());
    EXPECT_EQ(services_->currencies.GetCurrencyBalance(Currency::GE), kStartingCoins);
    EXPECT_EQ(services_->consumables.GetItemAmount(ConsumableItem::ColorBombItem), 2);
    ASSERT_NE(services_->inventory.GetCatalogItem("buypowerupitems_ColorBomb"), nullptr);
    ExpectBalancesEqualTheServers();

    // Re-entering the bootstrap scene: reset, the initialisation's inventory applies at once, then
    // the inventory step loads the catalogue and the inventory anew.
    const size_t inventoryCalls = CallsOf("GetUserInventory");
    bool reset = false;
    // Reset reports through its callback; the check right after it, with no frames in between,
    // shows that it does so at once.
    services_->inventory.Reset([&] { reset = true; }, {});
    ASSERT_TRUE(reset);
    events_.clear();
    ASSERT_EQ(Run(services_->initialization), "");
    // Nothing is held this time: the inventory is applied during the initialisation step, before
    // InitializationData is announced.
    EXPECT_EQ(events_, (std::vector<std::string>{"UpdateInventory", "InventoryUpdated", "InitializationData"}));
    EXPECT_FALSE(services_->inventory.HeldInventoryResult());
    events_.clear();
    ASSERT_EQ(Run(services_->inventory), "");
    EXPECT_EQ(events_, (std::vector<std::string>{"InventoryUpdated"})) << "the reloaded inventory";
    EXPECT_EQ(CallsOf("GetCatalogItems"), 2u);
    // The baseline was read after the balance comparison had made its own fetch, so the single
    // extra call is the reload by the inventory step.
    EXPECT_EQ(CallsOf("GetUserInventory"), inventoryCalls + 1);
    EXPECT_EQ(services_->currencies.GetCurrencyBalance(Currency::GE), kStartingCoins);
}

TEST_F(ClientStateScenarioTest, BuyingAPowerUpBundlePaysAtOnceAndTheNextInventoryBringsTheBombs) {
    StartUp();
    const auto* bundle = services_->inventory.GetCatalogItem("buypowerupitems_ColorBomb");
    ASSERT_NE(bundle, nullptr);
    int price = 0;
    // The price is taken from the served catalogue, so the test keeps working when the content
    // changes its prices.
    ASSERT_TRUE(kq::lib::playfab::Extensions::TryGetCurrencyPrice(*bundle, Currency::GE, price));
    const int bombs = services_->consumables.GetItemAmount(ConsumableItem::ColorBombItem);
    int bundled = 0;
    // A bundle gives several bombs by repeating the id, so the ids are counted: three entries of
    // "ColorBombItem" would mean three bombs.
    for (const auto& id : bundle->Bundle->BundledItems) bundled += id == "ColorBombItem" ? 1 : 0;

    std::vector<int> coinChanges;
    // Subscribed just before the purchase, so the coins set during start-up are not in the list.
    bus_.Subscribe<lb::UpdatedCurrencyBalanceSignal>(&coinChanges, [&](const lb::UpdatedCurrencyBalanceSignal& s) {
        if (s.Currency() == Currency::GE) coinChanges.push_back(s.BalanceChange());
    });
    std::optional<PurchaseItemResultType> result;
    services_->purchases.PurchaseItem("buypowerupitems_ColorBomb", [&](PurchaseItemResultType r) { result = r; }, Currency::GE);
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, PurchaseItemResultType::Succeeded);
    // Comparing the whole list catches a second deduction as well as a wrong one; the balance
    // alone would not show a charge followed by a correction.
    EXPECT_EQ(coinChanges, std::vector<int>{-price}) << "the price is paid once, at once";
    EXPECT_EQ(services_->currencies.GetCurrencyBalance(Currency::GE), kStartingCoins - price);

    // An InventoryUpdated left over from start-up would end the wait below at once, before the new
    // inventory had arrived.
    events_.clear();
    // The purchase has taken the coins locally; this signal asks for the server's inventory, which
    // brings the bundled bombs.
    bus_.Fire(lb::UpdateInventorySignal());
    ASSERT_TRUE(RunUntil([&] { return !events_.empty() && events_.back() == "InventoryUpdated"; }));
    EXPECT_EQ(services_->consumables.GetItemAmount(ConsumableItem::ColorBombItem), bombs + bundled);
    // After the reload the client holds the server's balances, so a price deducted on one side
    // only would show here.
    ExpectBalancesEqualTheServers();
}

TEST_F(ClientStateScenarioTest, AColourBombShotShowsTheLowerCountAtOnceAndTheServerHoldsOneFewer) {
    StartUp();
    const int before = services_->powerUps.GetPowerUpAmount(PowerUpType::ColorBomb);
    // Without a bomb there is nothing to spend, and the expected before - 1 would be negative.
    ASSERT_GT(before, 0);
    leveltest::Board board;
    boardtest::FakeConfigurationSource configs;
    kq::lib::rack::RackEntityFactory factory{configs, boardtest::BoardClasses()};
    NoRackResolution rack;
    kq::qb::bubbleshooter::LauncherManager launcher{bus_, board.grid, services_->powerUps, rack};
    const auto target = board.Put({1, 0}, leveltest::Bubble(kq::lib::rack::BubbleColor::Color2));
    kq::lib::bubbleshooter::EntityShotModel shot;
    shot.ShotEntity = factory.GetPowerUpEntity(PowerUpType::ColorBomb);
    shot.CollidedEntity = target;
    shot.LandingGridCoord = {2, 1};
    // Makes sure that the shot is recognised as a colour bomb, so that a failure in the counts
    // below points at the spending and not at the set-up.
    ASSERT_EQ(PowerUpsService::GetEntityPowerupType(*shot.ShotEntity), PowerUpType::ColorBomb);

    launcher.ShootPrimaryBubble(shot);
    // No frame has run since the shot, so the lower count comes from the client itself.
    EXPECT_EQ(services_->powerUps.GetPowerUpAmount(PowerUpType::ColorBomb), before - 1) << "before the server answered";
    // Running frames for this fetch also lets the request sent by the shot complete; with two
    // bombs before the shot, the server should now report one.
    const auto server = ServerInventory();
    EXPECT_EQ(ServerUses(server, "ColorBombItem"), before - 1);
    // Checked again after the server's answers, to show that the use was neither taken off twice
    // nor given back.
    EXPECT_EQ(services_->powerUps.GetPowerUpAmount(PowerUpType::ColorBomb), before - 1);
}

}  // namespace
