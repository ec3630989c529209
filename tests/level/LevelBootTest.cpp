// The level boot over recording collaborators: the order of its steps, the announcements of the
// machine's transitions, success from inside the start, and every boot input that is missing or
// invalid; the scene manager running the boot when the UI is up and showing a failed one.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/signals/LevelLoadedSignal.hpp"
#include "foundation/fsm/SequenceableState.hpp"
#include "foundation/signals/UiStoryboardLoadedSignal.hpp"
#include "foundation/startup/OrderedInitItemLoadedSignal.hpp"
#include "foundation/startup/OrderedInitStatusSignal.hpp"
#include "foundation/startup/OrderedItemService.hpp"
#include "foundation/startup/OrderedResetStatusSignal.hpp"
#include "tests/level/FixedGrulkSelection.hpp"
#include "tests/level/LevelFixture.hpp"
#include "level/boot/BubbleShooterInitService.hpp"
#include "level/boot/BubbleShooterSceneManager.hpp"
#include "level_ui/standalone/BubbleShooterStandaloneSceneManager.hpp"
#include "level/config/LevelConfigurationRegistration.hpp"
#include "level/signals/BubbleShooterStateChangedSignal.hpp"
#include "platform/engine/Log.hpp"

namespace {

using kq::qb::GameModeType;
using kq::qb::bubbleshooter::BubbleShooterInitService;
using kq::qb::bubbleshooter::BubbleShooterSceneManager;
using kq::qb::bubbleshooter::GrulkConfiguration;
using test_support::FixedGrulkSelection;
using kq::qb::bubbleshooter::RackViewConfig;
using kq::qb::bubbleshooter::grulkpowers::GrulkPowerType;
using kq::qb::level::LevelDifficulty;
using kq::qb::level::LevelModel;
using kq::lib::rack::BubbleColor;
using kq::lib::bubbleshooter::signals::BubbleShooterStateChangedSignal;
namespace fsm = kq::lib::fsm;
namespace startup = kq::lib::startup;
namespace bs = kq::qb::bubbleshooter;
using Json = kq::lib::serialization::Json;
using Calls = std::vector<std::string>;

// The registry is filled once, on the first call, and both places that construct a boot service
// take it from here. The static lives until the program ends, so a service can hold a reference to
// it.
kq::lib::registry::ClassRegistry& Classes() {
    static kq::lib::registry::ClassRegistry classes = [] {
        kq::lib::registry::ClassRegistry r;
        kq::qb::level::RegisterLevelConfigurations(r);
        return r;
    }();
    return classes;
}

// An in-memory configuration source keyed by full name. Tests edit the public map between boots:
// erasing a key makes that configuration missing, which a boot then sees as an empty optional
// rather than as an empty document.
class ConfigurationTable final : public kq::lib::configs::IConfigurationSource {
public:
    std::optional<Json> GetConfigurationData(std::string_view fullName) const override {
        // The map uses the default string comparison, which cannot look up a string_view directly,
        // hence the temporary string.
        auto it = data.find(std::string(fullName));
        if (it == data.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::string, Json> data;
};

// The two keys have to match the names the boot asks for exactly; a misspelt one would look like a
// missing configuration, not like a test error.
constexpr const char* kModes = "KQ.QB.BubbleShooter.GameModesConfiguration";
constexpr const char* kCharger = "KQ.QB.BubbleShooter.PowerChargerConfiguration";

// A game-mode entry whose framing tells the modes apart by its top-row hide amount.
Json ModeEntry(GameModeType type, float topRowHideAmount) {
    // The mode is stored as its integer value, as in a configuration file. The hide amounts the
    // tests use differ by mode (1 for PopAll, 4 for TimeAttack, 6 for None), so the framing handed
    // to the camera reveals which entry was chosen.
    return Json{{"gameModeType", static_cast<int>(type)},
                {"rackViewConfig", {{"topRowHideAmount", topRowHideAmount}, {"rackEndGfx", "end"}}}};
}

// A set-up state that records its entry and then does what the test says.
class SetupState final : public fsm::SequenceableState {
public:
    // The call list is held by reference, so it has to outlive the state. Collaborators owns both
    // the list and the states it creates.
    SetupState(std::string name, Calls& calls, std::function<void(SetupState&)> onEnter)
        : name_(std::move(name)), calls_(calls), onEnter_(std::move(onEnter)) {}
    // The entry is recorded before the hook runs. A hook that finishes the state moves the machine
    // on while this call is still on the stack, so recording afterwards would list nested entries
    // in reverse order.
    void Enter() override {
        calls_.push_back("enter " + name_);
        // An empty hook is allowed: the state is then entered and never finishes, which is how the
        // hiding state keeps the machine resting on it.
        if (onEnter_) onEnter_(*this);
    }
    // Gives hooks, which are lambdas outside the class, a way to finish the state. The machine
    // advances from inside this call.
    bool Finish() { return TakeFinished(); }
    std::string ToString() const override { return name_; }

private:
    std::string name_;
    Calls& calls_;
    std::function<void(SetupState&)> onEnter_;
};

// Records every call the boot makes of its collaborators, in one list.
struct Collaborators final : bs::ILevelDifficultySource,
                             bs::ILevelCameraSetup,
                             bs::ILevelCharacterPowerSetup,
                             bs::IVillageLevelSource,
                             bs::IActiveFlowModifiers,
                             bs::ILevelGameModeSetup,
                             bs::ILevelStateMachineRunner,
                             bs::ILevelSetupStates,
                             bs::ILevelTutorial,
                             kq::qb::level::IFunnelProgressProvider {
    using Modifiers = kq::qb::level::IFunnelProgressProvider::Modifiers;
    // Difficulty, camera, power, village.
    LevelDifficulty GetLevelDifficulty() const override {
        // Const queries are logged too, since the moment at which the boot asks is part of the
        // order under test; the list is mutable for that reason.
        calls.push_back("difficulty");
        return difficulty;
    }
    void Initialize(const RackViewConfig& config) override {
        calls.push_back("camera");
        framing = config;
    }
    void SetupGrulkPower(GrulkPowerType type, BubbleColor color, int bubbles) override {
        // The entry reads type, colour, bubbles, all as integers: "power 2 4 7" is power 2, colour
        // 4 and a charge of 7 bubbles.
        calls.push_back("power " + std::to_string(static_cast<int>(type)) + " " + std::to_string(static_cast<int>(color)) +
                        " " + std::to_string(bubbles));
    }
    int Level() const override { return villageLevel; }
    // Modifiers.
    Modifiers GetActiveModifiers() const override { return active; }
    // Game mode.
    std::optional<std::string> InitializeForGameMode(GameModeType type) override {
        // The attempt is logged even when modeError is set, and the error text, not an exception,
        // is what makes the boot fail.
        calls.push_back("mode " + std::to_string(static_cast<int>(type)));
        return modeError;
    }
    void ModifyGameFlow(fsm::FiniteStateMachine&, di::Container&) override { calls.push_back("mode flow"); }
    void ConfigureRackResolutionSystems() override { calls.push_back("mode rules"); }
    // Runner.
    void LoadStateMachine(std::shared_ptr<fsm::FiniteStateMachine> machine) override {
        calls.push_back("load machine");
        loaded = std::move(machine);
    }
    // Runs the machine between two log entries, so whatever the states cause synchronously appears
    // between "start" and "started". LoadStateMachine has to come first, because the loaded
    // machine is dereferenced without a check.
    void Start() override {
        calls.push_back("start");
        loaded->Start();
        calls.push_back("started");
    }
    // Set-up states.
    std::shared_ptr<fsm::ISequenceableState> CreateRackConstructionState(const LevelModel& model,
                                                                          LevelDifficulty d) override {
        // Creation and entry are logged as separate entries, so a test can tell that the states
        // are all built before the first one is entered.
        calls.push_back("create construction " + model.Id + " " + std::to_string(static_cast<int>(d)));
        // The hook fires the level-loaded signal before it finishes the state, so listeners hear
        // it while construction is still current. With boardLoads off the state still finishes but
        // sends no signal, which is how a board that fails to load is simulated. The hook captures
        // this object's address, so the collaborators must stay in place while the state can be
        // entered.
        construction = std::make_shared<SetupState>("construction", calls, [this](SetupState& s) {
            if (boardLoads) bus->Fire(kq::lib::rack::signals::LevelLoadedSignal{});
            s.Finish();
        });
        return construction;
    }
    std::shared_ptr<fsm::ISequenceableState> CreateRackViewInitializationState() override {
        calls.push_back("create views");
        views = std::make_shared<SetupState>("views", calls, [](SetupState& s) { s.Finish(); });
        return views;
    }
    std::shared_ptr<fsm::ISequenceableState> CreateLoadingScreenHidingState() override {
        calls.push_back("create hiding");
        // Without a hook the state never finishes, so the machine stops here and a test can find
        // it as the current state.
        hiding = std::make_shared<SetupState>("hiding", calls, nullptr);
        return hiding;
    }
    // Empty means the construction gave no reason; the boot then reports its general message
    // without one.
    std::optional<std::string> BoardLoadError() const override { return boardError; }
    // Tutorial.
    void ApplyModules(fsm::FiniteStateMachine&, di::Container&) override { calls.push_back("tutorial"); }
    // Progress provider.
    int CurrentLevel() const override { return 0; }
    std::shared_ptr<const LevelModel> CurrentLevelModel() const override { return level; }
    bool HasReachedFunnelEnd() const override { return false; }
    // Logs how many modifiers came in, before filtering, and returns the rest in their original
    // order. With three active and one skipped, the log says "modifiers of 3" and two are
    // returned.
    Modifiers GetLevelModifiers(const Modifiers& activeModifiers) const override {
        calls.push_back("modifiers of " + std::to_string(activeModifiers.size()));
        Modifiers applying;
        for (const auto& m : activeModifiers)
            if (m != skipped) applying.push_back(m);
        return applying;
    }

    // Not owned. It has to be set before a boot, as the construction hook dereferences it without
    // a check whenever boardLoads is on.
    di::SignalBus* bus = nullptr;
    // One list for the collaborators, the states and the recording modifiers, so their relative
    // order can be compared directly.
    mutable Calls calls;
    LevelDifficulty difficulty = LevelDifficulty::Medium;
    // Empty until the camera is initialised, so a test can tell a boot that never framed the board
    // from one that used default values.
    std::optional<RackViewConfig> framing;
    int villageLevel = 0;
    Modifiers active;
    // Compared by pointer, so it must be the same object that was put in the active list; null by
    // default, which leaves real modifiers unfiltered.
    std::shared_ptr<fsm::IFSMModifier> skipped;
    std::optional<std::string> modeError;
    // Stays null until the boot hands over its machine. Tests that boot more than once reset it
    // where they need to prove that a later boot handed over nothing.
    std::shared_ptr<fsm::FiniteStateMachine> loaded;
    std::shared_ptr<SetupState> construction, views, hiding;
    bool boardLoads = true;
    std::optional<std::string> boardError;
    std::shared_ptr<LevelModel> level;
};

// Logs its turn and returns the machine unchanged, so the tests observe which modifiers run and in
// what order without altering the flow.
class RecordingModifier final : public fsm::IFSMModifier {
public:
    RecordingModifier(std::string name, Calls& calls, bool throws = false)
        : name_(std::move(name)), calls_(calls), throws_(throws) {}
    fsm::FiniteStateMachine& ModifyGameFlow(fsm::FiniteStateMachine& machine, di::Container&) override {
        // Logged before the throw, so a broken modifier still leaves a trace of having been
        // reached.
        calls_.push_back("modifier " + name_);
        if (throws_) throw std::runtime_error("modifier " + name_ + " broke");
        return machine;
    }

private:
    std::string name_;
    Calls& calls_;
    bool throws_;
};

// One state change reduced to comparable values. The texts are copied out of the signal, and the
// defaulted comparison lets whole sequences be checked at once. An empty from-text marks the start
// of the machine.
struct Announcement {
    std::string from, to;
    GameModeType mode;
    bool operator==(const Announcement&) const = default;
};
// GoogleTest finds this operator by argument-dependent lookup when it prints a failed comparison.
// The attribute prevents an unused-function warning for a function that has internal linkage.
[[maybe_unused]] std::ostream& operator<<(std::ostream& out, const Announcement& a) {
    return out << "(" << a.from << " -> " << a.to << ", " << static_cast<int>(a.mode) << ")";
}

// Declaration order matters here. The service keeps working with the bus, the collaborators and
// the configurations, so they are declared before it, constructed earlier and destroyed later. The
// derived fixtures reuse the same service under a scene manager.
class LevelBootTest : public ::testing::Test {
public:
    LevelBootTest() {
        // Both signal types are declared before anything subscribes to them or fires them.
        bus.DeclareSignal<kq::lib::rack::signals::LevelLoadedSignal>();
        bus.DeclareSignal<BubbleShooterStateChangedSignal>();
        with.bus = &bus;
        with.level = Level(GameModeType::PopAll);
        // Two entries with different hide amounts: a boot that took the wrong one for a PopAll
        // level would frame the camera with 4 instead of 1.
        configurations.data[kModes] = Json{{"gameModeConfigurations",
                                            {ModeEntry(GameModeType::PopAll, 1.0f), ModeEntry(GameModeType::TimeAttack, 4.0f)}}};
        // The position in the list is the village level, so level 0 charges with 5 bubbles, level
        // 1 with 7 and level 2 with 9.
        configurations.data[kCharger] = Json{{"bubblesToChargeByLevel", {5, 7, 9}}};
        // Texts are taken at the moment of the announcement, so the recorded order is the order in
        // which the bus delivered them.
        bus.Subscribe<BubbleShooterStateChangedSignal>(this, [this](const BubbleShooterStateChangedSignal& s) {
            announcements.push_back({fsm::StateText(s.FromState), fsm::StateText(s.ToState), s.GameMode});
        });
        service.Initialize();
    }

    // Each call builds a new model, so a test can change one level without affecting another. The
    // four rows matter to the height test, where they become a board of five.
    static std::shared_ptr<LevelModel> Level(GameModeType mode) {
        auto level = std::make_shared<LevelModel>();
        level->Id = "level_3";
        level->Name = "Three";
        level->RowCount = 4;
        level->GameModeModel.GameModeType = mode;
        return level;
    }

    // Boots and returns the reported outcome: "success" or "failure: <message>", or "" for none.
    std::string Boot() {
        std::string outcome;
        // Both callbacks capture the local outcome by reference, so this helper relies on
        // StartLoading calling them before it returns; a later call would write to a variable that
        // no longer exists.
        service.StartLoading(
            [&] {
                outcome = "success";
                // Logging the progress at the moment of success fixes both its value and its place
                // among the other steps.
                with.calls.push_back("success at progress " + std::to_string(service.LoadingProgress()));
            },
            [&](const std::string& message) { outcome = "failure: " + message; });
        return outcome;
    }

    // Declared first, so it captures from before the service is constructed until after it is
    // destroyed.
    engine::CaptureLogSink log;
    di::Container container;
    // Refers to the container's own bus, so the container has to be declared above it.
    di::SignalBus& bus = container.Bus();
    Collaborators with;
    ConfigurationTable configurations;
    // The fallback source gives a fixed 1234, so a different current seed must have come from the
    // level itself.
    kq::qb::level::SeedProviderService seeds{[] { return 1234; }};
    FixedGrulkSelection grulks;
    // The same object fills most of the positional arguments, each time in another role, which is
    // what puts the calls of all those roles in one list.
    BubbleShooterInitService service{{container, bus, with, with, with, with, with, configurations, seeds, with, with,
                                      with, grulks, with, with},
                                     Classes()};
    std::vector<Announcement> announcements;
};

TEST_F(LevelBootTest, BootsInStepOrderAndReportsSuccessFromInsideTheStart) {
    // Easy differs from the collaborator's default of Medium, so the 0 logged at construction
    // shows that the value asked for was passed on.
    with.difficulty = LevelDifficulty::Easy;
    kq::qb::level::DifficultyModel easy;
    easy.LevelDifficulty = LevelDifficulty::Easy;
    // With a single seed to choose from, the outcome is fixed: the seed service must end up at 77,
    // not at its fallback of 1234.
    easy.Seeds = {77};
    with.level->DifficultyModels = {easy};
    auto modifier = std::make_shared<RecordingModifier>("challenge", with.calls);
    with.active = {modifier};
    EXPECT_EQ(service.LoadingMessage(), "Loading Bubble SHooter");
    EXPECT_EQ(service.LoadingProgress(), 0.0f);

    EXPECT_EQ(Boot(), "success");

    // The success entry lies between entering construction and entering views because the
    // construction hook fires the loaded signal before it finishes. "started" closes the list
    // because the whole chain of states runs inside the runner's start. The charge is 5 because
    // the village level defaults to 0.
    const Calls expected = {"difficulty", "camera", "power 0 0 5", "create construction level_3 0", "create views",
                            "create hiding", "mode 1", "mode flow", "mode rules", "modifiers of 1",
                            "modifier challenge", "tutorial", "load machine", "start", "enter construction",
                            "success at progress 1.000000", "enter views", "enter hiding", "started"};
    EXPECT_EQ(with.calls, expected);
    EXPECT_EQ(seeds.CurrentSeed(), 77);
    ASSERT_TRUE(with.framing);
    EXPECT_EQ(with.framing->TopRowHideAmount(), 1.0f);
    EXPECT_EQ(service.LoadingProgress(), 1.0f);
    EXPECT_TRUE(log.Contains("Level to load: Three (level_3) [Difficulty: Normal]", engine::LogLevel::Info));
    // Transitions made from inside Enter announce themselves innermost first; the start comes last.
    const std::vector<Announcement> triple = {{"views", "hiding", GameModeType::PopAll},
                                              {"construction", "views", GameModeType::PopAll},
                                              {"", "hiding", GameModeType::PopAll}};
    EXPECT_EQ(announcements, triple);
    ASSERT_TRUE(service.StateMachine());
    // The hiding state has no hook to finish it, so the machine is still there when the boot
    // returns.
    EXPECT_EQ(service.StateMachine()->CurrentState(), with.hiding.get());
}

TEST_F(LevelBootTest, ANoneLevelIsFramedAsPopAllAndAnnouncedWithNone) {
    // Without a None entry the PopAll framing of 1 is used and a warning logged; with one, its own
    // 6 is used silently.
    const struct {
        bool noneEntry;
        float framing;
        bool warned;
    } cases[] = {{false, 1.0f, true}, {true, 6.0f, false}};
    for (const auto& c : cases) {
        // A sink for each case keeps the first case's warning from being found in the second,
        // which expects none.
        engine::CaptureLogSink caseLog;
        Collaborators caseWith;
        caseWith.bus = &bus;
        caseWith.level = Level(GameModeType::None);
        // This is a copy, so adding the None entry leaves the fixture's configuration as it was
        // for the next case.
        auto modes = configurations.data[kModes];
        if (c.noneEntry) modes["gameModeConfigurations"].push_back(ModeEntry(GameModeType::None, 6.0f));
        ConfigurationTable caseConfigurations;
        caseConfigurations.data[kModes] = modes;
        // This second service shares the fixture's bus, so its announcements reach the
        // subscription made in the fixture's constructor.
        BubbleShooterInitService caseService{{container, bus, caseWith, caseWith, caseWith, caseWith, caseWith,
                                              caseConfigurations, seeds, caseWith, caseWith, caseWith, grulks,
                                              caseWith, caseWith},
                                             Classes()};
        caseService.Initialize();
        // Cleared for each case so that the count of three below belongs to one boot: two
        // transitions between states and the start.
        announcements.clear();
        bool succeeded = false;
        caseService.StartLoading([&] { succeeded = true; }, [](const std::string&) {});
        EXPECT_TRUE(succeeded) << c.noneEntry;
        ASSERT_TRUE(caseWith.framing);
        EXPECT_EQ(caseWith.framing->TopRowHideAmount(), c.framing) << c.noneEntry;
        EXPECT_EQ(caseLog.Contains("no entry for None", engine::LogLevel::Warning), c.warned) << c.noneEntry;
        // The game mode is given the file's value; every announcement carries it.
        EXPECT_NE(std::find(caseWith.calls.begin(), caseWith.calls.end(), "mode 0"), caseWith.calls.end());
        ASSERT_EQ(announcements.size(), 3u);
        for (const auto& a : announcements) EXPECT_EQ(a.mode, GameModeType::None);
    }
}

// Each row breaks one input through its arrange function and names the exact message expected. The
// rows run in turn on one fixture, so the loop first restores whatever an earlier row may have
// broken.
TEST_F(LevelBootTest, AnInvalidBootInputFailsWithAClearMessageAndStartsNothing) {
    const struct {
        const char* name;
        std::function<void(LevelBootTest&)> arrange;
        const char* message;
    } cases[] = {
        {"no level", [](LevelBootTest& t) { t.with.level = nullptr; }, "Invalid level model, could not load."},
        {"mode value out of range",
         [](LevelBootTest& t) { t.with.level->GameModeModel.GameModeType = static_cast<GameModeType>(7); },
         "Unknown game mode 7. Level level_3, could not load."},
        {"no entry for the mode",
         [](LevelBootTest& t) { t.with.level->GameModeModel.GameModeType = GameModeType::EscortMode; },
         "GameModesConfiguration has no entry for EscortMode. Level level_3, could not load."},
        {"None without None nor PopAll",
         [](LevelBootTest& t) {
             t.with.level->GameModeModel.GameModeType = GameModeType::None;
             // Replacing the table removes both the direct entry and the PopAll fallback, leaving
             // a TimeAttack entry that must not be used for a None level.
             t.configurations.data[kModes] = Json{{"gameModeConfigurations", {ModeEntry(GameModeType::TimeAttack, 4.0f)}}};
         },
         "GameModesConfiguration has no entry for None nor for PopAll. Level level_3, could not load."},
        {"no modes configuration", [](LevelBootTest& t) { t.configurations.data.erase(kModes); },
         "No game modes configuration. Level level_3, could not load."},
        {"a mode without a class",
         [](LevelBootTest& t) { t.with.modeError = "No game mode class for CritterRescue."; },
         "No game mode class for CritterRescue. Level level_3, could not load."},
    };
    for (const auto& c : cases) {
        LevelBootTest& t = *this;
        // A new level replaces the null or altered one of the previous row; without these resets a
        // row could fail for the reason of the row before it.
        with.level = Level(GameModeType::PopAll);
        with.calls.clear();
        with.loaded = nullptr;
        with.modeError.reset();
        configurations.data[kModes] = Json{{"gameModeConfigurations", {ModeEntry(GameModeType::PopAll, 1.0f)}}};
        c.arrange(t);
        EXPECT_EQ(Boot(), std::string("failure: ") + c.message) << c.name;
        // A failed boot may already have asked its collaborators for things, so the check is not
        // for an empty call list but for no machine handed over and no start.
        EXPECT_EQ(with.loaded, nullptr) << c.name;
        EXPECT_EQ(std::count(with.calls.begin(), with.calls.end(), "start"), 0) << c.name;
        EXPECT_EQ(service.LoadingProgress(), 0.0f) << c.name;
        // The sink is not emptied between rows, which works because the messages all differ.
        EXPECT_TRUE(log.Contains(c.message, engine::LogLevel::Error)) << c.name;
    }
    // Checked once after the loop, so it covers the failures of all the rows together.
    EXPECT_TRUE(announcements.empty());
}

// A field height of 10 puts the cell at 8.75 and the boot succeeds. A height of 1.25 puts it at
// exactly 0, which already counts as too low, and 0.5 puts it at -0.75.
TEST_F(LevelBootTest, ABoardWhoseFirstRowWouldStandAtOrBelowWorldHeightZeroFailsTheBoot) {
    // Five columns of unit cells, 6 rows on screen; a 4-row level gets a grid of 5 rows, so cell (0, 0)
    // stands at field height - 1.25.
    const struct {
        float fieldHeight;
        const char* outcome;
    } cases[] = {{10.0f, "success"}, {1.25f, "failure: The board's cell (0, 0) would stand at y = 0"},
                 {0.5f, "failure: The board's cell (0, 0) would stand at y = -0.75"}};
    // Bound once and then changed in the loop: the boot reads the height from this same object, so
    // it has to stay alive through all three boots.
    auto configuration = std::make_unique<kq::qb::bubbleshooter::BubbleShooterConfiguration>(leveltest::Configuration());
    container.Bind<kq::qb::bubbleshooter::BubbleShooterConfiguration>().FromInstance(*configuration);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fieldHeight);
        configuration->gameplayFieldSize.y = c.fieldHeight;
        with.level = Level(GameModeType::PopAll);
        with.calls.clear();
        const std::string outcome = Boot();
        // Compared as a prefix because the failure messages continue with the row counts and the
        // level's name, which are checked separately below.
        EXPECT_EQ(outcome.substr(0, std::string(c.outcome).size()), c.outcome) << outcome;
        const bool failed = outcome != "success";
        EXPECT_EQ(std::count(with.calls.begin(), with.calls.end(), "start"), failed ? 0 : 1);
        if (failed) {
            EXPECT_NE(outcome.find("rows on screen 6, board rows 5"), std::string::npos) << outcome;
            EXPECT_NE(outcome.find("Level level_3, could not load."), std::string::npos) << outcome;
            EXPECT_TRUE(log.Contains("would stand at y =", engine::LogLevel::Error));
        }
    }
}

// The level is checked before any collaborator is called, so even the difficulty is not asked for.
// As this is the service's first boot, there is no earlier machine for it to return either.
TEST_F(LevelBootTest, AMissingLevelBuildsNoMachineAndCreatesNoState) {
    with.level = nullptr;
    EXPECT_EQ(Boot(), "failure: Invalid level model, could not load.");
    EXPECT_TRUE(with.calls.empty());
    EXPECT_EQ(service.StateMachine(), nullptr);
}

// Unlike the invalid inputs, this failure shows only once the machine is running: construction
// finishes without the loaded signal. The machine has therefore been handed over, while the
// progress still reads 0.
TEST_F(LevelBootTest, ABoardThatDoesNotLoadFailsTheBootAfterTheStart) {
    with.boardLoads = false;
    EXPECT_EQ(Boot(), "failure: Level level_3 board could not be built, could not load.");
    EXPECT_EQ(service.LoadingProgress(), 0.0f);
    EXPECT_NE(with.loaded, nullptr);
    // The construction's own reason is passed on when it gives one.
    with.boardError = "a ring is unsound";
    // This is a second boot on the same service, so it also shows that a failed boot does not
    // prevent another one. The reason is inserted after a colon, ahead of the usual ending.
    EXPECT_EQ(Boot(), "failure: Level level_3 board could not be built: a ring is unsound, could not load.");
}

// The village level is an index into the charge table and is held within its ends: with three
// entries, levels 3 and 40 both give 9, and -1 gives 5. An empty or missing table gives 0. Each of
// these corrections is expected to log a warning, while levels inside the table log none.
TEST_F(LevelBootTest, TheCharacterPowerChargeComesFromTheVillageLevelWithSafeFallbacks) {
    const struct {
        std::optional<Json> table;
        int villageLevel;
        int charge;
        bool warned;
    } cases[] = {
        {Json{5, 7, 9}, 0, 5, false}, {Json{5, 7, 9}, 2, 9, false}, {Json{5, 7, 9}, 3, 9, true},
        {Json{5, 7, 9}, 40, 9, true}, {Json{5, 7, 9}, -1, 5, true}, {Json::array(), 1, 0, true},
        {std::nullopt, 1, 0, true},
    };
    for (const auto& c : cases) {
        engine::CaptureLogSink caseLog;
        with.calls.clear();
        with.villageLevel = c.villageLevel;
        if (c.table) {
            configurations.data[kCharger] = Json{{"bubblesToChargeByLevel", *c.table}};
        } else {
            configurations.data.erase(kCharger);
        }
        // The outcome is ignored, as the rows are about the charge passed to the power set-up.
        Boot();
        const std::string expected = "power 0 0 " + std::to_string(c.charge);
        EXPECT_NE(std::find(with.calls.begin(), with.calls.end(), expected), with.calls.end())
            << c.villageLevel << " " << (c.table ? c.table->dump() : "none");
        EXPECT_EQ(caseLog.Contains("", engine::LogLevel::Warning), c.warned)
            << c.villageLevel << " " << (c.table ? c.table->dump() : "none");
    }
}

// The selection is made before the boot, which reads it while loading. Power 2 and colour 4 come
// from the character, and the 7 is the table's entry for village level 1.
TEST_F(LevelBootTest, TheSelectedCharactersPowerAndColourAreSetUp) {
    GrulkConfiguration character;
    character.GrulkPower = static_cast<GrulkPowerType>(2);
    character.Color = BubbleColor::Color4;
    grulks.Select(static_cast<kq::qb::bubbleshooter::GrulkCharacter>(3), character);
    with.villageLevel = 1;
    Boot();
    EXPECT_NE(std::find(with.calls.begin(), with.calls.end(), "power 2 4 7"), with.calls.end());
}

TEST_F(LevelBootTest, OnlyTheModifiersTheProviderPicksRewriteTheMachineAndAThrowingOneStopsTheBoot) {
    auto kept = std::make_shared<RecordingModifier>("kept", with.calls);
    auto skipped = std::make_shared<RecordingModifier>("skipped", with.calls);
    auto last = std::make_shared<RecordingModifier>("last", with.calls);
    with.active = {kept, skipped, last};
    // The same pointer as in the active list, since the collaborator filters by identity and not
    // by name.
    with.skipped = skipped;
    EXPECT_EQ(Boot(), "success");
    Calls modifierCalls;
    // The prefix test keeps both the query entry, "modifiers of 3", and the entries of the
    // modifiers themselves, so their order is checked together.
    for (const auto& call : with.calls)
        if (call.rfind("modifier", 0) == 0) modifierCalls.push_back(call);
    EXPECT_EQ(modifierCalls, (Calls{"modifiers of 3", "modifier kept", "modifier last"}));

    // The list and the machine are left over from the successful boot above and would hide whether
    // the broken one got any further.
    with.calls.clear();
    with.loaded = nullptr;
    with.active = {std::make_shared<RecordingModifier>("broken", with.calls, true)};
    // The exception passes through the boot to its caller instead of becoming a failure message.
    // Modifiers run before the tutorial and before the machine is handed over, so neither step
    // happens.
    EXPECT_THROW(Boot(), std::runtime_error);
    EXPECT_EQ(with.loaded, nullptr);
    EXPECT_EQ(std::count(with.calls.begin(), with.calls.end(), "tutorial"), 0);
}

// The scene manager over the real ordered start-up.
class LevelSceneTest : public LevelBootTest {
protected:
    // Plays both the scene's parts and the restart popup, so sounds, clearing and popup share one
    // ordered list. That list is separate from the boot's, which lets a test show that the scene
    // acted while no boot ran.
    struct Parts final : bs::ILevelSceneParts, bs::IRestartPopup {
        void SubscribeToBubbleShooterSignals(di::SignalBus&) override { calls.push_back("sounds on"); }
        void UnsubscribeFromBubbleShooterSignals(di::SignalBus&) override { calls.push_back("sounds off"); }
        void DisposeRack() override { calls.push_back("rack"); }
        void ClearGrid() override { calls.push_back("grid"); }
        void ShowRestartPopup() override { calls.push_back("restart popup"); }
        Calls calls;
    };

