/*
 * These tests cover requests that must be turned down. The storyboard reader has to return no
 * value and log an error that names the storyboard and the culprit; the navigator has to return
 * false, leave the presented screen as it was, log the reason and send a "refused" event. The
 * later tests follow requests at the edge of what is allowed: a child firing its parent's edges, a
 * child whose parent goes away before it is made, and an upstream edge that leads to no screen.
 */
#include <gtest/gtest.h>

#include <functional>

#include "NavigationFixture.hpp"

namespace {

using navtest::Navigation;
using storyboard::CanvasController;

// Each text has one defect in an otherwise valid storyboard, so the logged message can be tied to
// that defect. A new case should keep to this, or the reader may stop at another fault first.
TEST(StoryboardReader, RefusesBrokenStoryboardsNamingThem) {
    struct Case {
        const char* what;
        const char* json;
        const char* mentioned;  // besides the storyboard's name
    };
    const Case cases[] = {
        {"a screen twice",
         R"({"name":"Bad","initial":"A","screens":[{"name":"A","controller":"Test.RecordingScreen"},{"name":"A","controller":"Test.RecordingScreen"}]})",
         "'A' appears twice"},
        {"an edge twice",
         R"({"name":"Bad","initial":"A","screens":[{"name":"A","controller":"Test.RecordingScreen"}],
             "edges":[{"id":"A->A","from":"A","to":"A"},{"id":"A->A","from":"A","to":"A"}]})",
         "'A->A' appears twice"},
        {"an unknown initial screen",
         R"({"name":"Bad","initial":"Q","screens":[{"name":"A","controller":"Test.RecordingScreen"}]})", "'Q'"},
        {"an edge from an unknown screen",
         R"({"name":"Bad","initial":"A","screens":[{"name":"A","controller":"Test.RecordingScreen"}],
             "edges":[{"id":"X->A","from":"X","to":"A"}]})",
         "unknown screen 'X'"},
        {"an edge to an unknown screen",
         R"({"name":"Bad","initial":"A","screens":[{"name":"A","controller":"Test.RecordingScreen"}],
             "edges":[{"id":"A->X","from":"A","to":"X"}]})",
         "unknown screen 'X'"},
        {"a downstream edge to no screen",
         R"({"name":"Bad","initial":"A","screens":[{"name":"A","controller":"Test.RecordingScreen"}],
             "edges":[{"id":"A->","from":"A","to":""}]})",
         "unknown screen ''"},
        {"an unknown controller class",
         R"({"name":"Bad","initial":"A","screens":[{"name":"A","controller":"Test.Nowhere"}]})", "'Test.Nowhere'"},
        {"an unknown edge animator",
         R"({"name":"Bad","initial":"A","screens":[{"name":"A","controller":"Test.RecordingScreen"}],
             "edges":[{"id":"A->A","from":"A","to":"A","animator":"Wobble"}]})",
         "'Wobble'"},
        {"an unknown initial animator",
         R"({"name":"Bad","initial":"A","initialAnimator":"Wobble","screens":[{"name":"A","controller":"Test.RecordingScreen"}]})",
         "'Wobble'"},
    };
    for (const Case& c : cases) {
        Navigation nav;
        engine::CaptureLogSink capture;
        // The navigator's checks go in with the text, so the result depends on the controllers and
        // animators known to this fixture: "Test.RecordingScreen" passes, "Test.Nowhere" and
        // "Wobble" do not.
        EXPECT_FALSE(storyboard::ReadStoryboard(std::string(c.json), nav.navigator.Checks()).has_value()) << c.what;
        EXPECT_TRUE(capture.Contains("Storyboard 'Bad'", engine::LogLevel::Error)) << c.what;
        EXPECT_TRUE(capture.Contains(c.mentioned, engine::LogLevel::Error)) << c.what;
    }
    Navigation nav;
    engine::CaptureLogSink capture;
    // The last two texts offer no storyboard name to look for: one isn't JSON, the other lacks the
    // name. The errors are counted instead, one for each text.
    EXPECT_FALSE(storyboard::ReadStoryboard(std::string("{not json"), nav.navigator.Checks()).has_value());
    EXPECT_FALSE(storyboard::ReadStoryboard(std::string(R"({"initial":"A"})"), nav.navigator.Checks()).has_value());
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2u);
}

