// The HUD views: the experience fly-in (its level threshold reached exactly, once), the lives
// counter and its fly-in, and the Shop item's offer highlight.
#include <functional>
#include <map>
#include <memory>

#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/backend/UpdatedLivesSignal.hpp"
#include "foundation/text/Duration.hpp"
#include "tests/ui/doobering/DooberFixture.hpp"
#include "tests/ui/hud/HudFixture.hpp"
#include "ui/doobering/FlightTally.hpp"
#include "ui/framework/signals/NoGameObjectDataFoundSignal.hpp"
#include "ui/hud/LevelViewController.hpp"
#include "ui/hud/LifeView.hpp"

namespace {

using namespace hudtest;
using namespace qb::ui::metagame;
using qb::ui::doobering::DooberTarget;
using qb::ui::doobering::LifeDooberPayload;
using qb::ui::doobering::XPDooberPayload;

// Levels every 100 points from 0: level = points / 100, progress = the rest / 100.
class Village final : public IVillageProgressService {
public:
    // The acknowledged total goes through the same formula as a direct query, so setting
    // acknowledged is enough to place a bar at a chosen level and fill.
    VillageLevelInfo GetLastAcknowledgedVillageLevelInfo() const override { return GetVillageLevelInfo(acknowledged); }
    VillageLevelInfo GetVillageLevelInfo(int points) const override {
        asked.push_back(points);
        // Integer division gives the level and the remainder gives the fill: 730 points are level
        // 7 with progress 0.3. Levels count from 0 here, while the labels in the tests below show
        // the level plus one.
        return {points / 100, static_cast<float>(points % 100) / 100.0f, points};
    }
    int acknowledged = 0;
    mutable std::vector<int> asked;
};

// Replaces the check for a covered bar with a plain flag, so no covering object has to be built.
// The flag is read at the time of the call, which lets one bar go through covered and uncovered
// flights in turn.
class CoverableController final : public LevelViewController {
public:
    bool covered = false;

protected:
    bool IsBarCovered() override { return covered; }
};

// Base for both the experience and the lives tests: LivesCounterTest derives from it and reuses
// the signals, the target, the emitter label and the arrival count. The signals are declared in
// the constructor, before a test builds a view that is handed the bus.
class HudViewsTest : public HudFixture {
protected:
    HudViewsTest() {
        bus.DeclareSignal<kq::lib::audio::PlayAudioEventSignal>();
        bus.DeclareSignal<qb::ui::framework::NoGameObjectDataFoundSignal>();
        bus.DeclareSignal<kq::lib::backend::UpdatedLivesSignal>();
        // Event ids are kept in firing order, so a test can check the first and last sound of a
        // flight as well as their number.
        bus.Subscribe<kq::lib::audio::PlayAudioEventSignal>(
            this, [this](const kq::lib::audio::PlayAudioEventSignal& s) { sounds.push_back(s.AudioEventId()); });
    }
    DooberTarget& MakeTarget() {
        auto& target = scenes.CreateObject("Target").AddComponent<DooberTarget>();
        // The arrival count serves as the clock of the flight tests. An event is placed by the
        // number of icons landed when it fires, not by seconds, so the checks do not depend on
        // flight timing.
        target.onTrigger = [this] { ++arrivals; };
        return target;
    }
    // Builds a bar on an inactive object, wires its references and calls Construct, and only then
    // activates it and runs a frame, so that activation finds everything in place. The scene owns
    // the result; a caller that wants a second bar destroys the first through its game object.
    CoverableController& MakeBar() {
        auto& object = scenes.CreateObject("XPBar");
        object.SetActive(false);
        auto& emitter = doobertest::AddFlight(object, {0.1f, 0.4f}, 100);
        auto& view = object.AddComponent<LevelView>();
        auto& sliderObject = scenes.CreateObject("Slider");
        sliderObject.AddComponent<::ui::RectTransform>();
        view.progressSlider = &sliderObject.AddComponent<::ui::Slider>();
        view.levelLabel = &levelLabel;
        view.emitterLabel = &emitterLabel;
        view.fullBarOverlay = &scenes.CreateObject("Overlay");
        view.dooberEmitter = &emitter;
        view.dooberTarget = &MakeTarget();
        auto& controller = object.AddComponent<CoverableController>();
        controller.Construct(village, bus);
        object.SetActive(true);
        loop.RunFrame();
        return controller;
    }

