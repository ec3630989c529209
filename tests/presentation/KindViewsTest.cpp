// The hazards', blockers' and special bubbles' views, each driven by a script of view signals and
// board changes as the rack animation sends them; checked are the clip each step leaves playing,
// the sounds and releases, and what was asked of the effect service.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "board/components/CounterComponent.hpp"
#include "board/components/EventCollectibleComponent.hpp"
#include "board/components/FogOfWarComponent.hpp"
#include "board/components/GateComponent.hpp"
#include "board/components/HealthComponent.hpp"
#include "board/components/RotatorComponent.hpp"
#include "board/components/tags/ActiveBlockerTag.hpp"
#include "board/components/tags/ColorCopierTag.hpp"
#include "board/components/tags/DurableBubbleTag.hpp"
#include "board/components/tags/EventCollectibleTag.hpp"
#include "board/components/tags/HazardousBlockerTag.hpp"
#include "board/components/tags/HazardousStateSwitcherTag.hpp"
#include "board/components/tags/HiddenBubbleTag.hpp"
#include "board/components/tags/HopperThiefTag.hpp"
#include "board/components/tags/SpawnerTag.hpp"
#include "board/components/tags/StaticBlockerTag.hpp"
#include "level/signals/EntityViewColorChangedSignal.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "tests/presentation/EntityViewsFixture.hpp"

namespace {

using namespace viewtest;
namespace comp = kq::lib::rack::components;

// One step of a script, as words:
//   impact | update | drop | kill | damage | idle | colour   the view signal of that name
//   wait N                                                   N frames of 1/60 s
//   finish                                                   the pending falls and flights end
//   counter N | gate open | gate closed | health N | unfog | colour N   a board change
// Each step's result is the clip the view plays after it ("-": none, "gone": released).
std::vector<std::string> RunScript(ViewsScene& s, const HexCellEntityPtr& e, const std::vector<std::string>& steps) {
    // One clip is recorded per step, including steps that send nothing, so a row shows both what a
    // signal changed and what a silent board change left alone.
    std::vector<std::string> clips;
    di::SignalBus& bus = s.container.Bus();
    for (const std::string& step : steps) {
        // The first word picks the action and the second is its argument. "counter 3" gives verb
        // "counter" and arg "3", while "impact" leaves arg empty.
        std::istringstream words(step);
        std::string verb;
        std::string arg;
        words >> verb >> arg;
        if (verb == "impact") bus.Fire(sig::EntityViewImpactSignal{e});
        if (verb == "update") bus.Fire(sig::EntityViewUpdateSignal{e});
        if (verb == "drop") bus.Fire(sig::EntityViewDropSignal{e});
        if (verb == "kill") bus.Fire(sig::EntityViewKillSignal{e});
        if (verb == "damage") bus.Fire(sig::EntityViewDamageSignal{e});
        if (verb == "idle") bus.Fire(sig::EntityViewIdleSignal{e});
        // The same word has two meanings, told apart by the argument. Alone it tells the view that
        // the colour changed; with a number it only writes the number to the board component, so
        // the view hears nothing until a later signal.
        if (verb == "colour" && arg.empty()) bus.Fire(sig::EntityViewColorChangedSignal{e});
        if (verb == "colour" && !arg.empty()) e->GetComponent<comp::BubbleColorComponent>()->Color = static_cast<BubbleColor>(std::stoi(arg));
        // 31 frames are just over half a second, which is why the tables use "wait 31" to get past
        // a clip and "wait 15" to stop in the middle of one.
        if (verb == "wait") s.Frames(std::stoi(arg));
        if (verb == "finish") s.effects.Finish();
        // Board changes write straight to the component and fire no signal. The entity must
        // already have that component, since the result of GetComponent is dereferenced unchecked,
        // and a row needs an "update", "impact" or similar step afterwards for the view to react.
        if (verb == "counter") e->GetComponent<comp::CounterComponent>()->Current = std::stoi(arg);
        if (verb == "gate") e->GetComponent<comp::GateComponent>()->Open = arg == "open";
        if (verb == "health") e->GetComponent<comp::HealthComponent>()->Current = std::stoi(arg);
        if (verb == "unfog") e->RemoveComponent<comp::FogOfWarComponent>();
        // The view is looked up again after each step because a kill, a drop or a finished flight
        // may have released it. The null test comes first, so ClipOf is asked only while a view
        // exists.
        clips.push_back(s.View(e) == nullptr ? "gone" : s.ClipOf(e));
    }
    return clips;
}

// A row of a Play table: how to build the entity, what to do to it and what must be seen. The
// entity is given as a function because Play builds a new scene for each row.
struct Scenario {
    const char* name;
    std::function<HexCellEntityPtr(ViewsScene&)> make;
    std::vector<std::string> steps;
    // The list starts with the clip showing right after CreateView, so it is one longer than
    // steps: two steps need three clips.
    std::vector<std::string> clips;    // after each step
    // Frames count from the end of CreateView, and steps that run no frames share a number. A drop
    // followed directly by "finish" is therefore destroyed at 0, and one finished after "wait 31"
    // at 31.
    std::vector<std::string> trace;    // sounds and releases, "<frame> <what>"
    // Effect service calls ("@" stands for the entity's cell centre); the release's own score
    // pop-up ("score ... at @" after the pop) is the view manager's.
    std::vector<std::string> effects;
};

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, because it would be found at every
// position and the loop would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
    return text;
}

