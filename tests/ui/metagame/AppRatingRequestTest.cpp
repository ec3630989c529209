// The resume flow's rating request: when it applies (every 25 levels of the main funnel, once per
// level, never after a rating of this version), how it is put between the metagame's preparation
// and what followed it, and the request itself from the main screen: input off until the popup is
// set up, the level kept, the machine on once the popup has gone; without a main screen the
// request is skipped with input on again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/environment/BuildInfo.hpp"
#include "foundation/prefs/PlayerPrefsKeys.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "foundation/signals/UiStoryboardLoadedSignal.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "tests/ui/metagame/MainScreenFixture.hpp"
#include "ui/framework/ScreenClassFields.hpp"
#include "ui/metagame/resume/AppRatingModule.hpp"
#include "ui/metagame/resume/GameResumeFlowMetagame.hpp"
#include "ui/metagame/resume/RateAppRequestState.hpp"
#include "ui/metagame/states/PrepareVillageState.hpp"
#include "foundation/fsm/FiniteStateMachine.hpp"
#include "foundation/scenes/ILoadingScreen.hpp"
#include "ui/metagame/IEnvironmentManager.hpp"
#include "ui/popups/AppRatingPopupCanvasController.hpp"

namespace {

using namespace mainscreentest;
using namespace qb::ui::metagame;
using kq::lib::fsm::Mode;
using kq::lib::fsm::Transition;
using qb::ui::popups::AppRatingPopupCanvasController;

// Puts the rating request through three levels of test: the module's own answer, the rewired state
// machine, and the popup on a real screen. A two-state machine, preparation then chapter, stands
// for the resume flow, and Apply lets the flow's modules change the preparation's Finished
// transition. The module reads the level and the stored answer, the request state finds the main
// screen through the bound storyboard source, and input signals are counted on the container's
// bus. A test that wants the popup must call ShowMain before it fires the transition, because
// until then the source holds no storyboard.
constexpr const char* kRatingStoryboard = R"({
  "name": "Meta", "initial": "Metagame",
  "screens": [
    {"name": "Metagame", "controller": "KQ.QB.UI.MetagameCanvasController", "template": "main"},
    {"name": "AppRatingPopup", "controller": "KQ.QB.UI.AppRatingPopupCanvasController", "template": "rating"}
  ],
  "edges": [{"id": "Metagame->AppRatingPopup", "from": "Metagame", "to": "AppRatingPopup"}]
})";

class NoWorld final : public IEnvironmentManager {
public:
    void Initialize() override {}
};
class NoLoadingScreen final : public kq::lib::scenes::ILoadingScreen {
public:
    // The callback is dropped, so nothing that waits for the loading screen goes on. The tests
    // fire the preparation's Finished transition by hand instead.
    void ShowLoadingScreen(std::function<void()>) override {}
    void HideLoadingScreen() override {}
    bool IsShown() const override { return false; }
};
// The state that followed the preparation.
class Chapter final : public kq::lib::fsm::AbstractState {
public:
    void Enter() override { ++entered; }
    int entered = 0;
};
class StoryboardSource final : public IMetagameStoryboard {
public:
    qb::ui::framework::BaseStoryboard* Storyboard() const override { return storyboard; }
    qb::ui::framework::BaseStoryboard* storyboard = nullptr;
};
// Level 24 is a level at which the main funnel would ask, since 24 + 1 = 25. A refusal with this
// provider therefore comes from the funnel being another one, not from the number.
class EventLevels final : public kq::qb::level::IFunnelProgressProvider {
public:
    int CurrentLevel() const override { return 24; }
    std::shared_ptr<const kq::qb::level::LevelModel> CurrentLevelModel() const override { return nullptr; }
    bool HasReachedFunnelEnd() const override { return false; }
    Modifiers GetLevelModifiers(const Modifiers&) const override { return {}; }
};