    Village village;
    Label levelLabel, emitterLabel;
    std::vector<std::string> sounds;
    int arrivals = 0;
};

// The expected values are floor(amount x arrived / icons). The rounding loss stays below one point
// until the last icon, where the quotient is exact and the whole amount is in.
TEST(FlightTallyTest, TheLastIconAddsExactlyTheAmount) {
    struct Case {
        int amount, icons, arrived, added;
    };
    // 55 points on 50 icons give 53 after 49 arrivals (53.9 rounded down) and 55 after 50. 2
    // points on 20 icons stay at 1 from the tenth to the nineteenth. With zero icons the whole
    // amount counts at once, with no division by zero.
    for (const Case c : {Case{55, 50, 49, 53}, Case{55, 50, 50, 55}, Case{2, 20, 10, 1}, Case{2, 20, 19, 1}, Case{2, 20, 20, 2},
                         Case{120, 50, 25, 60}, Case{7, 7, 3, 3}, Case{5, 0, 0, 5}}) {
        SCOPED_TRACE(testing::Message() << c.amount << " " << c.icons << " " << c.arrived);
        EXPECT_EQ(qb::ui::doobering::FlightTally(c.amount, c.icons, c.arrived), c.added);
    }
}

// Runs one flight per case on a new bar and records at which arrival the level event fires. The
// third case goes from 200 to 230 and stays below the threshold, so it checks the bar without the
// event.
TEST_F(HudViewsTest, ExperienceFliesInAndTheBarStopsFullAtTheNextLevelOnce) {
    struct Case {
        int acknowledged;  // points before the flight
        int amount;
        int icons;
        int reachedAtArrival;  // 0: never
    };
    // 120 points from 240 (level 2): the threshold at 300 is crossed when floor(k x 120 / 50) >= 60.
    // 55 points from 245: 300 exactly at the last icon; icons of 1.1 summed as floats never get there.
    for (const Case c : {Case{240, 120, 50, 25}, Case{245, 55, 50, 50}, Case{200, 30, 30, 0}}) {
        SCOPED_TRACE(c.amount);
        // Has to be set before the bar is built and updated, because the starting label and fill
        // come from it: 240 shows as "3".
        village.acknowledged = c.acknowledged;
        auto& bar = MakeBar();
        bar.UpdateView();
        EXPECT_EQ(levelLabel.text, std::to_string(c.acknowledged / 100 + 1));
        int reached = 0;
        // Starts at -1 so that an event fired before the first arrival, which would record 0,
        // differs from no event.
        int reachedAt = -1;
        // Arrivals and sounds belong to the fixture and carry over from the previous case, so both
        // are reset before the flight.
        arrivals = 0;
        sounds.clear();
        bar.NextLevelReachedEvent().AddListener([&] {
            ++reached;
            // This equals 25 in the first case only if the target counts an icon before the
            // controller adds that icon's share and raises the event.
            reachedAt = arrivals;
        });
        int completions = 0;
        bar.StartDoobering(std::make_shared<XPDooberPayload>(c.amount), [&] { ++completions; });
        EXPECT_TRUE(bar.IsDoobering);
        EXPECT_EQ(emitterLabel.text, std::to_string(c.amount));
        RunSeconds(1.0);
        // The icon count follows the amount up to 50 in these cases: 30 points fly as 30 icons,
        // while 55 and 120 points both fly as 50.
        EXPECT_EQ(arrivals, c.icons);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(bar.IsDoobering);
        EXPECT_EQ(levelLabel.text, std::to_string(c.acknowledged / 100 + 1));  // never the new level
        if (c.reachedAtArrival > 0) {
            EXPECT_EQ(reached, 1);
            EXPECT_EQ(reachedAt, c.reachedAtArrival);
            EXPECT_TRUE(bar.View()->FullBarOverlayActive());
            EXPECT_FLOAT_EQ(bar.View()->ProgressSliderValue(), 1.0f);
            // The listener is gone once the event has fired, so another flight on this bar could
            // not raise it again. The lambda also holds references to locals of this loop pass.
            EXPECT_EQ(bar.NextLevelReachedEvent().ListenerCount(), 0u);
        } else {
            EXPECT_EQ(reached, 0);
            EXPECT_FALSE(bar.View()->FullBarOverlayActive());
            EXPECT_FLOAT_EQ(bar.View()->ProgressSliderValue(), 0.3f);
        }
        // One sound for the emission plus one per landed icon, so 50 icons make 51.
        ASSERT_EQ(sounds.size(), static_cast<std::size_t>(c.icons + 1));
        EXPECT_EQ(sounds.front(), "ui_doober_xp_emit");
        EXPECT_EQ(sounds.back(), "ui_doober_xp_receive");
        // The frame after the destroy lets the bar go before the next case builds its own on the
        // same bus.
        scenes.Destroy(bar.GetGameObject());
        loop.RunFrame();
    }
}

// One bar serves the three cases, so a refused flight must also leave nothing behind that disturbs
// the next. Zero and negative amounts are treated alike.
TEST_F(HudViewsTest, ACoveredBarOrNoExperienceShowsNothingAndReportsAtOnce) {
    auto& bar = MakeBar();
    struct Case {
        bool covered;
        int amount;
    };
    for (const Case c : {Case{true, 40}, Case{false, 0}, Case{false, -3}}) {
        SCOPED_TRACE(c.amount);
        bar.covered = c.covered;
        int completions = 0;
        bar.StartDoobering(std::make_shared<XPDooberPayload>(c.amount), [&] { ++completions; });
        // Checked before a frame runs: the callback has to come from inside StartDoobering.
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(bar.IsDoobering);
        // Leaves time for a stray icon to land. Arrivals and sounds are not reset between cases,
        // so they must stay empty through all three.
        RunSeconds(0.5);
        EXPECT_EQ(arrivals, 0);
        EXPECT_TRUE(sounds.empty());
    }
}

TEST_F(HudViewsTest, TheBarTakesTheLiveLevelWhenTheCacheHadNothingForItAndTheAnimatedBarWaits) {
    village.acknowledged = 730;
    MakeBar();
    // The signal names the type of view that found no data. One meant for another view must leave
    // the label empty; the next one, for LevelView, makes the bar read 730 points and show "8".
    bus.Fire(qb::ui::framework::NoGameObjectDataFoundSignal(typeid(LifeView)));
    EXPECT_TRUE(levelLabel.text.empty());
    bus.Fire(qb::ui::framework::NoGameObjectDataFoundSignal(typeid(LevelView)));
    EXPECT_EQ(levelLabel.text, "8");

    auto& object = scenes.CreateObject("AnimatedBar");
    object.SetActive(false);
    Label label;
    object.AddComponent<LevelView>().levelLabel = &label;
    auto& animated = object.AddComponent<LevelViewAnimatedController>();
    animated.Construct(village, bus);
    object.SetActive(true);
    // Takes the old and the new level counted from 0. The label stays at the old one, 3 shown as
    // "4", until ChangeToNewLevel moves it to "5".
    animated.PrepareLevelChange(3, 4);
    EXPECT_EQ(label.text, "4");
    animated.ChangeToNewLevel();
    EXPECT_EQ(label.text, "5");
}

// Hands out its record by reference, so assigning data changes what the next read returns. No
// signal is sent by that; a test fires UpdatedLivesSignal itself.
class Lives final : public kq::lib::backend::ILivesService {
public:
    const kq::lib::backend::GetLivesDataResult& LivesData() const override { return data; }
    void UpdateLivesData(const kq::lib::backend::GetLivesDataResult& livesData) override { data = livesData; }
    kq::lib::backend::GetLivesDataResult data;
};

class Chests final : public IRewardChestService {
public:
    bool HasReward() const override { return pending; }
    bool pending = false;
};

class LivesCounterTest : public HudViewsTest {
protected:
    // Follows the same order as MakeBar. The counter already shows the record when this returns,
    // so a test that needs a starting number sets lives.data first.
    LifeView& MakeCounter() {
        auto& object = scenes.CreateObject("Lives");
        object.SetActive(false);
        auto& emitter = doobertest::AddFlight(object, {0.1f, 0.4f}, 100);
        auto& view = object.AddComponent<LifeView>();
        view.lifesCounter = &counter;
        view.lifesTimer = &timer;
        view.lifesFullText = &fullText;
        view.lifesCounterObject = &scenes.CreateObject("Counter");
        view.lifesTimerObject = &scenes.CreateObject("Timer");
        view.lifesFullTextObject = &scenes.CreateObject("Full");
        view.emitterLabel = &emitterLabel;
        view.dooberEmitter = &emitter;
        view.dooberTarget = &MakeTarget();
        view.Construct(lives, bus, &chests, nullptr);
        object.SetActive(true);
        loop.RunFrame();
        return view;
    }
    Lives lives;
    Chests chests;
    Label counter, timer, fullText;
};

TEST_F(LivesCounterTest, TwoLivesFlyInAsTwentyIconsCountingFromThreeToFive) {
    lives.data = {5, 5, 0, 0, 0};  // the reward is already in the record
    auto& view = MakeCounter();
    EXPECT_EQ(counter.text, "5");
    // Drops what was written during setup, so that the first entry of the history is the number at
    // the start of the flight.
    counter.shown.clear();
    int completions = 0;
    view.StartDoobering(std::make_shared<LifeDooberPayload>(2), [&] { ++completions; });
    EXPECT_EQ(counter.text, "3");
    // The history checked below has exactly 22 entries, so this update must not write to the label
    // at all, not even the same number.
    bus.Fire(kq::lib::backend::UpdatedLivesSignal{});  // the once-a-second update holds the number
    EXPECT_EQ(counter.text, "3");
    RunSeconds(1.0);
    EXPECT_EQ(arrivals, 20);
    // shown[k]: the number after k arrivals (shown[0] at the start), then the real number.
    ASSERT_EQ(counter.shown.size(), 22u);
    EXPECT_EQ(counter.shown[0], "3");
    // The number is 3 + floor(2 x k / 20): nine arrivals add 0, ten add 1, nineteen still add 1
    // and twenty add 2.
    EXPECT_EQ(counter.shown[9], "3");
    EXPECT_EQ(counter.shown[10], "4");  // after the tenth icon
    EXPECT_EQ(counter.shown[19], "4");
    EXPECT_EQ(counter.shown[20], "5");  // the last icon completes the amount
    EXPECT_EQ(counter.text, "5");
    EXPECT_EQ(completions, 1);

    // No lives: nothing flies, the report comes at once.
    completions = 0;
    view.StartDoobering(std::make_shared<LifeDooberPayload>(0), [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(view.IsDoobering);
}

TEST_F(LivesCounterTest, StatesUnlimitedNotFullFullAndAPendingChest) {
    auto& view = MakeCounter();
    struct Case {
        const char* name;
        kq::lib::backend::GetLivesDataResult data;
        bool chestPending;
        bool counterShown, timerShown, fullShown;
        std::string counterText, timerText;
    };
    // The timer shows the fourth value when it is above zero and otherwise the third. The rows
    // depend on their order: the last one expects the "5" left by the full state before it,
    // although its own record says 2.
    const std::vector<Case> cases{
        {"unlimited", {3, 5, 600, 3600, 1200}, false, false, true, false, "", kq::lib::Duration::Format(3600, true)},
        {"not full", {3, 5, 600, 0, 1200}, false, true, true, false, "3", kq::lib::Duration::Format(600, true)},
        {"full", {5, 5, 0, 0, 0}, false, true, false, true, "5", ""},
        {"a chest waits: the number holds", {2, 5, 300, 0, 900}, true, true, true, false, "5", kq::lib::Duration::Format(300, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lives.data = c.data;
        chests.pending = c.chestPending;
        // Cleared so that text from the previous row cannot satisfy the check; the full state
        // expects it to stay empty.
        timer.text.clear();
        bus.Fire(kq::lib::backend::UpdatedLivesSignal{});
        EXPECT_EQ(view.lifesCounterObject->ActiveSelf(), c.counterShown);
        EXPECT_EQ(view.lifesTimerObject->ActiveSelf(), c.timerShown);
        EXPECT_EQ(view.lifesFullTextObject->ActiveSelf(), c.fullShown);
        // An empty expected text means that the number is not checked, as in the unlimited state,
        // where the counter is hidden.
        if (!c.counterText.empty()) {
            EXPECT_EQ(counter.text, c.counterText);
        }
        EXPECT_EQ(timer.text, c.timerText);
    }
}

}  // namespace