TEST(StoryboardReader, ReadsScreensEdgesAndAnimators) {
    Navigation nav;
    auto data = storyboard::ReadStoryboard(std::string(navtest::kThreeScreens), nav.navigator.Checks());
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->name, "Test");
    // Four screens, in spite of the constant's name.
    EXPECT_EQ(data->screens.size(), 4u);
    // ASSERT, because the next line dereferences the result; FindEdge returns null for an unknown
    // identifier, as the last line of the test shows.
    ASSERT_NE(data->FindEdge("C->A"), nullptr);
    EXPECT_TRUE(data->FindEdge("C->A")->upstream);
    EXPECT_FALSE(data->FindEdge("A->B")->upstream);
    EXPECT_EQ(data->FindEdge("A->B held")->animator, "Held");
    EXPECT_EQ(data->FindScreen("B")->templateName, "b");
    EXPECT_EQ(data->FindEdge("nope"), nullptr);
}

// Each case starts with the root A shown; the request must be refused, change nothing, log at
// the given level and leave a "refused" event.
TEST(NavigatorRefusal, RefusedRequestsChangeNothingAndSayWhy) {
    // setup may itself start transitions, and its results are not checked. act returns what the
    // refused request returned, which has to be false.
    struct Case {
        const char* what;
        std::function<void(Navigation&, CanvasController&)> setup;
        std::function<bool(Navigation&, CanvasController&)> act;
        engine::LogLevel level;
        const char* mentioned;
    };
    const Case cases[] = {
        {"an identifier missing from the storyboard", [](Navigation&, CanvasController&) {},
         [](Navigation&, CanvasController& a) { return a.PerformTransition("A->Nowhere"); }, engine::LogLevel::Error,
         "'A->Nowhere' fired by 'A' is not in the storyboard 'Test'"},
        {"an upstream edge with no such screen below",
         [](Navigation&, CanvasController& a) { a.PerformTransition("A->B"); },
         [](Navigation&, CanvasController& a) { return a.PresentedController()->PerformTransition("B->Z"); },
         engine::LogLevel::Error, "finds no screen 'O' below it in the storyboard 'Test'"},
        {"a presenter that is transitioning",
         [](Navigation&, CanvasController& a) { a.PerformTransition("A->B held"); },
         [](Navigation&, CanvasController& a) { return a.PerformTransition("A->O"); }, engine::LogLevel::Warning,
         "is transitioning"},
        {"a presenter that already presents a screen",
         [](Navigation&, CanvasController& a) { a.PerformTransition("A->B"); },
         [](Navigation&, CanvasController& a) { return a.PerformTransition("A->O"); }, engine::LogLevel::Warning,
         "already presents a screen"},
        {"a dismissal while the screen slides in",
         [](Navigation&, CanvasController& a) { a.PerformTransition("A->B held"); },
         [](Navigation&, CanvasController& a) { return a.PresentedController()->Dismiss(true, {}); },
         engine::LogLevel::Warning, "a transition is running"},
        {"a destination whose template is missing",
         [](Navigation& nav, CanvasController&) { nav.missingTemplates.insert("b"); },
         [](Navigation&, CanvasController& a) { return a.PerformTransition("A->B"); }, engine::LogLevel::Error,
         "could not make 'B'"},
    };
    for (const Case& c : cases) {
        Navigation nav;
        CanvasController& a = nav.ShowRoot();
        c.setup(nav, a);
        // Taken after setup, since in several cases B is already presented by then, and the
        // refusal must leave that same B in place.
        CanvasController* presentedBefore = a.PresentedController();
        nav.Take();
        // Emptied after setup, so that a "refused" event found later can only come from act.
        nav.events.clear();
        engine::CaptureLogSink capture;
        EXPECT_FALSE(c.act(nav, a)) << c.what;
        EXPECT_TRUE(capture.Contains(c.mentioned, c.level)) << c.what;
        EXPECT_EQ(a.PresentedController(), presentedBefore) << c.what;
        // Refusals logged as warnings must not have run a single callback. Those logged as errors
        // are let through here whatever the log holds.
        EXPECT_TRUE(nav.Take().empty() || c.level == engine::LogLevel::Error) << c.what << ": no callback ran";
        // ASSERT, because back() on an empty vector is undefined.
        ASSERT_FALSE(nav.events.empty()) << c.what;
        // rfind with position 0 looks at the start only: "refused ..." gives 0, while "edge A
        // A->B" gives npos and fails.
        EXPECT_EQ(nav.events.back().rfind("refused ", 0), 0u) << c.what;
    }
}

