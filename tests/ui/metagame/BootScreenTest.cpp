// The boot screen on its own: the version label and its log lines per build environment, the
// status views, the popups its signals open, the popups dropped under the loading screen, and
// the catching up on a start-up that announced before the screen was there.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/legal/ProcessingLegalNoticeSignal.hpp"
#include "foundation/signals/ClientUpdateSignal.hpp"
#include "foundation/signals/LoadingScreenSignal.hpp"
#include "platform/engine/Log.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "tests/platform/storyboard/NavigationFixture.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/framework/ScreenClassFields.hpp"
#include "ui/metagame/BootstrapCanvasController.hpp"

namespace {

using qb::ui::metagame::BootstrapCanvasController;
using kq::lib::BuildEnvironment;
using kq::lib::startup::OrderedInitStatusSignal;

TEST(BootScreenVersion, AStoreBuildShowsTheFirstWordOtherBuildsTheWholeTextAndTheCommit) {
    // The store label ends at the first space and gets a v in front, so this text gives v0.17.0.
    // The other environments keep the text whole, including the words in brackets, which do not
    // decide the environment.
    const std::string version = "0.17.0 (b2808) (0.17.0) (Store) (Release)";
    const struct {
        BuildEnvironment environment;
        const char* versionText;
        const char* label;
        bool logsCommit;
    } cases[] = {
        {BuildEnvironment::Store, version.c_str(), "v0.17.0", false},
        {BuildEnvironment::Development, version.c_str(), "v0.17.0 (b2808) (0.17.0) (Store) (Release)", true},
        {BuildEnvironment::QA, version.c_str(), "v0.17.0 (b2808) (0.17.0) (Store) (Release)", true},
        {BuildEnvironment::Staging, "1.2.3", "v1.2.3", true},
        // Nothing to split: the whole text.
        {BuildEnvironment::Store, "1.2.3", "v1.2.3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        engine::CaptureLogSink log;
        EXPECT_EQ(BootstrapCanvasController::VersionLabelText(c.environment, c.versionText, "abc123"), c.label);
        EXPECT_EQ(log.Contains("Built from git commit: abc123", engine::LogLevel::Info), c.logsCommit);
        EXPECT_TRUE(log.Contains(std::string("Client: ") + c.label, engine::LogLevel::Info));
        if (c.logsCommit) {
            // The commit comes first, then the client line.
            const auto entries = log.Entries();
            // The count is asserted before the entries are indexed. It also shows that the call
            // logs nothing beyond the commit and the client line.
            ASSERT_EQ(entries.size(), 2u);
            EXPECT_EQ(entries[0].message, "Built from git commit: abc123");
        }
    }
}

class FirstLevels final : public qb::ui::metagame::IAppStart {
public:
    // Active, so a completed start-up has a scene to go to. The tests count how often the loading
    // screen is asked for and do not check which scene was chosen.
    bool IsActive() const override { return active; }
    kq::lib::scenes::SceneIndex Scene() const override { return kq::lib::scenes::SceneIndex::bubbleshooter; }
    bool active = true;
};

// What the start-up said before the screen existed. Both values are empty by default, meaning that
// nothing was announced; a test fills one before Show to play a start-up that was quicker than the
// screen.
class Record final : public kq::lib::startup::IStartupStatusRecord {
public:
    std::optional<OrderedInitStatusSignal> LastStatus() const override { return last; }
    std::optional<std::string> LastResetFailure() const override { return resetFailure; }
    std::optional<OrderedInitStatusSignal> last;
    std::optional<std::string> resetFailure;
};

// The bootstrap storyboard: the boot screen at its root, its three popups.
const char* kBootBoard = R"({
  "name": "Boot", "initial": "Bootstrap",
  "screens": [
    {"name": "Bootstrap", "controller": "KQ.QB.UI.BootstrapCanvasController", "template": "boot"},
    {"name": "AgeVerification", "controller": "Test.RecordingScreen", "template": "p"},
    {"name": "LegalNotice", "controller": "Test.RecordingScreen", "template": "p"},
    {"name": "AppUpdate", "controller": "Test.RecordingScreen", "template": "p"}
  ],
  "edges": [
    {"id": "Bootstrap->AgeVerification", "from": "Bootstrap", "to": "AgeVerification"},
    {"id": "Bootstrap->LegalNotice", "from": "Bootstrap", "to": "LegalNotice"},
    {"id": "Bootstrap->AppUpdate", "from": "Bootstrap", "to": "AppUpdate"},
    {"id": "AgeVerification->LegalNotice", "from": "AgeVerification", "to": "LegalNotice"}
  ]
})";

// Counts the scene switches asked for; the switch itself never goes on.
class CountingLoadingScreen final : public kq::lib::scenes::ILoadingScreen {
public:
    void ShowLoadingScreen(std::function<void()>) override { ++shows; }
    void HideLoadingScreen() override {}
    bool IsShown() const override { return false; }
    int shows = 0;
};