    LevelSceneTest() {
        // The signals are declared on the project bus, the parent of the scene bus; the tests fire
        // the UI signal on the child.
        project.DeclareSignal<startup::OrderedInitStatusSignal>();
        project.DeclareSignal<startup::OrderedInitItemLoadedSignal>();
        project.DeclareSignal<startup::OrderedResetStatusSignal>();
        project.DeclareSignal<kq::lib::signals::UiStoryboardLoadedSignal>();
        // Turns each status into one line, with the error and completion flags as suffixes, so
        // that a whole run can be compared as a list of strings.
        project.Subscribe<startup::OrderedInitStatusSignal>(this, [this](const startup::OrderedInitStatusSignal& s) {
            statuses.push_back(s.StatusMessage() + (s.HasError() ? " (error)" : "") + (s.IsLoadingCompleted() ? " (done)" : ""));
        });
    }

    di::SignalBus project;
    // Built over the project bus, which has to be declared before it. The ordered start-up uses
    // the parent, while the UI signal is fired here.
    di::SignalBus sceneBus{project};
    startup::OrderedItemService ordered{project};
    Parts parts;
    // The service comes from the base fixture, and parts is passed twice, once for each of its two
    // roles.
    BubbleShooterSceneManager manager{sceneBus, ordered, parts, service, parts};
    std::vector<std::string> statuses;
};

// Initialising only turns the sounds on. The boot starts with the UI signal and is complete when
// that Fire returns, so the results can be checked straight away.
TEST_F(LevelSceneTest, TheBootRunsWhenTheUiIsUpAndCompletesTheStartUp) {
    manager.Initialize();
    EXPECT_EQ(parts.calls, Calls{"sounds on"});
    EXPECT_TRUE(with.calls.empty());
    sceneBus.Fire(kq::lib::signals::UiStoryboardLoadedSignal{});
    EXPECT_EQ(statuses, std::vector<std::string>{"Done (done)"});
    EXPECT_EQ(service.LoadingProgress(), 1.0f);
    EXPECT_EQ(manager.BootError(), "");
    EXPECT_EQ(parts.calls, Calls{"sounds on"});
}

TEST_F(LevelSceneTest, AFailedBootIsLoggedAndShowsTheRestartPopupOnce) {
    // The missing level is the simplest way to make the boot fail, and its message can then be
    // followed unchanged through the status, the boot error, the log and the popup.
    with.level = nullptr;
    manager.Initialize();
    sceneBus.Fire(kq::lib::signals::UiStoryboardLoadedSignal{});
    // Asserted rather than expected, because the next line reads the first element.
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0], "Invalid level model, could not load. (error)");
    EXPECT_EQ(manager.BootError(), "Invalid level model, could not load.");
    EXPECT_TRUE(log.Contains("the level could not start: Invalid level model, could not load.", engine::LogLevel::Error));
    EXPECT_EQ(parts.calls, (Calls{"sounds on", "restart popup"}));
    // Later statuses (another start-up run) are not the level's: no second popup.
    project.Fire(startup::OrderedInitStatusSignal(0.0f, "other", false, true));
    EXPECT_EQ(parts.calls, (Calls{"sounds on", "restart popup"}));
}