// Runs each row in its own scene, so clips, effects and pooled views of one row cannot reach the
// next. The row's name is added to the failure messages, since the rows share these lines.
void Play(const std::vector<Scenario>& table) {
    for (const Scenario& c : table) {
        ViewsScene s;
        const HexCellEntityPtr e = c.make(s);
        s.log.Clear();  // the scene's own set-up
        s.manager->CreateView(e);
        // A failed assertion leaves Play only: the remaining rows of this table are skipped, but
        // the calling test goes on with its next statement.
        ASSERT_NE(s.View(e), nullptr) << c.name;
        // The trace starts after the view exists, so sounds made during creation are not part of a
        // row's expectation. The effect calls are not reset here, so calls made by CreateView do
        // count.
        s.StartTrace();
        std::vector<std::string> clips{s.ClipOf(e)};
        for (const std::string& clip : RunScript(s, e, c.steps)) clips.push_back(clip);
        EXPECT_EQ(clips, c.clips) << c.name;
        EXPECT_EQ(s.trace, c.trace) << c.name;
        // The cell's centre is formatted by the recorder's own function, so the text matches its
        // entries exactly. The entity is still held here, so its cell can be read even when the
        // view is gone.
        const std::string at = RecordingEffects::Point(s.grid.ConvertOffsetToWorldCoordinates(e->OffsetPosition()));
        std::vector<std::string> effects;
        for (const std::string& call : c.effects) effects.push_back(Replace(call, "@", at));
        EXPECT_EQ(s.effects.calls, effects) << c.name;
        // An error logged from CreateView onwards fails the row even when clips, trace and effects
        // match. Cases that expect an error therefore cannot use Play.
        for (const auto& entry : s.log.Entries()) EXPECT_NE(entry.level, engine::LogLevel::Error) << c.name << ": " << entry.message;
    }
}

// Returns a recipe and not an entity: nothing is built until Play calls it with the row's scene.
// The arguments are captured by value because the recipe outlives this call.
template <class TTag>
std::function<HexCellEntityPtr(ViewsScene&)> Make(engine::Vector2Int cell, std::function<void(const HexCellEntityPtr&)> setup = {},
                                                  BubbleColor color = BubbleColor::Color1) {
    return [cell, setup, color](ViewsScene& s) {
        HexCellEntityPtr e = s.Entity<TTag>(cell, color);
        // The setup runs before Play creates the view, so the first clip can already depend on the
        // counter, gate or health added here. The default setup is an empty function, which would
        // throw if called, hence the test.
        if (setup) setup(e);
        return e;
    };
}

// Sets the starting values only; a "counter N" step later changes Current and leaves Limit as it
// is.
std::function<void(const HexCellEntityPtr&)> Counter(int current, int limit) {
    return [current, limit](const HexCellEntityPtr& e) {
        auto counter = e->AddComponent<comp::CounterComponent>();
        counter->Current = current;
        counter->Limit = limit;
    };
}

std::function<void(const HexCellEntityPtr&)> Gate(bool open) {
    return [open](const HexCellEntityPtr& e) { e->AddComponent<comp::GateComponent>()->Open = open; };
}

// A new thief shows thiefIdle0 even with counter 5, and only a signal makes it follow the counter.
// In the first row the impact comes 10 frames into the count clip and replaces it; the second wait
// of 31 frames shows that idle then stays. In the last row an impact during the fall changes the
// clip but does not stop the pop and release.
TEST(HopperThiefView, ClipsFollowTheCounterAndTheDropFallsThenPops) {
    Play({
        {"an impact during the counter-change clip wins; idle after the impact clip",
         Make<tags::HopperThiefTag>({1, 1}, Counter(0, 3)),
         {"counter 1", "update", "wait 10", "impact", "wait 31", "wait 31"},
         {"thiefIdle0", "thiefIdle0", "thiefCount2", "thiefCount2", "thiefImpact2", "thiefIdle2", "thiefIdle2"},
         {},
         {}},
        {"a counter beyond the lists uses their last clips",
         Make<tags::HopperThiefTag>({1, 1}, Counter(5, 9)),
         {"update", "wait 31", "impact", "wait 31"},
         {"thiefIdle0", "thiefCount2", "thiefIdle2", "thiefImpact2", "thiefIdle2"},
         {},
         {}},
        {"without a counter the first clips", Make<tags::HopperThiefTag>({1, 1}), {"update", "wait 31"},
         {"thiefIdle0", "thiefCount0", "thiefIdle0"}, {}, {}},
        {"a kill drops it: the drop clip, the fall, then a pop and the release",
         Make<tags::HopperThiefTag>({2, 1}, Counter(0, 3)),
         {"kill", "impact", "finish"},
         {"thiefIdle0", "thiefDrop", "thiefImpact0", "gone"},
         {"0 destroy [2,1]"},
         {"drop [2,1]", "pop at @", "score [2,1] at @"}},
    });
}