// Outlives the scene, whose screens unsubscribe as they go.
struct Services {
    CountingLoadingScreen loadingScreen;
    di::SignalBus bus;
    // Null unless a test makes one, and then the screen is constructed without a scene service. A
    // test about loading must create it before Show, as the pointer is handed over when the screen
    // is added. It is declared after the loading screen and the bus it is built from, so it goes
    // before them.
    std::unique_ptr<kq::lib::scenes::SceneService> sceneService;
    FirstLevels appStart;
    kq::lib::RuntimeEnvironmentService runtime;
    Record record;
};

// The order of the bases matters: Services comes first, so it is built before the navigation's
// scene and destroyed after it. Swapped, the screens would unsubscribe from a bus that is already
// gone.
class BootScreenTest : public ::testing::Test, protected Services, protected navtest::Navigation {
protected:
    BootScreenTest() {
        bus.DeclareSignal<OrderedInitStatusSignal>();
        bus.DeclareSignal<kq::lib::startup::OrderedResetStatusSignal>();
        bus.DeclareSignal<kq::lib::legal::ProcessingLegalNoticeSignal>();
        bus.DeclareSignal<kq::lib::signals::ClientUpdateSignal>();
        bus.DeclareSignal<kq::lib::signals::LoadingScreenSignal>();
        qb::ui::framework::RegisterScreenClass<BootstrapCanvasController>(registry, BootstrapCanvasController::FullName);
        navigator.RegisterClassName<BootstrapCanvasController>(BootstrapCanvasController::FullName);
        // Only the boot template gets content; the popups' template p stays bare. The object names
        // form the paths that View and Bar look up, such as Content/Status and Content/Loading, so
        // a renamed child must be changed in both places.
        build = [this](engine::GameObject& object) {
            if (object.Name() != "boot") return;
            auto& content = scenes.CreateObject("Content", object.GetTransform());
            for (const char* name : {"Status", "Percentage", "Version"}) {
                scenes.CreateObject(name, content.GetTransform()).AddComponent<ui::Label>();
            }
            auto& bar = scenes.CreateObject("Loading", content.GetTransform());
            bar.AddComponent<ui::RectTransform>();
            bar.AddComponent<ui::Slider>();
        };
        inject = [this](engine::Component& added) {
            // The hook sees other components too, so the cast picks out the boot screen. The
            // service pointer is read at this moment, not when the fixture is made.
            if (auto* screen = dynamic_cast<BootstrapCanvasController*>(&added)) {
                screen->Construct(bus, sceneService.get(), appStart, runtime, &record);
            }
        };
    }
    // Presents the root screen and runs two frames, in which it starts and takes over what the
    // record holds. A test can look at the views as soon as this returns.
    BootstrapCanvasController& Show() {
        board = &MakeStoryboard(kBootBoard);
        board->PresentInitial();
        loop.RunFrames(2);
        auto* screen = dynamic_cast<BootstrapCanvasController*>(board->InitialController());
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    std::string View(BootstrapCanvasController& screen, const char* name) {
        auto* label = qb::ui::framework::FindChildComponent<ui::Label>(screen.GetGameObject(), std::string("Content/") + name);
        // A missing label gives a text that no case expects, so the comparison fails with a
        // readable message instead of following a null pointer.
        return label != nullptr ? label->Text() : "<no label>";
    }
    float Bar(BootstrapCanvasController& screen) {
        return qb::ui::framework::FindChildComponent<ui::Slider>(screen.GetGameObject(), "Content/Loading")->Value();
    }
    std::string Top() {
        // Walks from the root along the presented screens to the last one. With no popup open the
        // walk ends at once and the name is Bootstrap.
        storyboard::CanvasController* top = board->InitialController();
        while (top->PresentedController() != nullptr) top = top->PresentedController();
        return top->ScreenName();
    }
};

TEST_F(BootScreenTest, EveryStatusSetsTheMessageTheBarAndThePercentage) {
    BootstrapCanvasController& screen = Show();
    EXPECT_EQ(View(screen, "Version"), screen.VersionLabel());
    // A search limited to position 0 is a test for the prefix. The rest of the label depends on
    // the build that runs the test, so it is compared with the screen's own value and not with a
    // fixed text.
    EXPECT_EQ(screen.VersionLabel().rfind("v", 0), 0u);
    // The bar takes the percentage divided by 100 and keeps its full precision, while the text has
    // at most one decimal. Both 37.25 and 12.75 lie exactly between two decimals, and the tie goes
    // to the even digit: 37.2 and 12.8. The fourth case is lower than the third, so the display
    // must also be able to go back.
    const struct {
        float percentage;
        const char* message;
        const char* label;
        float bar;
    } cases[] = {{0.0f, "Loading bundles", " 0 % ", 0.0f},        {12.5f, "Logging in", " 12.5 % ", 0.125f},
                 {37.25f, "Loading configs", " 37.2 % ", 0.3725f}, {12.75f, "Back again", " 12.8 % ", 0.1275f},
                 {100.0f, "Done", " 100 % ", 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        bus.Fire(OrderedInitStatusSignal(c.percentage, c.message, false, false));
        EXPECT_EQ(View(screen, "Status"), c.message);
        EXPECT_EQ(View(screen, "Percentage"), c.label);
        EXPECT_FLOAT_EQ(Bar(screen), c.bar);
    }
    // A failed reset shows its message and keeps the bar.
    bus.Fire(kq::lib::startup::OrderedResetStatusSignal(10.0f, "Chapters reset failed", false, true));
    EXPECT_EQ(View(screen, "Status"), "Chapters reset failed");
    // The reset signal carried 10 %, but the bar still stands at the 1.0 of the last case.
    EXPECT_FLOAT_EQ(Bar(screen), 1.0f);
}

TEST_F(BootScreenTest, TheLegalSignalsAndTheClientUpdateOpenTheirPopups) {
    const struct {
        const char* what;
        std::function<void(di::SignalBus&)> fire;
        const char* popup;
    } cases[] = {
        {"legal notice with the age gate", [](di::SignalBus& b) { b.Fire(kq::lib::legal::ProcessingLegalNoticeSignal(true)); },
         "AgeVerification"},
        {"legal notice alone", [](di::SignalBus& b) { b.Fire(kq::lib::legal::ProcessingLegalNoticeSignal(false)); },
         "LegalNotice"},
        {"client update", [](di::SignalBus& b) { b.Fire(kq::lib::signals::ClientUpdateSignal()); }, "AppUpdate"},
    };
    // One screen serves the three cases. That works because each case ends with its popup dropped,
    // and the edges used here start from Bootstrap.
    BootstrapCanvasController& screen = Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.fire(bus);
        loop.RunFrames(3);
        EXPECT_EQ(Top(), c.popup);
        // The loading screen's appearance drops every popup at once; its other phases do not.
        bus.Fire(kq::lib::signals::LoadingScreenSignal(kq::lib::signals::LoadingScreenSignal::Event::WillAppear));
        EXPECT_EQ(Top(), c.popup);
        bus.Fire(kq::lib::signals::LoadingScreenSignal(kq::lib::signals::LoadingScreenSignal::Event::DidAppear));
        // Checked before another frame runs, so the drop may not wait for a closing animation. The
        // frames after it show that no popup comes back.
        EXPECT_EQ(screen.PresentedController(), nullptr);
        loop.RunFrames(3);
        EXPECT_EQ(Top(), "Bootstrap");
    }
}

TEST_F(BootScreenTest, AtItsStartItShowsWhatTheStartUpAnnouncedBefore) {
    // No signal is fired in this test, so what the views show can only have come from the record.
    record.last = OrderedInitStatusSignal(37.25f, "Loading configs", false, false);
    BootstrapCanvasController& screen = Show();
    EXPECT_EQ(View(screen, "Status"), "Loading configs");
    EXPECT_EQ(View(screen, "Percentage"), " 37.2 % ");
    EXPECT_FLOAT_EQ(Bar(screen), 0.3725f);
}

// Every step may have completed before the screen came: it still asks for the next scene, and
// only once when the completion reaches it again.
TEST_F(BootScreenTest, ACompletionBeforeItsStartStillLoadsTheNextSceneOnce) {
    // Made before Show, or the screen would be given a null service and could not ask for a scene.
    sceneService = std::make_unique<kq::lib::scenes::SceneService>(bus, loadingScreen, scenes);
    // The third argument marks the start-up as completed and the fourth as failed. Reaching 100 %
    // is not what the flag says; the two are passed separately.
    record.last = OrderedInitStatusSignal(100.0f, "Done", true, false);
    BootstrapCanvasController& screen = Show();
    EXPECT_EQ(View(screen, "Status"), "Done");
    EXPECT_EQ(loadingScreen.shows, 1);
    // The same completion now arrives on the bus after it was already taken from the record. The
    // count must stay at 1, or the scene switch would be asked for twice.
    bus.Fire(OrderedInitStatusSignal(100.0f, "Done", true, false));
    EXPECT_EQ(loadingScreen.shows, 1);
}

TEST_F(BootScreenTest, OnlyACompletedStatusLoadsTheNextScene) {
    sceneService = std::make_unique<kq::lib::scenes::SceneService>(bus, loadingScreen, scenes);
    Show();
    bus.Fire(OrderedInitStatusSignal(60.0f, "Logging in", false, false));
    // A failure at 60 % with the completed flag off. The count is checked before the completed
    // status is fired, so the single request at the end belongs to that status alone.
    bus.Fire(OrderedInitStatusSignal(60.0f, "Login failed", false, true));
    EXPECT_EQ(loadingScreen.shows, 0) << "a failed start-up loads nothing";
    bus.Fire(OrderedInitStatusSignal(100.0f, "Done", true, false));
    EXPECT_EQ(loadingScreen.shows, 1);
}

TEST_F(BootScreenTest, AFailedResetBeforeItsStartStaysOnScreen) {
    // The last status stays empty, so the message has to come from the reset failure by itself,
    // without a status before it.
    record.resetFailure = "Chapters reset failed";
    BootstrapCanvasController& screen = Show();
    EXPECT_EQ(View(screen, "Status"), "Chapters reset failed");
}

}  // namespace
