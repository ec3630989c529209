// The HUD coin counter: coin flights of integer particles ending at the real balance, the
// count-down of a spending over real time, and a flight of no coins reporting at once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/RecordingLabel.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/tween/TweenManager.hpp"
#include "tests/ui/doobering/DooberFixture.hpp"
#include "ui/doobering/CurrencyDisplayViewController.hpp"
#include "ui/doobering/ParticleGraphicWithData.hpp"
#include "ui/doobering/ParticlesMonitor.hpp"

namespace {

using namespace doobertest;
using kq::lib::backend::Currency;
using kq::lib::backend::UpdatedCurrencyBalanceSignal;

using Label = testsupport::RecordingLabel;

// Runs the counter's controller against an in-memory inventory that fires a signal whenever a
// balance is set. MakeCounter wires the view, a particle flight and the controller onto one scene
// object; a test then starts a flight or sets a balance and lets frames pass. Results are read
// from what the labels, the sound list and the arrival count have recorded. These recorders belong
// to the fixture and outlast a single case, so they are cleared between cases where it matters.
class Coins final : public kq::lib::backend::ICurrencyInventory {
public:
    explicit Coins(di::SignalBus& bus) : bus_(bus) {}
    int GetCurrencyBalance(Currency currency) const override { return balances_.count(currency) ? balances_.at(currency) : 0; }
    void SetCurrencyBalance(Currency currency, int balance) override {
        // The change has to be worked out before the new balance replaces the old one. A currency
        // not set before counts as 0, so a first balance of 100 reports a change of 100.
        const int change = balance - GetCurrencyBalance(currency);
        balances_[currency] = balance;
        // Fired after the balance is stored, so a subscriber that asks the inventory sees the new
        // value.
        bus_.Fire(UpdatedCurrencyBalanceSignal(currency, balance, change));
    }

private:
    di::SignalBus& bus_;
    std::map<Currency, int> balances_;
};

class CurrencyDisplayTest : public DooberFixture {
protected:
    CurrencyDisplayTest() {
        bus.DeclareSignal<UpdatedCurrencyBalanceSignal>();
        bus.DeclareSignal<kq::lib::audio::PlayAudioEventSignal>();
        bus.Subscribe<kq::lib::audio::PlayAudioEventSignal>(
            this, [this](const kq::lib::audio::PlayAudioEventSignal& s) { sounds.push_back(s.AudioEventId()); });
    }

    // The counter with its flight: particles that live 0.1 to 0.4 s, arriving one by one.
    CurrencyDisplayViewController& MakeCounter() {
        auto& object = scenes.CreateObject("CoinCounter");
        // The object stays inactive until the view's fields and the controller's services are set,
        // so that it is enabled fully wired.
        object.SetActive(false);
        // The limit of 100 is above the 50 particles of the largest flight tested, so it does not
        // decide the counts.
        auto& emitter = AddFlight(object, {0.1f, 0.4f}, 100);
        auto& view = object.AddComponent<CurrencyDisplayView>();
        view.counterLabel = &counter;
        view.emitterLabel = &emitterLabel;
        view.dooberEmitter = &emitter;
        view.dooberTarget = &scenes.CreateObject("CoinTarget").AddComponent<DooberTarget>();
        view.dooberTarget->onTrigger = [this] { ++arrivals; };
        auto& controller = object.AddComponent<CurrencyDisplayViewController>();
        controller.Construct(coins, bus);
        object.SetActive(true);
        loop.RunFrame();
        return controller;
    }

