// The metagame machine over its real states: the resend of a kept level result on the scripted
// gateway, the preparation, the panel states following the strip's focus and swipes, the UI state
// over a covering screen, and the event return.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/backend/LevelRequests.hpp"
#include "foundation/backend/StoredCloudScriptRequest.hpp"
#include "board/signals/LevelCompleteSignal.hpp"
#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "foundation/fsm/ClassName.hpp"
#include "level/input/ButtonPressedSignal.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "foundation/signals/MetagameStateChangedSignal.hpp"
#include "foundation/signals/UiStoryboardLoadedSignal.hpp"
#include "level/progress/PlayerProgressService.hpp"
#include "platform/input/ScriptedTouchSource.hpp"
#include "platform/storyboard/CanvasController.hpp"
#include "tests/backend/GatewayFixture.hpp"
#include "tests/board/LevelBoardFixture.hpp"
#include "tests/level/LevelSelectionFixture.hpp"
#include "ui/metagame/MetagameStateMachine.hpp"

namespace {

using namespace gateway_test;
using namespace qb::ui::metagame;
using kq::lib::fsm::FiniteStateMachine;
using kq::lib::fsm::IFSMModifier;
using kq::lib::input::SwipeSpeed;
namespace level = kq::qb::level;
namespace sig = kq::lib::signals;

// The stored copy is filed under the request's full type name. The resend table removes, stores
// and reads it with this key, so all three steps refer to the same entry.
constexpr const char* kKey = kq::qb::playfab::LevelCompletedRequest::FullTypeName;
// The body of the kept request. The resend table compares what reaches the gateway with this text
// after parsing, so the resend has to pass it on unchanged.
constexpr const char* kWin = R"({"levelId":"level_003","starsEarned":2,"operationUid":"levelCompleted_x_level_003_2"})";

// Records, in one list, what the states ask of the services around them.
class World final : public kq::lib::backend::ILivesService,
                    public kq::lib::backend::IPlayerStatisticsService,
                    public kq::lib::backend::ICurrencyInventory,
                    public kq::lib::spinner::ISpinner,
                    public kq::lib::assetbundles::IRestartPopup,
                    public kq::lib::scenes::ILoadingScreen,
                    public IEnvironmentManager {
public:
    const kq::lib::backend::GetLivesDataResult& LivesData() const override { return lives; }
    // Keeps the whole answer, so a later LivesData call returns it, but logs just the amount: an
    // amount of 4 becomes "lives 4".
    void UpdateLivesData(const kq::lib::backend::GetLivesDataResult& data) override {
        lives = data;
        calls.push_back("lives " + std::to_string(data.amount));
    }
    int GetStatisticValue(kq::lib::backend::PlayerStatistic) const override { return titleLevel; }
    // Logs how many statistics came, not their values. A missing list counts as 0, the same as an
    // empty one.
    void UpdateStatistics(const std::optional<std::vector<kq::lib::backend::StatisticValue>>& values) override {
        calls.push_back("statistics " + std::to_string(values ? values->size() : 0));
    }
    int GetCurrencyBalance(kq::lib::backend::Currency) const override { return 0; }
    // A currency other than ST is logged as "?", so a balance set on the wrong currency fails the
    // comparison of the lists.
    void SetCurrencyBalance(kq::lib::backend::Currency currency, int balance) override {
        calls.push_back(std::string("balance ") + (currency == kq::lib::backend::Currency::ST ? "ST " : "? ") +
                        std::to_string(balance));
    }
    void ShowSpinner() override { calls.push_back("spinner shown"); }
    void HideSpinner() override { calls.push_back("spinner hidden"); }
    void ShowRestartPopup(const std::string&) override { calls.push_back("restart popup"); }
    // Neither logged nor answered: the callback is dropped, so a state that waited for the loading
    // screen to appear would not go on.
    void ShowLoadingScreen(std::function<void()>) override {}
    void HideLoadingScreen() override { calls.push_back("loading screen hidden"); }
    bool IsShown() const override { return true; }
    void Initialize() override { calls.push_back("environment"); }

    kq::lib::backend::GetLivesDataResult lives;
    int titleLevel = 5;
    // Tests compare the whole list, so the order across different services is checked and an
    // unexpected extra call fails as well.
    std::vector<std::string> calls;
};

// A module manager that applies a given number of modules and counts its calls.
class Modules final : public IFTUEManagerMetagame, public IGameResumeFlowMetagame {
public:
    // Hands the machine back untouched. What the caller can notice is how many modules were
    // returned, not any change to the flow.
    struct None final : IFSMModifier {
        FiniteStateMachine& ModifyGameFlow(FiniteStateMachine& machine, di::Container&) override { return machine; }
    };
    std::vector<IFSMModifier*> ApplyModules(FiniteStateMachine&, di::Container&) override {
        ++calls;
        // Builds a vector of that many pointers to the one member module: applied 0 gives an empty
        // list, applied 1 a single entry. The pointers do not own the module, so this object has
        // to outlive whoever keeps them.
        return std::vector<IFSMModifier*>(static_cast<size_t>(applied), &module);
    }
    int applied = 0;
    int calls = 0;
    None module;
};

// A panel with a machine of its own, as the Village and Challenges panels have.
template <class Interface>
class FakePanel final : public storyboard::CanvasController, public Interface {
public:
    // The single state of the panel's machine. Its entry count shows how often that machine was
    // started.
    struct Counting final : kq::lib::fsm::AbstractState {
        void Enter() override { ++entered; }
        int entered = 0;
    };
    FakePanel() {
        auto state = std::make_shared<Counting>();
        // The raw pointer is kept for reading the count later. It stays valid because the machine
        // shares ownership of the state after the local pointer is gone.
        counting = state.get();
        machine.AddState(state);
    }
    // The flag is read at each call, so a test can let a panel begin without a machine and gain
    // one later.
    FiniteStateMachine* StateMachine() override { return withMachine ? &machine : nullptr; }
    // Written without override. With VillageFacade as the base these still replace its virtual
    // functions, because the signatures match.
    void HideUI(bool) {}
    void ShowUI() {}
    void OpenChaptersOverview() {}
    bool withMachine = true;
    FiniteStateMachine machine;
    Counting* counting = nullptr;
};
// Gives IVillagePanel's functions empty bodies, so the panel template can sit on top of it.
struct VillageFacade : IVillagePanel {
    void HideUI(bool) override {}
    void ShowUI() override {}
    void OpenChaptersOverview() override {}
};
using VillagePanel = FakePanel<VillageFacade>;
using ChallengesPanel = FakePanel<IChallengesPanel>;

// An event's level sequence, and a look-up that answers it while it runs.
struct FakeEvent final : level::IEventFunnelProgressProvider {
    int CurrentLevel() const override { return 0; }
    std::shared_ptr<const level::LevelModel> CurrentLevelModel() const override { return nullptr; }
    bool HasReachedFunnelEnd() const override { return false; }
    Modifiers GetLevelModifiers(const Modifiers&) const override { return {}; }
};
struct FakeEventLookup final : ActiveEventLookup {
    std::shared_ptr<level::IEventFunnelProgressProvider> ActiveEvent() const override { return running; }
    // Null means that no event is running, which is the state a test starts in.
    std::shared_ptr<level::IEventFunnelProgressProvider> running;
};

// Joins the real states, input, level selection and progress to fakes for their surroundings.
// Tests drive it by firing signals or scripting touches, then read the current state and the
// recorded lists.
class MetagameStateMachineTest : public GatewayFixture {
protected:
    MetagameStateMachineTest() : input_(bus_, touch_) {
        Start();
        // From here on touches come from the script, so a test has to fill script_ before it runs
        // the frames that should see them.
        touch_.SetSource(&script_);
        input_.Initialize();
        loop_.AddTickable(input_);
        input_.SetupSwipeConfiguration(kq::lib::input::SwipeConfiguration{2.0f, 4.0f, 200.0f});
        // The texts and the configuration are in place before loading starts, because they refer
        // to each other: standardId names "main", whose only level is "l0", which has its own
        // text.
        assets_.texts["main"] = R"({"Id": "main", "Name": "Main", "Levels": ["l0"]})";
        assets_.texts["l0"] = R"({"Id": "l0", "RowCount": 10})";
        configs_.data["KQ.QB.Level.FunnelsConfiguration"] = R"({"standardId": "main"})";
        funnels_.StartLoading([] {}, [](const std::string&) {});
        progress_ = std::make_unique<level::PlayerProgressService>(bus_, world_, selection_, std::nullopt);
        // Stores the short class name of the announced state, so tests can compare plain words in
        // the order of the transitions.
        bus_.Subscribe<sig::MetagameStateChangedSignal>(this, [this](const sig::MetagameStateChangedSignal& s) {
            announced.push_back(kq::lib::fsm::ShortClassName(kq::lib::fsm::QualifiedClassName(s.State)));
        });
        bus_.Subscribe<UpdatePanelsPositionSignal>(this, [this](const UpdatePanelsPositionSignal& s) {
            positions.push_back({s.Distance(), s.SwipeEnded(), s.SwipeSpeed()});
        });
        // Goes into the same list as the service calls, so a test can check that the main screen
        // is asked for before the environment is prepared.
        bus_.Subscribe<LoadMainMetagameScreenSignal>(this, [this] { world_.calls.push_back("main screen asked"); });
    }
    // The machine goes first, while the services its states refer to still exist, and the input
    // after it. The check for null is needed because the resend table has already released its
    // last machine.
    ~MetagameStateMachineTest() override {
        if (machine_) machine_->Dispose();
        machine_.reset();
        input_.Dispose();
    }

