/*
 * Drives the charge bar's controller and view through a real signal bus, scene and frame loop,
 * with doubles for the village level, the power spawner and the screen dimming. Signals change the
 * logical charge at once, while the fills and the label follow over simulated frames, so the tests
 * check state straight after a signal and drawing after letting time pass. A charge is drawn only
 * after a landing signal follows it, and button clicks count only between the interaction state's
 * enter and leave signals. Each test builds its own bar, so no charge, sound or flash carries
 * over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "level_ui/chargebar/ChargeBarController.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/tween/TweenManager.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
namespace lu = kq::qb::level_ui;
namespace signals = kq::lib::bubbleshooter::signals;
using kq::qb::level::ChargesUpdateSignal;

class Village final : public bs::IVillageLevelSource {
public:
    int Level() const override { return level; }
    int level = 0;
};

// Stands in for the conversion of bubbles. An empty result means that nothing was converted, and
// the requested amounts are kept in call order.
class Spawner final : public bs::grulkpowers::IGrulkPowerSpawner {
public:
    std::vector<kq::lib::rack::HexCellEntityPtr> SpawnGrulkPower(int amount) override {
        calls.push_back(amount);
        if (!convertible) return {};
        return {std::make_shared<kq::lib::rack::HexCellEntity>()};
    }
    bool convertible = true;
    std::vector<int> calls;
};

// Records the delay of each flash and the objects kept out of the dimming. The callbacks are
// dropped, so nothing that waits for a flash to end would run here.
class Dimming final : public bs::IScreenDimming {
public:
    void Show(bool, std::function<void()>) override {}
    void Flash(float delay, std::function<void()>, std::function<void()>) override { flashes.push_back(delay); }
    void Exclude(engine::GameObject& object) override { excluded.push_back(&object); }
    void Include(engine::GameObject&) override {}
    void Clear() override {}
    std::vector<float> flashes;
    std::vector<engine::GameObject*> excluded;
};

// A bar with its two fills, label, overlays and buttons over a level bus; 60 frames a second.
struct Bar {
    // The table and the village level have to be in place before the controller starts, because
    // the maximum comes from them. That is why they are constructor arguments and not set by the
    // tests afterwards.
    explicit Bar(std::vector<int> table, int villageLevel = 0) {
        charger.bubblesToChargeByLevel = std::move(table);
        village.level = villageLevel;
        bus.DeclareSignal<ChargesUpdateSignal>();
        bus.DeclareSignal<signals::BubbleHitRackSignal>();
        bus.DeclareSignal<kq::qb::level::GrulkPowerExtraChargeBuySignal>();
        bus.DeclareSignal<kq::qb::level::PowerChargeDischargeSignal>();
        bus.DeclareSignal<signals::UserInteractionStateEnter>();
        bus.DeclareSignal<signals::UserInteractionStateLeave>();
        bus.DeclareSignal<kq::lib::audio::PlayAudioEventSignal>();
        // Sounds are observed as signals on the bus, so no audio system is needed to count them.
        bus.Subscribe<kq::lib::audio::PlayAudioEventSignal>(this, [this](const kq::lib::audio::PlayAudioEventSignal& s) {
            sounds.push_back(s.AudioEventId());
        });
        bus.Subscribe<kq::qb::level::PowerChargeDischargeSignal>(this, [this] { ++discharges; });
        scenes.RegisterScene("s", 0, {});
        scenes.LoadScene("s", engine::LoadSceneMode::Additive);
        // One frame lets the additive scene finish loading before objects are created in it.
        loop.RunFrame();
        engine::GameObject& root = scenes.CreateObject("ChargeBar");
        view = &root.AddComponent<lu::ChargeBarView>();
        view->instantFill = &scenes.CreateObject("InstantFill", root.GetTransform()).AddComponent<ui::Image>();
        view->animatedFill = &scenes.CreateObject("AnimatedFill", root.GetTransform()).AddComponent<ui::Image>();
        view->chargeLabel = &scenes.CreateObject("Label", root.GetTransform()).AddComponent<ui::Label>();
        view->chargeBarButton = &scenes.CreateObject("Bar", root.GetTransform()).AddComponent<ui::Button>();
        view->activatePanelButton = &scenes.CreateObject("Activate", root.GetTransform()).AddComponent<ui::Button>();
        view->readyOverlay = &scenes.CreateObject("Ready", root.GetTransform());
        view->plusOverlay = &scenes.CreateObject("Plus", root.GetTransform());
        // An empty bar is drawn at 0.1 and a full one at 0.9 of the image. The range differs from
        // 0 to 1 so that a fill written without the mapping is noticed.
        view->minFillAmount = 0.1f;
        view->maxFillAmount = 0.9f;
        grulk = &scenes.CreateObject("Grulk");
        controller = &root.AddComponent<lu::ChargeBarController>();
        controller->chargeBarView = view;
        lu::ChargeBarController::Services services;
        services.signalBus = &bus;
        services.villageProgressService = &village;
        services.grulkPowersService = &spawner;
        services.powerChargerConfiguration = &charger;
        // Handed over as functions, so the controller asks for the dimming and the character at
        // the time it needs them.
        services.screenDimming = [this] { return &dimming; };
        services.grulkViewGameObject = [this] { return grulk; };
        controller->Construct(services);
        loop.RunFrame();  // both start
    }
    // Adding a half rounds to the nearest frame: 0.55 s is 33 frames even if the float product
    // falls just below 33.
    void Seconds(float s) { loop.RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Undoes the mapping onto 0.1 to 0.9, giving the share of the charge: a fillAmount of 0.34
    // reads as 0.3, that is 3 of 10.
    float Shown(const ui::Image* image) const { return (image->fillAmount - 0.1f) / 0.8f; }
    int Count(const std::string& sound) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound)); }
    // A whole shot: the charge is counted first, then the landing releases its drawing. In the
    // other order the landing would have no new charge to draw.
    void Land(int charge) {
        bus.Fire(ChargesUpdateSignal(charge, 0, 10));
        bus.Fire(signals::BubbleHitRackSignal{});
    }

    // The bus comes first and so outlives the scenes whose components subscribe to it. The loop
    // precedes the scenes and the tweens, which are built on it.
    di::SignalBus bus;
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    tween::TweenManager tweens{loop};
    bs::PowerChargerConfiguration charger;
    Village village;
    Spawner spawner;
    Dimming dimming;
    engine::GameObject* grulk = nullptr;
    lu::ChargeBarView* view = nullptr;
    lu::ChargeBarController* controller = nullptr;
    std::vector<std::string> sounds;
    int discharges = 0;
};

TEST(ChargeBar, AShotIsDrawnOnlyWhenItLandsWithTheInstantFillThenTheCountingAnimatedFill) {
    Bar bar({10});
    EXPECT_EQ(bar.view->chargeLabel->Text(), "0/10");
    bar.bus.Fire(ChargesUpdateSignal(3, 0, 10));
    bar.Seconds(1.0f);
    EXPECT_FLOAT_EQ(bar.Shown(bar.view->instantFill), 0.0f) << "the charge is counted at launch, drawn at the landing";
    bar.bus.Fire(signals::BubbleHitRackSignal{});
    // The times in this test add up from the landing: the instant fill is still empty at 0.55 s
    // and complete at 0.65 s.
    bar.Seconds(0.55f);
    EXPECT_FLOAT_EQ(bar.Shown(bar.view->instantFill), 0.0f);
    bar.Seconds(0.1f);  // 0.65 s
    EXPECT_NEAR(bar.Shown(bar.view->instantFill), 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(bar.Shown(bar.view->animatedFill), 0.0f);
    bar.Seconds(0.55f);  // 1.2 s: the animated fill starts at 1.25 s
    EXPECT_FLOAT_EQ(bar.Shown(bar.view->animatedFill), 0.0f);
    EXPECT_EQ(bar.view->chargeLabel->Text(), "0/10");
    // The animated fill runs from 1.25 s to 1.95 s, so 1.6 s is its middle. The bounds 0.05 and
    // 0.25 leave room for an easing curve on the way to 0.3.
    bar.Seconds(0.4f);  // 1.6 s, half-way
    EXPECT_GT(bar.Shown(bar.view->animatedFill), 0.05f);
    EXPECT_LT(bar.Shown(bar.view->animatedFill), 0.25f);
    bar.Seconds(0.4f);  // 2.0 s: done at 1.95 s
    EXPECT_NEAR(bar.Shown(bar.view->animatedFill), 0.3f, 1e-5f);
    EXPECT_EQ(bar.view->chargeLabel->Text(), "3/10");
    EXPECT_EQ(bar.Count("fx_ping"), 2) << "1 -> 2 and 2 -> 3 ping; the first change does not";
    EXPECT_FALSE(bar.controller->IsGrulkPowerCharged());
}

TEST(ChargeBar, TheCountOfAFillValueRoundsHalfToEven) {
    struct Case { float value; int max; int count; };
    // The products 2.5, 3.5, 0.5 and 1.5 lie half-way and go to the even neighbours 2, 4, 0 and 2.
    // Plain rounding up would give 3 and 1 for the first and third.
    for (const Case& c : std::vector<Case>{{0.25f, 10, 2}, {0.35f, 10, 4}, {0.05f, 10, 0}, {0.15f, 10, 2}, {0.5f, 3, 2}, {1.0f, 7, 7}}) {
        EXPECT_EQ(lu::ChargeBarView::ChargeCountAt(c.value, c.max), c.count) << c.value << " of " << c.max;
    }
}

TEST(ChargeBar, ReachingTheMaximumIsReadyOnceWithItsSoundAndAFlashThatKeepsTheCharacterLit) {
    Bar bar({10});
    bar.Land(10);
    EXPECT_TRUE(bar.controller->IsGrulkPowerCharged());
    bar.Land(12);  // clamped to the maximum, and no change of state
    // A third push on a bar that is already full. Together with the landing at 12 it checks that
    // sound, flash and exclusion belong to the change into the ready state and not to each signal.
    bar.bus.Fire(kq::qb::level::GrulkPowerExtraChargeBuySignal{});
    bar.Seconds(2.5f);
    EXPECT_EQ(bar.Count("ui_powerup_ready"), 1);
    ASSERT_EQ(bar.dimming.flashes, (std::vector<float>{1.0f}));
    EXPECT_EQ(bar.dimming.excluded, (std::vector<engine::GameObject*>{bar.grulk}));
    EXPECT_EQ(bar.view->chargeLabel->Text(), "10/10");
    EXPECT_TRUE(bar.view->readyOverlay->ActiveSelf());
    EXPECT_FALSE(bar.view->plusOverlay->ActiveSelf());
    EXPECT_TRUE(bar.view->activatePanelButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(bar.view->chargeBarButton->interactable);
}

TEST(ChargeBar, AnExtraChargeFillsTheBarWithAnimationAndMakesItReady) {
    Bar bar({10});
    bar.Land(4);
    bar.Seconds(2.5f);
    bar.bus.Fire(kq::qb::level::GrulkPowerExtraChargeBuySignal{});
    // The state is ready in the same call, while the label needs the animation to get from 4 to
    // 10. Code that asks whether the power can be used must not read the label.
    EXPECT_TRUE(bar.controller->IsGrulkPowerCharged());
    EXPECT_EQ(bar.view->chargeLabel->Text(), "4/10") << "drawn with the animation";
    bar.Seconds(2.5f);
    EXPECT_EQ(bar.view->chargeLabel->Text(), "10/10");
    EXPECT_EQ(bar.Count("ui_powerup_ready"), 1);
}

TEST(ChargeBar, UsingThePowerSpawnsFirstAndDischargesOnlyWhenSomethingConverted) {
    Bar bar({10});
    // Without this the clicks below would be ignored, and the first half of the test would pass
    // for the wrong reason.
    bar.bus.Fire(signals::UserInteractionStateEnter{});
    bar.Land(10);
    bar.Seconds(2.5f);
    bar.spawner.convertible = false;
    bar.view->activatePanelButton->Click();
    EXPECT_EQ(bar.spawner.calls, (std::vector<int>{1}));
    EXPECT_EQ(bar.discharges, 0);
    EXPECT_TRUE(bar.controller->IsGrulkPowerCharged()) << "nothing converted: still ready";

    bar.spawner.convertible = true;
    bar.view->activatePanelButton->Click();
    EXPECT_EQ(bar.spawner.calls, (std::vector<int>{1, 1}));
    EXPECT_EQ(bar.discharges, 1);
    EXPECT_FALSE(bar.controller->IsGrulkPowerCharged());
    EXPECT_EQ(bar.controller->CurrentCharge(), 0);
    // One flash belongs to becoming ready and one to the use that converted something. The failed
    // attempt adds none.
    EXPECT_EQ(bar.dimming.flashes, (std::vector<float>{1.0f, 1.0f}));
    EXPECT_NEAR(bar.Shown(bar.view->animatedFill), 1.0f, 1e-5f) << "full at once, then emptied";
    bar.Seconds(1.3f);
    EXPECT_NEAR(bar.Shown(bar.view->animatedFill), 0.0f, 1e-5f);
    EXPECT_EQ(bar.view->chargeLabel->Text(), "0/10");
    EXPECT_TRUE(bar.view->plusOverlay->ActiveSelf());
}

TEST(ChargeBar, ButtonsReactOnlyInsideTheInteractionState) {
    Bar bar({10});
    int barPresses = 0;
    bar.controller->OnChargeBarPressed.AddListener([&] { ++barPresses; });
    bar.view->chargeBarButton->Click();
    EXPECT_EQ(barPresses, 0) << "before the first aim";
    bar.bus.Fire(signals::UserInteractionStateEnter{});
    bar.view->chargeBarButton->Click();
    EXPECT_EQ(barPresses, 1);
    bar.Land(10);
    // The bar is charged but the state has been left, so the refused click can only be due to the
    // state. No frames run between landing and clicks, so readiness cannot depend on the drawn
    // fill.
    bar.bus.Fire(signals::UserInteractionStateLeave{});  // the shot flies
    bar.view->activatePanelButton->Click();
    EXPECT_TRUE(bar.spawner.calls.empty());
    bar.bus.Fire(signals::UserInteractionStateEnter{});
    bar.view->activatePanelButton->Click();
    EXPECT_EQ(bar.spawner.calls.size(), 1u);
}

TEST(ChargeBar, TheMaximumComesFromTheVillageLevelClampedToTheTable) {
    struct Case { std::vector<int> table; int village; int max; bool warned; };
    // The village level is an index into the table: 1 picks 8. Level 7 is past the end and takes
    // the last entry 12, and -1 takes the first entry 5, both with a warning.
    for (const Case& c : std::vector<Case>{{{5, 8, 12}, 1, 8, false}, {{5, 8, 12}, 7, 12, true}, {{5, 8, 12}, -1, 5, true}}) {
        // The sink has to exist before the bar, since the maximum is worked out while the bar is
        // being constructed.
        engine::CaptureLogSink log;
        Bar bar(c.table, c.village);
        EXPECT_EQ(bar.controller->MaxCharge(), c.max) << "village " << c.village;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) > 0, c.warned) << "village " << c.village;
        EXPECT_EQ(bar.view->chargeLabel->Text(), "0/" + std::to_string(c.max));
    }
}

TEST(ChargeBar, AnEmptyTableOrAMaximumOfZeroLeavesTheBarEmptyNeverReadyWithButtonsOff) {
    // With village level 1 the empty table has no entry at all, {0} clamps to its single 0, and
    // {4, -2} picks -2. None of them is a usable maximum to divide a charge by.
    for (const std::vector<int>& table : std::vector<std::vector<int>>{{}, {0}, {4, -2}}) {
        engine::CaptureLogSink log;
        Bar bar(table, 1);
        EXPECT_GT(log.Count(engine::LogLevel::Error), 0u) << table.size();
        bar.bus.Fire(signals::UserInteractionStateEnter{});
        // Both ways of gaining charge are tried, a landing and a bought extra charge, because each
        // could make the bar ready on its own path.
        bar.Land(5);
        bar.bus.Fire(kq::qb::level::GrulkPowerExtraChargeBuySignal{});
        bar.Seconds(2.5f);
        EXPECT_FALSE(bar.controller->IsGrulkPowerCharged());
        EXPECT_FLOAT_EQ(bar.Shown(bar.view->instantFill), 0.0f);
        EXPECT_FLOAT_EQ(bar.Shown(bar.view->animatedFill), 0.0f);
        EXPECT_FALSE(bar.view->chargeBarButton->interactable);
        EXPECT_FALSE(bar.view->activatePanelButton->interactable);
        EXPECT_EQ(bar.Count("ui_powerup_ready"), 0);
    }
}

}  // namespace
