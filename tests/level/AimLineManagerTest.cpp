// The aim line over recording views: the aiming effect, the points at the waypoints, the segments
// cut by the length budget with their opacity and widths, power-up styling, and hiding.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/components/MultiMatchComponent.hpp"
#include "level/presentation/AimLineManager.hpp"
#include "platform/di/Container.hpp"
#include "level/signals/LevelSignals.hpp"
#include "platform/engine/Log.hpp"
#include "tests/level/LevelFixture.hpp"

namespace aimlinetest {

namespace s = kq::lib::bubbleshooter::signals;
using engine::Color;
using engine::Vector3;
using kq::lib::curves::AnimationCurve;
using kq::lib::rack::BubbleColor;
using kq::lib::rack::HexCellEntityPtr;
using kq::qb::bubbleshooter::AimLineConfiguration;
using kq::qb::bubbleshooter::AimLineManager;
using kq::qb::bubbleshooter::AimLineType;

// The arguments of one SetLinePoints call. The fields stand in the order of that call's
// parameters, because the recording segment fills them by position.
struct Drawn {
    Vector3 start, end;
    float startWidth = 0, endWidth = 0;
    Color startColor, endColor;
};

// Records the order of the calls as well as their result. It starts visible, so a test that finds
// it hidden knows the manager hid it.
class Segment final : public kq::qb::bubbleshooter::ILineSegmentView {
public:
    void InitLineSegment() override { calls.push_back("init"); }
    void ResetLineSegment() override {
        calls.push_back("reset");
        line.reset();
    }
    void SetVisible(bool v) override {
        visible = v;
        // Hiding drops the recorded line just as a reset does, so a line is present only when
        // points were set after the last reset or hide.
        if (!v) line.reset();
        calls.push_back(v ? "show" : "hide");
    }
    bool IsVisible() const override { return visible; }
    void SetLinePoints(Vector3 a, Vector3 b, float wa, float wb, Color ca, Color cb) override {
        line = Drawn{a, b, wa, wb, ca, cb};
        calls.push_back("points");
    }
    void UpdateMaterial(const std::string& m) override { material = m; }

    std::vector<std::string> calls;
    std::optional<Drawn> line;
    bool visible = true;
    std::string material;
};

class Line final : public kq::qb::bubbleshooter::IAimLineView {
public:
    // The segments are all made here and the vector is not resized later, so the pointers given
    // out by LineSegments stay valid as long as the line lives.
    explicit Line(int segmentCount) : segments(static_cast<std::size_t>(segmentCount)) {}
    void Toggle(bool on) override { toggles.push_back(on); }
    void AimAt(Vector3 p, Vector3 t) override {
        position = p;
        target = t;
    }
    void SetVfxColor(Color c) override { vfxColor = c; }
    void SetTrail(const std::string& m) override { trail = m; }
    void SetSwirl(bool on) override { swirl = on; }
    std::vector<kq::qb::bubbleshooter::ILineSegmentView*> LineSegments() override {
        std::vector<kq::qb::bubbleshooter::ILineSegmentView*> out;
        for (auto& segment : segments) out.push_back(&segment);
        return out;
    }