// The expected phases fit the remainder of count by limit: 2 of 3 shows clip 2, and 3 of 3 gives
// 0, which spawns. A limit of 0 cannot divide, so count 2 stays phase 2. In the drop row the view
// is gone within "wait 31" and without "finish", because the end of the clip releases it and there
// is no fall to wait for.
TEST(SpawnerView, PhaseChoosesTheClipsAndAZeroPhaseSpawns) {
    Play({
        {"phase 0 after the update spawns, refuses an impact meanwhile, then idles at phase 0",
         Make<tags::SpawnerTag>({1, 1}, Counter(2, 3)),
         {"counter 3", "update", "impact", "wait 31"},
         {"spawnerIdle2", "spawnerIdle2", "spawnerSpawn", "spawnerSpawn", "spawnerIdle0"},
         {},
         {}},
        {"another phase goes back to idle with its clip", Make<tags::SpawnerTag>({1, 1}, Counter(1, 3)), {"counter 2", "update"},
         {"spawnerIdle1", "spawnerIdle1", "spawnerIdle2"}, {}, {}},
        {"a limit of 0 takes the current count as the phase", Make<tags::SpawnerTag>({1, 1}, Counter(2, 0)), {"impact", "wait 31"},
         {"spawnerIdle2", "spawnerImpact2", "spawnerIdle2"}, {}, {}},
        {"without a counter nothing plays and an update changes nothing", Make<tags::SpawnerTag>({1, 1}), {"impact", "update", "wait 31"},
         {"-", "-", "-", "-"}, {}, {}},
        {"a drop does not fall: score, the drop clip in place, then a pop and the release",
         Make<tags::SpawnerTag>({3, 2}, Counter(1, 3)),
         {"drop", "wait 31"},
         {"spawnerIdle1", "spawnerDrop", "gone"},
         {"30 destroy [3,2]"},
         {"score [3,2] at @", "pop at @", "score [3,2] at @"}},
    });
}

// Columns 4 and 5 are the two sides of the border: the orientation column itself is still
// mirrored, and the next one is not. The spawners here have no counter, so the mirroring does not
// depend on one.
TEST(SpawnerView, MirroredUpToTheLeftOrientationColumn) {
    struct Case {
        int column;
        float scaleX;
    };
    for (const Case c : {Case{3, -1.0f}, Case{4, -1.0f}, Case{5, 1.0f}}) {
        ViewsScene s;
        const auto e = s.Entity<tags::SpawnerTag>({c.column, 1});
        s.manager->CreateView(e);
        EXPECT_EQ(s.View(e)->GetTransform().LocalScale().x, c.scaleX) << c.column;
    }
}

// Only Clockwise gives a flip of -1; None shares the value 1 with CounterClockwise.
TEST(RotatorView, FlipByDirectionAndARotateIsNotRestarted) {
    struct Case {
        kq::lib::utils::enums::Rotation rotation;
        float flip;
    };
    for (const Case c : {Case{kq::lib::utils::enums::Rotation::Clockwise, -1.0f}, Case{kq::lib::utils::enums::Rotation::CounterClockwise, 1.0f},
                         Case{kq::lib::utils::enums::Rotation::None, 1.0f}}) {
        ViewsScene s;
        const auto e = s.Entity<tags::RotatorTag>({1, 1});
        // The direction has to be on the entity before CreateView, because no update signal
        // follows that could bring the flip to the view.
        e->AddComponent<comp::RotatorComponent>()->Rotation = c.rotation;
        s.manager->CreateView(e);
        EXPECT_EQ(s.View(e)->PropBlock().GetFloat(bs::views::rotatorhazard::FlipProperty()), c.flip);
        EXPECT_EQ(s.View(e)->PropBlock().GetFloat(bs::views::general::OverlayOpacityProperty()), 0.0f);
    }
    // In the first row the waits add up to 31 frames from the first update. Had the second update
    // restarted the clip, it would be only 16 frames in and still show rotatorRotate at the last
    // step.
    Play({
        {"a second update while rotating is ignored: idle 30 frames after the first", Make<tags::RotatorTag>({1, 1}),
         {"update", "wait 15", "update", "wait 16"},
         {"rotatorIdle", "rotatorRotate", "rotatorRotate", "rotatorRotate", "rotatorIdle"},
         {},
         {}},
        {"an impact plays and returns", Make<tags::RotatorTag>({1, 1}), {"impact", "wait 31"}, {"rotatorIdle", "rotatorImpact", "rotatorIdle"}, {}, {}},
        {"a drop falls without a clip or a pop", Make<tags::RotatorTag>({0, 2}), {"drop", "finish"}, {"rotatorIdle", "rotatorIdle", "gone"},
         {"0 destroy [0,2]"}, {"drop [0,2]", "score [0,2] at @"}},
    });
}