// The rack is cleared before the grid, and the sounds stay subscribed until both are done.
TEST_F(LevelSceneTest, EndingTheSceneClearsTheBoardThenTheGridThenTheSounds) {
    manager.Initialize();
    manager.Dispose();
    EXPECT_EQ(parts.calls, (Calls{"sounds on", "rack", "grid", "sounds off"}));
    // The UI no longer starts a boot.
    sceneBus.Fire(kq::lib::signals::UiStoryboardLoadedSignal{});
    // An empty list shows that no boot was even begun, since a boot with a valid level asks for
    // the difficulty first.
    EXPECT_TRUE(with.calls.empty());
}

// The runner's scene manager over the level scene's: the character for the level's colours, the
// boot only with a level and only once the UI is up, the sounds off at the end either way.
class StandaloneSceneTest : public LevelSceneTest {
protected:
    // Tells the standalone manager whether there is a level at all. The boot service still loads
    // the level held by the base fixture's collaborators, so this model decides whether a boot
    // starts, not what it loads.
    struct Provider final : kq::qb::level::IFunnelProgressProvider {
        int CurrentLevel() const override { return 0; }
        std::shared_ptr<const LevelModel> CurrentLevelModel() const override { return model; }
        bool HasReachedFunnelEnd() const override { return false; }
        Modifiers GetLevelModifiers(const Modifiers&) const override { return {}; }
        std::shared_ptr<const LevelModel> model;
    };
    // Stands in for the character collection and remembers the colours it was asked about. An
    // empty list afterwards means it was not consulted, or was given no colours.
    struct Collection final : ::qb::ui::metagame::IGrulksCollectionService {
        const ::qb::ui::metagame::Grulk* GetGrulk(kq::qb::bubbleshooter::GrulkCharacter) const override { return nullptr; }
        // Character 4 plays yellow, character 2 green.
        kq::qb::bubbleshooter::GrulkCharacter GetAnyGrulkCharacterForColors(const std::vector<BubbleColor>& colors) const override {
            asked = colors;
            // Colours are tried in the level's order and the first one with a character wins: for
            // Color1, Color5, Color2 the first has none, so the answer is 4 and Color2 is never
            // reached.
            for (BubbleColor c : colors) {
                if (c == BubbleColor::Color5) return kq::qb::bubbleshooter::GrulkCharacter{4};
                if (c == BubbleColor::Color2) return kq::qb::bubbleshooter::GrulkCharacter{2};
            }
            return kq::qb::bubbleshooter::GrulkCharacter::None;
        }
        mutable std::vector<BubbleColor> asked;
    };
    // Counts the hides and reads as shown until the first one, so it starts out visible without
    // being asked. Showing does nothing and does not run the callback it is given.
    struct Loading final : kq::lib::scenes::ILoadingScreen {
        void ShowLoadingScreen(std::function<void()>) override {}
        void HideLoadingScreen() override { ++hides; }
        bool IsShown() const override { return hides == 0; }
        int hides = 0;
    };
    // Returned by pointer so that each test decides when to initialise and dispose of it. The task
    // flag selects between choosing a character for the level and keeping the one already set; a
    // choice is noted in selected instead of being applied.
    std::unique_ptr<kq::qb::level_ui::BubbleShooterStandaloneSceneManager> Standalone(bool task) {
        return std::make_unique<kq::qb::level_ui::BubbleShooterStandaloneSceneManager>(
            sceneBus, manager, provider, &collection,
            [this](kq::qb::bubbleshooter::GrulkCharacter g) { selected.push_back(static_cast<int>(g)); }, task, &loading);
    }
    Loading loading;
    Provider provider;
    Collection collection;
    std::vector<int> selected;
};

