/*
 * These tests drive a storyboard navigator through the Navigation fixture and compare what it did
 * with an exact record: the log the screens write, the observer's events, or the drawing order of
 * the canvases. A typical test shows the root A, brings the chain of presented screens into some
 * state, empties the log with Take, acts, and takes the log again. Work the navigator puts off,
 * such as making roots and children or destroying dismissed screens, happens only when the test
 * calls RunFrame. An edge with the "Held" animator stays open until the test calls CompleteOldest,
 * which lets a test look at a transition halfway.
 */
#include <gtest/gtest.h>

#include <functional>

#include "NavigationFixture.hpp"

namespace {

using navtest::Log;
using navtest::Navigation;
using storyboard::CanvasController;

TEST(NavigatorOrder, InitialScreenIsAnnouncedBeforeItAppears) {
    Navigation nav;
    auto& board = nav.MakeStoryboard(navtest::kThreeScreens);
    // The listener has to be added before PresentInitial, since the announcement is made within
    // that call: after A is awake, before it appears. The source is null because no screen was
    // showing.
    board.OnWillPresentInitial.AddListener([&](const storyboard::StoryboardTransition& t) {
        nav.log.push_back(std::string("announced ") + (t.source == nullptr ? "from none" : "from a screen") + " to " +
                          t.destination->ScreenName());
    });
    board.PresentInitial();
    // The repeated call must change nothing: the log below holds each entry once, with no second A
    // made or announced.
    board.PresentInitial();
    EXPECT_EQ(nav.Take(), (Log{"a Awake", "announced from none to A", "A WillAppear", "A DidAppear"}));
    ASSERT_NE(board.InitialController(), nullptr);
    EXPECT_EQ(board.InitialController()->ScreenName(), "A");
    // No frame has run, so this shows that the initial transition ended within PresentInitial.
    EXPECT_FALSE(board.InitialController()->IsTransitioning());
}

// Each case starts from the storyboard's root A on screen and the log emptied.
TEST(NavigatorOrder, CallbacksComeInTheOrderOfEachKindOfTransition) {
    // What setup logs is thrown away before act runs. The expected log is compared whole, so an
    // extra callback fails a case just as a missing or misplaced one does.
    struct Case {
        const char* what;
        std::function<void(Navigation&, CanvasController& root)> setup;
        std::function<void(Navigation&, CanvasController& root)> act;
        Log expected;
    };
    // A failed ASSERT in a lambda returns from the lambda only, so the case would still go on to
    // its act and log comparison.
    const auto toB = [](Navigation&, CanvasController& a) { ASSERT_TRUE(a.PerformTransition("A->B")); };
    // Builds the chain A, B, C. The closing frame runs whatever is pending, so that it can't show
    // up in the log of the act that follows.
    const auto toC = [](Navigation& nav, CanvasController& a) {
        ASSERT_TRUE(a.PerformTransition("A->B"));
        ASSERT_TRUE(Navigation::OnChain(&a, "B")->PerformTransition("B->C"));
        nav.loop.RunFrame();
    };
    const Case cases[] = {
        {"downstream: made, prepared, will callbacks, did callbacks",
         [](Navigation&, CanvasController&) {},
         [](Navigation&, CanvasController& a) { a.PerformTransition("A->B", [] { navtest::RecordingScreen::log->push_back("completion"); }); },
         {"b Awake", "A Prepare A->B -> B", "A WillDisappear", "B WillAppear", "A DidDisappear", "B DidAppear", "completion"}},
        {"downstream held open: the did callbacks wait for the animator",
         [](Navigation&, CanvasController&) {},
         [](Navigation& nav, CanvasController& a) {
             // The call returns with the transition still open: both will callbacks have run,
             // neither did callback has.
             a.PerformTransition("A->B held");
             nav.log.push_back(std::string("held, transitioning ") + (a.IsTransitioning() ? "yes" : "no"));
             nav.held->CompleteOldest();
         },
         {"b Awake", "A Prepare A->B held -> B", "A WillDisappear", "B WillAppear", "held, transitioning yes",
          "A DidDisappear", "B DidAppear"}},
        {"upstream from the top: the screens above go first, unanimated, then the mirror order",
         toC,
         [](Navigation& nav, CanvasController& a) {
             // The edge jumps over B. C, at the top, gets its will and did callbacks as a finished
             // pair first; then B and A interleave as in a single step back, so A is the only
             // screen that appears.
             Navigation::OnChain(&a, "C")->PerformTransition("C->A");
             // Dismissed screens are destroyed after the did callbacks, in a frame; without this
             // call the two Destroyed entries would be absent.
             nav.loop.RunFrame();
         },
         {"C Prepare C->A -> A", "C WillDisappear", "C DidDisappear", "B WillDisappear", "A WillAppear",
          "B DidDisappear", "A DidAppear", "C Destroyed", "B Destroyed"}},
        {"unanimated dismissal: the same callbacks within the call",
         toB,
         [](Navigation& nav, CanvasController& a) {
             // Unanimated, everything up to the completion is logged before "returned". Only the
             // destruction of B is left for the frame.
             Navigation::OnChain(&a, "B")->Dismiss(false, [&] { nav.log.push_back("completion"); });
             nav.log.push_back("returned");
             nav.loop.RunFrame();
         },
         {"B WillDisappear", "A WillAppear", "B DidDisappear", "A DidAppear", "completion", "returned", "B Destroyed"}},
        {"a chain dismissed from below: the top leaves without B appearing in between",
         toC,
         [](Navigation& nav, CanvasController& a) {
             // Called on B and not on the top screen: C has to leave first, and B must not get a
             // WillAppear when C uncovers it, as it is leaving too.
             Navigation::OnChain(&a, "B")->Dismiss(true, {});
             nav.loop.RunFrame();
         },
         {"C WillDisappear", "C DidDisappear", "B WillDisappear", "A WillAppear", "B DidDisappear", "A DidAppear",
          "C Destroyed", "B Destroyed"}},
        {"everything presented over the root goes, the top first, unanimated",
         toC,
         [](Navigation& nav, CanvasController& a) {
             a.DismissAllPresented(false);
             // The chain is already cut when the call returns, though C and B are destroyed only
             // in the frame that follows.
             nav.log.push_back(a.PresentedController() == nullptr ? "root alone" : "still covered");
             nav.loop.RunFrame();
         },
         {"C WillDisappear", "C DidDisappear", "B WillDisappear", "A WillAppear", "B DidDisappear", "A DidAppear",
          "root alone", "C Destroyed", "B Destroyed"}},
        {"a child is made a frame later and then follows its parent",
         [](Navigation&, CanvasController&) {},
         [](Navigation& nav, CanvasController& a) {
             // The call only queues the request, hence "requested" comes first. The first callback
             // runs between Awake and WillAppear, so it can set up the child before it is seen;
             // the second gets the child once it has appeared.
             nav.navigator.AddChildCanvasController<navtest::OtherScreen>(
                 a, nullptr, [&](navtest::OtherScreen&) { nav.log.push_back("configured"); },
                 [&](navtest::OtherScreen* c) { nav.log.push_back(c != nullptr ? "child ready" : "no child"); });
             nav.log.push_back("requested");
             nav.loop.RunFrame();
             // The child is on screen by now, so it goes along with A: each of its disappear
             // callbacks comes right after A's own and before the matching appear callback of B.
             a.PerformTransition("A->B");
         },
         {"requested", "other Awake", "configured", "OtherScreen WillAppear", "OtherScreen DidAppear", "child ready",
          "b Awake", "A Prepare A->B -> B", "A WillDisappear", "OtherScreen WillDisappear", "B WillAppear",
          "A DidDisappear", "OtherScreen DidDisappear", "B DidAppear"}},
        {"a root is made in the next frame, configured before it appears",
         [](Navigation&, CanvasController&) {},
         [](Navigation& nav, CanvasController&) {
             // Same order as for a child. The log has no entry for A, because a new root covers
             // the screens under it without making them disappear.
             nav.navigator.PresentAsRoot<navtest::OtherScreen>(
                 [&](navtest::OtherScreen&) { nav.log.push_back("configured"); },
                 [&](navtest::OtherScreen* r) { nav.log.push_back(r != nullptr ? "root ready" : "no root"); }, true);
             nav.log.push_back("requested");
             nav.loop.RunFrame();
         },
         {"requested", "other Awake", "configured", "OtherScreen WillAppear", "OtherScreen DidAppear", "root ready"}},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case, so no chain, held transition or pending frame work
        // carries over.
        Navigation nav;
        CanvasController& root = nav.ShowRoot();
        c.setup(nav, root);
        nav.Take();
        c.act(nav, root);
        EXPECT_EQ(nav.Take(), c.expected) << c.what;
    }
}

TEST(NavigatorOrder, PresentedScreensDrawAboveTheirPresenterAndRootsAboveEverything) {
    Navigation nav;
    CanvasController& a = nav.ShowRoot();
    ASSERT_TRUE(a.PerformTransition("A->B"));
    CanvasController* b = a.PresentedController();
    ASSERT_TRUE(b->PerformTransition("B->C"));
    CanvasController* c = b->PresentedController();
    // Strictly less, because with equal orders the drawing order would depend on which canvas was
    // made last.
    EXPECT_LT(a.Canvas()->sortingOrder, b->Canvas()->sortingOrder);
    EXPECT_LT(b->Canvas()->sortingOrder, c->Canvas()->sortingOrder);
    EXPECT_EQ(c->PresentingController(), b);

    std::vector<CanvasController*> roots;
    // Both requests wait for the same frame. The callbacks collect the roots as they become ready,
    // and the vector holds base pointers so that it can be compared with Roots() directly.
    nav.navigator.PresentAsRoot<navtest::OtherScreen>({}, [&](navtest::OtherScreen* r) { roots.push_back(r); }, false);
    nav.navigator.PresentAsRoot<navtest::RecordingScreen>({}, [&](navtest::RecordingScreen* r) { roots.push_back(r); }, false);
    EXPECT_TRUE(roots.empty()) << "roots are made in a later frame";
    nav.loop.RunFrame();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(nav.navigator.Roots(), roots) << "in presentation order";
    EXPECT_GT(roots[0]->Canvas()->sortingOrder, c->Canvas()->sortingOrder);
    EXPECT_GT(roots[1]->Canvas()->sortingOrder, roots[0]->Canvas()->sortingOrder);
    // Roots live in the persistent scene and belong to no storyboard.
    EXPECT_EQ(roots[0]->GetGameObject().GetScene(), nav.scenes.PersistentScene());
    EXPECT_EQ(roots[0]->GetStoryboard(), nullptr);
}

// A covering storyboard: its initial screen L (of the class the navigator marks covering) and a
// screen M presented over it.
const char* kCoveringBoard = R"({
  "name": "Cover", "initial": "L",
  "screens": [
    {"name": "L", "controller": "Test.OtherScreen", "template": "l"},
    {"name": "M", "controller": "Test.RecordingScreen", "template": "m"}
  ],
  "edges": [{"id": "L->M", "from": "L", "to": "M"}]
})";

