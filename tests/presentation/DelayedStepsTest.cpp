// The steps with delays: which reports they keep (in the group's order), the signals and sounds of
// their actions, their delays on game time, the first step's configured times (including the two
// destroying rules no other step plays) and its configuration's load errors; the rotator's glide
// read from its view configuration at each run, the spawned bubbles' views, and which thieves steal
// (one without a view still steals).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/components/CounterComponent.hpp"
#include "board/components/HopperThiefComponent.hpp"
#include "board/components/PositionComponent.hpp"
#include "board/components/RackComponentRegistration.hpp"
#include "board/components/RepeaterComponent.hpp"
#include "board/components/tags/RotatorTag.hpp"
#include "board/grid/HexGridService.hpp"
#include "board/systems/BombSystem.hpp"
#include "board/systems/ColorCopySystem.hpp"
#include "board/systems/ColorMatchingSystem.hpp"
#include "board/systems/ImpactSystem.hpp"
#include "board/systems/LowestRowLimitSystem.hpp"
#include "board/systems/PopNeighbourColorBubblesSystem.hpp"
#include "board/systems/RackSystemRegistration.hpp"
#include "board/systems/RecolorEntitiesSystem.hpp"
#include "board/systems/RotatorSystem.hpp"
#include "board/systems/SpawnerSystem.hpp"
#include "board/systems/SpikeHazardSystem.hpp"
#include "board/systems/qb/FairyPowerSystem.hpp"
#include "board/systems/qb/HopperThiefSystem.hpp"
#include "board/systems/qb/QbRackSystemRegistration.hpp"
#include "foundation/InvalidOperationException.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "level/signals/EntityViewColorChangedSignal.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/tween/TweenManager.hpp"
#include "presentation/animation/DelayedSteps.hpp"
#include "presentation/animation/RackAnimationRegistration.hpp"
#include "presentation/views/signals/EntityViewDropSignal.hpp"
#include "presentation/views/signals/EntityViewImpactSignal.hpp"
#include "presentation/views/KindViewConfigurations.hpp"
#include "presentation/views/signals/EntityViewKillSignal.hpp"
#include "presentation/views/signals/EntityViewPositionChangedSignal.hpp"
#include "presentation/views/signals/EntityViewUpdateSignal.hpp"
#include "tests/level/HopperFixture.hpp"