    std::vector<Segment> segments;
    std::vector<bool> toggles;
    Vector3 position, target;
    Color vfxColor;
    // A value no setup uses, so that a trail set to the empty name, as for a power-up, can be told
    // from one that was never set. The optional swirl below serves the same end.
    std::string trail = "unset";
    std::optional<bool> swirl;
};

class Point final : public kq::qb::bubbleshooter::IAimLinePointView {
public:
    void SetActive(bool a) override { active = a; }
    void SetPosition(Vector3 p) override { position = p; }
    void SetColor(Color c) override { color = c; }
    bool active = true;
    Vector3 position;
    Color color;
};

class Views final : public kq::qb::bubbleshooter::IAimLineViewFactory {
public:
    kq::qb::bubbleshooter::IAimLineView* CreateAimLine(const std::string& prefab) override {
        linePrefab = prefab;
        return line.get();
    }
    kq::qb::bubbleshooter::IAimLinePointView* CreatePoint(const std::string& prefab) override {
        pointPrefab = prefab;
        // Each point is held by its own pointer, so the address handed to the manager survives the
        // vector's growth when a longer path asks for more points.
        points.push_back(std::make_unique<Point>());
        return points.back().get();
    }
    std::unique_ptr<Line> line = std::make_unique<Line>(3);
    std::vector<std::unique_ptr<Point>> points;
    std::string linePrefab, pointPrefab;
};

const Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
const Color kRed = Color::Red();

// Length 10, a gap of 1 at the launcher, opacity falling linearly from 1 to 0 over the length; the
// default line 0.5 wide everywhere, the power-up line 1 wide narrowing to 0 and with no trail.
AimLineConfiguration Configuration() {
    AimLineConfiguration c;
    c.aimLineNormalLength = 10.0f;
    c.firstSegmentOffsetFromCenter = 1.0f;
    c.aimLineOpacityOverLength = AnimationCurve::Linear(0, 1, 1, 0);
    c.aimLinePrefab = "AimLine";
    c.aimLinePointPrefab = "AimLinePoint";
    c.nonBubbleAimLineColor = kGrey;
    // The tests expect Color1 to give the entry at index 1, red, and Color2 the one at index 2,
    // green.
    c.bubbleAimLineColors = {Color::White(), kRed, Color::Green()};
    // The width curve is switched off here but holds a constant 9, so using it by mistake would
    // show as a width of 4.5 instead of 0.5.
    c.setup.push_back({AimLineType::DefaultAimLine, "lineDefault", "trailDefault", 0.5f, false,
                       AnimationCurve::Constant(9.0f)});
    // This entry has to stay last: the test for a line type without setup removes it with
    // pop_back.
    c.setup.push_back({AimLineType::PowerUpAimLine, "linePower", "", 1.0f, true, AnimationCurve::Linear(0, 1, 1, 0)});
    return c;
}

// The multi-match component is all this entity carries, and it is enough for the manager to choose
// the power-up line.
HexCellEntityPtr PowerUp() {
    auto entity = std::make_shared<kq::lib::rack::HexCellEntity>();
    entity->AddComponent<kq::lib::rack::components::MultiMatchComponent>();
    return entity;
}

// The manager is declared last because it is built from the bus, the configuration and the views,
// and so it is also destroyed before them. The signals are declared in the constructor's body
// before the manager initialises and starts to listen.
struct AimLine {
    AimLine() {
        s::DeclareShotSignals(bus);
        manager.Initialize();
    }
    // Goes through the bus and not through a direct call, so each test also covers the manager's
    // subscription.
    void Predict(const HexCellEntityPtr& entity, std::vector<Vector3> waypoints) {
        kq::lib::bubbleshooter::EntityShotModel shot;
        shot.ShotEntity = entity;
        shot.Waypoints = std::make_shared<std::vector<Vector3>>(std::move(waypoints));
        bus.Fire(s::ShotPredictionSignal{shot});
    }
    Segment& Seg(int i) { return views.line->segments[static_cast<std::size_t>(i)]; }
    Line& View() { return *views.line; }