class AppRatingRequestTest : public MainScreenFixture {
protected:
    AppRatingRequestTest() {
        bus.DeclareSignal<kq::lib::signals::UiStoryboardLoadedSignal>();
        bus.DeclareSignal<LoadMainMetagameScreenSignal>();
        // The preferences are reached through static calls, so a fresh in-memory store gives each
        // test a start with nothing stored. The destructor takes it away again.
        prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory());
        qb::ui::framework::RegisterScreenClass<AppRatingPopupCanvasController>(registry, AppRatingPopupCanvasController::FullName);
        // The fixture's own builder is copied before build is replaced. The new function calls the
        // copy first and then adds the rating popup's buttons; calling build itself there would
        // recurse without end.
        auto base = build;
        build = [this, base](engine::GameObject& object) {
            base(object);
            if (object.Name() != "rating") return;
            scenes.CreateObject("Fill", object.GetTransform()).AddComponent<ui::Button>();
            auto& frame = scenes.CreateObject("Frame", object.GetTransform());
            for (const char* name : {"Rate", "Close"}) scenes.CreateObject(name, frame.GetTransform()).AddComponent<ui::Button>();
        };
        container.Bind<kq::qb::level::LevelSelectionService>().FromInstance(selection);
        container.Bind<kq::qb::level::PlayerProgressService>().FromInstance(*progress);
        container.Bind<IMetagameStoryboard>().FromInstance(source);
        // The scene's states fire on the scene's bus.
        container.Bus().DeclareSignal<kq::lib::signals::ChangeInputStateSignal>();
        container.Bus().Subscribe<kq::lib::signals::ChangeInputStateSignal>(
            this, [this](const kq::lib::signals::ChangeInputStateSignal& s) {
                // A signal that says nothing about the UI counts as input on. Off adds one and on
                // takes one away, so a balance of 0 means that the two match. Since 0 also fits a
                // run without signals, inputOffs counts the off signals separately.
                const bool off = !s.UiEnabled().value_or(true);
                inputOff += off ? 1 : -1;
                if (off) ++inputOffs;
            });
        prepare = std::make_shared<PrepareVillageState>(bus, world, loadingScreen);
        machine.AddState(prepare);
        machine.AddState(chapter);
        // This is the link the flow rewrites. It is set before the modules are applied, because
        // the inserted request takes over its target and its mode.
        prepare->Finished = Transition(prepare.get(), chapter.get(), Mode::PushPop);
    }
    ~AppRatingRequestTest() override { prefs::PlayerPrefs::Use(nullptr); }

    // The modules applied for a player at that level index (the main funnel's, unless an event's).
    size_t Apply(int currentLevel) {
        // The index counts from zero: 24 means that level 25 comes next. The return value is the
        // number of modules that applied, 0 or 1 in these tests.
        lives.titleLevelNumber = currentLevel;
        return flow.ApplyModules(machine, container).size();
    }
    // Null while the preparation still leads straight to the chapter, as the cast then meets
    // another type of state.
    RateAppRequestState* Request() const { return dynamic_cast<RateAppRequestState*>(prepare->Finished.To()); }
    // The main screen in a scene storyboard, as the game makes it.
    MetagameCanvasController& ShowMain() {
        auto data = storyboard::ReadStoryboard(std::string(kRatingStoryboard), navigator.Checks());
        EXPECT_TRUE(data.has_value());
        auto& object = scenes.CreateObject("storyboard");
        auto& board = object.AddComponent<qb::ui::framework::BaseStoryboard>();
        board.Construct(bus);
        // If reading failed, the check above has already recorded it, and an empty storyboard is
        // used in place of the missing value.
        board.Setup(navigator, data.value_or(storyboard::StoryboardData{}));
        board.PresentInitial();
        main_ = dynamic_cast<MetagameCanvasController*>(board.InitialController());
        EXPECT_NE(main_, nullptr);
        loop.RunFrames(10);
        // Set last, once the board has presented its first screen. A test that skips ShowMain
        // leaves the pointer null, which is how the case without a main screen comes about.
        source.storyboard = &board;
        return *main_;
    }

    di::Container container;
    // The world and the loading screen are handed to the preparation by the constructor. Declared
    // ahead of the machine and its states, they are built before them and destroyed after them.
    NoWorld world;
    NoLoadingScreen loadingScreen;
    StoryboardSource source;
    kq::lib::fsm::FiniteStateMachine machine;
    std::shared_ptr<PrepareVillageState> prepare;
    std::shared_ptr<Chapter> chapter = std::make_shared<Chapter>();
    GameResumeFlowMetagame flow;
    int inputOff = 0;  // input-off signals less input-on ones on the scene's bus
    int inputOffs = 0;
};