namespace {

namespace anim = kq::qb::bubbleshooter::animation;
namespace lrs = kq::lib::rack::systems;
namespace qrs = kq::qb::rack::systems;
namespace vs = kq::lib::bubbleshooter::signals;
namespace registry = kq::lib::registry;
using kq::lib::rack::HexCellEntity;
using kq::lib::rack::HexCellEntityPtr;
using lrs::ResolvedEntities;

// Serves two configurations by name and null for anything else. Both pointers start empty: Level
// fills in the first, and a test that needs view configurations sets the other itself.
class Assets final : public kq::lib::configuration::IAssetSource {
public:
    std::shared_ptr<kq::lib::configuration::IConfiguration> preChain;
    std::shared_ptr<kq::lib::configuration::IConfiguration> views;
    std::shared_ptr<kq::lib::configuration::IConfiguration> GetAsset(const std::string& name) override {
        if (name == "EntityViewConfigurationCollection") return views;
        return name == "PreChainReactionConfiguration" ? preChain : nullptr;
    }
};

// The level bus with every signal the steps fire, written down as "<signal> <entity index>" or
// "sound <id>", and the frame (1/60 s) it came in.
struct Level {
    explicit Level(std::vector<anim::SystemAnimationDuration> durations = {}, float defaultDuration = 0.25f) {
        // The rules, components and view collection must be known by name before a step loads its
        // configuration, because the configurations refer to them by class name.
        kq::lib::rack::components::RegisterRackComponents(classes);
        classes.RegisterName<kq::qb::bubbleshooter::EntityViewConfigurationCollection>(
            "KQ.QB.BubbleShooter.EntityViewConfigurationCollection");
        lrs::RegisterRackSystems(classes);
        qrs::RegisterQbRackSystems(classes);
        anim::RegisterRackAnimationClasses(classes);
        container.Bind<registry::ClassRegistry>().FromInstance(classes);
        auto preChain = std::make_shared<anim::PreChainReactionConfiguration>();
        preChain->defaultAnimationDuration = defaultDuration;
        preChain->systemAnimationDurations = std::move(durations);
        assets.preChain = preChain;
        Record<vs::EntityViewUpdateSignal>("update");
        Record<vs::EntityViewKillSignal>("kill");
        Record<vs::EntityViewDropSignal>("drop");
        Record<vs::EntityViewImpactSignal>("impact");
        Record<vs::EntityViewColorChangedSignal>("recolor");
        // This signal has its own handler instead of Record because its line also carries the
        // duration and the ease. Four characters of the printed number are kept: 0.35 prints as
        // 0.350000 and is written as 0.35.
        bus.DeclareSignal<vs::EntityViewPositionChangedSignal>();
        bus.Subscribe<vs::EntityViewPositionChangedSignal>(this, [this](const vs::EntityViewPositionChangedSignal& s) {
            heard.push_back("move " + IndexOf(s.Entity) + " " + std::to_string(s.Duration).substr(0, 4) +
                            (s.Ease == tween::Ease::Linear ? " linear" : " eased"));
        });
        bus.DeclareSignal<kq::lib::audio::PlayAudioEventSignal>();
        bus.Subscribe<kq::lib::audio::PlayAudioEventSignal>(this, [this](const kq::lib::audio::PlayAudioEventSignal& s) {
            // Checked for every sound a step plays, so the tests themselves need to compare just
            // the sound's id.
            EXPECT_FLOAT_EQ(s.Volume(), 1.0f);
            EXPECT_FALSE(s.UseMusicSuffix());
            heard.push_back("sound " + s.AudioEventId());
        });
    }
    // Declares the signal and then subscribes, adding one line per signal to the shared list, so
    // the order between different signals is kept. The name is held as a bare pointer and must
    // outlive the level; the callers pass literals.
    template <class Signal>
    void Record(const char* name) {
        bus.DeclareSignal<Signal>();
        bus.Subscribe<Signal>(this, [this, name](const Signal& s) { heard.push_back(std::string(name) + " " + IndexOf(s.Entity)); });
    }
    // Finds the entity by identity, not by content. The index counts through the entities of all
    // reports in the order they were made, and an entity that came from elsewhere gives a question
    // mark.
    std::string IndexOf(const HexCellEntityPtr& entity) const {
        for (std::size_t i = 0; i < entities.size(); ++i) {
            if (entities[i] == entity) return std::to_string(i);
        }
        return "?";
    }
    // Makes new entities and files them under the rule's type, as if that rule had resolved them.
    // Numbering goes on across calls: after a report of three, the next entity is number 3, even
    // if the reports were cleared in between.
    template <class Rule>
    void Report(std::size_t count) {
        ResolvedEntities made;
        for (std::size_t i = 0; i < count; ++i) {
            entities.push_back(std::make_shared<HexCellEntity>());
            made.push_back(entities.back());
        }
        reports.Add(registry::TypeIdOf<Rule>(), made);
    }
    // Starts the step; the frames at which its actions ran (first signal) and it completed.
    struct Played {
        // Frame 0 means inside Start itself, before a frame has run; -1 means that no signal was
        // heard. The completed frame stays empty if the step did not finish in time.
        int actionsFrame = -1;
        std::optional<int> completedFrame;
    };
    // Starts the step and runs frames until it completes, at most 300, which is five seconds. The
    // list of heard lines must be empty beforehand, since a leftover line would be taken for an
    // action at frame 0.
    Played Play(anim::IRackAnimationStep& step) {
        Played played;
        bool done = false;
        step.Start([&done] { done = true; });
        if (!heard.empty()) played.actionsFrame = 0;
        if (done) played.completedFrame = 0;
        for (int frame = 1; frame <= 300 && !done; ++frame) {
            loop.RunFrame();
            if (played.actionsFrame < 0 && !heard.empty()) played.actionsFrame = frame;
            if (done) played.completedFrame = frame;
        }
        return played;
    }