// The 15 and 16 frames work as for the rotator: idle at frame 31 proves that the second impact did
// not restart the clip. The dropped blocker keeps staticIdle throughout, so the drop can be seen
// only in the sound and the critter flight.
TEST(StaticBlockerView, ImpactOnlyFromIdleAndABuzzingCritterDrop) {
    Play({
        {"a second impact while the clip plays is ignored", Make<tags::StaticBlockerTag>({1, 1}), {"impact", "wait 15", "impact", "wait 16"},
         {"staticIdle", "staticImpact", "staticImpact", "staticImpact", "staticIdle"}, {}, {}},
        {"a drop buzzes, flies off, pops at its end; an impact meanwhile is ignored", Make<tags::StaticBlockerTag>({2, 2}),
         {"drop", "impact", "finish"},
         {"staticIdle", "staticIdle", "staticIdle", "gone"},
         {"0 sound fx_insect_buzzing", "0 destroy [2,2]"},
         {"critter [2,2]", "pop at @", "score [2,2] at @"}},
    });
}

// The board changes the gate before the view hears of the hit. With the gate already open, the
// impact must still use the hazardous clip, and the idle after it the static one. In the closing
// row nothing changes at the update itself; the change clip is playing 31 frames later and is over
// after 62.
TEST(StateSwitcherView, ClipsFollowTheGateAndTheImpactShowsTheStateBefore) {
    Play({
        {"open after the pass and hit: the hazardous impact, then the static idle", Make<tags::HazardousStateSwitcherTag>({1, 1}, Gate(true)),
         {"impact", "wait 31"},
         {"staticIdle", "hazardousImpact", "staticIdle"},
         {},
         {}},
        {"closed: the change clip after the random delay, then the hazardous idle", Make<tags::HazardousStateSwitcherTag>({1, 1}, Gate(true)),
         {"gate closed", "update", "wait 31", "wait 31"},
         {"staticIdle", "staticIdle", "staticIdle", "staticToHazardous", "hazardousIdle"},
         {},
         {}},
        {"hit and updated in one animation ends idle with the current state", Make<tags::HazardousStateSwitcherTag>({1, 1}, Gate(false)),
         {"gate open", "impact", "update", "wait 62"},
         {"hazardousIdle", "hazardousIdle", "hazardousImpact", "hazardousImpact", "staticIdle"},
         {},
         {}},
        {"without a gate it shows static", Make<tags::HazardousStateSwitcherTag>({1, 1}), {"impact"}, {"staticIdle", "hazardousImpact"}, {}, {}},
        {"a closed switcher drops with the hazardous clip, falls and pops", Make<tags::HazardousStateSwitcherTag>({1, 0}, Gate(false)),
         {"drop", "finish"},
         {"hazardousIdle", "hazardousDrop", "gone"},
         {"0 destroy [1,0]"},
         {"drop [1,0]", "pop at @", "score [1,0] at @"}},
    });
}

TEST(StateSwitcherView, TwoGatesWaitIndependentlyAndAReleasedViewGetsNoChangeClip) {
    ViewsScene s;
    const auto a = s.Entity<tags::HazardousStateSwitcherTag>({1, 1});
    const auto b = s.Entity<tags::HazardousStateSwitcherTag>({3, 1});
    for (const auto& e : {a, b}) {
        // The view is created with an open gate and so starts static. Closing the gate and firing
        // the update in the same frame then leaves both views waiting for their own delay.
        e->AddComponent<comp::GateComponent>()->Open = true;
        s.manager->CreateView(e);
        e->GetComponent<comp::GateComponent>()->Open = false;
        s.container.Bus().Fire(sig::EntityViewUpdateSignal{e});
    }
    // -1 means that the change clip has not been seen yet; frames are counted from 1.
    int started[2] = {-1, -1};
    for (int frame = 1; frame <= 31; ++frame) {
        s.Frames(1);
        for (int i = 0; i < 2; ++i) {
            // Only the first sighting is kept, as the clip goes on playing in later frames.
            if (started[i] < 0 && s.ClipOf(i == 0 ? a : b) == "staticToHazardous") started[i] = frame;
        }
    }
    EXPECT_GE(started[0], 1);
    EXPECT_GE(started[1], 1);
    // Different start frames show that each view has a delay of its own. This relies on the
    // scene's random delays for the two views falling on different frames.
    EXPECT_NE(started[0], started[1]);

    // A change still pending when the view goes back to its pool is dropped.
    const auto c = s.Entity<tags::HazardousStateSwitcherTag>({5, 1});
    c->AddComponent<comp::GateComponent>()->Open = false;
    s.manager->CreateView(c);
    // The pointer is kept because the manager no longer finds the view by its entity after the
    // release, while the pooled object itself lives on and can be inspected.
    bs::EntityViewBehaviour* view = s.View(c);
    c->GetComponent<comp::GateComponent>()->Open = true;
    s.container.Bus().Fire(sig::EntityViewUpdateSignal{c});
    s.container.Bus().Fire(sig::DestroyViewSignal{c});
    ASSERT_EQ(s.View(c), nullptr);
    // Longer than the 62 frames in which delay and change clip were both over in the earlier test,
    // so a change that was still pending would have shown by now.
    s.Frames(70);
    EXPECT_FALSE(view->PropBlock().GetTexture(kq::lib::utils::ShaderUtils::AnimDataPropertyId()).has_value());
}

