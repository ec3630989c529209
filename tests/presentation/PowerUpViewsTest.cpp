/*
 * Fires shot, kill, drop, recolour and move signals at the views of power-ups and rescue
 * characters, then checks their state stacks, shader properties and recorded effects. Tests work
 * on a fresh ViewsScene, put a power-up into the launcher before shooting it, and step frames by
 * hand. Trace lines start with the number of frames since StartTrace, which the helpers use to
 * tell what happened in which frame. Whether an entity carries a target component decides if its
 * view goes at impact or stays on the board.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/engine/ShaderUtils.hpp"
#include "tests/presentation/EntityViewsFixture.hpp"

namespace {

using namespace viewtest;
using engine::Vector3;

// The first frame at or after the given time. Taking off 1e-4 before rounding up keeps float noise
// from adding a frame: 0.1 s gives 6 even if the product comes out slightly above 6, while 0.11 s
// (6.6) gives 7.
int FrameOf(float seconds) { return static_cast<int>(std::ceil(seconds * 60.0f - 1e-4f)); }

// Returns the lines of one frame in trace order, without their number. The space in the prefix
// keeps frame 6 from matching frame 60, and the result is empty when nothing happened in that
// frame.
std::vector<std::string> LinesAt(const std::vector<std::string>& trace, int frame) {
    std::vector<std::string> lines;
    const std::string prefix = std::to_string(frame) + " ";
    for (const auto& line : trace)
        if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
    return lines;
}

// Counts the lines that contain the text anywhere, so "sound" alone covers sounds of every name. A
// line counts once even if the text occurs in it twice.
int Count(const std::vector<std::string>& trace, const std::string& text) {
    int n = 0;
    for (const auto& line : trace) n += line.find(text) != std::string::npos;
    return n;
}

template <class TTag>
HexCellEntityPtr Targeted(ViewsScene& s) {
    auto entity = s.Entity<TTag>({0, 0});
    entity->template AddComponent<kq::lib::rack::components::TargetComponent>();
    return entity;
}

TEST(PowerUpViews, OverlayInitAndOnlyTheLauncherAndShotReactions) {
    struct Case {
        const char* name;
        // A maker and not a finished entity, because the entity has to belong to the scene that
        // the loop builds for its case.
        std::function<HexCellEntityPtr(ViewsScene&)> make;
        const char* texture;
    };
    const Case cases[] = {
        {"colour bomb", [](ViewsScene& s) { return Targeted<tags::ColorBombTag>(s); }, "tex_overlay_colorbomb"},
        {"colour remover", [](ViewsScene& s) { return Targeted<tags::ColorRemoverTag>(s); }, "tex_overlay_colorremover"},
        {"clear-visible-rack", [](ViewsScene& s) { return Targeted<tags::ClearVisibleRackTag>(s); }, "tex_overlay_clearrack"},
        {"multi-matcher", [](ViewsScene& s) { return s.Entity<tags::MultiMatcherTag>({0, 0}); }, "tex_overlay_multimatcher"},
    };
    for (const Case& c : cases) {
        ViewsScene s;
        const auto powerUp = c.make(s);
        s.IntoLauncher(powerUp, {0.0f, -9.0f, 0.0f});
        bs::EntityViewBehaviour* view = s.View(powerUp);
        ASSERT_NE(view, nullptr) << c.name;
        // Takes the part after the last comma, which is the top state. Without a comma, rfind
        // gives npos, and adding 1 wraps to 0, so the whole text is compared.
        EXPECT_EQ(s.Stack(powerUp).substr(s.Stack(powerUp).rfind(',') + 1), "HopperIdleState") << c.name;
        EXPECT_EQ(*view->PropBlock().GetFloat(bs::views::general::OverlayOpacityProperty()), 1.0f) << c.name;
        EXPECT_EQ(view->PropBlock().GetTexture(kq::lib::utils::ShaderUtils::OverlayTex()).value_or(""), c.texture) << c.name;
        // Drop, idle and colour signals have no reaction here.
        const std::string before = s.Stack(powerUp);
        s.container.Bus().Fire(sig::EntityViewDropSignal{powerUp});
        s.container.Bus().Fire(sig::EntityViewIdleSignal{powerUp});
        s.container.Bus().Fire(sig::EntityViewColorChangedSignal{powerUp});
        EXPECT_EQ(s.Stack(powerUp), before) << c.name;
        // The drop signal must not remove the view either, as it does for a rescue character once
        // its flight has ended.
        EXPECT_NE(s.View(powerUp), nullptr) << c.name;
    }
}

TEST(PowerUpViews, ColourBombAfterTwoBouncesLandsOnTheCollidedCellWithReleaseHitAndImpactInOneFrame) {
    ViewsScene s;
    const auto bomb = Targeted<tags::ColorBombTag>(s);
    const auto target = s.Entity<tags::ColoredBubbleTag>({3, 4});
    s.manager->CreateView(target);
    const Vector3 start{0.0f, -10.0f, 0.0f};
    s.IntoLauncher(bomb, start);
    const std::vector<Vector3> waypoints{start, {-4.0f, -7.0f, 0.0f}, {4.0f, -5.0f, 0.0f}, {2.9f, -2.9f, 0.0f}};
    auto shot = s.Shot(bomb, {2, 5}, waypoints, target);  // the landing cell is not where a bomb lands
    std::vector<Vector3> path = waypoints;
    // The flown path ends at the centre of the collided cell {3, 4}, so the last waypoint is
    // replaced before the legs are timed.
    path.back() = s.grid.ConvertOffsetToWorldCoordinates({3, 4});
    float seconds = 0.0f;
    // The time comes from the view code's own leg durations, so the expected impact frame follows
    // any change of shot speed.
    for (float leg : bs::views::general::ShotState::LegDurations(start, path)) seconds += leg;

    s.StartTrace();
    s.container.Bus().Fire(shot);
    s.Frames(FrameOf(seconds) + 3);
    // Four waypoints have two inner ones, where the shot bounces, and each bounce gives one sound.
    EXPECT_EQ(Count(s.trace, "sound fx_bubble_rack"), 2);
    const std::string centre = RecordingEffects::Point(s.grid.ConvertOffsetToWorldCoordinates({3, 4}));
    // The whole list is compared, so the order within the frame counts too: the view is released
    // first, then come the hit and the impact sound. [0,0] is the offset the bomb was made with,
    // not the cell it strikes.
    EXPECT_EQ(LinesAt(s.trace, FrameOf(seconds)),
              (std::vector<std::string>{"destroy [0,0]", "hit " + centre, "sound fx_special_explosion"}));
    EXPECT_EQ(s.View(bomb), nullptr);
}

TEST(PowerUpViews, ColourRemoverDoesNotFlyAndHitsAtTheRawWaypointAfterATenth) {
    ViewsScene s;
    const auto remover = Targeted<tags::ColorRemoverTag>(s);
    const Vector3 start{0.0f, -10.0f, 0.0f};
    s.IntoLauncher(remover, start);
    auto shot = s.Shot(remover, {1, 1}, {start, {0.3f, -1.3f, 0.0f}});
    s.StartTrace();
    s.container.Bus().Fire(shot);
    // No frame has run yet, so the shot state is entered while the signal is being fired.
    EXPECT_EQ(s.Stack(remover), "InitState,IdleState,HopperInitState,ShotState");
    // Five frames are 0.083 s, still short of the tenth of a second, so neither an effect nor a
    // movement may show.
    s.Frames(5);
    EXPECT_TRUE(s.trace.empty());
    EXPECT_EQ(s.View(remover)->GetTransform().Position(), start);
    s.Frames(2);
    // 0.1 s of game time: frame 6; the raw last waypoint, not the cell centre.
    EXPECT_EQ(LinesAt(s.trace, 6), (std::vector<std::string>{"hit (0.30, -1.30)", "destroy [0,0]"}));
    EXPECT_EQ(s.View(remover), nullptr);
}

TEST(PowerUpViews, ClearVisibleRackStraightUpIsReleasedAtImpactWithoutImpactEffect) {
    ViewsScene s;
    const auto clear = Targeted<tags::ClearVisibleRackTag>(s);
    const auto target = s.Entity<tags::ColoredBubbleTag>({0, 2});
    const Vector3 start{0.0f, -10.0f, 0.0f};
    s.IntoLauncher(clear, start);
    s.StartTrace();
    s.container.Bus().Fire(s.Shot(clear, {0, 3}, {start, {0.0f, -1.0f, 0.0f}}, target));
    s.Frames(20);
    // The path has no inner waypoint and so no bounce sound. A count of zero therefore also rules
    // out the impact sound.
    EXPECT_EQ(Count(s.trace, "sound"), 0);
    EXPECT_EQ(Count(s.trace, "destroy [0,0]"), 1);
    // The hit is placed at the collided cell {0, 2}, not at the landing cell {0, 3} passed with
    // the shot.
    EXPECT_EQ(Count(s.trace, "hit " + RecordingEffects::Point(s.grid.ConvertOffsetToWorldCoordinates({0, 2}))), 1);
    EXPECT_EQ(s.View(clear), nullptr);
}

TEST(MultiMatcherView, LandsWithImpactAfterTheHitAndPopsFromAnyState) {
    ViewsScene s;
    const auto matcher = s.Entity<tags::MultiMatcherTag>({0, 0});
    const Vector3 start{0.0f, -10.0f, 0.0f};
    s.IntoLauncher(matcher, start);
    s.StartTrace();
    s.container.Bus().Fire(s.Shot(matcher, {0, 3}, {start, {0.0f, -1.0f, 0.0f}}));
    s.Frames(20);
    const std::string centre = RecordingEffects::Point(s.grid.ConvertOffsetToWorldCoordinates({0, 3}));
    std::vector<std::string> landing;
    // Cuts the frame number off, so the order is checked without fixing the frame of impact.
    // Comparing the full list also shows that no destroy line was written.
    for (const auto& line : s.trace) landing.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(landing, (std::vector<std::string>{"hit " + centre, "sound fx_special_explosion"}));
    ASSERT_NE(s.View(matcher), nullptr);  // not targeted: it stays on the board until the rules pop it
    EXPECT_EQ(s.Stack(matcher), "InitState,IdleState,HopperInitState,ShotState");

    // No frame runs between the signal and the check, so the view has to be gone by the time Fire
    // returns.
    s.container.Bus().Fire(sig::EntityViewKillSignal{matcher});
    EXPECT_EQ(s.View(matcher), nullptr);
    // Also waiting in the launcher.
    const auto waiting = s.Entity<tags::MultiMatcherTag>({0, 0});
    s.IntoLauncher(waiting, start);
    s.container.Bus().Fire(sig::EntityViewKillSignal{waiting});
    EXPECT_EQ(s.View(waiting), nullptr);
}

TEST(RescueCharacterView, CritterOverlayByColourAndNoneForRainbow) {
    ViewsScene s;
    const auto critter = s.Entity<tags::RescueCharacterTag>({1, 1}, BubbleColor::Color2);
    s.manager->CreateView(critter);
    bs::EntityViewBehaviour* view = s.View(critter);
    EXPECT_EQ(view->PropBlock().GetTexture(kq::lib::utils::ShaderUtils::OverlayTex()).value_or(""), "critter_2");
    EXPECT_EQ(*view->PropBlock().GetFloat(bs::views::general::OverlayOpacityProperty()), 1.0f);
    EXPECT_FLOAT_EQ(view->PropBlock().GetColor(render::Shader::PropertyToID("_Color"))->r, 0.2f);  // the coloured palette

    // The component is changed before the signal is fired, because the signal carries only the
    // entity and no colour.
    critter->GetComponent<kq::lib::rack::components::BubbleColorComponent>()->Color = BubbleColor::Rainbow;
    s.container.Bus().Fire(sig::EntityViewColorChangedSignal{critter});
    EXPECT_EQ(*view->PropBlock().GetFloat(bs::views::general::OverlayOpacityProperty()), 0.0f);
    EXPECT_TRUE(s.log.Contains("No rescue character for Rainbow!"));
    EXPECT_EQ(s.Stack(critter), "InitState,IdleState");
}

TEST(RescueCharacterView, ARecolourDuringAMoveRestartsTheMoveFromWhereTheViewIs) {
    ViewsScene s;
    const auto critter = s.Entity<tags::RescueCharacterTag>({0, 0}, BubbleColor::Color1);
    s.manager->CreateView(critter);
    bs::EntityViewBehaviour* view = s.View(critter);
    critter->GetComponent<kq::lib::rack::components::PositionComponent>()->Offset = {6, 0};
    s.container.Bus().Fire(sig::EntityViewPositionChangedSignal{critter, 1.0f, tween::Ease::Linear});
    s.Frames(30);  // half way: x = 3
    const float halfway = view->GetTransform().Position().x;
    // The move covers 6 units in 60 frames, or 0.1 a frame, so the tolerance allows for being one
    // frame off.
    EXPECT_NEAR(halfway, 3.0f, 0.11f);
    critter->GetComponent<kq::lib::rack::components::BubbleColorComponent>()->Color = BubbleColor::Color3;
    s.container.Bus().Fire(sig::EntityViewColorChangedSignal{critter});
    EXPECT_EQ(view->PropBlock().GetTexture(kq::lib::utils::ShaderUtils::OverlayTex()).value_or(""), "critter_3");
    // The move state appears once, so the recolour starts the running move again without stacking
    // a second one.
    EXPECT_EQ(s.Stack(critter), "InitState,IdleState,PositionChangedState");
    // The full duration again, from where it stood: after another half second it is half way from there.
    s.Frames(30);
    // From about 3 the restarted move reaches about 4.5 here, whereas the first move, left alone,
    // would already be at 6.
    EXPECT_NEAR(view->GetTransform().Position().x, halfway + (6.0f - halfway) * 0.5f, 0.11f);
    // One frame more than the remaining half second, so the move has ended and the position is
    // exactly the target.
    s.Frames(31);
    EXPECT_EQ(view->GetTransform().Position().x, 6.0f);
    EXPECT_EQ(s.Stack(critter), "InitState,IdleState");
}

TEST(RescueCharacterView, PoppedAndDroppedPlayTheSameRescue) {
    for (const bool popped : {true, false}) {
        ViewsScene s;
        const auto critter = s.Entity<tags::RescueCharacterTag>({2, 1}, BubbleColor::Color4);
        s.manager->CreateView(critter);
        s.StartTrace();
        if (popped) {
            s.container.Bus().Fire(sig::EntityViewKillSignal{critter});
        } else {
            s.container.Bus().Fire(sig::EntityViewDropSignal{critter});
        }
        const std::string at = RecordingEffects::Point(s.grid.ConvertOffsetToWorldCoordinates({2, 1}));
        // The trace holds only the sound at this point. The score and the rescue flight are
        // recorded in effects.calls, which is compared separately.
        EXPECT_EQ(s.trace, (std::vector<std::string>{"0 sound fx_bug_rescued"})) << popped;
        EXPECT_EQ(s.effects.calls, (std::vector<std::string>{"score [2,1] at " + at, "rescue [2,1]"})) << popped;
        ASSERT_NE(s.View(critter), nullptr);  // until the flight ends
        // Ends the flight by hand. The view is removed by that completion, without a frame being
        // run.
        s.effects.Finish();
        EXPECT_EQ(s.View(critter), nullptr) << popped;
        EXPECT_EQ(s.trace.back(), "0 destroy [2,1]") << popped;
    }
}

}  // namespace