// The character is chosen during initialisation and the boot only follows the UI signal, hence the
// empty statuses in between. The hiding state of this fixture merely records its entry, so any
// hide counted here would have come from the manager.
TEST_F(StandaloneSceneTest, TheLevelsColoursChooseTheCharacterAndTheBootWaitsForTheUi) {
    auto level = Level(GameModeType::PopAll);
    level->AvailableColors = {BubbleColor::Color1, BubbleColor::Color5, BubbleColor::Color2};
    provider.model = level;
    auto standalone = Standalone(false);
    standalone->Initialize();
    EXPECT_EQ(collection.asked, level->AvailableColors);
    EXPECT_EQ(selected, std::vector<int>{4});
    EXPECT_TRUE(statuses.empty());
    sceneBus.Fire(kq::lib::signals::UiStoryboardLoadedSignal{});
    EXPECT_EQ(statuses, std::vector<std::string>{"Done (done)"});
    // The level's own states take the loading screen away.
    EXPECT_EQ(loading.hides, 0);
    standalone->Dispose();
    EXPECT_EQ(parts.calls, (Calls{"sounds on", "rack", "grid", "sounds off"}));
}

// With the task flag set neither the collection nor the selection callback is used, yet the level
// boots as usual once the UI is up.
TEST_F(StandaloneSceneTest, ABotsJobKeepsItsCharacter) {
    provider.model = Level(GameModeType::PopAll);
    auto task = Standalone(true);
    task->Initialize();
    EXPECT_TRUE(selected.empty());
    EXPECT_TRUE(collection.asked.empty());
    sceneBus.Fire(kq::lib::signals::UiStoryboardLoadedSignal{});
    EXPECT_EQ(statuses, std::vector<std::string>{"Done (done)"});
}

// The base fixture's level is still valid, so a boot started by mistake would succeed and leave a
// status. The empty list therefore shows that none ran.
TEST_F(StandaloneSceneTest, WithoutALevelNothingBootsButTheSoundsStillGoOff) {
    provider.model = nullptr;
    auto none = Standalone(false);
    none->Initialize();
    EXPECT_FALSE(none->HasLevel());
    // Nothing is hidden during initialisation; the manager waits for the UI signal even when there
    // is no level to start.
    EXPECT_EQ(loading.hides, 0);
    sceneBus.Fire(kq::lib::signals::UiStoryboardLoadedSignal{});
    // No boot, so no failed boot and no restart popup over the runner; no level state takes the
    // loading screen away, so the runner does (or the next save's reload would be refused).
    EXPECT_TRUE(statuses.empty());
    EXPECT_EQ(loading.hides, 1);
    EXPECT_TRUE(selected.empty());
    // Disposed of twice on purpose: the list below contains the rack, the grid and the sounds once
    // each, so the second call must have no effect.
    none->Dispose();
    none->Dispose();
    EXPECT_EQ(parts.calls, (Calls{"sounds on", "rack", "grid", "sounds off"}));
}

}  // namespace