// The update starts one tween for the turn and one for the tint, and each only if its target
// changes. Opening with a colour therefore counts 2, opening without one counts 1 because the tint
// stays disabled, and an unchanged gate counts 0.
TEST(ActiveBlockerView, GateTurnAndTintFollowTheBoard) {
    struct Case {
        const char* name;
        bool openBefore;
        bool openAfter;
        BubbleColor color;
        float yaw;           // the view's turn about its vertical axis at the end
        engine::Color tint;  // "_Color" at the end
        int tweens;          // tweens the update started
    };
    const engine::Color disabled{0.5f, 0.5f, 0.5f, 1.0f};
    for (const Case& c : {Case{"opening with Color3: half a turn and the scaled palette colour", false, true, BubbleColor::Color3, 180.0f,
                               {0.6f, 0.0f, 0.0f, 2.0f}, 2},
                          Case{"open without a colour keeps the disabled tint", false, true, BubbleColor::None, 180.0f, disabled, 1},
                          Case{"an update that changes nothing starts nothing", false, false, BubbleColor::Color3, 0.0f, disabled, 0},
                          Case{"closing turns back and disables", true, false, BubbleColor::Color2, 0.0f, disabled, 2}}) {
        ViewsScene s;
        const auto e = s.Entity<tags::ActiveBlockerTag>({1, 1}, c.color);
        e->AddComponent<comp::GateComponent>()->Open = c.openBefore;
        s.manager->CreateView(e);
        bs::EntityViewBehaviour* view = s.View(e);
        // Taken after CreateView, so that the difference counts only the tweens started by the
        // update.
        const int before = s.tweens.ActiveCount();
        e->GetComponent<comp::GateComponent>()->Open = c.openAfter;
        s.container.Bus().Fire(sig::EntityViewUpdateSignal{e});
        EXPECT_EQ(s.tweens.ActiveCount() - before, c.tweens) << c.name;
        // The behaviour holds the target colour as soon as the signal is handled, before any frame
        // has run. The colour actually shown is checked further down, after the tween has had its
        // 31 frames.
        EXPECT_EQ(static_cast<bs::views::activeblocker::ActiveBlockerBehaviour*>(view)->CurrentColor, c.tint) << c.name;
        s.Frames(31);
        // The turn is compared through the rotated forward axis: z is 1 for no turn and cos 180° =
        // -1 for half a turn. This avoids comparing quaternions, where two opposite values stand
        // for the same rotation.
        const engine::Vector3 forward = view->GetTransform().LocalRotation().Rotate({0.0f, 0.0f, 1.0f});
        EXPECT_NEAR(forward.z, std::cos(c.yaw * 3.14159265f / 180.0f), 1e-4f) << c.name;
        const engine::Color shown = view->PropBlock().GetColor(kq::lib::utils::ShaderUtils::ColorPropertyId()).value_or(engine::Color{});
        EXPECT_NEAR(shown.r, c.tint.r, 1e-5f) << c.name;
        EXPECT_NEAR(shown.a, c.tint.a, 1e-5f) << c.name;
        // The gate change runs on top of the idle state: no state is pushed and the idle clip
        // keeps playing.
        EXPECT_EQ(s.Stack(e), "InitState,IdleState") << c.name;
        EXPECT_EQ(s.ClipOf(e), "activeIdle") << c.name;
    }
}

// In the second row the impact clip stays up after 31 frames, so its end no longer leads back to
// idle once the kill has begun. The release waits for the flight, hence frame 31, when "finish"
// runs.
TEST(ActiveBlockerView, ImpactPopsBackAndAKillFliesOff) {
    Play({
        {"an impact pops back to idle", Make<tags::ActiveBlockerTag>({1, 1}, Gate(false)), {"impact", "impact", "wait 31"},
         {"activeIdle", "activeImpact", "activeImpact", "activeIdle"}, {}, {}},
        {"a kill during the impact buzzes, flies off and stays dropping", Make<tags::ActiveBlockerTag>({2, 3}, Gate(false)),
         {"impact", "kill", "wait 31", "finish"},
         {"activeIdle", "activeImpact", "activeImpact", "activeImpact", "gone"},
         {"0 sound fx_insect_buzzing", "31 destroy [2,3]"},
         {"critter [2,3]", "pop at @", "score [2,3] at @"}},
    });
}