// Where each canvas stands in the drawing order, 0 for the top one, -1 when it is not drawn.
int DrawnAt(const ui::Canvas* canvas) {
    // A smaller result means nearer to the viewer: with the canvases M, L, A from the top down, M
    // gives 0 and A gives 2. "x draws above y" is therefore tested as DrawnAt(x) < DrawnAt(y).
    const std::vector<ui::Canvas*> top = ui::Canvas::TopFirst();
    for (std::size_t i = 0; i < top.size(); ++i) {
        if (top[i] == canvas) return static_cast<int>(i);
    }
    return -1;
}

TEST(NavigatorOrder, CoveringScreensDrawAboveOtherStoryboardsWhicheverWasMadeFirst) {
    struct Case {
        const char* what;
        bool coveringFirst;
    };
    const Case cases[] = {{"the covering screen made before the storyboard it covers", true},
                          {"the covering screen made after it", false}};
    for (const Case& c : cases) {
        Navigation nav;
        // The name must match the "controller" string of L in kCoveringBoard, and the class is
        // marked before any screen of it is made.
        nav.navigator.MarkCovering("Test.OtherScreen");
        storyboard::Storyboard& cover = nav.MakeStoryboard(kCoveringBoard);
        // This order is the harder one: made first, L would end up underneath if both storyboards
        // had equal sorting orders.
        if (c.coveringFirst) cover.PresentInitial();
        // The covered storyboard's root with two screens presented over it, each above the last.
        CanvasController& a = nav.ShowRoot();
        ASSERT_TRUE(a.PerformTransition("A->B"));
        ASSERT_TRUE(a.PresentedController()->PerformTransition("B->C"));
        CanvasController* top = a.PresentedController()->PresentedController();
        if (!c.coveringFirst) cover.PresentInitial();
        CanvasController* l = cover.InitialController();
        ASSERT_NE(l, nullptr) << c.what;
        // Two ordinary canvases of equal order draw the later made on top: the covering one must
        // not depend on that.
        for (const CanvasController* covered : {&a, a.PresentedController(), top}) {
            EXPECT_LT(DrawnAt(l->Canvas()), DrawnAt(covered->Canvas())) << c.what << ": over " << covered->ScreenName();
            // Tells two failures apart: a covered canvas that isn't drawn at all gives -1 here,
            // while one wrongly drawn above L fails only the line before.
            EXPECT_GE(DrawnAt(covered->Canvas()), 0) << c.what;
        }
        // A screen presented over the covering one draws above it, and a root above both.
        ASSERT_TRUE(l->PerformTransition("L->M"));
        // M is of a class that isn't marked, so its place above L comes from being presented over
        // it.
        CanvasController* m = l->PresentedController();
        ASSERT_NE(m, nullptr) << c.what;
        EXPECT_LT(DrawnAt(m->Canvas()), DrawnAt(l->Canvas())) << c.what;
        CanvasController* root = nullptr;
        nav.navigator.PresentAsRoot<navtest::RecordingScreen>({}, [&](navtest::RecordingScreen* r) { root = r; }, false);
        nav.loop.RunFrame();
        ASSERT_NE(root, nullptr) << c.what;
        // Index 0 is the top of everything drawn, so the root, also of an unmarked class, is above
        // L and M as well as the covered storyboard.
        EXPECT_EQ(DrawnAt(root->Canvas()), 0) << c.what;
    }
}