    engine::CaptureLogSink log;
    di::SignalBus bus;
    AimLineConfiguration configuration = Configuration();
    Views views;
    AimLineManager manager{bus, configuration, views};
};

void ExpectVector(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Segments start visible in the recording view, so finding them hidden shows that initialisation
// did it. The single false in the toggles shows that the effect is switched once and not on and
// off.
TEST(AimLineManager, InitialisationPreparesAndHidesEverySegmentAndSwitchesTheEffectOff) {
    AimLine aim;
    EXPECT_EQ(aim.views.linePrefab, "AimLine");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(aim.Seg(i).calls.front(), "init") << i;
        EXPECT_FALSE(aim.Seg(i).visible) << i;
    }
    EXPECT_EQ(aim.View().toggles, std::vector<bool>{false});
}

TEST(AimLineManager, StraightShotLongerThanTheBudgetDrawsOneCutFadingSegment) {
    AimLine aim;
    aim.Predict(leveltest::Bubble(BubbleColor::Color1), {{0, 0, 0}, {0, 20, 0}});

    EXPECT_EQ(aim.View().toggles.back(), true);
    ExpectVector(aim.View().position, {0, 0, 0}, "aim position");
    ExpectVector(aim.View().target, {0, 20, 0}, "aim target");
    EXPECT_EQ(aim.View().vfxColor, kRed);
    EXPECT_EQ(aim.View().trail, "trailDefault");
    EXPECT_EQ(aim.View().swirl, false);

    ASSERT_TRUE(aim.Seg(0).line.has_value());
    // The path is 20 long and the budget 10. The gap moves the start to y = 1 without using up any
    // of the budget, so the line ends at 1 + 10 = 11, where nothing is left and the opacity
    // reaches 0.
    const Drawn& line = *aim.Seg(0).line;
    ExpectVector(line.start, {0, 1, 0}, "starts after the gap");
    ExpectVector(line.end, {0, 11, 0}, "cut at the budget");
    EXPECT_FLOAT_EQ(line.startColor.a, 1.0f);
    EXPECT_FLOAT_EQ(line.endColor.a, 0.0f);
    EXPECT_FLOAT_EQ(line.startColor.r, 1.0f);
    EXPECT_FLOAT_EQ(line.startWidth, 0.5f);  // the width curve is off for this type
    EXPECT_FLOAT_EQ(line.endWidth, 0.5f);
    EXPECT_TRUE(aim.Seg(0).visible);
    EXPECT_EQ(aim.Seg(0).material, "lineDefault");
    for (int i = 1; i < 3; ++i) {
        EXPECT_FALSE(aim.Seg(i).visible) << i;
        EXPECT_EQ(aim.Seg(i).calls.back(), "hide") << i;
        EXPECT_EQ(aim.Seg(i).material, "lineDefault") << i;
    }

    // There is one point for each waypoint. The first lies at the launcher and stays hidden, and
    // the last marks the landing place even though the line was cut at y = 11, well short of it.
    ASSERT_EQ(aim.views.points.size(), 2u);
    EXPECT_FALSE(aim.views.points[0]->active);
    EXPECT_TRUE(aim.views.points[1]->active);
    ExpectVector(aim.views.points[1]->position, {0, 20, 0}, "landing point");
    EXPECT_EQ(aim.views.points[1]->color, kRed);
}

TEST(AimLineManager, TwoBouncesShareTheBudgetOverThreeSegments) {
    AimLine aim;
    // Three legs of length 5: 15 in all, of which 10 are drawn.
    aim.Predict(leveltest::Bubble(BubbleColor::Color2), {{0, 0, 0}, {3, 4, 0}, {0, 8, 0}, {3, 12, 0}});

    struct Expected {
        Vector3 start, end;
        float startAlpha, endAlpha;
    };
    // Each opacity equals the budget left divided by 10, so a segment ends with the value the next
    // one starts with. The gap of 1 along the direction (0.6, 0.8) gives the first start, and the
    // last unit from (0, 8) in the same direction gives (0.6, 8.8).
    const std::vector<Expected> expected = {
        {{0.6f, 0.8f, 0}, {3, 4, 0}, 1.0f, 0.6f},  // 4 long after the gap: 6 left
        {{3, 4, 0}, {0, 8, 0}, 0.6f, 0.1f},        // 5 long: 1 left
        {{0, 8, 0}, {0.6f, 8.8f, 0}, 0.1f, 0.0f},  // cut after 1
    };
    for (int i = 0; i < 3; ++i) {
        const auto& e = expected[static_cast<std::size_t>(i)];
        ASSERT_TRUE(aim.Seg(i).line.has_value()) << i;
        const Drawn& line = *aim.Seg(i).line;
        ExpectVector(line.start, e.start, "start of segment " + std::to_string(i));
        ExpectVector(line.end, e.end, "end of segment " + std::to_string(i));
        EXPECT_NEAR(line.startColor.a, e.startAlpha, 1e-5f) << i;
        EXPECT_NEAR(line.endColor.a, e.endAlpha, 1e-5f) << i;
        EXPECT_EQ(line.startColor.g, 1.0f) << i;
        EXPECT_TRUE(aim.Seg(i).visible) << i;
    }
    ASSERT_EQ(aim.views.points.size(), 4u);
    // Four waypoints give four points: the launcher's is hidden, while both bounces and the
    // landing place are shown.
    EXPECT_FALSE(aim.views.points[0]->active);
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(aim.views.points[static_cast<std::size_t>(i)]->active) << i;
    ExpectVector(aim.views.points[2]->position, {0, 8, 0}, "second bounce");
}

TEST(AimLineManager, AShortPathIsDrawnWholeAndLeavesSpareSegmentsHidden) {
    AimLine aim;
    aim.Predict(leveltest::Bubble(BubbleColor::Color1), {{0, 0, 0}, {0, 5, 0}});
    // The budget is the path's own length 5, so the segment ends at the landing point. The gap at
    // the launcher counts in the path's length but is not drawn: 1 of the budget is left at the
    // end, where the opacity curve is read at 1 - 1/5.
    ASSERT_TRUE(aim.Seg(0).line.has_value());
    ExpectVector(aim.Seg(0).line->end, {0, 5, 0}, "whole path");
    // The start still has the full opacity, because the curve is read by the budget already used,
    // and the gap uses none of it.
    EXPECT_NEAR(aim.Seg(0).line->startColor.a, 1.0f, 1e-5f);
    EXPECT_NEAR(aim.Seg(0).line->endColor.a, 0.2f, 1e-5f);
    EXPECT_FALSE(aim.Seg(1).visible);
    EXPECT_FALSE(aim.Seg(2).visible);
}

TEST(AimLineManager, PowerUpShotShowsTheSwirlAndUsesItsMaterialsWidthsAndNonBubbleColour) {
    AimLine aim;
    aim.Predict(PowerUp(), {{0, 0, 0}, {3, 4, 0}, {0, 8, 0}, {3, 12, 0}});
    EXPECT_EQ(aim.View().swirl, true);
    // The empty name comes from the power-up setup and is passed on as it is; leaving the call out
    // would keep the trail of an earlier bubble shot.
    EXPECT_EQ(aim.View().trail, "");
    EXPECT_EQ(aim.View().vfxColor, kGrey);
    EXPECT_EQ(aim.Seg(1).material, "linePower");
    ASSERT_TRUE(aim.Seg(1).line.has_value());
    // Width 1 times the falling curve at the segment's ends: 1 - 0.4 and 1 - 0.9.
    EXPECT_NEAR(aim.Seg(1).line->startWidth, 0.6f, 1e-5f);
    EXPECT_NEAR(aim.Seg(1).line->endWidth, 0.1f, 1e-5f);
    EXPECT_EQ(aim.views.points[3]->color, kGrey);
}

// The longer shot asks for four points and the shorter one for two. The count stays at four
// because the second shot takes the first two again, moves them and only hides the rest.
TEST(AimLineManager, PointsAreNeverDestroyedAndSurplusOnesAreHidden) {
    AimLine aim;
    aim.Predict(leveltest::Bubble(), {{0, 0, 0}, {3, 4, 0}, {0, 8, 0}, {3, 12, 0}});
    aim.Predict(leveltest::Bubble(), {{0, 0, 0}, {0, 3, 0}});
    ASSERT_EQ(aim.views.points.size(), 4u);
    EXPECT_EQ(aim.views.pointPrefab, "AimLinePoint");
    EXPECT_TRUE(aim.views.points[1]->active);
    ExpectVector(aim.views.points[1]->position, {0, 3, 0}, "moved to the new landing point");
    EXPECT_FALSE(aim.views.points[2]->active);
    EXPECT_FALSE(aim.views.points[3]->active);
    EXPECT_FALSE(aim.Seg(1).visible) << "the second leg of the earlier shot is gone";
}

// A path needs two ends to have a direction. Neither one waypoint nor none counts as a cancel: the
// line of the earlier shot stays up and the effect stays on.
TEST(AimLineManager, FewerThanTwoWaypointsChangeNothing) {
    AimLine aim;
    aim.Predict(leveltest::Bubble(), {{0, 0, 0}, {0, 20, 0}});
    // The number of calls is compared and not just the line, since hiding the segment and drawing
    // it again the same way would leave the same line behind.
    const auto before = aim.Seg(0).calls.size();
    aim.Predict(leveltest::Bubble(), {{0, 0, 0}});
    aim.Predict(leveltest::Bubble(), {});
    EXPECT_EQ(aim.Seg(0).calls.size(), before);
    EXPECT_TRUE(aim.Seg(0).visible);
    EXPECT_EQ(aim.View().toggles.back(), true);
}

TEST(AimLineManager, CancellingResetsShownSegmentsAndHidesEverything) {
    AimLine aim;
    aim.Predict(leveltest::Bubble(), {{0, 0, 0}, {3, 4, 0}, {0, 8, 0}});
    // Clears the calls from initialising and drawing, so that what follows holds only what the
    // cancel does. The path has two legs, so segments 0 and 1 are shown and segment 2 is already
    // hidden.
    for (int i = 0; i < 3; ++i) aim.Seg(i).calls.clear();
    aim.bus.Fire(s::AimingCancelledSignal{});

    EXPECT_EQ(aim.Seg(0).calls, (std::vector<std::string>{"reset", "hide"}));
    EXPECT_EQ(aim.Seg(1).calls, (std::vector<std::string>{"reset", "hide"}));
    EXPECT_EQ(aim.Seg(2).calls, (std::vector<std::string>{"hide"})) << "a hidden segment is not reset again";
    for (const auto& point : aim.views.points) EXPECT_FALSE(point->active);
    EXPECT_EQ(aim.View().toggles.back(), false);
}

// The bubble shot first puts a line on screen, so the test shows that a missing setup also takes
// the earlier line and effect away instead of leaving them in the old style.
TEST(AimLineManager, ALineTypeWithoutSetupLogsAndDrawsNoLine) {
    AimLine aim;
    aim.Predict(leveltest::Bubble(), {{0, 0, 0}, {0, 20, 0}});
    // The manager sees this change although it was built earlier, so it reads the configuration
    // the fixture owns at the time of the shot.
    aim.configuration.setup.pop_back();  // no power-up setup any more
    aim.Predict(PowerUp(), {{0, 0, 0}, {0, 20, 0}});
    EXPECT_TRUE(aim.log.Contains("no setup for given type PowerUpAimLine", engine::LogLevel::Error));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(aim.Seg(i).visible) << i;
    EXPECT_EQ(aim.View().toggles.back(), false);
}

// Built by hand and not with the fixture, because the manager has to go while the bus and the
// views live on. A subscription left behind would make the bus call into a destroyed object.
TEST(AimLineManager, StopsListeningWhenDestroyed) {
    di::SignalBus bus;
    s::DeclareShotSignals(bus);
    AimLineConfiguration configuration = Configuration();
    Views views;
    {
        AimLineManager manager{bus, configuration, views};
        manager.Initialize();
    }
    kq::lib::bubbleshooter::EntityShotModel shot;
    shot.Waypoints = std::make_shared<std::vector<Vector3>>(std::vector<Vector3>{{0, 0, 0}, {0, 4, 0}});
    bus.Fire(s::ShotPredictionSignal{shot});
    EXPECT_TRUE(views.points.empty());
    // The one toggle is from Initialize, so neither the destructor nor the later shot has touched
    // the view.
    EXPECT_EQ(views.line->toggles, std::vector<bool>{false});
}

}  // namespace aimlinetest