// The drop replaces the impact clip at once, and the impact's end, which falls within the 31
// frames, must not bring idle back. This drop ends without a pop, so only the fall and the
// release's score are recorded.
TEST(HazardousBlockerView, ImpactPushesIdleAndADropIsFinal) {
    Play({
        {"an impact returns to idle by a push", Make<tags::HazardousBlockerTag>({1, 1}), {"impact", "wait 31"},
         {"spikyIdle", "spikyImpact", "spikyIdle"}, {}, {}},
        {"a drop during the impact is not brought back to idle", Make<tags::HazardousBlockerTag>({0, 1}), {"impact", "drop", "wait 31", "finish"},
         {"spikyIdle", "spikyImpact", "spikyDrop", "spikyDrop", "gone"},
         {"31 destroy [0,1]"},
         {"drop [0,1]", "score [0,1] at @"}},
    });
    // Clips alone cannot tell a push from a pop, since both end on spikyIdle, so this part looks
    // at the state stack. A push leaves the finished ImpactState below a second IdleState.
    ViewsScene s;
    const auto e = s.Entity<tags::HazardousBlockerTag>({1, 1});
    s.manager->CreateView(e);
    RunScript(s, e, {"impact", "wait 31"});
    EXPECT_EQ(s.Stack(e), "InitState,IdleState,ImpactState,IdleState");
}

// The type decides only the overlay: None leaves the texture unset and the opacity 0. The bubble's
// own colour is written during creation in both cases, without an update.
TEST(CollectibleBubbleView, OverlayByTypeAndBothEndsFlyToTheTopBar) {
    struct Case {
        bs::CollectibleType type;
        std::optional<std::string> overlay;
        float opacity;
    };
    for (const Case& c : {Case{bs::CollectibleType::Cupcake, "tex_cupcake", 1.0f}, Case{bs::CollectibleType::None, std::nullopt, 0.0f}}) {
        ViewsScene s;
        const auto e = s.Entity<tags::EventCollectibleTag>({1, 1}, BubbleColor::Color2);
        e->AddComponent<comp::EventCollectibleComponent>()->Type = c.type;
        s.manager->CreateView(e);
        bs::EntityViewBehaviour* view = s.View(e);
        EXPECT_EQ(view->PropBlock().GetTexture(kq::lib::utils::ShaderUtils::OverlayTex()), c.overlay);
        EXPECT_EQ(view->PropBlock().GetFloat(bs::views::general::OverlayOpacityProperty()), c.opacity);
        EXPECT_EQ(view->PropBlock().GetColor(kq::lib::utils::ShaderUtils::ColorPropertyId())->r, 0.2f);
    }
    // Kill and drop must give the same result, so one row is built for both words. The score
    // appears twice: once when the flight to the top bar starts and once from the release.
    for (const char* end : {"kill", "drop"}) {
        Play({{end, Make<tags::EventCollectibleTag>({2, 1}), {end, "finish"}, {"-", "-", "gone"},
               {"0 sound fx_cupcake_pop", "0 destroy [2,1]"}, {"score [2,1] at @", "collect [2,1]", "score [2,1] at @"}}});
    }
}

// Registers one material per look, so that tests can tell by handle which one a renderer shares.
// Declare it before the ViewsScene: it is then built first and destroyed last, and the materials
// stay registered for the scene's whole life.
struct Materials {
    Materials() {
        for (const char* name : {"mat_test_copier", "mat_test_plain", "mat_test_hidden"}) {
            handles.push_back(std::make_shared<render::Material>());
            render::TextureLibrary::AddMaterial(name, handles.back());
        }
    }
    // The library is static and outlives the test, so it is emptied here to keep these materials
    // out of later tests.
    ~Materials() { render::TextureLibrary::Reset(); }
    std::vector<render::MaterialHandle> handles;  // copier, plain, hidden
};

TEST(ColorCopierView, EachUpdateRevealsTheColourAtTheEndOfTheFrame) {
    Materials materials;
    ViewsScene s;
    const auto e = s.Entity<tags::ColorCopierTag>({1, 1}, BubbleColor::Color1);
    s.manager->CreateView(e);
    bs::EntityViewBehaviour* view = s.View(e);
    // Reads the property block anew at each call. An empty result means the colour was never
    // written, which is different from black.
    const auto colour = [&] { return view->PropBlock().GetColor(kq::lib::utils::ShaderUtils::ColorPropertyId()); };
    s.container.Bus().Fire(sig::EntityViewUpdateSignal{e});
    EXPECT_FALSE(colour().has_value());  // not before the frame's end
    EXPECT_EQ(s.Stack(e), "InitState,IdleState");
    s.Frames(1);
    EXPECT_EQ(colour()->r, 0.1f);
    EXPECT_EQ(view->MeshRenderer()->SharedMaterial(), materials.handles[1]);
    // A second change shows that the reveal is not a one-time event: the red value goes from 0.1
    // to 0.2 and a second effect is recorded.
    e->GetComponent<comp::BubbleColorComponent>()->Color = BubbleColor::Color2;
    s.container.Bus().Fire(sig::EntityViewUpdateSignal{e});
    s.Frames(1);
    EXPECT_EQ(colour()->r, 0.2f);
    const std::string at = RecordingEffects::Point(s.grid.ConvertOffsetToWorldCoordinates({1, 1}));
    EXPECT_EQ(s.effects.calls, (std::vector<std::string>{"copierReveal at " + at, "copierReveal at " + at}));
    // The kill releases the view within the signal, with no frame or "finish" needed. The material
    // has to be restored at that point, because the next entity to take the view from the pool
    // would otherwise start with the plain look.
    s.container.Bus().Fire(sig::EntityViewKillSignal{e});
    EXPECT_EQ(s.View(e), nullptr);
    EXPECT_EQ(view->MeshRenderer()->SharedMaterial(), materials.handles[0]);  // the copier again
}