// The counterpart of the covering test: the same board with its storyboard made first, but without
// MarkCovering, so A, made later, draws over L.
TEST(NavigatorOrder, AScreenOfAnUnmarkedClassKeepsItsOwnOrder) {
    Navigation nav;
    storyboard::Storyboard& cover = nav.MakeStoryboard(kCoveringBoard);
    cover.PresentInitial();
    CanvasController& a = nav.ShowRoot();
    // Not marked: the later made storyboard draws on top, as equal orders do.
    EXPECT_LT(DrawnAt(a.Canvas()), DrawnAt(cover.InitialController()->Canvas()));
    EXPECT_LT(cover.InitialController()->Canvas()->sortingOrder, storyboard::Navigator::kCoveringSortingOrder);
}

TEST(NavigatorOrder, VendorAnimatorComesBeforeTheEdgesAndUnanimatedSkipsBoth) {
    // Counts how often it is asked and hands back whatever the test put in answer, null included.
    struct Vendor final : storyboard::IAnimatorVendor {
        std::shared_ptr<storyboard::ITransitionAnimator> answer;
        int asked = 0;
        std::shared_ptr<storyboard::ITransitionAnimator> TransitioningAnimatorForContext(const storyboard::TransitionContext&) override {
            ++asked;
            return answer;
        }
    };
    Navigation nav;
    CanvasController& a = nav.ShowRoot();
    Vendor vendor;
    // Sharing the fixture's held animator lets the test see the vendor's transition wait and
    // finish it by hand.
    vendor.answer = nav.held;
    // A vendor's animator holds a presentation over a root.
    auto* b = nav.navigator.Present<navtest::RecordingScreen>(a, [&](navtest::RecordingScreen& s) { s.SetAnimatorVendor(&vendor); },
                                                              storyboard::InstantAnimator::Shared(), true);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(vendor.asked, 1);
    EXPECT_EQ(nav.held->held.size(), 1u);
    EXPECT_TRUE(b->IsTransitioning());
    nav.held->CompleteOldest();
    EXPECT_FALSE(b->IsTransitioning());
    // A vendor that answers nothing falls back to the edge's animator (instant here).
    vendor.answer = nullptr;
    // The vendor is asked a second time and answers null. The instant animator then finishes the
    // dismissal within the call, so nothing is held and A presents nothing.
    ASSERT_TRUE(b->Dismiss(true, {}));
    EXPECT_EQ(vendor.asked, 2);
    EXPECT_TRUE(nav.held->held.empty());
    EXPECT_EQ(a.PresentedController(), nullptr);
    // Unanimated: no vendor asked, the held edge completes at once.
    nav.loop.RunFrame();
    ASSERT_TRUE(a.PerformTransition("A->B held"));
    // The presentation has to be finished first, because a dismissal during a running transition
    // is refused.
    nav.held->CompleteOldest();
    CanvasController* b2 = a.PresentedController();
    b2->SetAnimatorVendor(&vendor);
    ASSERT_TRUE(b2->Dismiss(false, {}));
    // The count is still 2 and nothing is held, so neither the vendor nor the edge's held animator
    // had a part in the unanimated dismissal.
    EXPECT_EQ(vendor.asked, 2);
    EXPECT_TRUE(nav.held->held.empty());
    EXPECT_EQ(a.PresentedController(), nullptr);
}

