/*
 * Builds a small storyboard of test screens and lets tests drive it by transitions and back-button
 * presses. The build hook gives each screen its buttons, the inject hook wires them to the screen
 * class, and the parsed storyboard is then set up on a BaseStoryboard. A test calls ShowFrameRoot
 * first, passes the root to OpenPopupWithBackButton, and sends presses over the bus with Back. The
 * services form a base of their own, so that other fixtures can combine them with the navigation.
 */
#pragma once
// The navigation fixture with the screen frame's classes: a plain screen, a dismissable popup, a
// confirmation, an overlay and a screen that ignores the back button, each with the buttons its
// template would give it, over a project bus and the back-button handler.
#include "foundation/signals/FTUEStateEnterSignal.hpp"
#include "foundation/signals/FTUEStateLeaveSignal.hpp"
#include "foundation/signals/UiStoryboardLoadedSignal.hpp"
#include "level/input/ButtonPressedSignal.hpp"
#include "platform/ui/Button.hpp"
#include "tests/platform/storyboard/NavigationFixture.hpp"
#include "ui/framework/BaseConfirmationPopupCanvasController.hpp"
#include "ui/framework/BaseOverlayCanvasController.hpp"
#include "ui/framework/BasePopupCanvasController.hpp"
#include "ui/framework/BaseStoryboard.hpp"
#include "ui/framework/IDismissable.hpp"
#include "ui/framework/UIDeviceButtonHandler.hpp"

namespace frametest {

namespace fw = qb::ui::framework;

class Screen : public fw::BaseCanvasController, public fw::IDismissable {
public:
    // Counts the press and leaves the screen open. Declaring this name hides the base class
    // overloads, which the using declaration below brings back.
    void Dismiss() override { ++backPresses; }
    using CanvasController::Dismiss;
    int backPresses = 0;
};
class Plain : public fw::BaseCanvasController {};
class Popup : public fw::BasePopupCanvasController, public fw::IDismissable {
public:
    // The qualified call picks the popup's own Dismiss; an unqualified one would call this
    // override again without end.
    void Dismiss() override { BasePopupCanvasController::Dismiss(); }
    using CanvasController::Dismiss;
};
class Confirm : public fw::BaseConfirmationPopupCanvasController {};
// Has no entry in the storyboard below; it is registered with the navigator by class name and
// template instead.
class Overlay : public fw::BaseOverlayCanvasController {};

// Root with Popup -> Popup2 -> Plain above it; "held" edges wait for the test.
inline const char* kFrameScreens = R"({
  "name": "Frame", "initial": "Root",
  "screens": [
    {"name": "Root", "controller": "Test.Screen", "template": "root"},
    {"name": "Popup", "controller": "Test.Popup", "template": "popup"},
    {"name": "Popup2", "controller": "Test.Popup", "template": "popup2"},
    {"name": "Plain", "controller": "Test.Plain", "template": "plain"},
    {"name": "Confirm", "controller": "Test.Confirm", "template": "confirm"}
  ],
  "edges": [
    {"id": "Root->Popup", "from": "Root", "to": "Popup"},
    {"id": "Root->Popup held", "from": "Root", "to": "Popup", "animator": "Held"},
    {"id": "Root->Plain", "from": "Root", "to": "Plain"},
    {"id": "Root->Confirm", "from": "Root", "to": "Confirm"},
    {"id": "Popup->Popup2", "from": "Popup", "to": "Popup2"},
    {"id": "Popup2->Plain", "from": "Popup2", "to": "Plain"},
    {"id": "Popup->Plain", "from": "Popup", "to": "Plain", "upstream": true},
    {"id": "Popup->Root", "from": "Popup", "to": "Root", "upstream": true}
  ]
})";

// The project's services outlive the scene objects of the navigation, as in the game.
inline di::SignalBus& Declared(di::SignalBus& bus) {
    // Runs while the argument for the handler's constructor is evaluated, so the signals are
    // declared before the handler gets the bus.
    bus.DeclareSignal<kq::lib::input::ButtonPressedSignal>();
    bus.DeclareSignal<kq::lib::signals::FTUEStateEnterSignal>();
    bus.DeclareSignal<kq::lib::signals::FTUEStateLeaveSignal>();
    bus.DeclareSignal<kq::lib::signals::UiStoryboardLoadedSignal>();
    return bus;
}
// The bus must stay above the handler: members are built in this order and destroyed in reverse,
// so the handler never outlives the bus it was given.
struct ProjectServices {
    di::SignalBus bus;
    std::unique_ptr<fw::UIDeviceButtonHandler> handler = std::make_unique<fw::UIDeviceButtonHandler>(Declared(bus));
};