    // Builds the machine as the scene's container would.
    void Build() {
        // A second call replaces the machine and with it all its states, so whatever the old
        // states remembered is gone.
        machine_ = std::make_unique<MetagameStateMachine>();
        // The same world_ stands in for several services of the resend and preparation states,
        // which is why their calls end up in one list.
        machine_->Construct(
            bus_, container_, tutorial, resume,
            std::make_unique<LevelCompleteRequestResendState>(*service_, world_, world_, world_, &world_, world_),
            std::make_unique<PrepareVillageState>(bus_, world_, world_),
            std::make_unique<ChapterState>(bus_, input_, selection_, *progress_),
            std::make_unique<ShopState>(bus_, input_),
            std::make_unique<ChallengesState>(bus_, input_, selection_, events_),
            std::make_unique<SocialState>(bus_, input_), std::make_unique<GrulkCollectionState>(bus_, input_),
            std::make_unique<UIState>(bus_), selection_);
    }
    // Builds and starts the machine and lets the panels load: it stands in the first panel state.
    void ReachPanels() {
        // Works only when no level result is stored: the first signal then runs through the resend
        // to the preparation, and the second lets the preparation finish. With a stored result the
        // machine would still be waiting for the gateway when the panels signal comes.
        Build();
        bus_.Fire(sig::UiStoryboardLoadedSignal{});
        bus_.Fire(MetagamePanelsLoadedSignal{});
    }
    // The state is dereferenced inside typeid to get its actual class; typeid of the pointer would
    // give the same pointer type for all states. Without a current state the answer is "none".
    std::string Current() const {
        auto* state = machine_->StateMachine()->CurrentState();
        return state ? kq::lib::fsm::ShortClassName(kq::lib::fsm::QualifiedClassName(typeid(*state))) : "none";
    }
    // The tests rely on two sizes: 2 while a panel state is current, and 3 while UIState lies on
    // top of it.
    size_t StackSize() const { return machine_->StateMachine()->Stack().size(); }
    // Fires only the signal, with no real strip behind it. Without a panel argument the state
    // learns the index but gets no panel whose machine it could start.
    void Focus(int index, storyboard::CanvasController* panel = nullptr, bool instant = false) {
        bus_.Fire(PanelFocusChangedSignal(panel, "panel", index, instant));
    }
    // Both values count open requests to disable input. A state that leaves without taking its
    // request back would keep one above 0 and block the input for whatever follows.
    void ExpectInputBackToNormal() {
        EXPECT_EQ(input_.UiDisableRequests(), 0);
        EXPECT_EQ(input_.GesturesDisableRequests(), 0);
    }