TEST_F(AppRatingRequestTest, ItAsksEveryTwentyFiveLevelsOnceAndNeverAfterARating) {
    // The stored number has two meanings in this table: a level at which the request was made, or
    // the version that was rated. The level matters only when it equals the current one, so 24
    // does not stop the request at 49, while the version stops it at 49 and at 74.
    const int rated = kq::lib::BuildInfo::VersionRawNumber;
    const struct {
        int currentLevel;
        int stored;  // "lastAppVersionRated"; 0: nothing stored
        bool asks;
    } cases[] = {
        {24, 0, true},       // about to play level 25
        {25, 0, false},
        {0, 0, false},       // 0 + 1 is no multiple of 25, and the first clause refuses 0 anyway
        {49, 0, true},
        {49, 49, false},     // already asked at this level
        {49, 24, true},      // closed unrated at 24: asked again at 49
        {49, rated, false},  // this version was rated
        {74, rated, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.currentLevel) + " stored " + std::to_string(c.stored));
        // Writing 0 also wipes what the case before left behind, so the cases do not depend on
        // their order.
        prefs::PlayerPrefs::SetInt(kq::lib::PlayerPrefsKeys::LAST_APP_RATED_VERSION_KEY, c.stored);
        AppRatingModule module(selection);
        // The level is set after the module was made, so the module has to read it when asked, not
        // keep it from its construction.
        lives.titleLevelNumber = c.currentLevel;
        EXPECT_EQ(module.IsApplicable(), c.asks);
    }
}

TEST_F(AppRatingRequestTest, AnEventsLevelsNeverAsk) {
    EventLevels event;
    selection.ProgressProvider(&event);
    EXPECT_FALSE(AppRatingModule(selection).IsApplicable());
    EXPECT_EQ(flow.ApplyModules(machine, container).size(), 0u);
    EXPECT_EQ(prepare->Finished.To(), chapter.get());
}

TEST_F(AppRatingRequestTest, TheRequestGoesBetweenThePreparationAndItsFormerTarget) {
    // The refusal has to be tried first. A successful application changes prepare->Finished, and
    // the unchanged link could no longer be seen after it.
    EXPECT_EQ(Apply(25), 0u);
    EXPECT_EQ(prepare->Finished.To(), chapter.get()) << "not applied: the machine is unchanged";
    ASSERT_EQ(Apply(24), 1u);
    RateAppRequestState* request = Request();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(prepare->Finished.From(), prepare.get());
    EXPECT_EQ(prepare->Finished.TransitionMode(), Mode::PushPop);
    EXPECT_EQ(request->Finished.From(), request);
    EXPECT_EQ(request->Finished.To(), chapter.get());
    EXPECT_EQ(request->Finished.TransitionMode(), Mode::PushPop);
}

TEST_F(AppRatingRequestTest, TheMainScreenShowsThePopupAndTheMachineGoesOnWhenItHasGone) {
    auto& main = ShowMain();
    ASSERT_EQ(Apply(24), 1u);
    machine.Start();
    // No frame runs between this transition and the checks up to the listener count. The popup,
    // the stored level and the return of input must all be there when the call comes back.
    machine.DoTransition(prepare->Finished);
    auto* popup = dynamic_cast<AppRatingPopupCanvasController*>(main.PresentedController());
    ASSERT_NE(popup, nullptr) << "Metagame->AppRatingPopup fired from the main screen";
    EXPECT_EQ(prefs::PlayerPrefs::GetInt(kq::lib::PlayerPrefsKeys::LAST_APP_RATE_REQUEST_LEVEL_KEY), 24);
    EXPECT_EQ(inputOffs, 1);
    EXPECT_EQ(inputOff, 0) << "input on again once the popup is set up";
    EXPECT_EQ(main.OnPrepareForStoryboardTransition.ListenerCount(), 0u) << "the state no longer listens";
    // Thirty frames pass with the popup left alone, which shows that the machine waits for its
    // closing and not for a time. The same number of frames after Dismiss is enough for the
    // chapter to be entered.
    loop.RunFrames(30);
    EXPECT_EQ(chapter->entered, 0) << "the popup is still up";
    popup->Dismiss();
    loop.RunFrames(30);
    EXPECT_EQ(main.PresentedController(), nullptr);
    EXPECT_EQ(chapter->entered, 1) << "on to the chapter once the popup has gone";
    EXPECT_EQ(inputOff, 0);
    // Asked at 24: not again at 24.
    EXPECT_FALSE(AppRatingModule(selection).IsApplicable());
}

TEST_F(AppRatingRequestTest, WithoutAMainScreenTheRequestIsSkippedWithInputOn) {
    // ShowMain was not called, so the storyboard source is still null. The request is put in all
    // the same, as the module's condition does not look at the screen; its absence shows when the
    // state is entered.
    ASSERT_EQ(Apply(24), 1u);
    engine::CaptureLogSink log;
    machine.Start();
    machine.DoTransition(prepare->Finished);
    EXPECT_TRUE(log.Contains(RateAppRequestState::NoMainScreenError, engine::LogLevel::Error));
    // Checked without running a frame: the skip goes on to the chapter within the transition
    // itself, with no popup to wait for.
    EXPECT_EQ(chapter->entered, 1);
    EXPECT_EQ(inputOffs, 1);
    EXPECT_EQ(inputOff, 0) << "input off, then on again";
}

}  // namespace