    tween::TweenManager tweens{loop};
    Coins coins{bus};
    Label counter;
    Label emitterLabel;
    std::vector<std::string> sounds;
    int arrivals = 0;
};

TEST_F(CurrencyDisplayTest, CoinFlightsUseIntegerParticlesAndEndAtTheRealBalance) {
    struct Case {
        int amount;
        int particles;
        int perParticle;
    };
    // A flight uses at most 50 particles, each worth the whole-number quotient. For 120 coins that
    // is 120 / 50 = 2, so the particles bring 100 and the last 20 come with the final text; for 75
    // it is 1, leaving 25.
    for (const Case c : {Case{7, 7, 1}, Case{120, 50, 2}, Case{75, 50, 1}}) {
        SCOPED_TRACE(c.amount);
        coins.SetCurrencyBalance(Currency::GE, 100 + c.amount);  // the grant is already in the balance
        auto& controller = MakeCounter();
        EXPECT_EQ(counter.text, std::to_string(100 + c.amount));
        // Drops the text shown at creation, so the counts below cover the flight alone.
        counter.shown.clear();
        sounds.clear();
        arrivals = 0;
        int completions = 0;
        controller.StartDoobering(std::make_shared<CoinDooberPayload>(c.amount), [&] { ++completions; });
        EXPECT_TRUE(controller.IsDoobering);
        EXPECT_EQ(emitterLabel.text, std::to_string(c.amount));
        // One second comfortably outlasts the longest particle life of 0.4 s.
        RunSeconds(1.0);
        EXPECT_EQ(arrivals, c.particles);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(controller.IsDoobering);
        // The two extra texts are the starting balance and the real one at the end. Seven coins
        // give nine: "100", then "101" to "107", then "107" again.
        ASSERT_EQ(counter.shown.size(), static_cast<std::size_t>(c.particles + 2));
        EXPECT_EQ(counter.shown.front(), "100");
        for (int k = 1; k <= c.particles; ++k) EXPECT_EQ(counter.shown[k], std::to_string(100 + k * c.perParticle));
        EXPECT_EQ(counter.shown.back(), std::to_string(100 + c.amount));
        // One sound for the launch and one for each arrival, so seven particles make eight.
        ASSERT_EQ(sounds.size(), static_cast<std::size_t>(c.particles + 1));
        EXPECT_EQ(sounds.front(), "ui_doober_coins_emit");
        EXPECT_EQ(sounds.back(), "ui_doober_coins_receive");
        // The next case builds another counter on the same bus and labels, so this one must be
        // gone first, and the frame lets the destruction take effect.
        scenes.Destroy(controller.GetGameObject());
        loop.RunFrame();
    }
}

TEST_F(CurrencyDisplayTest, AFlightOfNoCoinsShowsNothingAndReportsAtOnce) {
    coins.SetCurrencyBalance(Currency::GE, 40);
    auto& controller = MakeCounter();
    for (int amount : {0, -5}) {
        int completions = 0;
        counter.shown.clear();
        controller.StartDoobering(std::make_shared<CoinDooberPayload>(amount), [&] { ++completions; });
        // No frame has run yet, so the report must come from within StartDoobering itself.
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(controller.IsDoobering);
        // Half a second of frames shows that nothing turns up late either.
        RunSeconds(0.5);
        EXPECT_TRUE(counter.shown.empty());
        EXPECT_TRUE(sounds.empty());
        EXPECT_EQ(arrivals, 0);
    }
}

TEST_F(CurrencyDisplayTest, SpendingCountsDownOverHalfASecondOfRealTimeAndEarningWaitsForTheFlight) {
    coins.SetCurrencyBalance(Currency::GE, 100);
    MakeCounter();
    engine::Time::SetTimeScale(0.0f);  // the count runs on real time
    counter.shown.clear();
    coins.SetCurrencyBalance(Currency::GE, 70);
    RunSeconds(0.25);
    // Halfway through, 30 coins of spending should show 100 - 15 = 85, with one coin of leeway for
    // frame timing.
    const int midway = std::stoi(counter.text);
    EXPECT_GE(midway, 84);
    EXPECT_LE(midway, 86);
    RunSeconds(0.3);
    // The time scale is static, so leaving it at zero would freeze later tests.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(counter.text, "70");
    for (std::size_t i = 1; i < counter.shown.size(); ++i) EXPECT_LE(std::stoi(counter.shown[i]), std::stoi(counter.shown[i - 1]));

    counter.shown.clear();
    // No flight is started for these 30 coins, so the counter must stay at 70 for longer than a
    // count-down would take.
    coins.SetCurrencyBalance(Currency::GE, 100);
    RunSeconds(0.6);
    EXPECT_TRUE(counter.shown.empty());
    EXPECT_EQ(counter.text, "70");
}

}  // namespace
