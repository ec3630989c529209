/*
 * Sends fingers, wheel turns and scripted touches to the event system and checks which control
 * reacts. A press is resolved by a raycast over canvases that carry a raycaster; the control found
 * is held as pressed, and releasing the same finger on it clicks, unless a drag, the input lock or
 * a change to the control cancels the press. The scene types build their object trees in their
 * constructors, and tests then report a finger going down, moving and going up in that order,
 * under one finger index. Other tests let a scripted source feed the touch layer, which passes its
 * input on to the event system.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "platform/input/ScriptedTouchSource.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"

namespace {

using engine::Color;
using engine::Vector2;
using uitest::UiScene;

// Start, last and current position are the same, so the finger itself shows no travel. Movement is
// seen only because the event system compares an update with the press it was told of earlier.
input::Finger FingerAt(Vector2 p, int id = 0) {
    input::Finger f;
    f.Index = id;
    f.ScreenPosition = f.StartScreenPosition = f.LastScreenPosition = p;
    return f;
}

// Two overlapping canvases with raycasters: "back" (order 0) and "front" (order 1).
struct HitScene : UiScene {
    // The images overlap from x 50 to 100. At y 50, x 25 therefore meets only the back image, 75
    // meets both, and 175 meets neither.
    HitScene() {
        back = &AddCanvas(0, "back");
        back->GetGameObject().AddComponent<ui::GraphicRaycaster>();
        front = &AddCanvas(1, "front");
        front->GetGameObject().AddComponent<ui::GraphicRaycaster>();
        backImage = &AddImage(back->GetGameObject(), "backImage", {0, 0}, {100, 100}, Color::White());
        frontImage = &AddImage(front->GetGameObject(), "frontImage", {50, 0}, {150, 100}, Color::White());
    }
    std::string HitName(Vector2 p) {
        // The raycast is static and finds the canvases by itself, so this scene needs no event
        // system. An empty name stands for no hit.
        const auto hit = ui::EventSystem::Raycast(p);
        return hit ? hit->graphic->GetGameObject().Name() : "";
    }
    ui::Canvas* back;
    ui::Canvas* front;
    ui::Image* backImage;
    ui::Image* frontImage;
};

TEST(Raycast, TheTopCanvasAndTheLastDrawnGraphicTakeTheTouchUnlessSomethingLetsItThrough) {
    struct Case {
        const char* what;
        // Applied to a finished scene before the raycast; each row gets a scene of its own, so
        // changes do not add up.
        std::function<void(HitScene&)> change;
        Vector2 at;
        const char* hit;
    };
    // A graphic that is skipped lets the touch fall through to what lies beneath it, so the rows
    // at (75, 50) end at either the front or the back image. A group that is not interactable
    // still stops the touch; only blocksRaycasts lets it pass.
    const std::vector<Case> cases = {
        {"front canvas over back", [](HitScene&) {}, {75, 50}, "frontImage"},
        {"only the back there", [](HitScene&) {}, {25, 50}, "backImage"},
        {"nothing there", [](HitScene&) {}, {175, 50}, ""},
        {"sorting order decides, not creation", [](HitScene& s) { s.back->sortingOrder = 2; }, {75, 50}, "backImage"},
        {"raycast target off", [](HitScene& s) { s.frontImage->raycastTarget = false; }, {75, 50}, "backImage"},
        {"a disabled raycaster", [](HitScene& s) { s.front->GetGameObject().GetComponent<ui::GraphicRaycaster>()->SetEnabled(false); },
         {75, 50}, "backImage"},
        {"a canvas without a raycaster", [](HitScene& s) { s.back->GetGameObject().GetComponent<ui::GraphicRaycaster>()->SetEnabled(false); },
         {25, 50}, ""},
        {"a group that does not block", [](HitScene& s) { s.front->GetGameObject().AddComponent<ui::CanvasGroup>().blocksRaycasts = false; },
         {75, 50}, "backImage"},
        {"a non-interactable group still blocks", [](HitScene& s) { s.front->GetGameObject().AddComponent<ui::CanvasGroup>().interactable = false; },
         {75, 50}, "frontImage"},
        {"an inactive object", [](HitScene& s) { s.frontImage->GetGameObject().SetActive(false); }, {75, 50}, "backImage"},
        {"a later sibling on the same canvas",
         [](HitScene& s) { s.AddImage(s.back->GetGameObject(), "later", {0, 0}, {40, 40}, Color::White()); }, {20, 20}, "later"},
        {"a child of a mask, outside the mask",
         [](HitScene& s) {
             auto& mask = s.AddNode(s.front->GetGameObject(), "mask", {160, 0}, {180, 100});
             mask.AddComponent<ui::RectMask>();
             // Relative to the mask the child runs from -160 to 40, which is the whole screen from
             // 0 to 200. Only the mask's 160 to 180 may take touches, so x 10 falls through to the
             // back image.
             s.AddImage(mask, "masked", {-160, 0}, {40, 100}, Color::White());
         },
         {10, 50}, "backImage"},
        {"a child of a mask, inside the mask",
         [](HitScene& s) {
             auto& mask = s.AddNode(s.front->GetGameObject(), "mask", {160, 0}, {180, 100});
             mask.AddComponent<ui::RectMask>();
             // The same child as in the row above, now touched at x 170, where it lies inside the
             // mask.
             s.AddImage(mask, "masked", {-160, 0}, {40, 100}, Color::White());
         },
         {170, 50}, "masked"},
        {"a touch area that draws nothing",
         [](HitScene& s) { s.AddNode(s.front->GetGameObject(), "area", {0, 0}, {30, 30}).AddComponent<ui::RaycastTarget>(); },
         {10, 10}, "area"},
    };
    for (const Case& c : cases) {
        HitScene scene;
        c.change(scene);
        EXPECT_EQ(scene.HitName(c.at), c.hit) << c.what;
    }
}

// A button over the left half of the screen, its clicks counted.
struct ButtonScene : UiScene {
    ButtonScene() {
        canvas = &AddCanvas();
        canvas->GetGameObject().AddComponent<ui::GraphicRaycaster>();
        image = &AddImage(canvas->GetGameObject(), "button", {0, 0}, {100, 100}, Color::White());
        button = &image->GetGameObject().AddComponent<ui::Button>();
        // The listener holds a pointer to this scene, so the scene has to stay where it was built.
        button->onClick.AddListener([this] { ++clicks; });
    }
    ui::Canvas* canvas;
    ui::Image* image;
    ui::Button* button;
    // Nothing registers the canvas with it: a press finds the button through the raycaster added
    // in the constructor.
    ui::EventSystem events;
    int clicks = 0;
};

TEST(Clicks, DownAndUpOnOneControlClickAndEverythingElseDoesNot) {
    struct Case {
        const char* what;
        // Runs while the finger is still down, so each row changes one thing between press and
        // release.
        std::function<void(ButtonScene&)> between;  // after the press
        Vector2 up;
        int clicks;
    };
    // The move to (55, 50) is 5 units and stays within the drag threshold, so the press survives
    // it. The rows that disable the button, its group or all input release on the button itself,
    // so the state alone has to stop the click.
    const std::vector<Case> cases = {
        {"down and up on it", [](ButtonScene&) {}, {50, 50}, 1},
        {"moved within the threshold", [](ButtonScene& s) { s.events.OnFingerUpdate(FingerAt({55, 50})); }, {55, 50}, 1},
        {"up outside", [](ButtonScene&) {}, {150, 50}, 0},
        {"disabled between down and up", [](ButtonScene& s) { s.button->interactable = false; }, {50, 50}, 0},
        {"its group made non-interactable", [](ButtonScene& s) { s.canvas->GetGameObject().AddComponent<ui::CanvasGroup>().interactable = false; },
         {50, 50}, 0},
        {"the lock comes on", [](ButtonScene& s) { s.events.SetInputLocked(true); }, {50, 50}, 0},
        {"a second finger goes down and up on it",
         [](ButtonScene& s) {
             // A second finger on a control that is already pressed adds no click of its own: the
             // total is 1, from the first finger's release.
             s.events.OnFingerDown(FingerAt({60, 60}, 1));
             s.events.OnFingerUp(FingerAt({60, 60}, 1));
         },
         {50, 50}, 1},
    };
    for (const Case& c : cases) {
        ButtonScene scene;
        scene.events.OnFingerDown(FingerAt({50, 50}));
        // Each row starts from a real press, so a count of 0 comes from what happened afterwards.
        EXPECT_TRUE(scene.button->IsPressed()) << c.what;
        c.between(scene);
        scene.events.OnFingerUp(FingerAt(c.up));
        EXPECT_EQ(scene.clicks, c.clicks) << c.what;
        // The release ends the pressed state even where it does not click; otherwise the button
        // would stay stuck in its pressed look.
        EXPECT_FALSE(scene.button->IsPressed()) << c.what;
    }
}

TEST(Clicks, NoPressStartsWhileLockedAndThePressedTintShows) {
    ButtonScene scene;
    scene.events.SetInputLocked(true);
    scene.events.OnFingerDown(FingerAt({50, 50}));
    EXPECT_FALSE(scene.button->IsPressed());
    scene.events.OnFingerUp(FingerAt({50, 50}));
    EXPECT_EQ(scene.clicks, 0);
    // Unlocking does not bring back the press made under the lock: the click at the end comes from
    // the new press below.
    scene.events.SetInputLocked(false);
    scene.events.OnFingerDown(FingerAt({50, 50}));
    EXPECT_EQ(scene.image->StateTint(), scene.button->pressedColor);
    scene.events.OnFingerUp(FingerAt({50, 50}));
    EXPECT_EQ(scene.image->StateTint(), scene.button->normalColor);
    EXPECT_EQ(scene.clicks, 1);
}

// A canvas whose raycaster takes touches while locked keeps working under the lock; the others
// do not, and a lock that comes on during its press leaves the press alone.
TEST(Clicks, ACanvasThatTakesTouchesWhileLockedIsClickedUnderTheLock) {
    struct Case {
        const char* what;
        // Set on the raycaster, so it holds for the whole canvas and not for a single control.
        bool exempt;
        bool lockDuringPress;
        int clicks;
    };
    const Case cases[] = {
        {"locked before the press, exempt", true, false, 1},
        {"locked during the press, exempt", true, true, 1},
        {"locked before the press, not exempt", false, false, 0},
        {"locked during the press, not exempt", false, true, 0},
    };
    for (const Case& c : cases) {
        ButtonScene scene;
        scene.canvas->GetGameObject().GetComponent<ui::GraphicRaycaster>()->takesTouchesWhileLocked = c.exempt;
        // The lock comes on either here or after the press. For a canvas that is not exempt, the
        // first stops the press from starting and the second cancels it; both give 0.
        if (!c.lockDuringPress) scene.events.SetInputLocked(true);
        scene.events.OnFingerDown(FingerAt({50, 50}));
        if (c.lockDuringPress) scene.events.SetInputLocked(true);
        scene.events.OnFingerUp(FingerAt({50, 50}));
        EXPECT_EQ(scene.clicks, c.clicks) << c.what;
        scene.events.Tap({50, 50});
        // The lock is on in every row by now, so the tap clicks only on an exempt canvas: the
        // total is 2 there and 0 elsewhere.
        EXPECT_EQ(scene.clicks, 2 * c.clicks) << c.what << ": a scripted tap too";
    }
}

TEST(Clicks, TheTouchLayerSeesWhichFingersStartOverTheInterface) {
    ButtonScene scene;
    input::TouchInput touch;
    input::ScriptedTouchSource source;
    // Connects both directions: the touch layer can ask whether a point is over the interface, and
    // its fingers reach the event system.
    scene.events.Attach(touch);
    std::vector<bool> startedOverUi;
    touch.OnFingerDown.Add(&startedOverUi, [&](const input::Finger& f) { startedOverUi.push_back(f.StartedOverGui); });
    // The first number of each step is its frame, so four updates play the whole script. (50, 50)
    // lies on the button; (150, 50) is to the right of it, over nothing.
    source.Down(0, {50, 50}).Up(1).Down(2, {150, 50}).Up(3);
    touch.SetSource(&source);
    for (int i = 0; i < 4; ++i) touch.Update(1.0f / 60.0f);
    EXPECT_EQ(startedOverUi, (std::vector<bool>{true, false}));
    EXPECT_EQ(scene.clicks, 1) << "the touch layer's fingers reach the button";
    scene.events.Detach();
    EXPECT_FALSE(touch.IsOverUi({50, 50})) << "detached: no interface hit test";
}

// A vertical list: a 100-unit viewport over 20 rows of 20 (400 units of content), a button on row 0.
struct ListScene : UiScene {
    // Only row 0 exists as an object; the other rows are just the height of the content.
    ListScene() {
        canvas = &AddCanvas();
        canvas->GetGameObject().AddComponent<ui::GraphicRaycaster>();
        auto& view = AddNode(canvas->GetGameObject(), "view", {0, 0}, {100, 100});
        // Gives the viewport a graphic of its own to be hit, so a wheel turn at (50, 50) finds the
        // list where no row lies.
        view.AddComponent<ui::Image>();
        view.AddComponent<ui::RectMask>();
        scroll = &view.AddComponent<ui::ScrollRect>();
        scroll->horizontal = false;
        auto& contentObject = scenes.CreateObject("content", view.GetTransform());
        content = &contentObject.AddComponent<ui::RectTransform>();
        // Anchors and pivot sit at the top edge, so the content hangs down from it and its
        // anchored y is the distance scrolled: 0 at the start, 400 - 100 = 300 at the end.
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetOffsetMin({0, -400});
        content->SetOffsetMax({0, 0});
        scroll->SetContent(content);
        // Measured from the bottom of the content, so 380 to 400 is the topmost row, seen at y 80
        // to 100 of the viewport.
        auto& row = AddImage(contentObject, "row0", {0, 380}, {100, 400}, Color::White());
        button = &row.GetGameObject().AddComponent<ui::Button>();
        button->onClick.AddListener([this] { ++clicks; });
        canvas->Layout();
    }
    float Y() const { return content->AnchoredPosition().y; }
    ui::Canvas* canvas;
    ui::ScrollRect* scroll;
    ui::RectTransform* content;
    ui::Button* button;
    ui::EventSystem events;
    int clicks = 0;
};

TEST(Scrolling, ADragPastTheThresholdScrollsAndCancelsThePress) {
    ListScene scene;
    scene.events.OnFingerDown(FingerAt({50, 95}));
    EXPECT_TRUE(scene.button->IsPressed());
    // The finger moves up by 25, which is past the threshold. The list follows by the full 25,
    // including the part travelled before the drag was recognised.
    scene.events.OnFingerUpdate(FingerAt({50, 120}));
    EXPECT_TRUE(scene.events.IsDragging());
    EXPECT_FALSE(scene.button->IsPressed()) << "the drag cancels the press";
    EXPECT_NEAR(scene.Y(), 25.0f, 1e-3f);
    scene.events.OnFingerUp(FingerAt({50, 120}));
    EXPECT_EQ(scene.clicks, 0);
}

TEST(Scrolling, InertiaGlidesAndSlowsClampingStopsAtTheEndAndStopMovementStops) {
    ListScene scene;
    // Speed and time steps are given by hand, so the glide is tested without a finger or a frame
    // loop.
    scene.scroll->SetVelocity({0, 600});
    scene.scroll->Tick(0.1f);
    const float first = scene.Y();
    EXPECT_GT(first, 0.0f);
    scene.scroll->Tick(0.1f);
    const float second = scene.Y() - first;
    EXPECT_GT(second, 0.0f);
    EXPECT_LT(second, first) << "the glide slows";
    scene.scroll->StopMovement();
    const float stopped = scene.Y();
    scene.scroll->Tick(0.1f);
    EXPECT_FLOAT_EQ(scene.Y(), stopped);
    // Clamped: a fast glide stops at the end of the list (300 units down) and loses its speed.
    scene.scroll->movementType = ui::ScrollRect::MovementType::Clamped;
    scene.scroll->SetVelocity({0, 100000});
    // At this speed one step of 0.05 s would cover 5000 units, far beyond the 300 there are.
    for (int i = 0; i < 10; ++i) scene.scroll->Tick(0.05f);
    EXPECT_NEAR(scene.Y(), 300.0f, 1e-2f);
    // If the speed were kept at the end, the list would still count as moving while standing
    // still.
    EXPECT_EQ(scene.scroll->Velocity().y, 0.0f);
    // Elastic: pulled past the start, it springs back.
    scene.scroll->movementType = ui::ScrollRect::MovementType::Elastic;
    scene.content->SetAnchoredPosition({0, -40});
    // One second of steps. The spring closes in on 0 gradually, hence the wide tolerance.
    for (int i = 0; i < 60; ++i) scene.scroll->Tick(1.0f / 60.0f);
    EXPECT_NEAR(scene.Y(), 0.0f, 0.5f);
    // Disabled: neither drags nor scrolls by the wheel.
    scene.scroll->SetEnabled(false);
    scene.events.OnWheel({50, 50}, {0, -1});
    EXPECT_NEAR(scene.Y(), 0.0f, 0.5f);
    scene.scroll->SetEnabled(true);
    scene.events.OnWheel({50, 50}, {0, -1});
    EXPECT_NEAR(scene.Y(), 20.0f, 0.5f) << "a wheel step down scrolls 20 units";
    // A wheel of the window or a script reaches it through the touch layer; not while locked,
    // and not when it turns outside the list.
    input::ScriptedTouchSource wheel;
    // The first number is the frame. Frame 0 scrolls from 20 to 40, frame 1 runs under the lock,
    // and frame 2 turns the wheel at x 190, to the right of the 100-unit viewport, so 40 has to
    // hold.
    wheel.Wheel(0, {50, 50}, {0, -1}).Wheel(1, {50, 50}, {0, -1}).Wheel(2, {190, 95}, {0, -1});
    input::TouchInput touch;
    touch.SetSource(&wheel);
    const float expected[] = {40.0f, 40.0f, 40.0f};
    for (int frame = 0; frame < 3; ++frame) {
        // Set before the update, so the lock covers frame 1 only and is lifted again for frame 2.
        scene.events.SetInputLocked(frame == 1);
        touch.Update(1.0f / 60.0f);
        // The event system is not attached here; it takes the wheel from the touch layer passed to
        // this call, which must already have been updated for the frame.
        scene.events.Update(touch);
        EXPECT_NEAR(scene.Y(), expected[frame], 0.5f) << "frame " << frame;
    }
    scene.events.SetInputLocked(false);
}

TEST(Toggles, TheGroupTurnsOthersOffButNeverTurnsOneOn) {
    UiScene scene;
    auto& canvas = scene.AddCanvas();
    auto& group = canvas.GetGameObject().AddComponent<ui::ToggleGroup>();
    std::vector<ui::Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        auto& t = scene.AddNode(canvas.GetGameObject(), "t" + std::to_string(i), {0, 0}, {10, 10}).AddComponent<ui::Toggle>();
        // Switched off before joining, so that no toggle brings an on state into the group.
        t.SetIsOnWithoutNotify(false);
        t.SetGroup(&group);
        toggles.push_back(&t);
    }
    // One digit for each toggle in order of creation: 010 means only the second is on.
    const auto states = [&] {
        std::string s;
        for (auto* t : toggles) s += t->IsOn() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(states(), "000") << "joining turns none on";
    toggles[1]->Click();
    EXPECT_EQ(states(), "010");
    toggles[2]->Click();
    EXPECT_EQ(states(), "001");
    toggles[2]->Click();
    EXPECT_EQ(states(), "001") << "a click on the one that is on keeps it on";
    // The group's rule against switching off binds clicks, not code, so all of them can end up
    // off.
    toggles[2]->SetIsOn(false);
    EXPECT_EQ(states(), "000") << "turned off in code: the group turns no other on";
    group.allowSwitchOff = true;
    toggles[0]->Click();
    // With switching off allowed, the first click turns it on and the second turns it off again.
    toggles[0]->Click();
    EXPECT_EQ(states(), "000");
    toggles[0]->interactable = false;
    // Without the check for interactable this click would turn the toggle on and give 100.
    toggles[0]->Click();
    EXPECT_EQ(states(), "000") << "not interactable";
}

TEST(Sliders, TapAndDragSetTheValueWholeNumbersRoundAndWithoutNotifyStaysQuiet) {
    UiScene scene;
    auto& canvas = scene.AddCanvas();
    canvas.GetGameObject().AddComponent<ui::GraphicRaycaster>();
    auto& image = scene.AddImage(canvas.GetGameObject(), "slider", {0, 0}, {200, 20}, Color::White());
    auto& slider = image.GetGameObject().AddComponent<ui::Slider>();
    auto& fillObject = scene.AddNode(image.GetGameObject(), "fill", {0, 0}, {0, 0});
    slider.SetFillRect(fillObject.GetComponent<ui::RectTransform>());
    // The slider is 200 units wide, so 20 units stand for a value of 1 and x 50 gives 2.5.
    slider.SetRange(0, 10);
    std::vector<float> seen;
    slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    ui::EventSystem events;
    events.OnFingerDown(FingerAt({50, 10}));
    EXPECT_FLOAT_EQ(slider.Value(), 2.5f) << "a tap puts the value under the finger";
    events.OnFingerUpdate(FingerAt({150, 10}));
    EXPECT_FLOAT_EQ(slider.Value(), 7.5f) << "a drag follows";
    // The finger is far outside the slider and the screen. The slider keeps following it because
    // the press began there, and the value stops at the maximum.
    events.OnFingerUpdate(FingerAt({400, 10}));
    EXPECT_FLOAT_EQ(slider.Value(), 10.0f) << "clamped at the end";
    events.OnFingerUp(FingerAt({400, 10}));
    // The fill is sized through its anchor, which holds the value as a fraction of the range: 10
    // of 10 is 1.
    EXPECT_FLOAT_EQ(fillObject.GetComponent<ui::RectTransform>()->AnchorMax().x, 1.0f);
    // Switched on only after the drags, whose values of 2.5 and 7.5 would otherwise be rounded.
    slider.SetWholeNumbers(true);
    struct Case {
        float set, value;
    };
    // Values inside the range are rounded to the nearest whole number; -2 and 12.2 are also
    // limited to the range and give 0 and 10.
    for (const Case c : {Case{3.4f, 3.0f}, Case{3.6f, 4.0f}, Case{-2.0f, 0.0f}, Case{12.2f, 10.0f}}) {
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.Value(), c.value) << c.set;
    }
    // Drops the notifications of the earlier changes, so any entry left afterwards would come from
    // the quiet setter.
    seen.clear();
    slider.SetValueWithoutNotify(5.0f);
    EXPECT_FLOAT_EQ(slider.Value(), 5.0f);
    EXPECT_TRUE(seen.empty());
    slider.direction = ui::Slider::Direction::RightToLeft;
    // Counted from the right edge, x 20 is 180 units along, and 180 / 20 is 9.
    events.OnFingerDown(FingerAt({20, 10}));
    events.OnFingerUp(FingerAt({20, 10}));
    EXPECT_FLOAT_EQ(slider.Value(), 9.0f) << "right to left, rounded";
}

}  // namespace