namespace aimlinetest {

// The signals are declared on the container's own bus before the manager is resolved, and the
// configuration and the view factory are bound to the local objects, which the test can then
// inspect.
TEST(AimLineManager, IsMadeByTheContainerAndStartsWithTheContext) {
    AimLineConfiguration configuration = Configuration();
    Views views;
    di::Container container;
    di::SignalBus& bus = container.Bus();
    s::DeclareShotSignals(bus);
    container.Bind<AimLineConfiguration>().FromInstance(configuration);
    container.Bind<kq::qb::bubbleshooter::IAimLineViewFactory>().FromInstance(views);
    container.BindInterfacesAndSelfTo<AimLineManager>().AsSingle();

    // Resolved through the interface and not the class, which is how a context would start it;
    // this needs the binding to cover the interfaces too.
    container.Resolve<di::IInitializable>().Initialize();
    kq::lib::bubbleshooter::EntityShotModel shot;
    shot.Waypoints = std::make_shared<std::vector<Vector3>>(std::vector<Vector3>{{0, 0, 0}, {0, 4, 0}});
    bus.Fire(s::ShotPredictionSignal{shot});
    EXPECT_EQ(views.points.size(), 2u);
    // The shot carries no entity, and the line is drawn all the same: one switch off from
    // initialising and one on from the prediction.
    EXPECT_EQ(views.line->toggles, (std::vector<bool>{false, true}));
}

}  // namespace aimlinetest