    // One report of a side swipe. The distance is a fraction of the screen width, negative to the
    // left, so -0.5 is half a screen to the left.
    struct Position {
        float distance;
        bool ended;
        SwipeSpeed speed;
    };

    // The signals the services and states use, declared before any of them is made.
    struct Declarations {
        // Members are initialised in the order of their declaration, and this one does its work in
        // its constructor. It therefore has to stay above the services below that take the bus,
        // while the bus itself comes from the base class and exists already.
        explicit Declarations(di::SignalBus& bus) {
            bus.DeclareSignal<sig::ChangeInputStateSignal>();
            bus.DeclareSignal<kq::lib::AppWentToBackgroundSignal>();
            bus.DeclareSignal<kq::lib::input::ButtonPressedSignal>();
            bus.DeclareSignal<level::LevelCompleteSignal>();
            bus.DeclareSignal<kq::lib::bubbleshooter::signals::LevelResultsSignal>();
            bus.DeclareSignal<sig::UiStoryboardLoadedSignal>();
            bus.DeclareSignal<sig::MetagameStateChangedSignal>();
            bus.DeclareSignal<PanelFocusChangedSignal>();
            bus.DeclareSignal<MetagameUiStateSignal>();
            bus.DeclareSignal<UpdatePanelsPositionSignal>();
            bus.DeclareSignal<MetagamePanelsLoadedSignal>();
            bus.DeclareSignal<LoadMainMetagameScreenSignal>();
        }
    } declarations_{bus_};
    World world_;
    Modules tutorial;
    Modules resume;
    FakeEventLookup events_;
    di::Container container_;
    input::ScriptedTouchSource script_;
    input::TouchInput touch_;
    // Constructed from touch_, so it has to be declared after it.
    kq::lib::input::InputManager input_;
    leveltest::FakeAssets assets_;
    boardtest::FakeConfigurationSource configs_;
    level::FunnelService funnels_{configs_, assets_, leveltest::Classes(),
                                  [] { return kq::lib::BuildEnvironment::Store; }};
    level::LevelSelectionService selection_{funnels_, assets_, bus_};
    // A pointer, because the service is made in the constructor body once the level sequence has
    // been loaded.
    std::unique_ptr<level::PlayerProgressService> progress_;
    std::unique_ptr<MetagameStateMachine> machine_;
    std::vector<std::string> announced;
    std::vector<Position> positions;
};

TEST_F(MetagameStateMachineTest, TheStoryboardStartsTheMachineOnceAndEveryTransitionIsAnnounced) {
    Build();
    EXPECT_EQ(world_.calls, std::vector<std::string>{}) << "nothing happens before the first screen";
    bus_.Fire(sig::UiStoryboardLoadedSignal{});
    // Nothing kept: the resend passes on in the same frame, the preparation asks for the main screen.
    EXPECT_EQ(Current(), "PrepareVillageState");
    EXPECT_EQ(world_.calls, std::vector<std::string>{"main screen asked"});
    // The resend state is where the machine starts, not the target of a transition, so the first
    // announcement is the preparation.
    EXPECT_EQ(announced, std::vector<std::string>{"PrepareVillageState"}) << "none for the first state";
    EXPECT_EQ(CallsOf("ExecuteCloudScript"), 0u);
    // A second first-screen signal does not start it again.
    bus_.Fire(sig::UiStoryboardLoadedSignal{});
    // A restart would have run the preparation again and asked for the main screen a second time.
    EXPECT_EQ(world_.calls.size(), 1u);

    bus_.Fire(MetagamePanelsLoadedSignal{});
    EXPECT_EQ(Current(), "ChapterState");
    // The panels signal makes the preparation set up the environment first and hide the loading
    // screen after it.
    EXPECT_EQ(world_.calls,
              (std::vector<std::string>{"main screen asked", "environment", "loading screen hidden"}));
    EXPECT_EQ(selection_.ProgressProvider(), progress_.get()) << "the Village plays the main sequence";
    // The starting size for the checks below: a focus change has to leave it at 2.
    EXPECT_EQ(StackSize(), 2u);

    // The focus table: each index goes to its panel state, the current one's re-enters it.
    const struct {
        // Index 4 appears twice in a row to try the re-entry of the current state. Index 2 comes
        // last so that the out-of-range checks start from ChapterState.
        int index;
        const char* state;
    } table[] = {{0, "ShopState"}, {1, "GrulkCollectionState"}, {3, "ChallengesState"},
                 {4, "SocialState"}, {4, "SocialState"},      {2, "ChapterState"}};
    for (const auto& row : table) {
        // Emptied for each row, so the comparison proves exactly one announcement, also where the
        // state re-enters itself.
        announced.clear();
        Focus(row.index);
        EXPECT_EQ(Current(), row.state) << row.index;
        EXPECT_EQ(announced, std::vector<std::string>{row.state}) << row.index;
        EXPECT_EQ(StackSize(), 2u) << "a focus change replaces the top";
    }
    // Out of range: ignored.
    announced.clear();
    // The panels have the indexes 0 to 4, so 5 and -1 are the nearest values outside on either
    // side.
    Focus(5);
    Focus(-1);
    EXPECT_EQ(Current(), "ChapterState");
    EXPECT_TRUE(announced.empty());
    // Still one call after two storyboard signals and a series of focus changes: modules are
    // applied when the machine is built, not when it starts or moves.
    EXPECT_EQ(tutorial.calls, 1);
    EXPECT_EQ(resume.calls, 1) << "no tutorial module applied: the resume flow is asked";
    ExpectInputBackToNormal();
}

TEST_F(MetagameStateMachineTest, AnAppliedTutorialModuleKeepsTheResumeFlowAway) {
    // Set before Build, because the modules are applied during construction. The counts below are
    // read before any signal has been fired.
    tutorial.applied = 1;
    Build();
    EXPECT_EQ(tutorial.calls, 1);
    EXPECT_EQ(resume.calls, 0);
}

TEST_F(MetagameStateMachineTest, TheVillageStartsItsPanelMachineOnlyAtTheFirstEntry) {
    VillagePanel village;
    Build();
    bus_.Fire(sig::UiStoryboardLoadedSignal{});
    Focus(2, &village, true);  // the Village takes the focus while it loads
    EXPECT_EQ(Current(), "PrepareVillageState") << "no panel state yet: only remembered";
    bus_.Fire(MetagamePanelsLoadedSignal{});
    // No focus signal followed the loading, so the entry used the panel remembered from the
    // earlier one.
    EXPECT_EQ(village.counting->entered, 1);
    Focus(0);
    // Clears the provider, so the check below can succeed only if the second entry sets it again;
    // otherwise the value from the first entry would still be there.
    selection_.ProgressProvider(nullptr);
    Focus(2, &village);
    EXPECT_EQ(Current(), "ChapterState");
    EXPECT_EQ(village.counting->entered, 1) << "started once";
    EXPECT_EQ(selection_.ProgressProvider(), progress_.get()) << "set again at every entry";
}

TEST_F(MetagameStateMachineTest, AnEventReturnEndsInTheChallengesStateWhichStartsThePanelMachineOnceKnown) {
    auto event = std::make_shared<FakeEvent>();
    events_.running = event;
    // The event is running and its sequence is the one selected. With both in place the
    // preparation leads to ChallengesState instead of ChapterState.
    selection_.ProgressProvider(event.get());
    ChallengesPanel challenges;
    ReachPanels();
    EXPECT_EQ(Current(), "ChallengesState");
    // Also shows that ChapterState was not entered on the way, since its entry would have selected
    // the main sequence.
    EXPECT_EQ(selection_.ProgressProvider(), event.get());
    EXPECT_EQ(challenges.counting->entered, 0) << "the panel is not known yet";
    // The main screen focuses the Challenges panel instantly: the self transition re-enters the
    // state, which now knows the panel and starts its machine, once.
    announced.clear();
    Focus(3, &challenges, true);
    EXPECT_EQ(Current(), "ChallengesState");
    EXPECT_EQ(announced, std::vector<std::string>{"ChallengesState"});
    EXPECT_EQ(challenges.counting->entered, 1);
    Focus(2);
    Focus(3, &challenges);
    // Leaving for the Village and coming back does not start the panel's machine again.
    EXPECT_EQ(challenges.counting->entered, 1);

    // A panel without a machine keeps the flag until one is there.
    ChallengesPanel bare;
    bare.withMachine = false;
    Focus(2);
    ReachPanels();  // a new visit: new states
    // The state is entered with a known panel, but StateMachine() returns null, so there is
    // nothing to start yet and the start stays due.
    Focus(3, &bare, true);
    Focus(2);
    bare.withMachine = true;
    Focus(3, &bare);
    // The one entry comes from the last focus change, the first at which the panel had a machine
    // to offer.
    EXPECT_EQ(bare.counting->entered, 1);
}

TEST_F(MetagameStateMachineTest, TheChallengesStateWithoutARunningEventLeavesTheProviderAlone) {
    ReachPanels();
    EXPECT_EQ(selection_.ProgressProvider(), progress_.get());
    // No event was set up, so the look-up answers null and the main sequence chosen by
    // ChapterState has to survive this entry.
    Focus(3);
    EXPECT_EQ(Current(), "ChallengesState");
    EXPECT_EQ(selection_.ProgressProvider(), progress_.get());
}

TEST_F(MetagameStateMachineTest, ACoveringScreenPushesTheUiStateWhichIgnoresFocusAndPopsToTheSamePanel) {
    ReachPanels();
    // Index 4 differs from the first panel state, 2, and from the index focused under the cover,
    // 0. Ending in SocialState therefore proves a return to the covered state, not a restart or a
    // delayed focus change.
    Focus(4);
    announced.clear();
    bus_.Fire(MetagameUiStateSignal(false));  // ignored by a panel state
    EXPECT_EQ(Current(), "SocialState");
    bus_.Fire(MetagameUiStateSignal(true));
    EXPECT_EQ(Current(), "UIState");
    EXPECT_EQ(StackSize(), 3u);
    Focus(0);  // the strip moved while covered
    // A second request to cover does not push another UIState: the stack stays at 3, and one
    // release is enough to get back.
    bus_.Fire(MetagameUiStateSignal(true));
    EXPECT_EQ(Current(), "UIState");
    EXPECT_EQ(StackSize(), 3u);
    bus_.Fire(MetagameUiStateSignal(false));
    EXPECT_EQ(Current(), "SocialState");
    // The pop is announced like the push. The ignored focus change and the repeated request leave
    // no entry.
    EXPECT_EQ(announced, (std::vector<std::string>{"UIState", "SocialState"}));
    Focus(0);
    EXPECT_EQ(Current(), "ShopState") << "listening again after the pop";
}

TEST_F(MetagameStateMachineTest, SideSwipesOfTheFingerMoveThePanelsAndOthersDoNot) {
    ReachPanels();
    // 1080 pixels wide: a 540-pixel drag to the left is half the screen.
    script_.Down(0, {800, 900}).Drag(1, 10, {260, 900}).Up(11);
    // The finger is lifted at step 11, so 13 frames are enough to take in the release and its
    // final report.
    loop_.RunFrames(13);
    // The checks need at least one report during the drag and one at its end. Stopping here also
    // keeps back() from being called on an empty list.
    ASSERT_GE(positions.size(), 2u);
    for (size_t i = 0; i + 1 < positions.size(); ++i) {
        EXPECT_FALSE(positions[i].ended);
        EXPECT_EQ(positions[i].speed, SwipeSpeed::None);
        EXPECT_LT(positions[i].distance, 0.0f);
    }
    EXPECT_TRUE(positions.back().ended);
    // The final report carries the whole way, not the last step: (260 - 800) / 1080 = -0.5.
    EXPECT_NEAR(positions.back().distance, -0.5f, 1e-4f);
    // A speed is given only with the closing report; the ones during the drag carry None.
    EXPECT_NE(positions.back().speed, SwipeSpeed::None);
    const size_t sideReports = positions.size();

    // A vertical swipe: nothing.
    script_ = input::ScriptedTouchSource();
    touch_.SetSource(&script_);
    // 1000 pixels upwards or downwards with x unchanged is longer than the side drag above, so it
    // is the direction and not the length that keeps it from being reported.
    script_.Down(0, {500, 300}).Drag(1, 10, {500, 1300}).Up(11);
    loop_.RunFrames(13);
    EXPECT_EQ(positions.size(), sideReports);

    // Under a covering screen the panel state does not listen.
    bus_.Fire(MetagameUiStateSignal(true));
    script_ = input::ScriptedTouchSource();
    touch_.SetSource(&script_);
    // The same drag that moved the panels at first, so the covering screen is the only difference.
    script_.Down(0, {800, 900}).Drag(1, 10, {260, 900}).Up(11);
    loop_.RunFrames(13);
    EXPECT_EQ(positions.size(), sideReports);
    ExpectInputBackToNormal();
}

TEST_F(MetagameStateMachineTest, DisposingTheMachineRemovesOnlyTheCurrentStatesSubscriptions) {
    ReachPanels();
    // The machine object stays alive after Dispose, so its current state can still be read below.
    machine_->Dispose();
    script_.Down(0, {800, 900}).Drag(1, 10, {260, 900}).Up(11);
    loop_.RunFrames(13);
    EXPECT_TRUE(positions.empty());
    Focus(0);
    // The focus signal no longer reaches the state, so the machine stays where it was when it was
    // disposed.
    EXPECT_EQ(Current(), "ChapterState");
}

// The resend table, over the scripted gateway.
struct ResendCase {
    const char* name;
    bool stored;
    const char* answer;  // FunctionResult JSON text; null: no FunctionResult; "" : the call fails
    // The exact calls in order, including the request for the main screen, which shows that the
    // machine went on.
    std::vector<std::string> calls;
    const char* state;
    // Whether the stored copy can still be read after the answer. In the table this holds only for
    // an answer whose FunctionResult is null.
    bool keptAfter;
    bool warning;
};

TEST_F(MetagameStateMachineTest, TheResendTable) {
    // Each part leaves its mark in the list: amount 4 becomes "lives 4", the single statistic
    // "statistics 1", and starsTotal 7 "balance ST 7".
    const std::string ok =
        R"({"actionResult":true,"livesData":{"amount":4,"maxLives":5},"playerStatistics":[{"StatisticName":"TitleLevelNumber","Value":3,"Version":0}],"starsTotal":7})";
    const ResendCase cases[] = {
        {"nothing stored", false, nullptr, {"main screen asked"}, "PrepareVillageState", false, false},
        {"stored and answered",
         true,
         ok.c_str(),
         {"spinner shown", "spinner hidden", "lives 4", "statistics 1", "balance ST 7", "main screen asked"},
         "PrepareVillageState",
         false,
         false},
        {"answered without a result", true, nullptr, {"spinner shown", "spinner hidden", "restart popup"},
         "LevelCompleteRequestResendState", true, false},
        {"answered with an empty result", true, "\"\"",
         {"spinner shown", "spinner hidden", "restart popup"}, "LevelCompleteRequestResendState", false, true},
        // An answer the server gave removes the copy in the backend layer, readable or not.
        {"unreadable", true, "[1,2]", {"spinner shown", "spinner hidden", "restart popup"},
         "LevelCompleteRequestResendState", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world_.calls.clear();
        // Made anew for each row, so a warning from an earlier row cannot satisfy a later one.
        engine::CaptureLogSink log;
        // A row may leave its copy behind, as the answer without a result does, so each row begins
        // by removing it.
        lb::StoredCloudScriptRequest::Remove(kKey);
        if (c.stored) {
            lb::StoredCloudScriptRequest::Store(kKey, kWin);
            Json answer{{"FunctionName", "LevelCompleted"}, {"FunctionResult", nullptr}};
            // Without an answer text the field stays JSON null. The text "[1,2]" parses here, but
            // gives an array instead of an object.
            if (c.answer != nullptr) answer["FunctionResult"] = Json::parse(c.answer);
            transport_.Script("ExecuteCloudScript", ScriptedStep::Answer(answer));
        }
        // The gateway's calls add up over the rows, so a row checks the growth by one and not the
        // total.
        const size_t before = CallsOf("ExecuteCloudScript");
        Build();
        bus_.Fire(sig::UiStoryboardLoadedSignal{});
        if (c.stored) {
            EXPECT_EQ(Current(), "LevelCompleteRequestResendState") << "waits for the answer";
            // The signal sends the request at once, but the answer arrives only while frames run.
            // Until then the spinner is the one visible effect.
            EXPECT_EQ(world_.calls, std::vector<std::string>{"spinner shown"});
            ASSERT_EQ(CallsOf("ExecuteCloudScript"), before + 1);
            EXPECT_EQ(transport_.Calls().back().Request["FunctionName"], "LevelCompleted");
            EXPECT_EQ(transport_.Calls().back().Request["FunctionParameter"], Json::parse(kWin));
            Frames(3);
        } else {
            EXPECT_EQ(CallsOf("ExecuteCloudScript"), before);
        }
        EXPECT_EQ(Current(), c.state);
        EXPECT_EQ(world_.calls, c.calls);
        EXPECT_EQ(lb::StoredCloudScriptRequest::Read(kKey).has_value(), c.keptAfter);
        EXPECT_EQ(log.Contains("Can't process LevelCompletedResult from playfab", engine::LogLevel::Warning), c.warning);
        // Released before the next row; otherwise this machine's states could still react to that
        // row's signals.
        machine_->Dispose();
        machine_.reset();
    }
    ExpectInputBackToNormal();
}

}  // namespace