TEST(NavigatorOrder, ASecondCompletionIsIgnoredWithAnError) {
    Navigation nav;
    CanvasController& a = nav.ShowRoot();
    ASSERT_TRUE(a.PerformTransition("A->B held"));
    // The context is taken from the held list directly, and not finished through CompleteOldest,
    // so that the same one can be completed twice.
    auto context = nav.held->held.front();
    nav.Take();
    engine::CaptureLogSink capture;
    context->CompleteTransition();
    context->CompleteTransition();
    // One set of did callbacks for two completions: the second call must leave only the error in
    // the log sink.
    EXPECT_EQ(nav.Take(), (Log{"A DidDisappear", "B DidAppear"}));
    EXPECT_TRUE(capture.Contains("completed twice", engine::LogLevel::Error));
}

// The observer's record is separate from the screens' log. The edge and the presentation are
// reported before the appearances they cause, and present and dismiss name the upper screen first,
// its presenter second. Dismiss is called without an edge, so no edge event precedes it.
TEST(NavigatorOrder, ObserverSeesAppearancesEdgesPresentationsAndDismissals) {
    Navigation nav;
    CanvasController& a = nav.ShowRoot();
    nav.events.clear();
    a.PerformTransition("A->B");
    a.PresentedController()->Dismiss(false, {});
    EXPECT_EQ(nav.events, (std::vector<std::string>{
                              "edge A A->B", "present B A", "screen A WillDisappear", "screen B WillAppear",
                              "screen A DidDisappear", "screen B DidAppear", "dismiss B A", "screen B WillDisappear",
                              "screen A WillAppear", "screen B DidDisappear", "screen A DidAppear"}));
}

}  // namespace
