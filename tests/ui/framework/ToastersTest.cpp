/*
 * Checks a toaster queue through a real service, canvas and navigation, with templates built from
 * JSON in memory. The fixture registers the classes, hands the canvas its dependencies and wraps
 * the service; a test calls Start first, then requests toasters and reads back what the canvas
 * shows. One toaster is shown at a time, and disposing it brings up the next within the same call.
 * Time passes only when a test runs a frame, so queue order, resets and the time limit can be
 * checked exactly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ScreenFrameFixture.hpp"
#include "foundation/engine/InstantiatingTemplateFactory.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/engine/Time.hpp"
#include "platform/ui/Label.hpp"
#include "ui/framework/Toasters.hpp"

namespace {

namespace fw = qb::ui::framework;

// A template that fails to parse records a non-fatal failure and is replaced by one named "none",
// so callers get a non-null pointer and the test runs on. A missing "name" key becomes an empty
// name.
std::shared_ptr<const engine::Template> TemplateOf(const nlohmann::json& json) {
    auto t = engine::Template::FromJson(json, json.value("name", std::string()));
    EXPECT_TRUE(t.has_value());
    return std::make_shared<const engine::Template>(t.value_or(*engine::Template::FromJson({{"name", "none"}}, "none")));
}

struct Toasters : frametest::ProjectServices, navtest::Navigation {
    Toasters() {
        registry.Register<fw::ToastersCanvasController>(fw::ToastersCanvasController::FullName);
        registry.Register<fw::ToasterView>(fw::ToasterView::FullName);
        registry.Register<ui::Label>("UI.Label");
        navigator.RegisterClassName<fw::ToastersCanvasController>(fw::ToastersCanvasController::FullName);
        navigator.SetScreenTemplates({{fw::ToastersCanvasController::FullName, "toasters"}});
        // The canvas controller is made by the navigator, not by the tests, so its dependencies
        // are handed over here. The lambda reads factory and view through this at the time it is
        // called.
        inject = [this](engine::Component& added) {
            if (auto* c = dynamic_cast<fw::ToastersCanvasController*>(&added)) {
                c->Construct(bus, *handler, factory);
                c->toasterViewPrefab = view;
            }
        };
    }
    // Starts (or restarts) the service and lets the canvas be made.
    void Start() {
        // The callback writes to this local by reference, so loading has to finish within the
        // single frame run below. A failed ASSERT leaves only Start; the calling test carries on.
        bool done = false;
        service.StartLoading([&done] { done = true; }, [](const std::string&) { ADD_FAILURE() << "never fails"; });
        loop.RunFrame();
        ASSERT_TRUE(done);
        ASSERT_NE(service.Canvas(), nullptr);
    }
    // The views on the canvas now, oldest first, by what they show.
    std::vector<fw::ToasterView*> Views() const {
        std::vector<fw::ToasterView*> views;
        if (service.Canvas() == nullptr) return views;
        engine::Transform& canvas = service.Canvas()->GetTransform();
        for (int i = 0; i < canvas.ChildCount(); ++i) {
            auto* v = canvas.GetChild(i).GetGameObject().GetComponent<fw::ToasterView>();
            // A disposed view may still be a child of the canvas, so it is left out here;
            // otherwise a finished toaster would count as shown.
            if (v != nullptr && !v->Disposed()) views.push_back(v);
        }
        return views;
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (fw::ToasterView* v : Views()) shown.push_back(v->contentName);
        return shown;
    }
    // Null when nothing is shown. The tests use the result unchecked, so they call it only while a
    // toaster is up.
    fw::ToasterView* Front() const {
        const auto views = Views();
        return views.empty() ? nullptr : views.front();
    }
    std::shared_ptr<const engine::Template> Content(const std::string& name, bool withLabel = false) {
        nlohmann::json j = {{"name", name}};
        if (withLabel) j["components"] = {{{"class", "UI.Label"}}};
        return TemplateOf(j);
    }

    // Members are destroyed in reverse order: the service goes first, while the view template, the
    // factory and the instantiator beneath it still exist.
    engine::TemplateInstantiator instantiator{scenes, registry};
    kq::lib::utils::InstantiatingTemplateFactory factory{instantiator};
    std::shared_ptr<const engine::Template> view = TemplateOf({{"name", "ToasterView"}, {"components", {{{"class", fw::ToasterView::FullName}}}}});
    fw::ToastersService service;
};

TEST(Toasters, ThreeRequestsInOneFrameShowOneAfterAnotherInOrder) {
    Toasters t;
    t.Start();
    std::vector<std::string> configured;
    for (const char* name : {"quest done", "chest ready", "friend joined"}) {
        t.service.ShowToaster(t.Content(name), [&configured](engine::GameObject& content) { configured.push_back(content.Name()); });
    }
    // Of three requests one is on the canvas and two wait. The configuring callback has run only
    // for the first, so it belongs to the moment of showing, not of asking.
    EXPECT_EQ(t.Shown(), (std::vector<std::string>{"quest done"}));
    EXPECT_EQ(configured, (std::vector<std::string>{"quest done"}));
    EXPECT_EQ(t.service.Queued(), 2u);
    t.Front()->Dispose();
    EXPECT_EQ(t.Shown(), (std::vector<std::string>{"chest ready"}));
    // Front is asked again each time, because the view it returned before is disposed by now.
    t.Front()->Dispose();
    t.Front()->Dispose();
    EXPECT_TRUE(t.Shown().empty());
    EXPECT_FALSE(t.service.IsToasterDisplayed());
    EXPECT_EQ(configured, (std::vector<std::string>{"quest done", "chest ready", "friend joined"}));
}

TEST(Toasters, AResetWithAQueueEmptiesItAndTheNextCanvasShowsAtOnce) {
    Toasters t;
    t.Start();
    t.service.ShowToaster(t.Content("one"));
    t.service.ShowToaster(t.Content("two"));
    // Both pointers are taken before the reset, since afterwards the service no longer gives out
    // its old canvas.
    fw::ToastersCanvasController* old = t.service.Canvas();
    fw::ToasterView* shown = t.Front();
    bool reset = false;
    t.service.Reset([&reset] { reset = true; }, {});
    EXPECT_TRUE(reset);
    EXPECT_EQ(t.service.Canvas(), nullptr);
    EXPECT_TRUE(old->Dismissed());
    EXPECT_EQ(t.service.Queued(), 0u);
    {
        engine::CaptureLogSink log;
        t.service.ShowToaster(t.Content("lost"));
        EXPECT_TRUE(log.Contains("ToasterService isn't initialized!", engine::LogLevel::Error));
    }
    shown->Dispose();  // the old canvas's toaster ends: it reports to nothing
    // Neither "two", queued before the reset, nor "lost", refused after it, may turn up on the new
    // canvas.
    t.Start();
    t.service.ShowToaster(t.Content("after"));
    EXPECT_EQ(t.Shown(), (std::vector<std::string>{"after"}));
}

TEST(Toasters, ATypedRequestGetsTheComponentOrNothing) {
    Toasters t;
    t.Start();
    std::vector<bool> got;
    t.service.ShowToaster<ui::Label>(t.Content("with label", true), [&got](ui::Label* l) { got.push_back(l != nullptr); });
    // Without this the second request would wait in the queue and its callback would not have run
    // by the check below. A missing component still calls back, with null.
    t.Front()->Dispose();
    t.service.ShowToaster<ui::Label>(t.Content("bare"), [&got](ui::Label* l) { got.push_back(l != nullptr); });
    EXPECT_EQ(got, (std::vector<bool>{true, false}));
}

TEST(Toasters, AToasterThatNeverEndsIsDisposedAfterTenSecondsNamingIt) {
    Toasters t;
    t.Start();
    t.service.ShowToaster(t.Content("stuck"));
    t.service.ShowToaster(t.Content("waiting"));
    engine::CaptureLogSink log;
    // Nine frames of one second stay below the 10 s limit; three more make 12 s and pass it. The
    // toaster that follows has then been up for too short a time to be disposed as well.
    for (int i = 0; i < 9; ++i) t.loop.RunFrame(1.0);
    EXPECT_EQ(t.Shown(), (std::vector<std::string>{"stuck"})) << "well within its time";
    for (int i = 0; i < 3; ++i) t.loop.RunFrame(1.0);
    EXPECT_TRUE(log.Contains("The toaster 'stuck' was still shown 10 s after it appeared", engine::LogLevel::Error));
    EXPECT_EQ(t.Shown(), (std::vector<std::string>{"waiting"}));
}

}  // namespace

namespace {

// The toasters' canvas stays up for the whole game; unlike the other overlays it must not hold the
// back button off, or the back button would do nothing from the start-up on.
TEST(Toasters, TheCanvasOnScreenLeavesTheBackButtonFree) {
    Toasters t;
    t.Start();
    t.loop.RunFrame();
    EXPECT_EQ(t.handler->OverlaysOnScreen(), 0);
    t.service.ShowToaster(t.Content("quest done"));
    EXPECT_EQ(t.handler->OverlaysOnScreen(), 0) << "a toaster shown does not block it either";
    // Another overlay still does.
    t.handler->SetOverlayActive(true);
    // A count of 1 here shows that the counter does react, which gives the two zeros above their
    // meaning.
    EXPECT_EQ(t.handler->OverlaysOnScreen(), 1);
}

}  // namespace