// The update leaves a colour write waiting for the frame's end, and the view changes its owner
// before that. The late write must not land on the new entity, which has had no update and so
// should show no colour.
TEST(ColorCopierView, AViewReleasedAndRespawnedInTheFrameGetsNoEarlierWrite) {
    for (const bool hidden : {false, true}) {
        Materials materials;
        ViewsScene s;
        HexCellEntityPtr first;
        HexCellEntityPtr second;
        if (hidden) {
            first = s.Entity<tags::HiddenBubbleTag>({1, 1}, BubbleColor::Color1);
            second = s.Entity<tags::HiddenBubbleTag>({2, 1}, BubbleColor::Color2);
            // Only the second bubble is fogged. The first one's update therefore starts a reveal,
            // while the second has to stay covered, so a colour on the view could only come from
            // the first.
            second->AddComponent<comp::FogOfWarComponent>();
        } else {
            first = s.Entity<tags::ColorCopierTag>({1, 1}, BubbleColor::Color1);
            second = s.Entity<tags::ColorCopierTag>({2, 1}, BubbleColor::Color2);
        }
        s.manager->CreateView(first);
        bs::EntityViewBehaviour* view = s.View(first);
        s.container.Bus().Fire(sig::EntityViewUpdateSignal{first});
        s.container.Bus().Fire(sig::DestroyViewSignal{first});
        s.manager->CreateView(second);
        ASSERT_EQ(s.View(second), view) << hidden;  // the pool's one view, reused
        // Covers the frame's end and also the hidden bubble's blend, which is over after about 31
        // frames, so neither can write later unnoticed.
        s.Frames(40);
        EXPECT_FALSE(view->PropBlock().GetColor(kq::lib::utils::ShaderUtils::ColorPropertyId()).has_value()) << hidden;
        EXPECT_EQ(view->MeshRenderer()->SharedMaterial(), materials.handles[hidden ? 2 : 0]) << hidden;
    }
}

// Health falls on the board before the damage signal, so the impact clip belongs to the value
// before the hit: health 2 plays durableImpact3 and then durableIdle2. The leaf call carries the
// health left. Three waits of 31 put the last release at frame 93. In the second row the ignored
// hit adds no sound or leaf, yet the idle clip shows health 1, because it reads the health when
// the impact ends.
TEST(DurableBubbleView, HitsChooseClipsByTheHealthBeforeAndTheLastOneDrops) {
    Play({
        {"three hits from health 3: leaves for 2 and 1, then the drop with the first drop clip",
         Make<tags::DurableBubbleTag>({1, 1}, [](const HexCellEntityPtr& e) { e->AddComponent<comp::HealthComponent>()->Current = 3; }),
         {"health 2", "damage", "wait 31", "health 1", "damage", "wait 31", "health 0", "damage", "wait 31", "finish"},
         {"durableIdle3", "durableIdle3", "durableImpact3", "durableIdle2", "durableIdle2", "durableImpact2", "durableIdle1", "durableIdle1",
          "durableImpact1", "durableDrop1", "gone"},
         {"0 sound fx_durable_lose_leaf", "31 sound fx_durable_lose_leaf", "62 sound fx_durable_lose_leaf", "93 destroy [1,1]"},
         {"leaf [1,1] 2", "leaf [1,1] 1", "drop [1,1]", "score [1,1] at @"}},
        {"a second hit during the impact clip is dropped; idle with the health after both",
         Make<tags::DurableBubbleTag>({1, 1}, [](const HexCellEntityPtr& e) { e->AddComponent<comp::HealthComponent>()->Current = 3; }),
         {"health 2", "damage", "health 1", "damage", "wait 31"},
         {"durableIdle3", "durableIdle3", "durableImpact3", "durableImpact3", "durableImpact3", "durableIdle1"},
         {"0 sound fx_durable_lose_leaf"},
         {"leaf [1,1] 2"}},
        {"a kill drops it with the clip of its health",
         Make<tags::DurableBubbleTag>({1, 1}, [](const HexCellEntityPtr& e) { e->AddComponent<comp::HealthComponent>()->Current = 2; }),
         {"kill", "finish"},
         {"durableIdle2", "durableDrop2", "gone"},
         {"0 destroy [1,1]"},
         {"drop [1,1]", "score [1,1] at @"}},
    });
}

