// The end-of-level launch of the launcher's leftover bubbles: order, pauses from the delay curve,
// the count going down, the low-bubbles check switched off, and the completion.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level/signals/EntityViewRemainingInHopperLaunchSignal.hpp"
#include "platform/engine/Time.hpp"
#include "tests/level/HopperFixture.hpp"

namespace {

using hoppertest::ColorOf;
using hoppertest::HexCellEntityPtr;
using hoppertest::Launcher;
using C = kq::lib::rack::BubbleColor;
namespace s = kq::lib::bubbleshooter::signals;

struct Launch {
    HexCellEntityPtr entity;
    double time = 0.0;
    engine::Vector3 position;
    engine::Transform* parent = nullptr;
};

struct Celebration {
    explicit Celebration(Launcher& launcher) {
        launcher.bus.Subscribe<s::EntityViewPutIntoHopperSignal>(this, [this](const s::EntityViewPutIntoHopperSignal& e) {
            put.push_back({e.Entity, engine::Time::GameTime(), e.Position, e.Parent});
            order.push_back("put");
        });
        launcher.bus.Subscribe<s::EntityViewRemainingInHopperLaunchSignal>(
            this, [this](const s::EntityViewRemainingInHopperLaunchSignal& e) {
                launched.push_back({e.Entity, engine::Time::GameTime(), {}, nullptr});
                order.push_back("launch");
            });
    }
    std::vector<Launch> put;
    std::vector<Launch> launched;
    std::vector<std::string> order;
};

TEST(HopperCelebration, LaunchesEachLeftoverBubbleAfterTheCurvesPauseAndThenCompletes) {
    Launcher launcher;
    // Pauses before launches 1, 2 and 3: 0.5, 0.3 and 0.1 seconds.
    launcher.vfx.bubbleCelebrationDelayByAmount = kq::lib::curves::AnimationCurve::Linear(1, 0.5f, 3, 0.1f);
    launcher.Start(4, {C::Color4, C::Color5, C::Color6, C::Color1});
    Celebration heard(launcher);
    launcher.remainingSignals.clear();
    const std::size_t viewsBefore = launcher.views.ViewCount();

    int completions = 0;
    double completedAt = -1.0;
    const double start = engine::Time::GameTime();
    launcher.manager.LaunchRemainingHopperBubbles([&] {
        ++completions;
        completedAt = engine::Time::GameTime();
        EXPECT_EQ(launcher.manager.RemainingBubbles(), 0) << "completes right after the last launch";
    });
    launcher.loop.RunFrames(90);

    ASSERT_EQ(heard.launched.size(), 4u);
    const std::vector<double> expectedTimes = {0.0, 0.5, 0.8, 0.9};
    const double frame = engine::Time::FixedStep;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(heard.launched[i].time - start, expectedTimes[i], frame + 1e-6) << "launch " << i;
        EXPECT_EQ(heard.put[i].entity, heard.launched[i].entity) << "announced, then launched";
        EXPECT_EQ(heard.put[i].parent, &launcher.rig.RigTransform());
        EXPECT_EQ(heard.put[i].position, (engine::Vector3{0.0f, 2.5f, 0.0f})) << "launcher plus the primary slot";
        const auto* view = launcher.views.GetView(heard.put[i].entity);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Position(), (engine::Vector3{0.0f, 2.5f, 0.0f}));
    }
    EXPECT_EQ(heard.order, (std::vector<std::string>{"put", "launch", "put", "launch", "put", "launch", "put", "launch"}));
    EXPECT_EQ(ColorOf(heard.launched[0].entity), C::Color6) << "the bubbles after the loaded ones";
    EXPECT_EQ(ColorOf(heard.launched[1].entity), C::Color1);
    EXPECT_EQ(launcher.views.ViewCount(), viewsBefore + 4);
    EXPECT_EQ(launcher.remainingSignals, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(launcher.View().shownCount, 0);
    EXPECT_TRUE(launcher.warningSignals.empty()) << "the low-bubbles check is off during the launch";
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(completedAt, heard.launched.back().time, 1e-9);
}

TEST(HopperCelebration, NothingLeftOrUnlimitedCompletesAtOnce) {
    for (int total : {0, -1, 1}) {
        Launcher launcher;
        launcher.vfx.bubbleCelebrationDelayByAmount = kq::lib::curves::AnimationCurve::Constant(5.0f);
        launcher.Start(total);
        Celebration heard(launcher);
        int completions = 0;
        launcher.manager.LaunchRemainingHopperBubbles([&] { ++completions; });
        SCOPED_TRACE(testing::Message() << "total " << total);
        if (total == 1) {
            EXPECT_EQ(completions, 0) << "the launch runs on the tween clock";
            launcher.loop.RunFrame();
            EXPECT_EQ(heard.launched.size(), 1u);
            EXPECT_EQ(completions, 1) << "no pause before the only launch";
        } else {
            EXPECT_EQ(completions, 1);
            launcher.loop.RunFrames(10);
            EXPECT_TRUE(heard.launched.empty());
            EXPECT_EQ(launcher.manager.RemainingBubbles(), total);
        }
    }
}

}  // namespace