// ProjectServices has to remain the first base, since bases are built in order and destroyed in
// reverse; this keeps bus and handler alive until the navigation is gone.
struct Frame : ProjectServices, navtest::Navigation {
    Frame() {
        // Subscribed before any storyboard is shown, so that no loaded signal is missed in the
        // count.
        bus.Subscribe<kq::lib::signals::UiStoryboardLoadedSignal>(this, [this] { ++loadedSignals; });
        registry.Register<Screen>("Test.Screen");
        registry.Register<Plain>("Test.Plain");
        registry.Register<Popup>("Test.Popup");
        registry.Register<Confirm>("Test.Confirm");
        registry.Register<Overlay>("Test.Overlay");
        navigator.RegisterClassName<Overlay>("Test.Overlay");
        navigator.RegisterClassName<Popup>("Test.Popup");
        navigator.SetScreenTemplates({{"Test.Overlay", "overlay"}, {"Test.Popup", "popup"}});
        // Each screen gets all three buttons whatever its class; the inject hook uses the ones its
        // class has a place for.
        build = [this](engine::GameObject& object) {
            for (const char* name : {"fill", "accept", "cancel"}) scenes.CreateObject(name, object.GetTransform()).AddComponent<ui::Button>();
        };
        // The casts are independent, so one screen can match several. The buttons are looked up by
        // name, so they must have been built by then; ButtonOf would give null otherwise.
        inject = [this](engine::Component& added) {
            engine::GameObject& object = added.GetGameObject();
            if (auto* d = dynamic_cast<fw::BaseDismissableCanvasController*>(&added)) d->SetOverlayFillDismissButton(ButtonOf(object, "fill"));
            if (auto* c = dynamic_cast<fw::BaseConfirmationPopupCanvasController*>(&added)) {
                c->SetButtons(ButtonOf(object, "accept"), ButtonOf(object, "cancel"));
            }
            if (auto* o = dynamic_cast<fw::BaseOverlayCanvasController*>(&added)) o->Construct(bus, *handler);
        };
        auto data = storyboard::ReadStoryboard(std::string(kFrameScreens), navigator.Checks());
        // A constructor cannot use a fatal assertion, so a parse failure is recorded here and the
        // setup goes on with an empty storyboard.
        EXPECT_TRUE(data.has_value());
        auto& object = scenes.CreateObject("storyboard");
        frameBoard = &object.AddComponent<fw::BaseStoryboard>();
        frameBoard->Construct(bus);
        frameBoard->Setup(navigator, data.value_or(storyboard::StoryboardData{}));
    }
    static ui::Button* ButtonOf(const engine::GameObject& screen, const char* name) {
        // Gives null both for a missing child and for a child without a button.
        engine::Transform* t = screen.GetTransform().Find(name);
        return t != nullptr ? t->GetGameObject().GetComponent<ui::Button>() : nullptr;
    }
    Screen& ShowFrameRoot() {
        frameBoard->PresentInitial();
        // The cast holds because the initial screen "Root" is of the class registered as
        // "Test.Screen".
        return *dynamic_cast<Screen*>(frameBoard->InitialController());
    }
    // Opens "Popup" over the root and lets the back button reach it.
    Popup* OpenPopupWithBackButton(Screen& root) {
        // The result is null if the transition is refused or if the presented screen is not a
        // Popup, so callers should check it.
        if (!root.PerformTransitionWithIdentifier("Root->Popup")) return nullptr;
        // The handler is given the root, not the popup, and is switched on only once the popup is
        // open.
        handler->Install(root);
        handler->SetActive(true);
        return dynamic_cast<Popup*>(root.PresentedController());
    }
    // The screen must have a content canvas group, as the pointer is used unchecked.
    static bool Interactable(fw::BaseCanvasController& screen) { return screen.ContentCanvasGroup()->interactable; }
    // Another button name can be passed to send a press other than the default "Cancel".
    void Back(const std::string& button = "Cancel") { bus.Fire(kq::lib::input::ButtonPressedSignal(button)); }

    fw::BaseStoryboard* frameBoard = nullptr;
    int loadedSignals = 0;
};

}  // namespace frametest