    // Members are built in the order written here, and several refer to earlier ones: the tweens
    // to the loop, the bus to the container, the provider to the assets, the bus and the classes.
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    registry::ClassRegistry classes;
    di::Container container;
    di::SignalBus& bus = container.Bus();
    // A member only for the sake of its initialiser: it declares the signal after the bus exists
    // and before the provider below is built on that bus. The constructor's body would run too
    // late for that.
    bool declared = [this] {
        bus.DeclareSignal<kq::lib::backend::TitleDataReceivedSignal>();
        return true;
    }();
    Assets assets;
    kq::lib::configuration::ConfigsProvider configs{assets, bus, classes};
    anim::RackResolvedSystems reports;
    std::vector<HexCellEntityPtr> entities;
    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

// Frames a delay of `seconds` of game time takes at 1/60 s per frame (one of slack allowed).
int Frames(float seconds) { return static_cast<int>(seconds * 60.0f + 0.5f); }

// Accepts one frame either way, so 0.3 s, which is 18 frames, may take 17 to 19.
void ExpectAround(int frame, float seconds) {
    EXPECT_GE(frame, Frames(seconds) - 1) << seconds;
    EXPECT_LE(frame, Frames(seconds) + 1) << seconds;
}

TEST(DelayedSteps, RackImpactKillsSpikeVictimsWithOneSoundThenWaits) {
    Level level;
    // Entity 0 belongs to the impact, 1 and 2 to the spikes, and 3 to a rule the step must ignore;
    // a line with 3 would mean it kept a foreign report.
    level.Report<lrs::ImpactSystem>(1);
    level.Report<lrs::SpikeHazardSystem>(2);
    level.Report<lrs::ColorMatchingSystem>(1);  // not its rule
    anim::RackImpact step(level.bus);
    ASSERT_TRUE(step.Init(level.reports));
    const auto played = level.Play(step);
    // The actions run in the order the rules first reported, not in the step's own order.
    EXPECT_EQ(level.heard, (Heard{"impact 0", "kill 1", "kill 2", "sound fx_hazard_pop_bubble"}));
    EXPECT_EQ(played.actionsFrame, 0);
    ASSERT_TRUE(played.completedFrame.has_value());
    ExpectAround(*played.completedFrame, 0.2f);
}

// A step's Init returns false when none of its rules reported, even though the group is not empty.
TEST(DelayedSteps, DeclineWithoutTheirRules) {
    Level level;
    level.Report<lrs::ColorMatchingSystem>(3);
    anim::RackImpact impact(level.bus);
    anim::LowestRowLimit lowest(level.bus);
    anim::PreChainReaction pre(level.bus, level.configs, level.container);
    EXPECT_FALSE(impact.Init(level.reports));
    EXPECT_FALSE(lowest.Init(level.reports));
    EXPECT_FALSE(pre.Init(level.reports));
}

TEST(DelayedSteps, ReusedStepKeepsOnlyTheLatestReports) {
    Level level;
    anim::LowestRowLimit step(level.bus);
    level.Report<lrs::LowestRowLimitSystem>(3);
    ASSERT_TRUE(step.Init(level.reports));
    // The entities of the first report keep numbers 0 to 2, so the new one is 3. If Init added to
    // its earlier reports instead of replacing them, the first three would be killed again.
    level.reports.Clear();
    level.Report<lrs::LowestRowLimitSystem>(1);
    ASSERT_TRUE(step.Init(level.reports));
    const auto played = level.Play(step);
    EXPECT_EQ(level.heard, (Heard{"kill 3"}));
    ASSERT_TRUE(played.completedFrame.has_value());
    ExpectAround(*played.completedFrame, 0.3f);
}

// One row of the timing table: which rules report, the signals and sounds expected in order, and
// how long the step should last.
struct PreChainCase {
    const char* name;
    std::vector<std::string> rules;  // reported, one entity each, in order
    Heard heard;
    float duration;  // the step's length
};

class PreChainTiming : public ::testing::TestWithParam<PreChainCase> {};

TEST_P(PreChainTiming, ActsAtOnceAndLastsTheSlowestPresentRulesTime) {
    const PreChainCase& c = GetParam();
    // Three rules get a time of their own. The copy and fairy rules are not listed, so they fall
    // back to the default of 0.25 s.
    Level level({{"KQ.Lib.Rack.Systems.RecolorEntitiesSystem", 0.6f},
                 {"KQ.Lib.Rack.Systems.BombSystem", 0.4f},
                 {"KQ.Lib.Rack.Systems.PopNeighbourColorBubblesSystem", 0.5f}},
                0.25f);
    for (const std::string& rule : c.rules) {
        if (rule == "recolor") level.Report<lrs::RecolorEntitiesSystem>(1);
        if (rule == "bomb") level.Report<lrs::BombSystem>(1);
        if (rule == "copy") level.Report<lrs::ColorCopySystem>(1);
        if (rule == "neighbours") level.Report<lrs::PopNeighbourColorBubblesSystem>(1);
        if (rule == "fairy") level.Report<qrs::FairyPowerSystem>(1);
    }
    anim::PreChainReaction step(level.bus, level.configs, level.container);
    ASSERT_TRUE(step.Init(level.reports));
    const auto played = level.Play(step);
    EXPECT_EQ(level.heard, c.heard);
    EXPECT_EQ(played.actionsFrame, 0);
    ASSERT_TRUE(played.completedFrame.has_value());
    // The length is the longest time among the rules present, not their sum: bomb with 0.4 s and
    // copy with the default 0.25 s give 0.4 s, and fairy with recolor gives 0.6 s.
    ExpectAround(*played.completedFrame, c.duration);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreChainTiming,
    ::testing::Values(PreChainCase{"RecolorOwnTime", {"recolor"}, {"recolor 0"}, 0.6f},
                      PreChainCase{"CopyDefaultTime", {"copy"}, {"update 0", "sound fx_copy_color"}, 0.25f},
                      PreChainCase{"BombThenCopyLongest", {"bomb", "copy"}, {"kill 0", "update 1", "sound fx_copy_color"}, 0.4f},
                      PreChainCase{"NeighbourPopsKilled", {"neighbours"}, {"kill 0"}, 0.5f},
                      PreChainCase{"FairyPowerKilled", {"fairy", "recolor"}, {"kill 0", "recolor 1"}, 0.6f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DelayedSteps, PreChainConfigurationNamingARuleTwiceOrAnUnknownOneFails) {
    for (const auto& [durations, error] :
         std::vector<std::pair<std::vector<anim::SystemAnimationDuration>, std::string>>{
             {{{"KQ.Lib.Rack.Systems.BombSystem", 0.4f}, {"KQ.Lib.Rack.Systems.BombSystem", 0.1f}}, "named twice"},
             {{{"KQ.Nowhere.System", 0.4f}}, "is no known class"}}) {
        // The level only stores the bad durations; the error is expected later, when the step's
        // constructor loads them.
        Level level(durations);
        try {
            anim::PreChainReaction step(level.bus, level.configs, level.container);
            // Reached only when the constructor did not throw. The message fragment checked below
            // then tells the two errors apart, so one cannot pass for the other.
            ADD_FAILURE() << "loaded";
        } catch (const kq::lib::InvalidOperationException& e) {
            EXPECT_NE(std::string(e.what()).find(error), std::string::npos) << e.what();
        }
    }
}

// Records the views the spawner step asks the board for.
class RecordingRack final : public kq::qb::bubbleshooter::IRackViewManager {
public:
    // Opens a scene on the level's loop and makes one object in it, whose transform is returned
    // for every entity. The scene manager is declared before that object because the object is
    // created through it.
    explicit RecordingRack(Level& level)
        : level_(level), scenes_(level.loop), spawned_(hoppertest::OpenScene(level.loop, scenes_).CreateObject("Spawned")) {}
    void CreateRackViews() override {}
    void CreateRackEndGfx(const std::string&) override {}
    engine::Transform& CreateEntityView(const HexCellEntityPtr& entity) override {
        // Writes into the level's own list, so the view requests are ordered together with the
        // sound.
        level_.heard.push_back("view " + level_.IndexOf(entity));
        return spawned_.GetTransform();
    }
    float RackWidth() const override { return 0.0f; }
    float RackHeight() const override { return 0.0f; }
    engine::Transform* Transform() const override { return nullptr; }
    engine::GameObject* RackEndGraphics() const override { return nullptr; }

private:
    Level& level_;
    engine::SceneManager scenes_;
    engine::GameObject& spawned_;
};

TEST(DelayedSteps, RotatorTurnsItsRotatorsAndGlidesTheMovedBubblesWithTheConfigurationOfEachRun) {
    Level level;
    auto rotator = std::make_shared<kq::qb::bubbleshooter::RotatorEntityViewConfiguration>();
    rotator->rotatorBubbleMoveDuration = 0.35f;
    rotator->rotatorBubbleMoveEasing = tween::Ease::OutQuad;
    auto collection = std::make_shared<kq::qb::bubbleshooter::EntityViewConfigurationCollection>();
    collection->viewConfigs = {{"KQ.Lib.Rack.Components.Tags.RotatorTag", rotator}};
    // The collection is built in code here, so the call that follows loading is made by hand,
    // before the step reads the collection.
    ASSERT_TRUE(collection->OnAfterLoad(level.classes));
    level.assets.views = collection;
    level.Report<lrs::RotatorSystem>(3);
    // Entity 1 is marked as the rotator itself, so it gets an update, while its neighbours 0 and 2
    // are told to move.
    level.entities[1]->AddComponent<kq::lib::rack::components::tags::RotatorTag>();
    anim::Rotator step(level.bus, level.configs);
    ASSERT_TRUE(step.Init(level.reports));
    auto played = level.Play(step);
    EXPECT_EQ(level.heard, (Heard{"move 0 0.35 eased", "update 1", "move 2 0.35 eased", "sound fx_hazard_rotator"}));
    // The signals come after a delay of about 0.4 s, unlike in the impact and spawner steps, which
    // act inside Start; the whole step lasts about 0.9 s.
    ExpectAround(played.actionsFrame, 0.4f);
    ASSERT_TRUE(played.completedFrame.has_value());
    ExpectAround(*played.completedFrame, 0.9f);

    // A changed configuration counts from the next run on.
    rotator->rotatorBubbleMoveDuration = 0.2f;
    rotator->rotatorBubbleMoveEasing = tween::Ease::Linear;
    // Needed before a second run, because Play reads any line already present as an action. The
    // reports stay, so Init picks up the same three entities.
    level.heard.clear();
    ASSERT_TRUE(step.Init(level.reports));
    played = level.Play(step);
    EXPECT_EQ(level.heard, (Heard{"move 0 0.20 linear", "update 1", "move 2 0.20 linear", "sound fx_hazard_rotator"}));
}

TEST(DelayedSteps, SpawnerMakesAViewForEachSpawnedBubbleAtOnceThenWaits) {
    Level level;
    level.Report<lrs::SpawnerSystem>(2);
    level.Report<lrs::ColorMatchingSystem>(1);  // not its rule
    RecordingRack rack(level);
    anim::Spawner step(level.bus, rack);
    ASSERT_TRUE(step.Init(level.reports));
    const auto played = level.Play(step);
    EXPECT_EQ(level.heard, (Heard{"view 0", "view 1", "sound fx_spawner_spawn_bubbles"}));
    // The views are asked for inside Start, before any frame runs; the 0.3 s that follow are just
    // waiting.
    EXPECT_EQ(played.actionsFrame, 0);
    ASSERT_TRUE(played.completedFrame.has_value());
    ExpectAround(*played.completedFrame, 0.3f);
}

struct ThiefCase {
    const char* name;
    bool repeats;
    std::optional<std::int32_t> counter;  // none: no counter
    bool acting;
};

// A launcher of 10 bubbles, its grid, and a thief step that got one thief's report; the launcher's
// bus carries the view update the step fires.
struct ThiefScene {
    explicit ThiefScene(std::int32_t amount) {
        launcher.Start(10);
        // The launcher may have declared this signal already, so it is declared here only if it is
        // missing.
        if (!launcher.bus.IsDeclared<vs::EntityViewUpdateSignal>()) launcher.bus.DeclareSignal<vs::EntityViewUpdateSignal>();
        thief->AddComponent<kq::lib::rack::components::HopperThiefComponent>()->Amount = amount;
    }
    // Starts the step on the thief's report, with the launcher's earlier counts forgotten.
    void Start(std::function<void()> onComplete) {
        // The group is local, so the step has to take what it needs from it in Init. Clearing the
        // counts after that leaves just those the step itself causes.
        anim::RackResolvedSystems reports;
        reports.Add(registry::TypeIdOf<qrs::HopperThiefSystem>(), {thief});
        ASSERT_TRUE(step.Init(reports));
        launcher.remainingSignals.clear();
        step.Start(std::move(onComplete));
    }

    // Declared first because the grid and the step are built from the launcher's configuration,
    // bus, manager, views and scenes.
    hoppertest::Launcher launcher;
    HexCellEntityPtr thief = std::make_shared<HexCellEntity>();
    kq::lib::rack::HexGridService grid{launcher.configuration};
    anim::HopperThief step{launcher.bus, launcher.manager, launcher.views, grid, launcher.scenes};
};

class ThiefActing : public ::testing::TestWithParam<ThiefCase> {};

// A thief on a launcher of 10 bubbles; it steals 3 when it acts.
TEST_P(ThiefActing, StealsOnlyWhenActing) {
    const ThiefCase& c = GetParam();
    ThiefScene scene(3);
    auto& launcher = scene.launcher;
    int updates = 0;
    launcher.bus.Subscribe<vs::EntityViewUpdateSignal>(&updates, [&updates](const vs::EntityViewUpdateSignal&) { ++updates; });
    // The two components are added only where the row asks for them, since a missing counter and a
    // counter of zero are different cases.
    if (c.repeats) scene.thief->AddComponent<kq::lib::rack::components::RepeaterComponent>();
    if (c.counter) scene.thief->AddComponent<kq::lib::rack::components::CounterComponent>()->Current = *c.counter;
    // With a view in place the step does not take the path for a thief without one, which has its
    // own test below.
    launcher.views.CreateView(scene.thief).SetPosition({2.0f, 5.0f, 0.0f});
    EXPECT_EQ(anim::HopperThief::IsActing(*scene.thief), c.acting);
    bool done = false;
    scene.Start([&done] { done = true; });
    // Stealing 3 of 10 leaves 7, reported once and already inside Start. A thief that does not act
    // reports no count at all, rather than an unchanged 10.
    EXPECT_EQ(launcher.remainingSignals, c.acting ? std::vector<int>{7} : std::vector<int>{});
    EXPECT_EQ(updates, c.acting ? 1 : 0);
    // A step whose thief does not act must complete as well, or whatever waits for it would hang.
    for (int frame = 0; frame < 60 && !done; ++frame) launcher.loop.RunFrame();
    EXPECT_TRUE(done);
}

// The rows spell out the rule: a repeating thief acts while its counter is above zero, so 2 acts
// but 0, -1 and no counter do not. A thief that does not repeat acts without a counter and holds
// back with one at -1.
INSTANTIATE_TEST_SUITE_P(Cases, ThiefActing,
                         ::testing::Values(ThiefCase{"RepeatingCounted", true, 2, true},
                                           ThiefCase{"RepeatingJustActivated", true, -1, false},
                                           ThiefCase{"RepeatingAtZero", true, 0, false},
                                           ThiefCase{"RepeatingWithoutCounter", true, std::nullopt, false},
                                           ThiefCase{"OnceWithoutCounter", false, std::nullopt, true},
                                           ThiefCase{"OnceStillCounting", false, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DelayedSteps, AThiefWithoutAViewStillSteals) {
    ThiefScene scene(2);
    auto& launcher = scene.launcher;
    // The position lets the warning name the cell; no view is created for the thief on purpose.
    scene.thief->AddComponent<kq::lib::rack::components::PositionComponent>()->Offset = {3, 4};
    const std::size_t viewsBefore = launcher.views.ViewCount();
    scene.Start([] {});
    // 10 bubbles less the 2 stolen leave 8, so the count drops although there is no view to take
    // them to.
    EXPECT_EQ(launcher.remainingSignals, std::vector<int>{8});
    EXPECT_TRUE(launcher.log.Contains("the thief at (3, 4) has no view", engine::LogLevel::Warning));
    // The stolen bubbles still take off.
    launcher.loop.RunFrame();
    EXPECT_GT(launcher.views.ViewCount(), viewsBefore);
}

// Destroying a step must also cancel its pending delay, so the completion callback is not called
// afterwards.
TEST(DelayedSteps, AStepGoneMidDelayCallsNothing) {
    Level level;
    level.Report<lrs::LowestRowLimitSystem>(1);
    bool done = false;
    {
        anim::LowestRowLimit step(level.bus);
        ASSERT_TRUE(step.Init(level.reports));
        step.Start([&done] { done = true; });
        // Three frames are well inside the step's 0.3 s, so it is destroyed with its delay still
        // running.
        level.loop.RunFrames(3);
    }
    // A second of frames is far past the delay. The flag lives outside the step's scope, so a late
    // call would be seen here.
    level.loop.RunFrames(60);
    EXPECT_FALSE(done);
}

}  // namespace
