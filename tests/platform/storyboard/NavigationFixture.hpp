#pragma once
// A loaded scene with a navigator over screens that record their callbacks in one shared log,
// and storyboards built from short JSON texts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/storyboard/Navigator.hpp"
#include "platform/storyboard/Storyboard.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Canvas.hpp"

namespace navtest {

using Log = std::vector<std::string>;

// Records every callback as "<screen> <callback>".
class RecordingScreen : public storyboard::CanvasController {
public:
    static Log* log;
    void CanvasWillAppear() override { Write("WillAppear"); }
    void CanvasDidAppear() override { Write("DidAppear"); }
    void CanvasWillDisappear() override { Write("WillDisappear"); }
    void CanvasDidDisappear() override { Write("DidDisappear"); }
    void PrepareForStoryboardTransition(const storyboard::StoryboardTransition& t) override {
        Write("Prepare " + t.identifier + " -> " + (t.destination != nullptr ? t.destination->ScreenName() : "?"));
    }

protected:
    void Awake() override { Write("Awake"); }
    void OnDestroy() override { Write("Destroyed"); }

private:
    void Write(const std::string& what) {
        if (log != nullptr) log->push_back((ScreenName().empty() ? GetGameObject().Name() : ScreenName()) + " " + what);
    }
};
inline Log* RecordingScreen::log = nullptr;

class OtherScreen : public RecordingScreen {};

// Holds a transition open until the test completes it.
class HeldAnimator final : public storyboard::ITransitionAnimator {
public:
    void AnimateTransition(const std::shared_ptr<storyboard::TransitionContext>& context) override {
        held.push_back(context);
    }
    void CompleteOldest() {
        auto context = held.front();
        held.erase(held.begin());
        context->CompleteTransition();
    }
    std::vector<std::shared_ptr<storyboard::TransitionContext>> held;
};

// Root "A" with popups B and C (B -> C) and the upstream edge back to A; "Held" animates B.
inline const char* kThreeScreens = R"({
  "name": "Test", "initial": "A",
  "screens": [
    {"name": "A", "controller": "Test.RecordingScreen", "template": "a"},
    {"name": "B", "controller": "Test.RecordingScreen", "template": "b"},
    {"name": "C", "controller": "Test.RecordingScreen", "template": "c"},
    {"name": "O", "controller": "Test.OtherScreen", "template": "o"}
  ],
  "edges": [
    {"id": "A->B", "from": "A", "to": "B"},
    {"id": "A->B held", "from": "A", "to": "B", "animator": "Held"},
    {"id": "A->O", "from": "A", "to": "O"},
    {"id": "B->C", "from": "B", "to": "C"},
    {"id": "C->A", "from": "C", "to": "A", "upstream": true},
    {"id": "B->A held", "from": "B", "to": "A", "animator": "Held", "upstream": true},
    {"id": "B->Z", "from": "B", "to": "O", "upstream": true}
  ]
})";

struct Navigation {
    Navigation() {
        RecordingScreen::log = &log;
        registry.Register<RecordingScreen>("Test.RecordingScreen");
        registry.Register<OtherScreen>("Test.OtherScreen");
        scenes.RegisterScene("s", 0, {});
        scenes.LoadScene("s", engine::LoadSceneMode::Additive);
        loop.RunFrame();
        loop.RunFrame();
        navigator.RegisterClassName<RecordingScreen>("Test.RecordingScreen");
        navigator.RegisterClassName<OtherScreen>("Test.OtherScreen");
        navigator.SetScreenTemplates({{"Test.RecordingScreen", "recording"}, {"Test.OtherScreen", "other"}});
        navigator.SetObserver([this](const storyboard::NavigationEvent& e) {
            events.push_back(std::string(storyboard::KindName(e.kind)) + " " + e.screen + " " + e.detail);
        });
    }
    ~Navigation() { RecordingScreen::log = nullptr; }

    // A storyboard object in the scene with the data read from text (which must read).
    storyboard::Storyboard& MakeStoryboard(const std::string& text) {
        auto data = storyboard::ReadStoryboard(text, navigator.Checks());
        EXPECT_TRUE(data.has_value()) << text;
        auto& object = scenes.CreateObject("storyboard");
        auto& board = object.AddComponent<storyboard::Storyboard>();
        board.Setup(navigator, data.value_or(storyboard::StoryboardData{}));
        return board;
    }
    // The three-screen storyboard with its root A shown.
    storyboard::CanvasController& ShowRoot() {
        board = &MakeStoryboard(kThreeScreens);
        board->PresentInitial();
        return *board->InitialController();
    }
    // The screen of that name on the chain from the root, or null.
    static storyboard::CanvasController* OnChain(storyboard::CanvasController* root, const std::string& name) {
        for (auto* s = root; s != nullptr; s = s->PresentedController()) {
            if (s->ScreenName() == name) return s;
        }
        return nullptr;
    }
    Log Take() {
        Log taken;
        taken.swap(log);
        return taken;
    }

    storyboard::Storyboard* board = nullptr;
    Log log;
    std::vector<std::string> events;
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    tween::TweenManager tweens{loop};
    engine::ComponentRegistry registry;
    std::set<std::string> missingTemplates;
    // Adds to each screen object as its template would (before its controller exists).
    std::function<void(engine::GameObject&)> build;
    // Sets up each added controller before it wakes, as injection would.
    std::function<void(engine::Component&)> inject;
    storyboard::TemplateScreenFactory factory{
        registry, [this](const std::string& name, engine::Transform* parent) -> engine::GameObject* {
            if (name.empty() || missingTemplates.count(name) > 0) return nullptr;
            auto& object = parent != nullptr ? scenes.CreateObject(name, *parent) : scenes.CreateObject(name);
            if (parent == nullptr) object.AddComponent<ui::Canvas>();
            if (build) build(object);
            return &object;
        },
        [this](engine::Component& added) {
            if (inject) inject(added);
        }};
    std::shared_ptr<HeldAnimator> held = std::make_shared<HeldAnimator>();
    storyboard::Navigator navigator{loop, factory, [this](const std::string& name) -> std::shared_ptr<storyboard::ITransitionAnimator> {
                                        return name == "Held" ? held : nullptr;
                                    }};
};


}  // namespace navtest