TEST(KindViewClips, AnEmptyClipListPlaysNothingAndCompletesAtOnce) {
    // The durable bubble's impacts and the thief's counter changes without clips.
    ViewsScene s;
    // The lists are emptied before a view is created, so both views work with the empty ones from
    // the start.
    s.durableConfig->impactCLips.clear();
    s.thiefConfig->counterChangeClips.clear();
    const auto durable = s.Entity<tags::DurableBubbleTag>({1, 1});
    durable->AddComponent<comp::HealthComponent>()->Current = 2;
    s.manager->CreateView(durable);
    // No wait is needed: with no clip to play, the damage state ends inside the signal and idle
    // for health 1 shows at once. The stack below proves that DamageState was still entered.
    EXPECT_EQ(RunScript(s, durable, {"health 1", "damage"}), (std::vector<std::string>{"durableIdle2", "durableIdle1"}));
    EXPECT_EQ(s.Stack(durable), "InitState,IdleState,DamageState,IdleState");
    const auto thief = s.Entity<tags::HopperThiefTag>({3, 1});
    thief->AddComponent<comp::CounterComponent>()->Current = 1;
    s.manager->CreateView(thief);
    EXPECT_EQ(RunScript(s, thief, {"update"}), (std::vector<std::string>{"thiefIdle2"}));
    // The missing clips are reported as an error and not passed over silently, so this test runs
    // its scripts directly and not through Play, which fails on errors.
    EXPECT_TRUE(s.log.Contains("the clip list is empty", engine::LogLevel::Error));
}

TEST(KindViewClips, AnEmptyClipListIsNamedWhenTheCollectionLoads) {
    engine::CaptureLogSink log;
    // Only impactCLips is empty, so a report about one of the other two lists would be a false
    // alarm. The keys must keep their spelling, as the reader matches them by name.
    auto collection = kq::lib::serialization::Json::parse(R"({"viewConfigs": [
        {"tag": "KQ.Lib.Rack.Components.Tags.DurableBubbleTag", "type": "KQ.QB.BubbleShooter.EntityView.DurableBubbleEntityViewConfiguration",
         "config": {"prefab": "DurableBubbleView", "idleCLips": [{"data": "a"}], "impactCLips": [], "dropClips": [{"data": "b"}]}}]})");
    auto instance = Classes().Create<kq::lib::configuration::IConfiguration>("KQ.QB.BubbleShooter.EntityViewConfigurationCollection");
    std::string error;
    // Reading still succeeds: an empty list is logged but does not stop the collection from
    // loading.
    ASSERT_TRUE(Classes().Read<kq::lib::configuration::IConfiguration>(collection, *instance, error)) << error;
    EXPECT_TRUE(log.Contains("DurableBubbleEntityViewConfiguration.impactCLips: the clip list is empty", engine::LogLevel::Error));
    EXPECT_FALSE(log.Contains("idleCLips"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

// The number after # pairs the calls: each fog look taken gets a new one, and "unfog" names the
// look given back. An update under fog therefore reads "unfog #1", "fog #2", and lifting the fog
// gives back #2 with no new one taken.
TEST(HiddenBubbleView, FogStaysUntilLiftedThenTheColourBlendsIn) {
    Materials materials;
    ViewsScene s;
    const auto e = s.Entity<tags::HiddenBubbleTag>({1, 1}, BubbleColor::Color1);
    e->AddComponent<comp::FogOfWarComponent>();
    s.manager->CreateView(e);
    bs::EntityViewBehaviour* view = s.View(e);
    const auto red = [&] { return view->PropBlock().GetColor(kq::lib::utils::ShaderUtils::ColorPropertyId()).value_or(engine::Color{}).r; };
    // Still fogged: no reveal, the fog look given back and taken again.
    s.container.Bus().Fire(sig::EntityViewUpdateSignal{e});
    EXPECT_EQ(s.effects.calls, (std::vector<std::string>{"fog [1,1] #1", "unfog #1", "fog [1,1] #2"}));
    // Lifted: the reveal, the plain material at once, the covered colours at the frame's end, then the blend.
    e->RemoveComponent<comp::FogOfWarComponent>();
    s.container.Bus().Fire(sig::EntityViewUpdateSignal{e});
    const std::string at = RecordingEffects::Point(s.grid.ConvertOffsetToWorldCoordinates({1, 1}));
    EXPECT_EQ(s.effects.calls, (std::vector<std::string>{"fog [1,1] #1", "unfog #1", "fog [1,1] #2", "unfog #2", "hiddenReveal at " + at}));
    // Checked before any frame has run: the material changes within the signal, while the colours
    // wait for the frame's end.
    EXPECT_EQ(view->MeshRenderer()->SharedMaterial(), materials.handles[1]);
    s.Frames(1);
    // The blend goes from a red of about 0.9 to the bubble's 0.1. One frame of an even blend over
    // some 30 frames moves it by about 0.03, so the tolerance of 0.05 allows for a blend that has
    // already begun.
    EXPECT_NEAR(red(), 0.9f, 0.05f);
    s.Frames(31);
    EXPECT_NEAR(red(), 0.1f, 1e-5f);
    // A pop releases it with the hidden material back.
    s.container.Bus().Fire(sig::EntityViewKillSignal{e});
    EXPECT_EQ(view->MeshRenderer()->SharedMaterial(), materials.handles[2]);
}

}  // namespace