TEST(NavigatorRefusal, AChildFiresThroughItsParentsStoryboardAndPresentsOverTheParent) {
    Navigation nav;
    CanvasController& a = nav.ShowRoot();
    CanvasController* child = nullptr;
    nav.navigator.AddChildCanvasController<navtest::OtherScreen>(a, nullptr, {}, [&](navtest::OtherScreen* c) { child = c; });
    nav.loop.RunFrame();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetStoryboard(), nav.board);
    EXPECT_EQ(child->ParentController(), &a);
    // The edge starts at A, yet the child can fire it, because it shares A's storyboard. B is then
    // presented by A, and the child itself presents nothing.
    ASSERT_TRUE(child->PerformTransition("A->B"));
    ASSERT_NE(a.PresentedController(), nullptr);
    EXPECT_EQ(a.PresentedController()->ScreenName(), "B");
    EXPECT_EQ(child->PresentedController(), nullptr);
    nav.navigator.RemoveChild(a, *child);
    // The child is off the list as soon as RemoveChild returns, with no frame needed.
    EXPECT_TRUE(a.Children().empty());
}

TEST(NavigatorRefusal, ChildRequestsCompleteInRequestOrderAndAGoneParentGetsNull) {
    Navigation nav;
    CanvasController& a = nav.ShowRoot();
    ASSERT_TRUE(a.PerformTransition("A->B"));
    CanvasController& b = *a.PresentedController();
    std::vector<std::string> done;
    // The parent here is B, which is dismissed before the frame that would make the child.
    nav.navigator.AddChildCanvasController(b, "Test.OtherScreen", nullptr, {}, [&](CanvasController* c) {
        done.push_back(c != nullptr ? "first" : "first gone");
    });
    nav.navigator.AddChildCanvasController(a, "Test.RecordingScreen", nullptr, {}, [&](CanvasController* c) {
        done.push_back(c != nullptr ? "second" : "second gone");
    });
    // Has to come before RunFrame: both requests are still queued, and the first one loses its
    // parent while it waits.
    b.Dismiss(false, {});
    nav.loop.RunFrame();
    // A request whose parent is gone still gets its callback, with null, and keeps its turn before
    // the second one.
    EXPECT_EQ(done, (std::vector<std::string>{"first gone", "second"}));
}

}  // namespace

// An upstream edge to no screen takes the firing screen away with the edge's animator.
TEST(NavigatorRefusal, AnUpstreamEdgeToNothingDismissesTheFiringScreen) {
    // A is the only screen, so there is nothing below to return to, and the edge takes away the
    // storyboard's initial screen itself.
    Navigation nav;
    auto& board = nav.MakeStoryboard(R"({"name":"Solo","initial":"A",
        "screens":[{"name":"A","controller":"Test.RecordingScreen","template":"a"}],
        "edges":[{"id":"Out","from":"A","to":"","upstream":true,"animator":"Held"}]})");
    board.PresentInitial();
    storyboard::CanvasController* a = board.InitialController();
    ASSERT_NE(a, nullptr);
    nav.Take();
    ASSERT_TRUE(a->PerformTransition("Out"));
    // The held animator keeps the first dismissal open, so this call meets a screen that is
    // already leaving. The log below has one Prepare, so the second attempt got no further than
    // the refusal.
    EXPECT_FALSE(a->PerformTransition("Out")) << "already going";
    // The "?" stands where a destination's name would be. No WillAppear follows, as no screen is
    // uncovered.
    EXPECT_EQ(nav.Take(), (navtest::Log{"A Prepare Out -> ?", "A WillDisappear"}));
    nav.held->CompleteOldest();
    EXPECT_EQ(nav.Take(), (navtest::Log{"A DidDisappear"}));
    // As with other dismissals, the screen outlives its DidDisappear until the next frame.
    nav.loop.RunFrame();
    EXPECT_EQ(nav.Take(), (navtest::Log{"A Destroyed"}));
}
